// A running game answers the map objects' reports with its own subsystems:
// which services a game from a bundled map installs (and which stay their
// named nulls), and what each real one does on the real path.

#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Animal/IAnimalSounds.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/IBuildingDialogs.h"
#include "Units/Building/IBuildingFlagSprites.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IGameScriptService.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/INetSessionQuery.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Settler/ISettlerAIRecords.h"
#include "Units/Settler/ISettlerInfoRecords.h"
#include "Units/Vehicle/VehicleService.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "logic/GameSelection.h"
#include "logic/GameSession.h"
#include "logic/GameDialogRecords.h"
#include "logic/Magic.h"
#include "logic/PlayerManager.h"
#include "logic/GameTextMessages.h"
#include "logic/IGameScripts.h"
#include "logic/IGameSettingsQuery.h"
#include "logic/IGameView.h"
#include "logic/InputProcessor.h"
#include "logic/IStringEngine.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/Statistic.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "economy/ESMgr.h"
#include "logic/tests/GameFixture.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int EYECATCHER = 64;  // three stone, one board
constexpr int CASTLE = 48;
constexpr int SITE_X = 32;
constexpr int SITE_Y = 32;
constexpr int BORDER_DECORATION = 123;
constexpr int TEXT_DESTROYED = 1807;
constexpr int EFFECT_CRUSHSMALL = 62;
// As the end-to-end run without the game's own services finishes it.
constexpr uint32_t EYECATCHER_FINISHED_TICK = 632;
constexpr int SOUND_AMB_CRUSHSMALLHOUSE = 3;

// One service slot of the table: whether it is filled, and whether with
// the game's own implementation.
struct SSlot
{
    std::string m_Name;
    std::function<bool()> m_IsInstalled;
    std::function<bool()> m_IsGames;  // null for a slot that keeps its null
};

template <class TInterface, class TImplementation>
SSlot Real(const char* name, TImplementation& (*get)())
{
    return {name, [] { return TServiceSlot<TInterface>::IsInstalled(); },
            [get] { return &Service<TInterface>() == static_cast<TInterface*>(&get()); }};
}

template <class TInterface>
SSlot Null(const char* name)
{
    return {name, [] { return TServiceSlot<TInterface>::IsInstalled(); }, nullptr};
}

CMagic& Magic() { return GetMagic(); }
CStatistic& Statistic() { return g_cStatistic; }

std::vector<SSlot> Slots()
{
    return {
        Real<IGameSession>("IGameSession", GetGameSession),
        Real<IStatistic>("IStatistic", Statistic),
        Real<IGameSession>("IGameSession", GetGameSession),
        Real<IGameSession>("IGameSession", GetGameSession),
        Real<IGameSession>("IGameSession", GetGameSession),
        Real<IVehicleService>("IVehicleService", CVehicleService::GetInstance),
        Real<IGameSelection>("IGameSelection", GetGameSelection),
        Real<IBuildingDialogs>("IBuildingDialogs", GetGameDialogRecords),
        Real<ISettlerInfoRecords>("ISettlerInfoRecords", GetGameDialogRecords),
        Real<IGameMessages>("IGameMessages", GetGameDialogRecords),
        Real<IMagicService>("IMagicService", Magic),
        // Sound, graphics sets, scripts, vehicles, the network, the shell's
        // settings and texts and the military and storage roles are not
        // built; the computer players' records come with the computer
        // players' steps, which this game has none of.
        Null<IAnimalSounds>("IAnimalSounds"),
        Null<IBuildingFlagSprites>("IBuildingFlagSprites"),
        Null<IGameScriptService>("IGameScriptService"),
        Null<IGameScripts>("IGameScripts"),
        Null<IGameSettingsQuery>("IGameSettingsQuery"),
        Null<IGameView>("IGameView"),
        Null<INetSessionQuery>("INetSessionQuery"),
        Null<ISettlerAIRecords>("ISettlerAIRecords"),
        Null<IStringEngine>("IStringEngine"),
    };
}

