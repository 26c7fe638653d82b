// Every kind of the command executor's table, forged: a command that names
// another player's object changes nothing, the owner's same command changes
// something, and parameters one past their range change nothing. The case
// table holds one row per kind (from the commands' descriptions: the target
// to prepare, the parameters, what the owner's command changes); a kind of
// the executor without a case, or a case of a kind the executor lacks,
// fails the test.

#include "BaseLib/MapFile.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/Entity.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "logic/BuildingCommands.h"
#include "logic/NetInputProcessor.h"
#include "logic/PlayerCommand.h"
#include "logic/SectorCommands.h"
#include "logic/UnitCommands.h"
#include "logic/WorldChunkTable.h"
#include "logic/tests/CommandFixture.h"
#include "logic/tests/GameFixture.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"
#include "WorldObjects/Group/GroupMgr.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace PlayerCommand;

namespace
{
constexpr int OWNER = 1;
constexpr int OTHER = 2;
constexpr int DARK_OWNER = 3;
constexpr int MAP_SIZE = 96;

// Player 1's land is the west half, player 2's the north-east quarter,
// player 3's (the Dark Tribe's) the south-east one.
const char* const MAP = R"(
size 96
players 3
fill ground 16
rect owner 0 0 47 95 1
rect owner 48 0 95 47 2
rect owner 48 48 95 95 3
player 1 roman 24 48 "A"
player 2 viking 72 24 "B"
player 3 dark 72 72 "C"
building 24 48 48 1
building 72 24 48 2
)";

// The building commands as the game answers them, each operation written
// down: the roles whose classes are not built yet change nothing the world
// stores, so their calls are the owner's effect.
class CBuildingCommandSpy final : public IBuildingCommands
{
public:
    explicit CBuildingCommandSpy(CCommandLog& log) : m_Log(log) {}

    ERoleClass GetRoleClass(int b) const override { return Real().GetRoleClass(b); }
    int GetRoleKind(int b) const override { return Real().GetRoleKind(b); }
    void SetWorkArea(int b, int32_t p) override { Note("SetWorkArea", [&] { Real().SetWorkArea(b, p); }); }
    void Crush(int b) override { Note("Crush", [&] { Real().Crush(b); }); }
    void ToggleWork(int b) override { Note("ToggleWork", [&] { Real().ToggleWork(b); }); }
    void ToggleUrgent(int b) override { Note("ToggleUrgent", [&] { Real().ToggleUrgent(b); }); }
    void SetTradeDestination(int b, int d) override
    {
        Note("SetTradeDestination", [&] { Real().SetTradeDestination(b, d); });
    }
    void SetTradeAmount(int b, int g, int32_t c) override
    {
        Note("SetTradeAmount", [&] { Real().SetTradeAmount(b, g, c); });
    }
    void ToggleTradeRelation(int b, int32_t p) override
    {
        Note("ToggleTradeRelation", [&] { Real().ToggleTradeRelation(b, p); });
    }
    void CycleOfferState(int b, int32_t g) override { Note("CycleOfferState", [&] { Real().CycleOfferState(b, g); }); }
    void SetTradeRelation(int b, int p, bool o) override
    {
        Note("SetTradeRelation", [&] { Real().SetTradeRelation(b, p, o); });
    }
    void CancelVehicle(int b) override { Note("CancelVehicle", [&] { Real().CancelVehicle(b); }); }
    void ChangeVehicleOrder(int b, int t, int32_t d) override
    {
        Note("ChangeVehicleOrder", [&] { Real().ChangeVehicleOrder(b, t, d); });
    }
    void SetGoodStored(int b, int g, int32_t on) override
    {
        Note("SetGoodStored", [&] { Real().SetGoodStored(b, g, on); });
    }
    void ChangeDarkTempleOrder(int b, int t, int32_t d) override
    {
        Note("ChangeDarkTempleOrder", [&] { Real().ChangeDarkTempleOrder(b, t, d); });
    }
    bool PlaceBuilding(int x, int y, int p, int t) override
    {
        bool placed = false;
        Note("PlaceBuilding", [&] { placed = Real().PlaceBuilding(x, y, p, t); });
        return placed;
    }

private:
    static CBuildingCommands& Real() { return GetBuildingCommands(); }
    template <class TCall>
    void Note(const char* what, TCall&& call)
    {
        m_Log.Add(what);
        call();
    }

