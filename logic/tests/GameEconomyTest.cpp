// A game built from a bundled map with the real buildings, settlers and
// economy sectors: what the map brings stands in place for the players that
// take part, the sector steps run at their ticks, and the place-building
// command reaches the placement for its issuer only.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingSectorOrders.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"
#include "logic/CommandLookups.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/GoodsAround.h"
#include "logic/tests/WorkingBuildingMaps.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
constexpr int CASTLE = BuildingType::CASTLE;
constexpr int FORTRESS = BuildingType::FORTRESS;

struct SPlaced
{
    int m_iX;
    int m_iY;
    int m_iPlayer;
    bool operator==(const SPlaced&) const = default;
};

std::vector<SPlaced> Buildings()
{
    std::vector<SPlaced> found;
    for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        if (const CBuilding* b = GetBuilding(id))
            found.push_back({b->GetX(), b->GetY(), b->GetPlayer()});
    return found;
}

// The settlers of the map's settler records: the garrisons and door
// guards of the military buildings come with their buildings.
std::vector<const CSettler*> Settlers()
{
    std::vector<const CSettler*> found;
    for (int id = CMapObjectMgr::PLACEHOLDER_COUNT + 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        if (const auto* s = dynamic_cast<const CSettler*>(g_pMapObjectMgr->GetEntity(id));
            s && s->GetRole()->GetRoleType() != RoleKind::TOWER_SOLDIER && s->GetRole()->GetRoleType() != RoleKind::DOOR)
            found.push_back(s);
    return found;
}

// The settler records of a map player in the map's source.
int MapSettlersOf(const CMapSource& map, int mapPlayer, int type = -1)
{
    const std::vector<uint8_t> records = map.GetSettlerChunk();
    int count = 0;
    for (size_t at = 0; at + 6 <= records.size(); at += 6)
        count += records[at + 5] == mapPlayer && records[at + 4] >= 1 && records[at + 4] < SETTLER_TYPE_COUNT &&
                 (type < 0 || records[at + 4] == type);
    return count;
}

int32_t Position(int x, int y) { return int32_t(uint32_t(x) | uint32_t(y) << 16); }

class GameEconomyTest : public GameFixture
{
protected:
    // The first cell, scanning rows from (x0, y0), where the type may
    // stand for the player: on its land or on land of nobody.
    static bool FindPlace(int player, int type, int x0, int y0, int& x, int& y,
                          EPlacementMode mode = EPlacementMode::TEST)
    {
        for (y = y0; y < y0 + 24; ++y)
            for (x = x0; x < x0 + 24; ++x)
                if (GetBuildingMgr().CanPlaceBuilding(x, y, player, type, mode) > 0)
                    return true;
        return false;
    }

    void Send(uint32_t type, int32_t first, int32_t second, int player)
    {
        ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(type, first, second, player)));
        Tick();
    }

    const CMapSource m_Map = CMapSource::ParseFile(KS_SOURCE_DIR "/data/Map/TwoIslands.txt");
};
}  // namespace

// Every start building of a bundled map stands when its players take part:
// a record the manager skips (too near the edge, a type the people lacks)
// would leave a player without its castle.
TEST_F(GameEconomyTest, EveryStartBuildingOfTheBundledMapsStands)
{
    for (const char* name : {"TestSmall", "TwoIslands", "Varied512"})
    {
        const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/") + name + ".txt");
        ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath(name)));
        EXPECT_EQ(Buildings().size(), size_t(map.GetBuildingCount())) << name;
        EndGame();
    }
}