// The player's message settings with every warning class switched on.
class CAllMessages final : public IGameSettingsQuery
{
public:
    bool IsFirstLanguage() const override { return true; }
    std::u16string GetDefaultComputerName(int) const override { return {}; }
    bool UsesOwnMusicFolder() const override { return false; }
    uint32_t GetMessageSettings() const override { return 0x01010101u; }
    bool IsMessagesOptionOn() const override { return false; }
};

// The language file's texts: every number has one.
class CAnyText final : public IStringEngine
{
public:
    const char* GetString(int number) const override
    {
        return number >= 0 && number <= HIGHEST_TEXT ? "text" : nullptr;
    }
};

// Records where the construction sites ask for their border decorations,
// and nothing else.
class CBorderRecorder final : public CGameSession
{
public:
    int AddEffect(EBuildingEffect, int, int) override { return 1; }
    void OnAIEvent(int, int, int, int) override {}
    void PlaceDecoration(int type, int x, int y) override { m_Placed.push_back({type, x, y}); }
    void PlaySoundAtPosition(int, int, int) override {}
    std::vector<std::array<int, 3>> m_Placed;
};

int DecorationTypeAt(int x, int y)
{
    const IEntity* entity = g_pMapObjectMgr->GetEntity(g_WorldManager.GetStaticObjectId(y * g_WorldManager.GetWidth() + x));
    return entity && entity->GetKind() == EntityKind::DECORATION ? entity->GetType() : 0;
}
}  // namespace

class GameServicesTest : public GameFixture
{
public:
    void Send(uint32_t type, int32_t first, int32_t second, int player = 1)
    {
        ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(type, first, second, player)));
    }

    int PlaceSite(int type, int x, int y)
    {
        Send(PlayerCommand::PLACE_BUILDING, type, PlayerCommand::PackPosition(x, y));
        Tick();
        return GetBuildingMgr().GetFirstBuildingId(1, type);
    }

    // Ticks until the building stands finished: that tick, 0 past the limit.
    uint32_t RunToFinish(int id, uint32_t limit)
    {
        while (m_pClock->m_uTick < limit)
        {
            Tick();
            const CBuilding* building = GetBuilding(id);
            if (!building)
                return 0;
            if (building->GetRole() && building->GetRole()->GetRoleKind() != 0)
                return m_pClock->m_uTick;
        }
        return 0;
    }

    static std::vector<int32_t> Messages()
    {
        std::vector<int32_t> texts;
        if (CTextMsgHandler* handler = GetGameTextMessages().GetHandler())
            for (const SMessageRecord& m : handler->GetMessages())
                texts.push_back(m.m_iTextNumber);
        return texts;
    }
};

TEST_F(GameServicesTest, AGameInstallsItsOwnServicesAndTheRestStayNullUntilTheGameEnds)
{
    StartGame(BundledMapPath("Homestead"));
    for (const SSlot& slot : Slots())
    {
        SCOPED_TRACE(slot.m_Name);
        EXPECT_EQ(slot.m_IsInstalled(), slot.m_IsGames != nullptr);
        if (slot.m_IsGames)
        {
            EXPECT_TRUE(slot.m_IsGames());
        }
    }
    EXPECT_NE(GetGameTextMessages().GetHandler(), nullptr);
    EndGame();
    for (const SSlot& slot : Slots())
    {
        SCOPED_TRACE(slot.m_Name);
        EXPECT_FALSE(slot.m_IsInstalled());
    }
    EXPECT_EQ(GetGameTextMessages().GetHandler(), nullptr);
}

// A test's recorder installed before the game stays, and stays after it.
TEST_F(GameServicesTest, ARecorderInstalledBeforeTheGameWinsOverTheGamesOwn)
{
    CBorderRecorder recorder;
    TScopedService<IGameSession> slot(&recorder);
    StartGame(BundledMapPath("Homestead"));
    EXPECT_EQ(&Service<IGameSession>(), &recorder);
    EndGame();
    EXPECT_EQ(&Service<IGameSession>(), &recorder);
}