    CCommandLog& m_Log;
};

// The unit commands as the game answers them, with the calls that name a
// unit written down. Clearing a group names only the issuer's own group.
class CUnitCommandSpy final : public IUnitCommands
{
public:
    explicit CUnitCommandSpy(CCommandLog& log) : m_Log(log) {}

    void MoveUnits(int count, const uint16_t* ids, int x, int y, int32_t flags) override
    {
        m_Log.Add("MoveUnits");
        GetUnitCommands().MoveUnits(count, ids, x, y, flags);
    }
    void ClearGroup(int player, int group) override { GetUnitCommands().ClearGroup(player, group); }
    void RemoveFromAllGroups(int id) override
    {
        m_Log.Add("RemoveFromAllGroups");
        GetUnitCommands().RemoveFromAllGroups(id);
    }
    void AddToGroup(int player, int group, int id) override
    {
        m_Log.Add("AddToGroup");
        GetUnitCommands().AddToGroup(player, group, id);
    }
    void ChangeSettlerType(int settler, int type, bool restart, bool registerWorker) override
    {
        m_Log.Add("ChangeSettlerType");
        GetUnitCommands().ChangeSettlerType(settler, type, restart, registerWorker);
    }

private:
    CCommandLog& m_Log;
};

// FNV-1a over the bytes of the saved world: every chunk of the world's
// table, the players' records and the statistics with them.
uint64_t Fnv(const std::vector<char>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes)
        hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    return hash;
}

// What a command names and carries.
struct SCommand
{
    SCommand(int32_t first = 0, int32_t second = 0, std::vector<uint16_t> ids = {})
        : m_iFirst(first), m_iSecond(second), m_Ids(std::move(ids))
    {
    }
    int32_t m_iFirst;
    int32_t m_iSecond;
    std::vector<uint16_t> m_Ids;
};

class ForgedCommandTest;

struct SBound
{
    const char* m_pszWhat;
    std::function<SCommand(ForgedCommandTest&, const SCommand&)> m_Damage;
};

SBound First(const char* what, int32_t first)
{
    return {what, [first](ForgedCommandTest&, const SCommand& c) { return SCommand{first, c.m_iSecond, c.m_Ids}; }};
}

SBound Second(const char* what, int32_t second)
{
    return {what, [second](ForgedCommandTest&, const SCommand& c) { return SCommand{c.m_iFirst, second, c.m_Ids}; }};
}

SBound LowHalf(const char* what, int low)
{
    return {what, [low](ForgedCommandTest&, const SCommand& c) {
                return SCommand{Pack(High(c.m_iFirst), low), c.m_iSecond, c.m_Ids};
            }};
}

SBound HighHalf(const char* what, int high)
{
    return {what, [high](ForgedCommandTest&, const SCommand& c) {
                return SCommand{Pack(high, Low(c.m_iFirst)), c.m_iSecond, c.m_Ids};
            }};
}

struct SCase
{
    uint32_t m_uKind;
    // The target's owner, who may give the command.
    int m_iOwner;
    // Makes the target and answers the owner's command on it.
    std::function<SCommand(ForgedCommandTest&)> m_Prepare;
    // The port call that is the owner's effect; null where the saved world
    // changes.
    const char* m_pszPortCall;
    // The owner's command with a value one past its range, or naming an
    // object of another kind: it changes nothing.
    std::vector<SBound> m_Bounds = {};
};