TEST_F(GameEconomyTest, ABundledMapBringsItsBuildingsSettlersAndData)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TwoIslands")));
    EXPECT_TRUE(BuildingInfoTable::Get().IsLoaded());
    // The Maya start in a castle, the Dark Tribe, which has none, in its fortress.
    EXPECT_EQ(Buildings(), (std::vector<SPlaced>{{42, 61, 1}, {106, 57, 2}}));
    const CBuilding* castle = GetBuilding(GetBuildingMgr().GetFirstBuildingId(1, CASTLE));
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->GetType(), CASTLE);
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(1, CASTLE, 1), 1);
    // Its record mans it: soldiers hold it.
    EXPECT_TRUE(castle->GetRole()->IsWorkerPresent());
    EXPECT_EQ(GetBuildingMgr().GetFirstBuildingId(2, CASTLE), 0);
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(2, FORTRESS, 1), 1);

    const std::vector<const CSettler*> settlers = Settlers();
    EXPECT_EQ(int(settlers.size()), MapSettlersOf(m_Map, 1) + MapSettlersOf(m_Map, 2));
    for (const int player : {1, 2})
    {
        const int mine = int(std::count_if(settlers.begin(), settlers.end(),
                                           [&](const CSettler* s) { return s->GetPlayer() == player; }));
        EXPECT_EQ(mine, MapSettlersOf(m_Map, player)) << player;
        // The base housing was counted from the carriers in place.
        const int carriers = MapSettlersOf(m_Map, player, SETTLER_CARRIER);
        ASSERT_GT(carriers, 0);
        EXPECT_EQ(g_ESMgr.GetPlayerBaseCapacity(player), 10 * ((carriers + 9) / 10) + 10) << player;
    }
}

TEST_F(GameEconomyTest, MapBuildingsAndSettlersGoToThePlayersOfTheirSlots)
{
    const std::string path = WriteTestMap("economy_slots", R"(
size 64
players 2
fill ground 16
rect owner 10 10 25 25 1
rect owner 38 38 53 53 2
player 1 roman 18 18 "A"
player 2 viking 46 46 "B"
setup 0 "s" human:0 computer:1
building 20 20 48 1
building 44 44 48 2
settler 14 14 1 1
settler 15 14 1 1
settler 50 50 1 2
)");
    struct SCase
    {
        std::vector<int> m_Slots;
        std::vector<SPlaced> m_Castles;
        std::vector<std::pair<int, int>> m_SettlerXAndPlayer;
    };
    const SCase cases[] = {
        {{0, 1}, {{20, 20, 1}, {44, 44, 2}}, {{14, 1}, {15, 1}, {50, 2}}},
        // Only the second slot: its objects are player 1's, the first slot's stay off the map.
        {{1}, {{44, 44, 1}}, {{50, 1}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Slots.size());
        if (c.m_Slots.size() == 2)
            ASSERT_NO_FATAL_FAILURE(StartGame(path, {0, 1}));
        else
            ASSERT_NO_FATAL_FAILURE(StartGame(path, {1}));
        EXPECT_EQ(Buildings(), c.m_Castles);
        std::vector<std::pair<int, int>> settlers;
        for (const CSettler* s : Settlers())
            settlers.push_back({s->GetX(), s->GetPlayer()});
        EXPECT_EQ(settlers, c.m_SettlerXAndPlayer);
    }
}

TEST_F(GameEconomyTest, TheGamesEndResetsTheBuildingsAndTheSectors)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TwoIslands")));
    EXPECT_GT(GetBuildingMgr().GetBuildingCount(), 0);
    EXPECT_GT(g_ESMgr.GetSectorCount(), 0);
    EndGame();
    EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), 0);
    EXPECT_EQ(g_ESMgr.GetSectorCount(), 0);
}

// What the buildings ask of the settler manager (a free cell of a sector
// for a worker leaving, soldiers moving into their places) the game's own
// manager answers while the game runs.
TEST_F(GameEconomyTest, BuildingsReachTheGamesSettlerManager)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TwoIslands")));
    ASSERT_NE(g_pSettlerMgr, nullptr);
    const int sector = CommandLookup::GetCellSector(32, 64);
    ASSERT_NE(sector, 0);
    int x = 32, y = 64;
    ASSERT_TRUE(g_pSettlerMgr->FindFreeTileInSector(x, y, sector));
    EXPECT_EQ(CommandLookup::GetCellSector(x, y), sector);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)), 0);
    const int id = g_pSettlerMgr->CreateSettler(x, y, 1, SETTLER_CARRIER, 0);
    const auto* made = dynamic_cast<const CSettler*>(g_pMapObjectMgr->GetEntity(id));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPlayer(), 1);
    EXPECT_EQ(made->GetType(), SETTLER_CARRIER);
    EndGame();
    EXPECT_EQ(g_pSettlerMgr, nullptr);
}