// The map's settlers and goods are counted from the start; a finished
// building raises the owned and built counts and the building value by its
// costs (stone, boards, gold).
TEST_F(GameServicesTest, TheStatisticsCountTheMapAndAFinishedSiteThroughTheRealPath)
{
    StartGame(BundledMapPath("Homestead"));
    // The castle's door guard is no settler of the statistics.
    int doorGuards = 0;
    for (int id = CMapObjectMgr::PLACEHOLDER_COUNT + 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e && e->GetKind() == EntityKind::SETTLER && e->GetType() == SETTLER_DOOR_GUARD)
            ++doorGuards;
    EXPECT_EQ(doorGuards, 1);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::SETTLERS_ALIVE_TOTAL), g_pSettlerMgr->GetAliveCount() - doorGuards);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::SETTLERS_ALIVE + 1), 6);  // the carriers
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::GOODS_HELD + 7), 8);       // the boards
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::GOODS_HELD + 32), 8);      // the stone
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::BUILDINGS_OWNED + CASTLE), 1);
    const auto counters = [] {
        std::vector<int32_t> c;
        for (const int position : {StatPos::BUILDINGS_BUILT_TOTAL, StatPos::VALUE_PART_1, StatPos::VALUE_PART_1 + 1,
                                   StatPos::VALUE_PART_1 + 2, StatPos::BUILDING_VALUE})
            c.push_back(g_cStatistic.Get(1, position));
        return c;
    };
    const std::vector<int32_t> before = counters();

    const int id = PlaceSite(EYECATCHER, SITE_X, SITE_Y);
    ASSERT_GT(id, 0);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::BUILDINGS_OWNED + EYECATCHER), 0) << "a site is no building yet";
    EXPECT_EQ(counters(), before);
    // The border decorations and effects do not change the construction.
    EXPECT_EQ(RunToFinish(id, 3000), EYECATCHER_FINISHED_TICK);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::BUILDINGS_OWNED + EYECATCHER), 1);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::BUILDINGS_BUILT + EYECATCHER), 1);
    // The first value share takes the boards, the second the stone, the third the gold.
    const SBuildingInfo& costs = BuildingInfoTable::Get().GetInfo(0, EYECATCHER);
    ASSERT_NE(costs.m_byStone, costs.m_byBoards);
    const int32_t stone = costs.m_byStone, boards = costs.m_byBoards, gold = costs.m_byGold;
    const std::vector<int32_t> after = counters();
    EXPECT_EQ(after[0] - before[0], 1);
    EXPECT_EQ(after[1] - before[1], boards);
    EXPECT_EQ(after[2] - before[2], stone);
    EXPECT_EQ(after[3] - before[3], gold);
    EXPECT_EQ(after[4] - before[4], stone + boards + gold);
    // The goods built in left the player's stock.
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::GOODS_HELD + 7), 8 - costs.m_byBoards);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::GOODS_HELD + 32), 8 - costs.m_byStone);
}

TEST_F(GameServicesTest, AKillCountsForTheAttackerAndTheLossForTheOwner)
{
    StartGame(BundledMapPath("TestSmall"));
    int victim = 0;
    for (int id = 1; id < 4000 && victim == 0; ++id)
        if (const IEntity* e = g_pMapObjectMgr->GetEntity(id);
            e && e->GetKind() == EntityKind::SETTLER && e->GetPlayer() == 1 && id > CMapObjectMgr::PLACEHOLDER_COUNT &&
            !e->HasStateFlags(EntityFlag::OFF_MAP) && e->GetType() != SETTLER_DOOR_GUARD)
            victim = id;
    ASSERT_GT(victim, 0);
    const int type = g_pMapObjectMgr->GetEntity(victim)->GetType();
    const int32_t aliveBefore = g_cStatistic.Get(1, StatPos::SETTLERS_ALIVE + type);
    g_pMapObjectMgr->KillEntity(victim, 2);
    EXPECT_EQ(g_cStatistic.Get(2, StatPos::SETTLERS_DESTROYED + type), 1);
    EXPECT_EQ(g_cStatistic.Get(2, StatPos::SETTLERS_DESTROYED_TOTAL), 1);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::SETTLERS_LOST + type), 1);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::SETTLERS_LOST_TOTAL), 1);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::SETTLERS_DESTROYED_TOTAL), 0);
    EXPECT_EQ(g_cStatistic.Get(2, StatPos::SETTLERS_LOST_TOTAL), 0);
    for (int t = 0; t < 31; ++t)
        Tick();
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::SETTLERS_ALIVE + type), aliveBefore - 1);
}