class ForgedCommandTest : public GameFixture
{
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("forged", MAP)));
        m_DigestPath = (std::filesystem::temp_directory_path() /
                        ("ks_forged_" + std::to_string(::getpid()) + ".sav")).string();
    }

    void TearDown() override
    {
        GameFixture::TearDown();
        std::remove(m_DigestPath.c_str());
    }

    uint64_t Digest()
    {
        {
            KZ::CMapFile file;
            file.Open(m_DigestPath, KZ::CMapFile::OPEN_WRITE, false);
            CWorldChunkTable::World().Store(file);
            file.Close();
        }
        std::ifstream in(m_DigestPath, std::ios::binary);
        return Fnv(std::vector<char>(std::istreambuf_iterator<char>(in), {}));
    }

    void Execute(uint32_t kind, const SCommand& c, int player)
    {
        CSgn_Logic command = Make(kind, c.m_iFirst, c.m_iSecond, player, c.m_Ids.data(), c.m_Ids.size());
        GetNetInputProcessor().ExecuteCommand(command);
        EXPECT_EQ(command.m_pIds, nullptr) << kind << ": the id buffer is freed";
    }

    // A finished building of the type on the first free place of the
    // player's land, or the construction site of a type the player has no
    // other building of.
    int Building(int type, int player = OWNER, bool site = false)
    {
        CBuildingMgr& mgr = GetBuildingMgr();
        const int x0 = player == OWNER ? 8 : 56;
        const int y0 = player == DARK_OWNER ? 56 : 8;
        for (int y = y0; y < y0 + 32; y += 2)
            for (int x = x0; x < x0 + 32; x += 2)
                if (mgr.CanPlaceBuilding(x, y, player, type, EPlacementMode::TEST) > 0)
                    return site ? (mgr.PlaceBuilding(x, y, player, type) > 0 ? mgr.GetFirstBuildingId(player, type) : 0)
                                : mgr.AddBuilding(x, y, player, type, false);
        ADD_FAILURE() << "no place for type " << type << " of player " << player;
        return 0;
    }

    // A finished building of the first type of the role kind.
    int BuildingOfKind(int kind, int player = OWNER)
    {
        const int people = g_cPlayerManager.GetInfo(player).m_iPeople;
        for (int type = 1; type <= BuildingType::LAST; ++type)
            if (BuildingInfoTable::Get().GetInfo(people, type).m_byKind == kind && !IsWaterSideType(type) &&
                type != BuildingType::SHIPYARD && type != BuildingType::PORT)
                return Building(type, player);
        ADD_FAILURE() << "no building type of kind " << kind;
        return 0;
    }

    int DarkTemple()
    {
        const int id = GetBuildingMgr().AddBuilding(72, 80, DARK_OWNER, BuildingType::DARKTEMPLE, false);
        EXPECT_NE(id, 0);
        return id;
    }

    int Settler(int type, int player = OWNER)
    {
        const int x = player == OWNER ? 20 : 70;
        const int y = player == DARK_OWNER ? 70 : 20;
        const int id = g_pSettlerMgr->CreateSettler(x, y, player, type, 0);
        EXPECT_NE(id, 0) << "settler of type " << type;
        return id;
    }

    int Vehicle(uint8_t kind, IVehicleCommands::EVehicleClass cls, int player = OWNER)
    {
        auto* probe = new CCommandProbe(g_pMapObjectMgr->GetFreeEntityId(), kind, EntityFlag::COMMANDABLE, player, 1);
        m_Vehicles.m_Classes[probe->GetId()] = cls;
        return probe->GetId();
    }

    int Sector(int player = OWNER)
    {
        const int sector = player == OWNER ? GetSectorCommands().GetCellSector(24, 40)
                                           : GetSectorCommands().GetCellSector(72, 16);
        EXPECT_NE(sector, 0);
        EXPECT_EQ(GetSectorCommands().GetSectorOwner(sector), player);
        return sector;
    }

    // The operations called since the last time, without their values.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls = m_Log.Take();
        for (std::string& call : calls)
            call = call.substr(0, call.find(' '));
        return calls;
    }

    CEcoSector& OwnSector() { return *g_ESMgr.GetSector(Sector()); }

    // A good of the sector's transport list below its top, moved to the top.
    SCommand MoveGoodToTop()
    {
        CGoodTransportPriority& priorities = OwnSector().GetTransportPriority();
        int good = 1;
        while (good < CGoodTransportPriority::GOOD_COUNT && priorities.GetPosition(good) != 2)
            ++good;
        EXPECT_LT(good, CGoodTransportPriority::GOOD_COUNT);
        return SCommand{Pack(good, CGoodTransportPriority::MOVE_TO_TOP), Sector()};
    }

    SCommand ChangeToolOrder()
    {
        const int smith = Building(BuildingType::TOOLSMITH);
        EXPECT_FALSE(OwnSector().GetToolGoods().empty());
        return SCommand{Pack(smith, OwnSector().GetToolGoods().front()), 10};
    }

    // Objects of the owner that no command of the bounds test is meant for.
    int m_iFinished = 0;    // a finished woodcutter's hut
    int m_iCarrier = 0;
    int m_iSpecialist = 0;  // a geologist
    CCommandLog m_Log;
    CBuildingCommandSpy m_Spy{m_Log};
    CUnitCommandSpy m_UnitSpy{m_Log};
    CRecordingVehicles m_Vehicles{m_Log};
    TScopedService<IBuildingCommands> m_ScopedSpy{&m_Spy};
    TScopedService<IUnitCommands> m_ScopedUnitSpy{&m_UnitSpy};
    TScopedService<IVehicleCommands> m_ScopedVehicles{&m_Vehicles};
    std::string m_DigestPath;
};