// The sectors turn carriers into the specialists ordered at phase 15 of
// every 16 ticks, and balance the carriers against the housing on a count
// of their own.
TEST_F(GameEconomyTest, SectorStepsRunAtTheirTicksOnTheRealSectors)
{
    // Twenty idle carriers on the player's land.
    std::string source = "size 64\nplayers 1\nfill ground 16\nrect owner 4 4 59 59 1\nplayer 1 roman 32 32 \"A\"\n";
    for (int i = 0; i < 20; ++i)
        source += "settler " + std::to_string(20 + i) + " 30 1 1\n";
    ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("economy_steps", source)));
    CEcoSector& own = *g_ESMgr.GetSector(CommandLookup::GetCellSector(32, 32));
    ASSERT_GT(own.GetSettlerAmount(SETTLER_CARRIER), own.GetCarrierReserve() + 2);
    std::vector<uint32_t> produced;
    for (int i = 0; i < 40; ++i)
    {
        // A thief needs no tool: one is ordered every tick until one comes.
        if (own.GetSpecialistOrder(SETTLER_THIEF) == 0)
            own.ChangeSpecialistOrder(SETTLER_THIEF, 1);
        ASSERT_EQ(own.GetSpecialistOrder(SETTLER_THIEF), 1);
        Tick();
        if (own.GetSpecialistOrder(SETTLER_THIEF) == 0)
            produced.push_back(m_pClock->m_uTick);
    }
    EXPECT_EQ(produced, (std::vector<uint32_t>{15, 31}));
    // The manager's own tick counter saw one update a tick.
    EXPECT_EQ(g_ESMgr.GetBalanceTicks(), 40 % 32);
}

TEST_F(GameEconomyTest, PlaceBuildingCommandLaysOutASiteForItsIssuerOnly)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TwoIslands")));
    constexpr int WOODCUTTER = BuildingType::WOODCUTTERHUT;
    int x = 0, y = 0;
    ASSERT_TRUE(FindPlace(1, WOODCUTTER, 30, 50, x, y));
    const int before = GetBuildingMgr().GetBuildingCount();

    struct SCase
    {
        const char* m_pszWhat;
        int32_t m_iType;
        int32_t m_iPosition;
        int m_iPlayer;
    };
    const SCase refused[] = {
        {"a player byte of no player", WOODCUTTER, Position(x, y), 3},
        {"player byte 0", WOODCUTTER, Position(x, y), 0},
        {"the other player on this land", WOODCUTTER, Position(x, y), 2},
        {"type 0", 0, Position(x, y), 1},
        {"type 80", 80, Position(x, y), 1},
        {"a negative type", -1, Position(x, y), 1},
        {"a port variant", 52, Position(x, y), 1},
        {"off the map", WOODCUTTER, Position(x + 128, y), 1},
        {"above the map", WOODCUTTER, Position(x, 0xFFFF), 1},
    };
    for (const SCase& c : refused)
    {
        Send(PlayerCommand::PLACE_BUILDING, c.m_iType, c.m_iPosition, c.m_iPlayer);
        EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), before) << c.m_pszWhat;
    }

    Send(PlayerCommand::PLACE_BUILDING, WOODCUTTER, Position(x, y), 1);
    ASSERT_EQ(GetBuildingMgr().GetBuildingCount(), before + 1);
    const int id = GetBuildingMgr().GetFirstBuildingId(1, WOODCUTTER);
    const CBuilding* site = GetBuilding(id);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetX(), x);
    EXPECT_EQ(site->GetY(), y);
    EXPECT_EQ(site->GetPlayer(), 1);
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(1, WOODCUTTER, 0), 1);
    EXPECT_EQ(GetBuildingMgr().GetBuildingAmount(1, WOODCUTTER, 1), 0);
    EXPECT_EQ(CommandLookup::GetRoleClass(id), CommandLookup::ERoleClass::SITE);
    EXPECT_EQ(CommandLookup::GetRoleKind(id), 0);
    // The same cell again: the site stands there now.
    Send(PlayerCommand::PLACE_BUILDING, WOODCUTTER, Position(x, y), 1);
    EXPECT_EQ(GetBuildingMgr().GetBuildingCount(), before + 1);
}