// The site lays its border decorations on exactly the cells it names.
TEST_F(GameServicesTest, ASiteLaysItsBorderDecorationsOnTheCellsItNames)
{
    std::vector<std::array<int, 3>> named;
    {
        CBorderRecorder recorder;
        TScopedService<IGameSession> slot(&recorder);
        StartGame(BundledMapPath("Homestead"));
        ASSERT_GT(PlaceSite(EYECATCHER, SITE_X, SITE_Y), 0);
        named = recorder.m_Placed;
        EndGame();
    }
    ASSERT_FALSE(named.empty());
    StartGame(BundledMapPath("Homestead"));
    for (const auto& [type, x, y] : named)
        EXPECT_EQ(DecorationTypeAt(x, y), 0) << x << "," << y;
    ASSERT_GT(PlaceSite(EYECATCHER, SITE_X, SITE_Y), 0);
    for (const auto& [type, x, y] : named)
    {
        EXPECT_EQ(type, BORDER_DECORATION);
        EXPECT_EQ(DecorationTypeAt(x, y), BORDER_DECORATION) << x << "," << y;
    }
}

// A destroyed building warns its owner when the owner sits at this machine;
// an enemy's destroyed building warns nobody here.
TEST_F(GameServicesTest, ADestroyedBuildingWarnsOnlyTheLocalPlayer)
{
    CAllMessages settings;
    TScopedService<IGameSettingsQuery> settingsSlot(&settings);
    CAnyText texts;
    TScopedService<IStringEngine> textsSlot(&texts);
    // The second slot sits at this machine: the local player is player 2.
    StartGame(BundledMapPath("TestSmall"), {1, 0});
    ASSERT_EQ(LocalPlayer, 2);
    CBuilding* enemy = GetBuilding(GetBuildingMgr().GetFirstBuildingId(1, CASTLE));
    CBuilding* own = GetBuilding(GetBuildingMgr().GetFirstBuildingId(2, CASTLE));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(own, nullptr);
    enemy->Destroy(0);
    EXPECT_TRUE(Messages().empty());
    const int x = own->GetX(), y = own->GetY();
    ASSERT_NE(x, y) << "the position must show which coordinate is which";
    own->Destroy(0);
    ASSERT_EQ(Messages(), std::vector<int32_t>{TEXT_DESTROYED});
    const SMessageRecord& m = GetGameTextMessages().GetHandler()->GetMessages().front();
    EXPECT_EQ(m.m_iX, x);
    EXPECT_EQ(m.m_iY, y);
    EXPECT_EQ(m.m_iValue, 2);
    EXPECT_EQ(m.m_byHasPosition, 1);
    EXPECT_EQ(m.m_iClass, CTextMsgHandler::CLASS_ATTACK);
    // Both castles leave the owned counts.
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::BUILDINGS_OWNED + CASTLE), 0);
    EXPECT_EQ(g_cStatistic.Get(2, StatPos::BUILDINGS_OWNED + CASTLE), 0);
}

// A crushed small site leaves its effect with its sound at its position,
// started at the game's tick.
TEST_F(GameServicesTest, ACrushedSmallBuildingShowsItsEffectAtItsPosition)
{
    StartGame(BundledMapPath("Homestead"));
    for (int t = 0; t < 5; ++t)
        Tick();
    const int id = PlaceSite(EYECATCHER, SITE_X, SITE_Y);
    ASSERT_GT(id, 0);
    GetBuilding(id)->Crush();
    const CEffects* effects = CEffects::GetEffects();
    ASSERT_NE(effects, nullptr);
    std::vector<const SEffectRecord*> crushes;
    for (int record = CEffects::FIRST_RECORD; record < CEffects::RECORDS; ++record)
        if (effects->GetRecord(record).m_byDrawKind != 1 && effects->GetRecord(record).m_byEffectId == EFFECT_CRUSHSMALL)
            crushes.push_back(&effects->GetRecord(record));
    ASSERT_EQ(crushes.size(), 1u);
    EXPECT_EQ(crushes[0]->m_iX, SITE_X);
    EXPECT_EQ(crushes[0]->m_iY, SITE_Y);
    EXPECT_EQ(crushes[0]->m_bySound, SOUND_AMB_CRUSHSMALLHOUSE);
    EXPECT_EQ(crushes[0]->m_uStartTick, m_pClock->m_uTick);
}