using F = ForgedCommandTest;
constexpr int WOODCUTTER = BuildingType::WOODCUTTERHUT;
constexpr int GUARDTOWER = BuildingType::GUARDTOWERSMALL;
constexpr int KIND_WORKSHOP = 5;
constexpr int KIND_STORAGE = 12;
constexpr int KIND_TRADE = 13;
constexpr int GOOD_LOG = 1;
// The ranges of the commands' values: goods 0..37, settler types 0..63,
// building types 1..79, sectors 1..16383, entity ids 0..65535; the map is
// 96 cells wide.
constexpr int GOODS = 38;
constexpr int SETTLER_TYPES = 64;
constexpr int BUILDING_TYPES = 80;
constexpr int SECTORS = 16384;
constexpr int ENTITY_IDS = 65536;

std::vector<SCase> Cases()
{
    using V = IVehicleCommands;
    return {
        // A work area off the map is taken as sent: the searches around it
        // look only at cells on the map.
        {SET_WORK_AREA, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER), PackPosition(20, 30)}; }, nullptr},
        {CRUSH_BUILDING, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER)}; }, nullptr},
        {TOGGLE_WORK, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER)}; }, nullptr},
        {TOGGLE_URGENT, OWNER, [](F& f) { return SCommand{f.Building(BuildingType::STONECUTTERHUT, OWNER, true)}; },
         nullptr, {{"a finished building", [](F& f, const SCommand&) { return SCommand{f.m_iFinished}; }}}},
        {SET_TRADE_DESTINATION, OWNER,
         [](F& f) { return SCommand{f.BuildingOfKind(KIND_TRADE), f.BuildingOfKind(KIND_TRADE, OTHER)}; },
         "SetTradeDestination"},
        {CHANGE_TRADE_AMOUNT, OWNER, [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_TRADE), GOOD_LOG), 3}; },
         "SetTradeAmount"},
        {TOGGLE_TRADE_RELATION, OWNER, [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_TRADE), 0), OTHER}; },
         "ToggleTradeRelation"},
        {CYCLE_OFFER_STATE, OWNER, [](F& f) { return SCommand{f.BuildingOfKind(KIND_TRADE), GOOD_LOG}; },
         "CycleOfferState"},
        {VEHICLE_OWN_COMMAND, OWNER, [](F& f) { return SCommand{f.Vehicle(EntityKind::SHIP, V::VEHICLE_SHIP)}; },
         "OwnCommand"},
        {ORDER_AMMUNITION, OWNER,
         [](F& f) { return SCommand{f.Vehicle(EntityKind::VEHICLE, V::VEHICLE_CATAPULT)}; }, "OrderAmmunition"},
        {BUILD_VILLAGE, OWNER, [](F& f) { return SCommand{f.Vehicle(EntityKind::VEHICLE, V::VEHICLE_CART)}; },
         "BuildVillage"},
        {MORPH_TO_FOUNDATION_CART, OWNER,
         [](F& f) { return SCommand{f.Vehicle(EntityKind::VEHICLE, V::VEHICLE_CART)}; }, "MorphToFoundationCart"},
        {UNLOAD_PASSENGERS, OWNER, [](F& f) { return SCommand{f.Vehicle(EntityKind::VEHICLE, V::VEHICLE_CART)}; },
         "UnloadPassengers"},
        // The units take a target off the map as sent, as they take one
        // beyond water: it is their walk that finds no way there.
        {MOVE_UNITS, OWNER,
         [](F& f) { return SCommand{PackPosition(30, 30), 0, {uint16_t(f.Settler(SETTLER_SWORDSMAN_01))}}; }, nullptr},
        {SPECIALISTS_TO_CARRIERS, OWNER,
         [](F& f) { return SCommand{0, 0, {uint16_t(f.Settler(SETTLER_GEOLOGIST))}}; }, nullptr},
        {PLACE_BUILDING, OWNER, [](F&) { return SCommand{WOODCUTTER, PackPosition(30, 70)}; }, nullptr,
         {First("type 0", 0), First("a type past the last", BUILDING_TYPES),
          Second("east of the map", PackPosition(MAP_SIZE, 70)), Second("south of the map", PackPosition(30, MAP_SIZE))}},
        {CHANGE_SETTLER_PRODUCTION, OWNER, [](F& f) { return SCommand{Pack(f.Sector(), SETTLER_CARRIER), 1}; },
         nullptr, {LowHalf("a settler type past the last", SETTLER_TYPES)}},
        {CHANGE_SUPPLY_SHARE, OWNER, [](F& f) { return SCommand{Pack(GOOD_LOG, 12), Pack(f.Sector(), 1)}; }, nullptr,
         {HighHalf("a good past the last", GOODS), LowHalf("a building type past the last", BUILDING_TYPES)}},
        {CHANGE_TRANSPORT_PRIORITY, OWNER, [](F& f) { return f.MoveGoodToTop(); }, nullptr,
         {HighHalf("a good past the last", GOODS)}},
        {CANCEL_VEHICLE, OWNER, [](F& f) { return SCommand{f.BuildingOfKind(KIND_WORKSHOP)}; }, "CancelVehicle"},
        {MAN_FULLY, OWNER, [](F& f) { return SCommand{f.Building(GUARDTOWER), -1}; }, nullptr,
         {Second("without -1", 0)}},
        {CHANGE_MANNING, OWNER, [](F& f) { return SCommand{Pack(f.Building(GUARDTOWER), 0), 1}; }, nullptr},
        {CHANGE_TOOL_ORDER, OWNER, [](F& f) { return f.ChangeToolOrder(); }, nullptr,
         {LowHalf("a good past the last", GOODS), {"another production building", [](F& f, const SCommand& c) {
              return SCommand{Pack(f.m_iFinished, Low(c.m_iFirst)), c.m_iSecond};
          }}}},
        {SET_WEAPON_SHARES, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER), 0x01020304}; }, nullptr},
        {TOGGLE_SHARE_PRODUCTION, OWNER, [](F& f) { return SCommand{f.Building(WOODCUTTER), 0}; }, nullptr},
        {CHANGE_SPECIALIST_ORDER, OWNER, [](F& f) { return SCommand{Pack(f.Sector(), SETTLER_GEOLOGIST), 1}; },
         nullptr, {LowHalf("a settler type past the last", SETTLER_TYPES)}},
        {CHANGE_VEHICLE_ORDER, OWNER, [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_WORKSHOP), 1), 1}; },
         "ChangeVehicleOrder"},
        // The soldiers' roles, which keep the groups, are not built yet.
        {SET_GROUP, OWNER, [](F& f) { return SCommand{3, 0, {uint16_t(f.Settler(SETTLER_SWORDSMAN_01))}}; },
         "RemoveFromAllGroups AddToGroup"},
        {SET_GOOD_STORED, OWNER, [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_STORAGE), GOOD_LOG), 1}; },
         "SetGoodStored"},
        {CHANGE_SOLDIER_ORDER, OWNER,
         [](F& f) { return SCommand{Pack(f.Building(WOODCUTTER), SETTLER_SWORDSMAN_01), 1}; }, nullptr,
         {LowHalf("a settler type past the last", SETTLER_TYPES)}},
        {CHANGE_SOLDIER_ORDER, DARK_OWNER, [](F& f) { return SCommand{Pack(f.DarkTemple(), SETTLER_SWORDSMAN_01), 1}; },
         "ChangeDarkTempleOrder"},
        {CAST_SPELL, OWNER, [](F& f) { return SCommand{Pack(f.Settler(SETTLER_PRIEST), 1), PackPosition(30, 30)}; },
         nullptr, {{"a specialist who is no priest", [](F& f, const SCommand& c) {
              return SCommand{Pack(f.m_iSpecialist, Low(c.m_iFirst)), c.m_iSecond};
          }}}},
        {SCRAP_VEHICLE, OWNER, [](F& f) { return SCommand{f.Vehicle(EntityKind::VEHICLE, V::VEHICLE_CATAPULT)}; },
         "ScrapVehicle"},
        {SET_TRADE_RELATION, OWNER, [](F& f) { return SCommand{Pack(f.BuildingOfKind(KIND_TRADE), OTHER), 1}; },
         "SetTradeRelation"},
    };
}