TEST_F(GameEconomyTest, TheTestModesPlaceNothingAndThePlacingModesKeepToTheirLand)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TwoIslands")));
    constexpr int WOODCUTTER = BuildingType::WOODCUTTERHUT;
    CBuildingMgr& mgr = GetBuildingMgr();
    const int before = mgr.GetBuildingCount();
    // The player's own land takes the player's modes, not those of land of nobody.
    int x = 0, y = 0;
    ASSERT_TRUE(FindPlace(1, WOODCUTTER, 30, 50, x, y));
    EXPECT_LE(mgr.CanPlaceBuilding(x, y, 1, WOODCUTTER, EPlacementMode::TEST_ON_UNOWNED_LAND), 0);
    EXPECT_LE(mgr.CanPlaceBuilding(x, y, 1, WOODCUTTER, EPlacementMode::PLACE_ON_UNOWNED_LAND), 0);
    // Land of nobody takes only those.
    int ux = 0, uy = 0;
    ASSERT_TRUE(FindPlace(1, WOODCUTTER, 20, 76, ux, uy, EPlacementMode::TEST_ON_UNOWNED_LAND));
    EXPECT_LE(mgr.CanPlaceBuilding(ux, uy, 1, WOODCUTTER, EPlacementMode::TEST), 0);
    EXPECT_LE(mgr.PlaceBuilding(ux, uy, 1, WOODCUTTER), 0);
    EXPECT_EQ(mgr.GetBuildingCount(), before) << "tests and refused places lay out nothing";
    EXPECT_GT(mgr.CanPlaceBuilding(ux, uy, 1, WOODCUTTER, EPlacementMode::PLACE_ON_UNOWNED_LAND), 0);
    EXPECT_EQ(mgr.GetBuildingCount(), before + 1);
    EXPECT_GT(mgr.PlaceBuilding(x, y, 1, WOODCUTTER), 0);
    EXPECT_EQ(mgr.GetBuildingCount(), before + 2);
}

TEST_F(GameEconomyTest, RoleClassesFollowTheBuildingsRoles)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("economy_roles", R"(
size 64
players 2
fill ground 16
rect owner 8 8 55 55 1
player 1 roman 32 32 "A"
player 2 dark 60 60 "B"
building 20 20 48 1
)")));
    const int castle = GetBuildingMgr().GetFirstBuildingId(1, CASTLE);
    ASSERT_NE(castle, 0);
    EXPECT_EQ(CommandLookup::GetRoleClass(castle), CommandLookup::ERoleClass::OTHER);
    EXPECT_EQ(CommandLookup::GetRoleKind(castle), HouseKind::CASTLE);
    // Ids that name no building.
    for (const int id : {0, 1, 65535, 70000, -5})
    {
        EXPECT_EQ(CommandLookup::GetRoleClass(id), CommandLookup::ERoleClass::NONE) << id;
        EXPECT_EQ(CommandLookup::GetRoleKind(id), -1) << id;
    }
    // A finished building of each kind the executor asks for by class, on
    // the first place of player 1's land where one of its types stands.
    struct SCase
    {
        int m_iKind;
        CommandLookup::ERoleClass m_eClass;
    };
    const int people = g_cPlayerManager.GetInfo(1).m_iPeople;
    for (const SCase c : {SCase{5, CommandLookup::ERoleClass::WORKSHOP}, SCase{12, CommandLookup::ERoleClass::STORAGE},
                          SCase{13, CommandLookup::ERoleClass::TRADING}, SCase{4, CommandLookup::ERoleClass::OTHER}})
    {
        // The first type of the kind that stands on dry land.
        int type = 1, x = 0, y = 0;
        while (type <= BuildingType::LAST && (BuildingInfoTable::Get().GetInfo(people, type).m_byKind != c.m_iKind ||
                                              !FindPlace(1, type, 16, 28, x, y)))
            ++type;
        ASSERT_LE(type, BuildingType::LAST) << c.m_iKind;
        const int id = GetBuildingMgr().AddBuilding(x, y, 1, type, false);
        ASSERT_NE(id, 0) << type;
        EXPECT_EQ(CommandLookup::GetRoleClass(id), c.m_eClass) << type;
        EXPECT_EQ(CommandLookup::GetRoleKind(id), c.m_iKind) << type;
    }
    // The Dark Tribe's temple, clear of the buildings above.
    const int temple = GetBuildingMgr().AddBuilding(44, 16, 2, BuildingType::DARKTEMPLE, false);
    ASSERT_NE(temple, 0);
    EXPECT_EQ(CommandLookup::GetRoleClass(temple), CommandLookup::ERoleClass::DARK_TEMPLE);
}

