/*
 * Sets up a small game world before a test, puts test doubles behind the services that buildings
 * call, and takes the world down again. BuildWorld works in a fixed order: symbols, building data,
 * clock, world, economy sectors, races, and at the end the tower whose land the territory pass
 * works out. The doubles share one pattern: calls are appended to public vectors or added to
 * counters, and other public fields, set by the test, decide the answers. The service slots live
 * as long as the fixture object, while the world and the buildings port live only from BuildWorld
 * to TearDown.
 */
#pragma once
// A fresh running game for building tests: the symbol families, the
// bundled building data, four players of the four peoples, the map-object
// manager, a 128-cell world whose middle belongs to player 1, the real
// piles, and recording economy and game services.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/Persistence.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/SymbolTables.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingSymbols.h"
#include "Units/Building/IBuildingDialogs.h"
#include "Units/Building/IBuildingFlagSprites.h"
#include "WorldCore/InfoRecords/PortGoodsOutBarInfo.h"
#include "WorldCore/InfoRecords/PortGoodsTradeBarInfo.h"
#include "WorldCore/InfoRecords/PortInfo.h"
#include "WorldCore/InfoRecords/StorageInfo.h"
#include "WorldCore/InfoRecords/StorageSideBarInfo.h"
#include "Units/Building/NullBuildingRole.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/InfoRecords/AddSoldierSideBarInfo.h"
#include "WorldCore/InfoRecords/AddToolSideBarInfo.h"
#include "WorldCore/InfoRecords/AddVehicleBarInfo.h"
#include "WorldCore/InfoRecords/VehicleProductionInfo.h"
#include "WorldCore/InfoRecords/WeaponSideBarInfo.h"
#include "WorldCore/InfoRecords/BarracksInfo.h"
#include "WorldCore/InfoRecords/MilitaryBuildingInfo.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerSymbols.h"
#include "Units/Settler/tests/SettlerData.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/tests/PassOnMessages.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Pathing/Tiling.h"
#include "WorldCore/tests/QuietBuildings.h"
#include "WorldCore/tests/QuietEcoSectors.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"
#include "logic/PersistentClassList.h"
#include "tools/mapmaker/MapSource.h"