int NonOwner(int owner) { return owner == OWNER ? OTHER : OWNER; }

ECommandTarget TargetOf(uint32_t kind)
{
    for (const SCommandRow& row : CNetInputProcessor::GetCommandTable())
        if (row.m_uKind == kind)
            return row.m_eTarget;
    ADD_FAILURE() << "no row of kind " << kind;
    return ECommandTarget::NONE;
}

// The command with its target, wherever the row's target kind has it,
// replaced by the id.
SCommand WithTarget(ECommandTarget target, SCommand c, int id)
{
    using T = ECommandTarget;
    switch (target)
    {
    case T::BUILDING:
    case T::COMMANDABLE_VEHICLE:
    case T::CART:
    case T::VEHICLE: c.m_iFirst = id; break;
    case T::BUILDING_IN_HIGH:
    case T::PRIEST_IN_HIGH:
    case T::SECTOR_IN_HIGH: c.m_iFirst = Pack(id, Low(c.m_iFirst)); break;
    case T::SECTOR_IN_SECOND: c.m_iSecond = id; break;
    case T::SECTOR_IN_HIGH_OF_SECOND: c.m_iSecond = Pack(id, Low(c.m_iSecond)); break;
    case T::LISTED_UNITS: c.m_Ids = {uint16_t(id)}; break;
    case T::NONE: break;
    }
    return c;
}