TEST_F(GameEconomyTest, SectorCommandsReachTheIssuersOwnSectors)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TwoIslands")));
    // The middles of the two islands: each player's land from the map.
    const int sector = CommandLookup::GetCellSector(32, 64);
    const int other = CommandLookup::GetCellSector(96, 64);
    ASSERT_NE(sector, 0);
    ASSERT_NE(other, 0);
    ASSERT_NE(other, sector);
    EXPECT_EQ(g_ESMgr.GetOwner(sector), 1);
    EXPECT_EQ(g_ESMgr.GetOwner(other), 2);
    EXPECT_EQ(g_ESMgr.GetOwner(0), 0);
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, 128}, std::pair{128, 0}, std::pair{0, -1}})
        EXPECT_EQ(CommandLookup::GetCellSector(x, y), 0) << x << " " << y;
    // A building's sector is the one of its flag cell.
    const CBuilding* castle = GetBuilding(GetBuildingMgr().GetFirstBuildingId(1, CASTLE));
    ASSERT_NE(castle, nullptr);
    const int flag = castle->GetFlagPos();
    EXPECT_EQ(CommandLookup::GetBuildingSector(castle),
              CommandLookup::GetCellSector(MapPosX(uint32_t(flag)), MapPosY(uint32_t(flag))));
    EXPECT_EQ(CommandLookup::GetBuildingSector(nullptr), 0);

    // The carrier reserve: at least 5, at most the sector's carriers.
    const CEcoSector& own = *g_ESMgr.GetSector(sector);
    const int carriers = own.GetSettlerAmount(SETTLER_CARRIER);
    ASSERT_GT(carriers, 6);
    const int reserve = own.GetCarrierReserve();
    Send(PlayerCommand::CHANGE_SETTLER_PRODUCTION, other << 16 | SETTLER_CARRIER, 1, 1);
    EXPECT_EQ(own.GetCarrierReserve(), reserve) << "another player's sector";
    Send(PlayerCommand::CHANGE_SETTLER_PRODUCTION, sector << 16 | SETTLER_CARRIER, 1, 2);
    EXPECT_EQ(own.GetCarrierReserve(), reserve) << "a command of another player";
    Send(PlayerCommand::CHANGE_SETTLER_PRODUCTION, sector << 16 | SETTLER_CARRIER, 1, 1);
    EXPECT_EQ(own.GetCarrierReserve(), reserve + 1);
    Send(PlayerCommand::CHANGE_SETTLER_PRODUCTION, sector << 16 | SETTLER_CARRIER, 50, 1);
    EXPECT_EQ(own.GetCarrierReserve(), carriers);
    Send(PlayerCommand::CHANGE_SETTLER_PRODUCTION, sector << 16 | SETTLER_CARRIER, -1000, 1);
    EXPECT_EQ(own.GetCarrierReserve(), 5);
}

TEST_F(GameEconomyTest, BuildingCommandsChangeOnlyTheIssuersBuildings)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(BundledMapPath("TwoIslands")));
    constexpr int WOODCUTTER = BuildingType::WOODCUTTERHUT;
    int x = 0, y = 0;
    ASSERT_TRUE(FindPlace(1, WOODCUTTER, 30, 50, x, y));
    Send(PlayerCommand::PLACE_BUILDING, WOODCUTTER, Position(x, y), 1);
    const int id = GetBuildingMgr().GetFirstBuildingId(1, WOODCUTTER);
    CBuilding* site = GetBuilding(id);
    ASSERT_NE(site, nullptr);
    const auto* role = dynamic_cast<const CBuildingSiteRole*>(site->GetRole());
    ASSERT_NE(role, nullptr);

    const int32_t area = Position(x + 3, y - 2);
    Send(PlayerCommand::SET_WORK_AREA, id, area, 2);
    EXPECT_NE(site->GetWorkAreaPos(), area) << "another player's command";
    Send(PlayerCommand::SET_WORK_AREA, id, area, 1);
    EXPECT_EQ(site->GetWorkAreaPos(), area);

    const bool urgent = role->IsUrgent();
    Send(PlayerCommand::TOGGLE_URGENT, id, 0, 2);
    EXPECT_EQ(role->IsUrgent(), urgent) << "another player's command";
    Send(PlayerCommand::TOGGLE_URGENT, id, 0, 1);
    EXPECT_EQ(role->IsUrgent(), !urgent);
    Send(PlayerCommand::TOGGLE_URGENT, id, 0, 1);
    EXPECT_EQ(role->IsUrgent(), urgent);

    Send(PlayerCommand::CRUSH_BUILDING, id, 0, 2);
    ASSERT_EQ(GetBuilding(id), site);
    EXPECT_FALSE(site->IsKilled()) << "another player's command";
    Send(PlayerCommand::CRUSH_BUILDING, id, 0, 1);
    const CBuilding* crushed = GetBuilding(id);
    EXPECT_TRUE(crushed == nullptr || crushed->IsKilled());
}