// A type change reaches the settler (the statistics follow it), and
// nothing else. The groups keep their members in the soldiers' roles,
// which are not built yet.
TEST_F(GameServicesTest, ATypeChangeReachesTheSettlerAndNothingElse)
{
    StartGame(BundledMapPath("TestSmall"));
    std::vector<uint16_t> soldiers;
    for (int id = CMapObjectMgr::PLACEHOLDER_COUNT + 1; id < 4000; ++id)
        if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e && e->GetKind() == EntityKind::SETTLER &&
                                                              e->GetPlayer() == 1 && GetSettlerCategory(e->GetType()) == 2 &&
                                                              !e->HasStateFlags(EntityFlag::OFF_MAP))
            soldiers.push_back(uint16_t(id));
    ASSERT_EQ(soldiers.size(), 2u);
    const int type = g_pMapObjectMgr->GetEntity(soldiers[0])->GetType();
    const int32_t carriers = g_cStatistic.Get(1, StatPos::SETTLERS_ALIVE + SETTLER_CARRIER);
    const int32_t ofType = g_cStatistic.Get(1, StatPos::SETTLERS_ALIVE + type);
    dynamic_cast<CSettler&>(*g_pMapObjectMgr->GetEntity(soldiers[0])).ChangeType(SETTLER_CARRIER, true, false);
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(soldiers[0])->GetType(), SETTLER_CARRIER);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::SETTLERS_ALIVE + SETTLER_CARRIER), carriers + 1);
    EXPECT_EQ(g_cStatistic.Get(1, StatPos::SETTLERS_ALIVE + type), ofType - 1);
}

namespace
{
// The player's settlers of the type, in id order.
std::vector<int> SettlersOf(int player, int type)
{
    std::vector<int> ids;
    for (int id = CMapObjectMgr::PLACEHOLDER_COUNT + 1; id < 4000; ++id)
        if (const IEntity* e = g_pMapObjectMgr->GetEntity(id); e && e->GetKind() == EntityKind::SETTLER &&
                                                              e->GetPlayer() == player && e->GetType() == type)
            ids.push_back(id);
    return ids;
}
}  // namespace

// A killed soldier leaves its dying animation with the death sound, in
// its people's and colour's looks, started at the game's tick.
TEST_F(GameServicesTest, AKilledSoldierLeavesItsDyingAnimationInItsPlayersLooks)
{
    StartGame(BundledMapPath("TestSmall"));
    Tick();
    const std::vector<int> swordsmen = SettlersOf(2, 29);
    ASSERT_FALSE(swordsmen.empty());
    const IEntity* victim = g_pMapObjectMgr->GetEntity(swordsmen[0]);
    const int x = victim->GetX(), y = victim->GetY();
    ASSERT_EQ(g_aPlayerRecords[2].m_iRace, 1) << "the Viking player";
    // The second slot's colour is 1 too; another one tells people and colour apart.
    g_aPlayerRecords[2].m_iColour = 5;
    g_pMapObjectMgr->KillEntity(swordsmen[0], 1);
    std::vector<const SEffectRecord*> dying;
    for (int record = CEffects::FIRST_RECORD; record < CEffects::RECORDS; ++record)
        if (CEffects::GetEffects()->GetRecord(record).m_byDrawKind == 3)
            dying.push_back(&CEffects::GetEffects()->GetRecord(record));
    ASSERT_EQ(dying.size(), 1u);
    EXPECT_GE(dying[0]->m_byEffectId, 1);
    EXPECT_LE(dying[0]->m_byEffectId, 3);
    EXPECT_EQ(dying[0]->m_bySound, 41);
    EXPECT_EQ(dying[0]->m_iX, x);
    EXPECT_EQ(dying[0]->m_iY, y);
    EXPECT_EQ(dying[0]->m_byDrawParameter, 1) << "the people";
    EXPECT_EQ(dying[0]->m_byVariant, 5) << "the colour";
    EXPECT_EQ(dying[0]->m_uStartTick, m_pClock->m_uTick);
}