// The ids that name no target of the kind: none, past the tables, and an
// object of the owner of another kind.
std::vector<std::pair<std::string, int>> WrongTargets(ECommandTarget target, const ForgedCommandTest& f);

std::string Joined(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += (text.empty() ? "" : " ") + call;
    return text;
}
}  // namespace

TEST_F(ForgedCommandTest, EveryKindOfTheExecutorHasACaseAndEveryCaseAKind)
{
    std::set<uint32_t> table;
    for (const SCommandRow& row : CNetInputProcessor::GetCommandTable())
        EXPECT_TRUE(table.insert(row.m_uKind).second) << "two rows of kind " << row.m_uKind;
    std::set<uint32_t> cases;
    for (const SCase& c : Cases())
        cases.insert(c.m_uKind);
    for (const uint32_t kind : table)
        EXPECT_TRUE(cases.count(kind)) << "kind " << kind << " has no case";
    for (const uint32_t kind : cases)
        EXPECT_TRUE(table.count(kind)) << "the executor has no kind " << kind;
}

TEST_F(ForgedCommandTest, ANonOwnersCommandChangesNothingAndTheOwnersChangesTheWorld)
{
    for (const SCase& c : Cases())
    {
        SCOPED_TRACE("kind " + std::to_string(c.m_uKind));
        const SCommand command = c.m_Prepare(*this);
        TakeCalls();
        const uint64_t before = Digest();
        Execute(c.m_uKind, command, NonOwner(c.m_iOwner));
        EXPECT_EQ(Digest(), before) << "another player's command changed the world";
        // Placing is checked by the placement itself, against the land's owner.
        if (TargetOf(c.m_uKind) != ECommandTarget::NONE)
        {
            EXPECT_EQ(Joined(TakeCalls()), "") << "another player's command reached the target";
        }
        TakeCalls();
        Execute(c.m_uKind, command, c.m_iOwner);
        if (c.m_pszPortCall)
        {
            EXPECT_EQ(Joined(TakeCalls()), c.m_pszPortCall);
        }
        else
        {
            EXPECT_NE(Digest(), before) << "the owner's command changed nothing";
        }
    }
}