// The smiths read their sector's orders and weapon shares by good through
// the game's answers, and a human player's mine hears level 0.
TEST_F(GameEconomyTest, SmithsReadTheSectorsOrdersByGood)
{
    const std::string source = "size 64\nplayers 1\nfill ground 16\nrect owner 4 4 59 59 1\nplayer 1 roman 32 32 \"A\"\n";
    ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("smith_orders", source)));
    const int sector = CommandLookup::GetCellSector(32, 32);
    CEcoSector& own = *g_ESMgr.GetSector(sector);
    ASSERT_FALSE(own.GetWeaponGoods().empty());
    ASSERT_FALSE(own.GetToolGoods().empty());
    const int weapon = own.GetWeaponGoods().front();
    const int tool = own.GetToolGoods().front();
    using EGoods = IBuildingSectorOrders::EGoods;
    IBuildingSectorOrders& orders = Service<IBuildingSectorOrders>();
    ASSERT_NE(&orders, &IBuildingSectorOrders::Null());
    own.ChangeWeaponOrder(weapon, 3);
    own.ChangeToolOrder(tool, 100);
    EXPECT_EQ(orders.GetOrder(sector, EGoods::WEAPONS, weapon), 3);
    EXPECT_EQ(orders.GetOrder(sector, EGoods::TOOLS, tool), 100);
    EXPECT_EQ(orders.GetOrder(sector, EGoods::TOOLS, weapon), 0);  // no tool of that good
    orders.LowerOrder(sector, EGoods::WEAPONS, weapon);
    EXPECT_EQ(own.GetWeaponOrders().front(), 2);
    EXPECT_EQ(orders.GetWeaponShare(sector, weapon), own.GetWeaponShare(0));
    EXPECT_EQ(orders.GetWeaponShare(sector, tool), 0);
    EXPECT_FALSE(orders.IsShareMode(sector));
    own.SetShareProduction(1);
    EXPECT_TRUE(orders.IsShareMode(sector));
    EXPECT_EQ(orders.GetOrder(sector + 1000, EGoods::WEAPONS, weapon), 0);  // no such sector
    EXPECT_EQ(Service<IGameSession>().GetAIPlayerLevel(1), 0);
    EndGame();
}

// A sawmill on the map turns the logs its carriers bring into boards: every
// board made is a log used, and the worker's runs follow the role's cycle.
TEST_F(GameEconomyTest, ASawmillTurnsTheMapsLogsIntoBoards)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("sawmill_logs", SawmillMapSource())));
    constexpr int LOG = 22, BOARD = 7;
    ASSERT_EQ(SGoodsAround().m_aiGoods[LOG], 32);
    int firstBoard = 0;
    for (int tick = 1; tick <= 6000 && SGoodsAround().m_aiGoods[BOARD] < 4; ++tick)
    {
        Tick();
        const SGoodsAround goods;
        if (firstBoard == 0 && goods.m_aiGoods[BOARD] > 0)
            firstBoard = tick;
        // Logs used equal boards made, a run under way aside: its log is
        // taken before its board lies.
        const int unaccounted = 32 - goods.m_aiGoods[LOG] - goods.m_aiGoods[BOARD];
        ASSERT_GE(unaccounted, 0) << tick;
        ASSERT_LE(unaccounted, 1) << tick;
    }
    EXPECT_EQ(firstBoard, 352);
    EXPECT_GE(SGoodsAround().m_aiGoods[BOARD], 4);
    EndGame();
}