// Opens the file in binary mode so that its bytes reach the parser unchanged. A path that cannot
// be opened gives an empty string and no error, just as an empty file does, so a wrong path shows
// up only in the code that uses the text.
inline std::string ReadSourceFile(const std::string& relative)
{
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The defines go into the shared config manager, not into the fixture, and nothing here takes them
// out again, so each BuildWorld call registers the same tables once more. BuildWorld runs this
// before it loads the building data.
inline void AddBuildingTestDefines()
{
    IConfigManager& config = *CConfigManager::GetInstance();
    config.AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
    config.AddDefines(g_aSoundDefines, SOUND_DEFINE_COUNT);
    AddBuildingDefines(config);
    AddSettlerDefines(config);
}

inline void LoadBundledBuildingInfo()
{
    BuildingInfoTable::Get().LoadFromText(ReadSourceFile("data/GameData/BuildingInfo.xml"),
                                          ReadSourceFile("data/GameData/BuildingTrigger.xml"));
}

// Answers from fields set by the test and notes what the buildings ask for. Apart from
// GetSectorPlayer the methods ignore the sector they are given, so two sectors share the same
// amounts, orders and carriers.
class CRecordingSector : public CQuietEcoSectors
{
public:
    // Sector 7 belongs to player 1, while sector 0 or a negative one belongs to nobody.
    int GetSectorPlayer(int sector) override { return sector > 0 ? 1 : 0; }
    void AddPile(int, int, int) override {}
    void RemovePile(int, int, int) override {}
    int GetFirstPileOfGood(int, int) override { return 0; }
    bool AddFreeStoragePlace(int, int, int) override { return false; }
    void BringPileToStorage(int, int) override {}
    void ChangeGoodAmount(int, int, int) override {}
    // The pair holds the building first and the good second: building 12 asking for good 3 gives
    // {12, 3}. A repeated request is kept as a second entry, so tests can count requests.
    void AddBuildingNeed(int, int buildingId, int good) override { m_Needs.push_back({buildingId, good}); }
    void CleanUpBuildingNeed(int, int buildingId) override { m_CleanedUp.push_back(buildingId); }
    int CallFreeSettler(int, int settlerType, int) override
    {
        m_Called.push_back(settlerType);
        // At 0 no settler is found, though the wanted type is already noted. Any other start value
        // counts up: set to 50, three calls return 50, 51 and 52, so no two calls share a settler.
        return m_iNextSettler ? m_iNextSettler++ : 0;
    }
    int RequestWorker(int, int, int) override { return 0; }
    // Indexing the map adds a missing type with the value 0, so an unset amount reads as none.
    // GetGoodAmountInPiles and GetSoldierOrder rely on the same rule.
    int GetSettlerAmount(int, int settlerType) override { return m_Amount[settlerType]; }
    int GetGoodAmountInPiles(int, int good) override { return m_GoodsInPiles[good]; }
    // Points into this object, so a caller's writes stay visible to the test, and one set of
    // counters serves whichever sector is asked for.
    SUrgentSiteCounters* GetUrgentSiteCounters(int) override { return &m_Counters; }
    int GetSoldierOrder(int, int slot) override { return m_SoldierOrders[slot]; }
    void SetSoldierOrder(int, int slot, int value) override { m_SoldierOrders[slot] = value; }
    // Reads the same field as GetCarriersAboveReserve, so the two answers cannot disagree.
    bool HasCarriersAboveReserve(int) override { return m_iCarriersAboveReserve > 0; }
    int GetCarriersAboveReserve(int) override { return m_iCarriersAboveReserve; }
    int FindNearestFreeSettler(int, int, int, int) override
    {
        // The carrier found is not taken off the list, so asking twice gives the same id until
        // StartSettlerConversion removes it.
        return m_FreeCarriers.empty() ? 0 : m_FreeCarriers.front();
    }
    void StartSettlerConversion(int, int settlerId, int newType) override
    {
        m_Conversions.push_back({settlerId, newType});
        // A carrier in conversion must not be offered again: with carriers 8 and 9, converting 8
        // makes FindNearestFreeSettler answer 9.
        std::erase(m_FreeCarriers, settlerId);
    }
    void EndSettlerConversion(int, int settlerId) override { m_EndedConversions.push_back(settlerId); }

    std::map<int, int> m_SoldierOrders;
    int m_iCarriersAboveReserve = 0;
    std::vector<int> m_FreeCarriers;
    std::vector<std::pair<int, int>> m_Conversions;
    std::vector<int> m_EndedConversions;
    std::vector<std::pair<int, int>> m_Needs;
    std::vector<int> m_CleanedUp;
    std::vector<int> m_Called;
    std::map<int, int> m_Amount;
    std::map<int, int> m_GoodsInPiles;
    int m_iNextSettler = 0;
    SUrgentSiteCounters m_Counters;
};

// One object stands behind three services, the session, the messages and the statistic, so a test
// finds their traces in one place. The fixture installs it in a slot for each of them.
class CRecordingGame : public CNullGameSession, public CPassOnMessages, public IStatistic
{
public:
    int AddEffect(EBuildingEffect effect, int, int) override
    {
        m_Effects.push_back(effect);
        // The answer is the same for each effect, so tests must tell effects apart by m_Effects
        // and not by the returned value.
        return 10;
    }
    void ShowWarningMessageAt(int text, int, int, int) override { m_Warnings.push_back(text); }
    // Counts are summed over players and types: adding 1 for player 1 and 2 for player 2 leaves 3.
    // A test that cares about the owner cannot read it here.
    void AddBuildings(int, int, int count) override { m_iAdded += count; }
    void RemoveBuildings(int, int, int count) override { m_iRemoved += count; }
    void CountBuildingBuilt(int, int, int count) override { m_iBuilt += count; }
    void AddGoods(int, int, int) override {}
    void RemoveGoods(int, int, int) override {}
    void AddGoodsProduced(int, int, int) override {}
    void CountSettlerMade(int, int type) override { m_SettlersMade.push_back(type); }
    void AddResidentCount(int, int amount) override { m_iResidents += amount; }
    void CountSettlerKill(int, int, int) override {}
    void CountVehicleKill(int, int, int) override {}
    void OnAIEvent(int event, int, int, int) override { m_AIEvents.push_back(event); }
    void PlaceDecoration(int, int, int) override { ++m_iDecorations; }
    void PlaySoundAtPosition(int, int, int) override {}
    void NotifyPlayerRecord(int record, int player, int id) override { m_Records.push_back({record, player, id}); }
    void CountBuildingConquered(int newOwner, int oldOwner, int type) override
    {
        // The new owner comes before the old one: player 2 taking a building of type 9 from player
        // 1 is stored as {2, 1, 9}.
        m_Conquests.push_back({newOwner, oldOwner, type});
    }
    void CountMilitaryBuildingLost(int player) override { m_MilitaryLost.push_back(player); }
    void CountMushroomFarmDestroyed(int player) override { m_FarmsDestroyed.push_back(player); }

    std::vector<std::array<int, 3>> m_Records;
    std::vector<std::array<int, 3>> m_Conquests;
    std::vector<int> m_MilitaryLost;
    std::vector<int> m_FarmsDestroyed;
    std::vector<EBuildingEffect> m_Effects;
    std::vector<int> m_Warnings;
    std::vector<int> m_AIEvents;
    std::vector<int> m_SettlersMade;
    int m_iResidents = 0;
    int m_iAdded = 0;
    int m_iRemoved = 0;
    int m_iBuilt = 0;
    int m_iDecorations = 0;
};

// Keeps a copy of each record as it was when shown, so a test can compare an earlier call with a
// later one. The second half of a pair is the refresh flag for the info panels and the open flag
// for the bars.
class CRecordingDialogs : public IBuildingDialogs
{
public:
    void ShowSiteInfo(const SSiteDialogInfo& info, bool refresh) override { m_Sites.push_back({info, refresh}); }
    void AskDestroy(int32_t value) override { m_Questions.push_back(value); }
    void ShowStorageInfo(const CStorageInfo& record, bool refresh) override { m_Storages.push_back({record, refresh}); }
    void ShowPortInfo(const CPortInfo& record, bool refresh) override { m_Ports.push_back({record, refresh}); }
    void ShowPortGoodsOutBar(const CPortGoodsOutBarInfo& record, bool open) override { m_OutBars.push_back({record, open}); }
    void ShowPortGoodsTradeBar(const CPortGoodsTradeBarInfo& record, bool open) override
    {
        m_TradeBars.push_back({record, open});
    }
    void ShowStorageSideBar(const CStorageSideBarInfo& record, bool open) override
    {
        m_StorageBars.push_back({record, open});
    }
    void ShowMilitaryBuildingInfo(const CMilitaryBuildingInfo& info, bool refresh) override
    {
        m_Military.push_back({info, refresh});
    }
    void ShowBarracksInfo(const CBarracksInfo& info, bool refresh) override { m_Barracks.push_back({info, refresh}); }
    void ShowVehicleProductionInfo(const CVehicleProductionInfo& info, bool refresh) override
    {
        m_Workshops.push_back({info, refresh});
    }
    void ShowAddVehicleBar(const CAddVehicleBarInfo& info, bool open) override { m_VehicleBars.push_back({info, open}); }
    void ShowAddSoldierSideBar(const CAddSoldierSideBarInfo& info, bool open) override
    {
        m_SideBars.push_back({info, open});
    }
    void ShowAddToolSideBar(const CAddToolSideBarInfo& info, bool open) override { m_ToolBars.push_back({info, open}); }
    void ShowWeaponSideBar(const CWeaponSideBarInfo& info, bool open) override { m_WeaponBars.push_back({info, open}); }

    std::vector<std::pair<SSiteDialogInfo, bool>> m_Sites;
    std::vector<std::pair<CStorageInfo, bool>> m_Storages;
    std::vector<std::pair<CStorageSideBarInfo, bool>> m_StorageBars;
    std::vector<std::pair<CPortInfo, bool>> m_Ports;
    std::vector<std::pair<CPortGoodsOutBarInfo, bool>> m_OutBars;
    std::vector<std::pair<CPortGoodsTradeBarInfo, bool>> m_TradeBars;
    std::vector<int32_t> m_Questions;
    std::vector<std::pair<CMilitaryBuildingInfo, bool>> m_Military;
    std::vector<std::pair<CBarracksInfo, bool>> m_Barracks;
    std::vector<std::pair<CAddSoldierSideBarInfo, bool>> m_SideBars;
    std::vector<std::pair<CAddToolSideBarInfo, bool>> m_ToolBars;
    std::vector<std::pair<CWeaponSideBarInfo, bool>> m_WeaponBars;
    std::vector<std::pair<CVehicleProductionInfo, bool>> m_Workshops;
    std::vector<std::pair<CAddVehicleBarInfo, bool>> m_VehicleBars;
};

// The fixture does not install this one; a test that needs flag frames has to put it in the
// service slot itself.
class CFlagSprites : public IBuildingFlagSprites
{
public:
    int GetFlagFrameCount() override { return m_iFrames; }
    int m_iFrames = 4;
};

// The world's settler manager on the bundled settler data, for the tests
// whose buildings bring settlers into the world; a test without one has
// no settlers made.
class CBundledSettlers
{
public:
    // Members are built in the order of their declaration, so the job data is loaded before the
    // settler manager is made. Swapping the two declarations would turn that round, whatever this
    // list says.
    CBundledSettlers() : m_pJobs(LoadBundledJobData()), m_pSettlers(std::make_unique<CSettlerMgr>()) {}
    ~CBundledSettlers()
    {
        // The manager goes first, while the job data still stands. m_pJobs is freed only after
        // this body has run, so the global is cleared before the data dies.
        m_pSettlers.reset();
        g_pJobInfoMgr = nullptr;
    }
    CBundledSettlers(const CBundledSettlers&) = delete;
    CBundledSettlers& operator=(const CBundledSettlers&) = delete;
    CSettlerMgr& Mgr() { return *m_pSettlers; }

private:
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
};

// A finished building's role that tests drive: stored as the stand-in of
// its kind, with the worker's presence, the destroy answer and the soldier
// places set by the test.
class CTestBuildingRole : public CNullBuildingRole
{
public:
    using CNullBuildingRole::CNullBuildingRole;
    // Sets the inherited flag directly. No arrival takes place, so m_Arrived stays as it was.
    void SetWorkerPresent(bool present) { m_bWorkerPresent = present; }
    bool CanBeDestroyed() override { return m_bDestroyable; }
    bool CanReserveSoldierPlace(int category, bool testOnly) override
    {
        // Each question is noted, also the refused ones and those that only test.
        m_Reservations.push_back({category, testOnly});
        // A reference into the map, so the decrement below is stored. A category the test has not
        // set starts at 0 and is refused. With one free place, a test-only question returns true
        // and leaves 1, a real one returns true and leaves 0, and the next returns false.
        int& free = m_FreePlaces[category];
        if (free <= 0)
            return false;
        if (!testOnly)
            --free;
        return true;
    }
    bool OnWorkerArrived(CBuilding& building, int settlerId) override
    {
        m_Arrived.push_back(settlerId);
        // The qualified name calls the interface's own handling directly and passes over any
        // override between it and this class. The id is noted first, so m_Arrived also holds
        // settlers for whom the answer is false.
        return IBuildingRole::OnWorkerArrived(building, settlerId);
    }

    bool m_bDestroyable = true;
    std::map<int, int> m_FreePlaces;
    std::vector<std::pair<int, bool>> m_Reservations;
    std::vector<int> m_Arrived;
};

// Stands in for the manned military buildings while the military role is
// not built: a tower of player 1 in the middle gives the world an owner
// and an economy sector.
// The rest of the buildings' port goes to the real buildings when a test
// has set them, else nowhere.
class CTestTowers final : public IBuildingService
{
public:
    // The one call that is not passed on through Rest: the asked area is ignored and the towers
    // are appended to what out already holds. Real buildings set in m_pBuildings therefore add
    // nothing to this answer.
    void Collect(int, int, int, int, std::vector<SBuilding>& out) const override
    {
        out.insert(out.end(), m_Towers.begin(), m_Towers.end());
    }
    int GetBuildingType(int id) override { return Rest().GetBuildingType(id); }
    int GetEcoSectorId(int id) override { return Rest().GetEcoSectorId(id); }
    void OnGoodDelivered(int id, int good) override { Rest().OnGoodDelivered(id, good); }
    void Crush(int id) override { Rest().Crush(id); }
    void LinkEntity(int id, int entity) override { Rest().LinkEntity(id, entity); }
    void OnPileSectorChanged(int id, int pile, int from, int to) override { Rest().OnPileSectorChanged(id, pile, from, to); }
    void OnStoragePileGoodChanged(int id, int pile, int o, int n) override { Rest().OnStoragePileGoodChanged(id, pile, o, n); }
    void UnregisterPile(int id, int pile) override { Rest().UnregisterPile(id, pile); }
    void OnStoragePileEmptied(int id, int pile) override { Rest().OnStoragePileEmptied(id, pile); }
    void OnTradingPileGoodChanged(int id, int pile, int o, int n) override { Rest().OnTradingPileGoodChanged(id, pile, o, n); }
    void DestroyBuildingAt(int x, int y, int mode) override { Rest().DestroyBuildingAt(x, y, mode); }
    bool IsManned(int id) override { return Rest().IsManned(id); }
    bool HasHitPlayer(int id, int player) override { return Rest().HasHitPlayer(id, player); }

    std::vector<SBuilding> m_Towers;
    // Not owned. The test must keep the service alive for as long as calls can arrive here, or set
    // the pointer back to null.
    IBuildingService* m_pBuildings = nullptr;

private:
    // Chosen anew on each call, so a test may set or clear m_pBuildings in the middle of its run.
    IBuildingService& Rest() { return m_pBuildings ? *m_pBuildings : m_Quiet; }
    CQuietBuildings m_Quiet;
};

class BuildingTestFixture : public testing::Test
{
protected:
    // Has to agree with the size in the text that SetUp hands to BuildWorld. The tower stands at
    // 64, half of it; a test that builds a world of another size does not change these constants.
    static constexpr int MAP_SIZE = 128;
    static constexpr int CX = 64;
    static constexpr int CY = 64;

    void SetUp() override { BuildWorld("size 128\nfill ground 16\n"); }

    void BuildWorld(const std::string& source)
    {
        m_sSource = source;
        AddBuildingTestDefines();
        LoadBundledBuildingInfo();
        // The world gets a plain pointer to the clock, so the clock is made first, and the fixture
        // holds it until after TearDown has destroyed the world.
        m_pClock = std::make_unique<CGameInfoRecord>();
        const CMapSource map = CMapSource::Parse(source);
        // The chunks are named locals because FromChunks receives only pointers and lengths; their
        // memory has to last until the world has been created.
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::Create(
            SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size())
                .WithData(WORLD_DATA_NONE),
            m_pClock.get());
        // The world's set-up installs the economy's sectors: these tests
        // record what the buildings ask of them instead.
        TServiceSlot<IEcoSectorService>::Install(&m_Sector);
        // Set only after Create has returned. If building the world throws, TearDown still runs
        // and must not destroy a world that was not made.
        m_bWorld = true;
        for (int p = 1; p <= 4; ++p)
            g_aPlayerRecords[p].m_iRace = p - 1;  // 1 Roman, 2 Viking, 3 Maya, 4 Dark Tribe
        // The records are global, so the unused players are written as well: -1 lies outside the
        // races 0 to 3 and clears whatever an earlier test left there.
        for (int p = 5; p <= MAX_PLAYERS; ++p)
            g_aPlayerRecords[p].m_iRace = -1;
        LocalPlayer = 1;
        // The tower is listed first, then the service is installed, and only then is the territory
        // worked out. Recalculating earlier would find no tower, and the middle would not belong
        // to player 1.
        m_Towers.m_Towers.push_back({CX, CY, 47, 1});
        m_ScopedTowers.emplace(&m_Towers);
        g_WorldManager.RecalcTerritoryAround(CX, CY);
    }

    void TearDown() override
    {
        // The buildings port leaves its slot before the world goes, the reverse of the order in
        // BuildWorld.
        m_ScopedTowers.reset();
        if (m_bWorld)
            CGameWorld::Destroy();
        // Makes a second TearDown harmless: Destroy runs once for a world that was built.
        m_bWorld = false;
    }

    static int Cell(int x, int y) { return g_WorldManager.GetCellIndex(x, y); }

    // A finished building whose role the test drives.
    CTestBuildingRole& AddTestBuilding(int x, int y, int type, int& id, int player = 1)
    {
        id = GetBuildingMgr().AddBuilding(x, y, player, type, false);
        CBuilding* b = GetBuilding(id);
        // The kind is read from the role the building was given, before ReplaceRole puts the
        // test's role in its place.
        auto role = std::make_unique<CTestBuildingRole>(b->GetRole()->GetRoleKind());
        // Taken before the move, which leaves the pointer empty. The object itself stays where it
        // is, so the reference holds as long as the building keeps this role.
        CTestBuildingRole& ref = *role;
        b->ReplaceRole(std::move(role));
        ref.Init(*b);
        return ref;
    }
    // The cast keeps the low eight bits, so 256 would be stored as 0. Only the render layer's cell
    // is written; nothing is recalculated here.
    static void SetHeight(int x, int y, int h) { g_WorldManager.GetRenderLayer()->At(x, y).m_byHeight = uint8_t(h); }
    static void SetGround(int x, int y, int g) { g_WorldManager.GetRenderLayer()->At(x, y).m_byGroundType = uint8_t(g); }
    // The goods of the good dropped on the ground anywhere on the map (heaps
    // that may lie anywhere).
    static int Dropped(int good)
    {
        int goods = 0;
        // Visits each cell once and skips those without a pile through the null check. Heaps of 3
        // and 5 of the wanted good give 8; a pile of the same good with another role kind is left
        // out.
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            if (const CPile* pile = PileMgr::GetPile(g_WorldManager.GetPileAt(cell));
                pile != nullptr && pile->GetRoleKind() == PileKind::ANYWHERE && pile->GetGood() == good)
                goods += pile->GetAmount();
        return goods;
    }

    // Each double is declared before the slot that refers to it. Members are destroyed in reverse
    // order, so the slot is gone before the object it points to.
    CRecordingSector m_Sector;
    CRecordingGame m_Game;
    TScopedService<IEcoSectorService> m_SectorSlot{&m_Sector};
    TScopedService<IGameSession> m_GameSlot{&m_Game};
    TScopedService<IGameMessages> m_WarningSlot{&m_Game};
    TScopedService<IStatistic> m_StatisticSlot{&m_Game};
    CRecordingDialogs m_Dialogs;
    TScopedService<IBuildingDialogs> m_DialogSlot{&m_Dialogs};
    std::unique_ptr<CGameInfoRecord> m_pClock;
    CTestTowers m_Towers;
    std::optional<TScopedService<IBuildingService>> m_ScopedTowers;
    bool m_bWorld = false;
    std::string m_sSource;
};