namespace
{
std::vector<std::pair<std::string, int>> WrongTargets(ECommandTarget target, const ForgedCommandTest& f)
{
    using T = ECommandTarget;
    switch (target)
    {
    case T::NONE: return {};
    case T::SECTOR_IN_HIGH:
    case T::SECTOR_IN_SECOND:
    case T::SECTOR_IN_HIGH_OF_SECOND: return {{"sector 0", 0}, {"a sector past the last", SECTORS}};
    // What a listed id may name is the unit commands' to judge: anything of
    // the player's that carries the commandable bit.
    case T::LISTED_UNITS: return {{"id 0", 0}, {"an id without an entity", ENTITY_IDS - 1}};
    case T::BUILDING:
    case T::BUILDING_IN_HIGH: return {{"id 0", 0}, {"a settler", f.m_iCarrier}};
    case T::PRIEST_IN_HIGH: return {{"id 0", 0}, {"a building", f.m_iFinished}};
    case T::COMMANDABLE_VEHICLE:
    case T::CART:
    case T::VEHICLE:
        return {{"id 0", 0}, {"a building", f.m_iFinished}, {"an id past the table", ENTITY_IDS}, {"id -1", -1}};
    }
    return {};
}
}  // namespace

TEST_F(ForgedCommandTest, ValuesPastTheirRangeAndTargetsOfAnotherKindChangeNothing)
{
    m_iFinished = Building(WOODCUTTER);
    m_iCarrier = Settler(SETTLER_CARRIER);
    m_iSpecialist = Settler(SETTLER_GEOLOGIST);
    for (const SCase& c : Cases())
    {
        const SCommand command = c.m_Prepare(*this);
        std::vector<std::pair<std::string, SCommand>> damaged;
        for (const auto& [what, id] : WrongTargets(TargetOf(c.m_uKind), *this))
            damaged.emplace_back(what, WithTarget(TargetOf(c.m_uKind), command, id));
        for (const SBound& bound : c.m_Bounds)
            damaged.emplace_back(bound.m_pszWhat, bound.m_Damage(*this, command));
        for (const auto& [what, forged] : damaged)
        {
            SCOPED_TRACE("kind " + std::to_string(c.m_uKind) + ", " + what);
            TakeCalls();
            const uint64_t before = Digest();
            Execute(c.m_uKind, forged, c.m_iOwner);
            EXPECT_EQ(Digest(), before) << "the world changed";
            if (c.m_pszPortCall)
            {
                EXPECT_EQ(Joined(TakeCalls()), "") << "the command reached its target";
            }
        }
    }
}

TEST_F(ForgedCommandTest, ASpecialistOnAnotherPlayersLandIsTurnedByNobody)
{
    // The owner's specialist stands in the other player's sector: the owner
    // may not turn him there, and the land's owner may not turn him at all.
    const int specialist = g_pSettlerMgr->CreateSettler(70, 20, OWNER, SETTLER_GEOLOGIST, 0);
    ASSERT_NE(specialist, 0);
    const SCommand command{0, 0, {uint16_t(specialist)}};
    const uint64_t before = Digest();
    for (const int player : {OTHER, OWNER})
    {
        Execute(SPECIALISTS_TO_CARRIERS, command, player);
        EXPECT_EQ(Digest(), before) << "player " << player;
        EXPECT_EQ(Joined(TakeCalls()), "") << "player " << player;
    }
}