// The transport search's free carriers come from the sector: the nearest
// first; once taken off the list the next nearest follows. The free
// soldiers come from the settler manager's lists of (type, player).
TEST_F(GameServicesTest, FreeUnitsComeFromTheSectorsAndTheSettlerManagersLists)
{
    StartGame(BundledMapPath("Homestead"));
    Tick();
    const int sector = g_ESMgr.FindFirstSectorOfPlayer(1);
    ASSERT_GT(sector, 0);
    IEcoSectorService& settlers = Service<IEcoSectorService>();
    ASSERT_EQ(&settlers, static_cast<IEcoSectorService*>(&g_ESMgr));
    // The carrier at (32, 39) stands between the boards and the stone.
    const int between = settlers.FindNearestFreeSettler(sector, SETTLER_CARRIER, 32, 40);
    ASSERT_GT(between, 0);
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(between)->GetX(), 32);
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(between)->GetY(), 39);
    EXPECT_NE(settlers.FindNearestFreeSettler(sector, SETTLER_BUILDER, 32, 40), 0);
    EXPECT_EQ(settlers.FindNearestFreeSettler(sector + 1, SETTLER_CARRIER, 32, 40), 0) << "no such sector";
    settlers.RemoveFreeSettler(sector, between);
    EXPECT_FALSE(g_pMapObjectMgr->GetEntity(between)->HasStateFlags(SettlerFlag::SECTOR_LISTED));
    const int next = settlers.FindNearestFreeSettler(sector, SETTLER_CARRIER, 32, 40);
    EXPECT_GT(next, 0);
    EXPECT_NE(next, between);
    EndGame();

    StartGame(BundledMapPath("TestSmall"));
    const int first = GetGameSession().GetFirstFreeSettler(29, 2);
    EXPECT_EQ(first, g_pSettlerMgr->GetFirstFreeSettler(2, 29));
    EXPECT_NE(first, 0) << "the swordsmen stand free";
    EXPECT_EQ(GetGameSession().GetFirstFreeVehicle(1, 1), 0) << "no vehicles yet";
}

// A Dark Tribe farm taken by a player's hand (the destroy cause names the
// player, as green land closing round it does) counts on that player's
// record; the tribe's temple taken the same way and a cause naming no
// player count nothing.
TEST_F(GameServicesTest, AFarmDestroyedByAPlayerCountsOnThatPlayersRecord)
{
    StartGame(BundledMapPath("DarkShore"));
    constexpr int ROMAN = 1, DARK = 2;
    const auto farmsDestroyed = [](int player) { return g_cPlayerManager.GetGameData(player).m_iMushroomFarmsDestroyed; };
    CBuilding* temple = GetBuilding(GetBuildingMgr().GetFirstBuildingId(DARK, BuildingType::DARKTEMPLE));
    CBuilding* farm = GetBuilding(GetBuildingMgr().GetFirstBuildingId(DARK, BuildingType::MUSHROOMFARM));
    ASSERT_NE(temple, nullptr);
    ASSERT_NE(farm, nullptr);
    const auto door = [](const CBuilding* b) {
        return std::make_pair(b->GetX() + b->GetInfo().m_Door.m_cX, b->GetY() + b->GetInfo().m_Door.m_cY);
    };
    const auto [tx, ty] = door(temple);
    const auto [fx, fy] = door(farm);
    GetBuildingMgr().DestroyBuildingAt(tx, ty, ROMAN);
    EXPECT_TRUE(temple->IsKilled());
    EXPECT_EQ(farmsDestroyed(ROMAN), 0);
    GetGameSession().CountMushroomFarmDestroyed(0);
    GetGameSession().CountMushroomFarmDestroyed(MAX_PLAYERS + 1);
    GetBuildingMgr().DestroyBuildingAt(fx, fy, ROMAN);
    EXPECT_TRUE(farm->IsKilled());
    EXPECT_EQ(farmsDestroyed(ROMAN), 1);
    EXPECT_EQ(farmsDestroyed(DARK), 0);
    EXPECT_EQ(farmsDestroyed(0), 0);
}
