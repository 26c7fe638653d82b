#include "logic/NetInputProcessor.h"

#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Settler/Settler.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/CommandFixture.h"
#include "platform/Signalry/HeadlessSignalry.h"

#include <climits>

using namespace PlayerCommand;

namespace
{
using V = IVehicleCommands;
constexpr int WOODCUTTER = BuildingType::WOODCUTTERHUT;
constexpr int KIND_WORKSHOP = 5;
constexpr uint32_t COMMANDABLE = EntityFlag::COMMANDABLE;

class NetInputProcessorTest : public CommandFixture
{
protected:
    // Runs the command and answers what the vehicles' recorder saw.
    std::vector<std::string> Run(uint32_t type, int32_t first, int32_t second, int player,
                                 const std::vector<uint16_t>& ids = {})
    {
        Execute(type, first, second, player, ids);
        return m_Log.Take();
    }

    // How often the command made the missing role's trace line.
    int Said(const char* missingRole, uint32_t type, int32_t first, int32_t second, int player = OWNER)
    {
        const int before = TraceCount(missingRole);
        Execute(type, first, second, player);
        return TraceCount(missingRole) - before;
    }

    CBuilding& Of(int id)
    {
        CBuilding* b = GetBuilding(id);
        EXPECT_NE(b, nullptr) << id;
        return *b;
    }
};

struct SUnchanged
{
    const char* what;
    uint32_t type;
    int32_t first;
    int32_t second;
};
}  // namespace

TEST_F(NetInputProcessorTest, BuildingCommandsReachTheIssuersBuildingOfTheRightRole)
{
    const int smith = Building(BuildingType::TOOLSMITH);
    const int foreign = Building(BuildingType::TOOLSMITH, OTHER);
    const int carrier = Settler(SETTLER_CARRIER);

    Execute(SET_WORK_AREA, smith, PackPosition(5, 6), OWNER);
    EXPECT_EQ(Of(smith).GetWorkAreaPos(), PackPosition(5, 6));

    const bool working = Of(smith).HasStateFlags(BuildingFlag::WORK);
    Execute(TOGGLE_WORK, smith, 0, OWNER);
    EXPECT_EQ(Of(smith).HasStateFlags(BuildingFlag::WORK), !working);

    const int site = Building(BuildingType::STONECUTTERHUT, OWNER, true);
    const auto* role = dynamic_cast<const CBuildingSiteRole*>(Of(site).GetRole());
    ASSERT_NE(role, nullptr);
    const bool urgent = role->IsUrgent();
    Execute(TOGGLE_URGENT, site, 0, OWNER);
    EXPECT_EQ(role->IsUrgent(), !urgent);
    // A site that is no longer a target of the carriers takes no urgency.
    Of(site).ClearStateFlags(EntityFlag::TARGETABLE);
    Execute(TOGGLE_URGENT, site, 0, OWNER);
    EXPECT_EQ(role->IsUrgent(), !urgent) << "urgent, no site flag";
    Of(site).SetStateFlags(EntityFlag::TARGETABLE);

    // The placement is the manager's: a site of the type at the cell.
    int x = 0, y = 0;
    for (y = 60; y < 90 && GetBuildingMgr().CanPlaceBuilding(x = 20, y, OWNER, WOODCUTTER, EPlacementMode::TEST) <= 0;)
        y += 2;
    ASSERT_LT(y, 90);
    Execute(PLACE_BUILDING, WOODCUTTER, PackPosition(x, y), OWNER);
    const CBuilding* placed = GetBuilding(GetBuildingMgr().GetFirstBuildingId(OWNER, WOODCUTTER));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetX(), x);
    EXPECT_EQ(placed->GetY(), y);

    Execute(CRUSH_BUILDING, smith, 0, OWNER);
    const CBuilding* crushed = GetBuilding(smith);
    EXPECT_TRUE(crushed == nullptr || crushed->IsKilled());

    const SUnchanged unchanged[] = {
        {"work area, foreign", SET_WORK_AREA, foreign, PackPosition(5, 6)},
        {"work area, a settler", SET_WORK_AREA, carrier, PackPosition(5, 6)},
        {"work area, id past the table", SET_WORK_AREA, 65536, PackPosition(5, 6)},
        {"crush, foreign", CRUSH_BUILDING, foreign, 0},
        {"crush, killed", CRUSH_BUILDING, smith, 0},
        {"crush, negative id", CRUSH_BUILDING, -1, 0},
        {"toggle work, foreign", TOGGLE_WORK, foreign, 0},
        {"urgent, no site role", TOGGLE_URGENT, GetBuildingMgr().GetFirstBuildingId(OWNER, BuildingType::CASTLE), 0},
        {"place, a type past the last", PLACE_BUILDING, 255, PackPosition(x, y + 4)},
        {"place, east of the map", PLACE_BUILDING, WOODCUTTER, PackPosition(65535, 3)},
    };
    for (const SUnchanged& c : unchanged)
    {
        const uint64_t before = Digest();
        Execute(c.type, c.first, c.second, OWNER);
        EXPECT_EQ(Digest(), before) << c.what;
    }
}

TEST_F(NetInputProcessorTest, CommandsOfRolesNotBuiltYetReachOnlyTheirRole)
{
    const int smith = Building(BuildingType::TOOLSMITH);
    const int workshop = BuildingOfKind(KIND_WORKSHOP);
    const int foreignWorkshop = BuildingOfKind(KIND_WORKSHOP, OTHER);
    const int storage = BuildingOfKind(HouseKind::STORAGE);
    const int trade = BuildingOfKind(HouseKind::TRADE);
    const int foreignTrade = BuildingOfKind(HouseKind::TRADE, OTHER);
    struct SCase
    {
        const char* what;
        const char* role;
        uint32_t type;
        int32_t first;
        int32_t second;
        int player;
        int lines;
    };
    using namespace MissingRole;
    const SCase cases[] = {
        {"cancel vehicle", WORKSHOP, CANCEL_VEHICLE, workshop, 0, OWNER, 1},
        {"cancel vehicle, no workshop", WORKSHOP, CANCEL_VEHICLE, smith, 0, OWNER, 0},
        {"vehicle order", WORKSHOP, CHANGE_VEHICLE_ORDER, Pack(workshop, 4), INT_MIN, OWNER, 1},
        {"vehicle order, foreign", WORKSHOP, CHANGE_VEHICLE_ORDER, Pack(foreignWorkshop, 4), 1, OWNER, 0},
        {"store good", STORAGE, SET_GOOD_STORED, Pack(storage, 37), 1, OWNER, 1},
        {"store good, no storage", STORAGE, SET_GOOD_STORED, Pack(trade, 3), 1, OWNER, 0},
        {"destination", TRADING, SET_TRADE_DESTINATION, trade, foreignTrade, OWNER, 1},
        {"destination, not trading", TRADING, SET_TRADE_DESTINATION, trade, smith, OWNER, 0},
        {"destination, foreign source", TRADING, SET_TRADE_DESTINATION, foreignTrade, trade, OWNER, 0},
        {"amount", TRADING, CHANGE_TRADE_AMOUNT, Pack(trade, 7), -3, OWNER, 1},
        {"amount, no trading role", TRADING, CHANGE_TRADE_AMOUNT, Pack(smith, 7), 1, OWNER, 0},
        {"toggle relation", TRADING, TOGGLE_TRADE_RELATION, Pack(trade, 0), 2, OWNER, 1},
        {"offer state", TRADING, CYCLE_OFFER_STATE, trade, 9, OWNER, 1},
        {"relation", TRADING, SET_TRADE_RELATION, Pack(trade, 3), 5, OWNER, 1},
        {"relation, foreign", TRADING, SET_TRADE_RELATION, Pack(foreignTrade, 3), 5, OWNER, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Said(c.role, c.type, c.first, c.second, c.player), c.lines) << c.what;
}

TEST_F(NetInputProcessorTest, TheDarkTribesSoldierOrdersReachItsTemple)
{
    const int id = DarkTemple();
    auto* temple = dynamic_cast<CDarkTempleRole*>(Of(id).GetRole());
    ASSERT_NE(temple, nullptr);
    const int shamans = CDarkTempleRole::SlotOf(SETTLER_SHAMAN);
    Execute(CHANGE_SOLDIER_ORDER, Pack(id, SETTLER_SHAMAN), 4, DARK_OWNER);
    EXPECT_EQ(temple->GetOrder(shamans), 4);
    Execute(CHANGE_SOLDIER_ORDER, Pack(id, SETTLER_SHAMAN), 10002, DARK_OWNER);
    EXPECT_EQ(temple->GetOrder(shamans), 2);
    // Another player's command and a type the temple does not make change nothing.
    Execute(CHANGE_SOLDIER_ORDER, Pack(id, SETTLER_SHAMAN), 50, OWNER);
    Execute(CHANGE_SOLDIER_ORDER, Pack(id, SETTLER_CARRIER), 50, DARK_OWNER);
    for (int slot = 0; slot < CDarkTempleRole::SLOT_COUNT; ++slot)
        EXPECT_EQ(temple->GetOrder(slot), slot == shamans ? 2 : 0) << slot;
    // A fortress of the tribe has no orders to take.
    const int fortress = GetBuildingMgr().AddBuilding(64, 60, DARK_OWNER, BuildingType::FORTRESS, false);
    ASSERT_NE(fortress, 0);
    Execute(CHANGE_SOLDIER_ORDER, Pack(fortress, SETTLER_SHAMAN), 5, DARK_OWNER);
    EXPECT_EQ(temple->GetOrder(shamans), 2);
}

TEST_F(NetInputProcessorTest, MilitaryBuildingsAndPriestsGetTheirEvents)
{
    CCommandProbe* building = Probe(EntityKind::BUILDING, COMMANDABLE, OWNER, 21);
    const int id = building->GetId();
    Run(MAN_FULLY, id, 0, 1);
    EXPECT_TRUE(building->m_Events.empty()) << "manning fully needs -1";
    Run(MAN_FULLY, id, -1, 1);
    ASSERT_EQ(building->m_Events.size(), 1u);
    EXPECT_EQ(building->m_Events[0], CEntityEvent(18));
    Run(CHANGE_MANNING, Pack(id, 2), 5, 1);
    ASSERT_EQ(building->m_Events.size(), 2u);
    EXPECT_EQ(building->m_Events[1], CEntityEvent(19, 2, 5));
    Run(CHANGE_MANNING, Pack(id, 2), 5, 2);
    EXPECT_EQ(building->m_Events.size(), 2u);

    CCommandProbe* own = Probe(EntityKind::SETTLER, COMMANDABLE | 6, OWNER, SETTLER_PRIEST);
    CCommandProbe* other = Probe(EntityKind::SETTLER, COMMANDABLE | 6, OTHER, SETTLER_PRIEST);
    CCommandProbe* specialist = Probe(EntityKind::SETTLER, COMMANDABLE | 7, OWNER, SETTLER_GEOLOGIST);
    Run(CAST_SPELL, Pack(own->GetId(), 3), PackPosition(10, 11), 1);
    Run(CAST_SPELL, Pack(other->GetId(), 3), PackPosition(10, 11), 1);
    Run(CAST_SPELL, Pack(specialist->GetId(), 3), 0, 1);
    ASSERT_EQ(own->m_Events.size(), 1u);
    EXPECT_EQ(own->m_Events[0], CEntityEvent(3, 3, 1, 0, PackPosition(10, 11)));
    EXPECT_TRUE(other->m_Events.empty());
    EXPECT_TRUE(specialist->m_Events.empty());
}

TEST_F(NetInputProcessorTest, VehicleCommands)
{
    const int catapult = Vehicle(EntityKind::VEHICLE, V::VEHICLE_CATAPULT);
    const int cart = Vehicle(EntityKind::VEHICLE, V::VEHICLE_CART);
    const int ship = Vehicle(EntityKind::SHIP, V::VEHICLE_SHIP);
    const int foreignCatapult = Vehicle(EntityKind::VEHICLE, V::VEHICLE_CATAPULT, OTHER);
    const int idleCart = Vehicle(EntityKind::VEHICLE, V::VEHICLE_CART, OWNER, 0);
    const int smith = Building(BuildingType::TOOLSMITH);
    struct SCase
    {
        const char* what;
        uint32_t type;
        int32_t first;
        std::vector<std::string> expected;
    };
    const SCase cases[] = {
        {"own command", VEHICLE_OWN_COMMAND, ship, {Line("OwnCommand", {ship})}},
        {"own command, foreign", VEHICLE_OWN_COMMAND, foreignCatapult, {}},
        {"own command, not commandable", VEHICLE_OWN_COMMAND, idleCart, {}},
        {"ammunition", ORDER_AMMUNITION, catapult, {Line("OrderAmmunition", {catapult})}},
        {"ammunition, a cart", ORDER_AMMUNITION, cart, {}},
        {"village", BUILD_VILLAGE, cart, {Line("BuildVillage", {cart})}},
        {"village, a catapult", BUILD_VILLAGE, catapult, {}},
        {"morph", MORPH_TO_FOUNDATION_CART, cart, {Line("MorphToFoundationCart", {cart})}},
        {"unload", UNLOAD_PASSENGERS, cart, {Line("UnloadPassengers", {cart})}},
        {"unload, a building", UNLOAD_PASSENGERS, smith, {}},
        {"scrap", SCRAP_VEHICLE, catapult, {Line("ScrapVehicle", {catapult})}},
        {"scrap, not commandable still counts", SCRAP_VEHICLE, idleCart, {Line("ScrapVehicle", {idleCart})}},
        {"scrap, a ship is no wheeler", SCRAP_VEHICLE, ship, {}},
        {"scrap, foreign", SCRAP_VEHICLE, foreignCatapult, {}},
        {"scrap, id past the table", SCRAP_VEHICLE, INT_MAX, {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Run(c.type, c.first, 0, 1), c.expected) << c.what;
}

TEST_F(NetInputProcessorTest, SectorCommandsChangeTheIssuersSector)
{
    for (int i = 0; i < 8; ++i)
        Settler(SETTLER_CARRIER);
    const int sector = Sector();
    const int foreignSector = Sector(OTHER);
    CEcoSector& own = OwnSector();

    const int reserve = own.GetCarrierReserve();
    Execute(CHANGE_SETTLER_PRODUCTION, Pack(sector, SETTLER_CARRIER), 1, OWNER);
    EXPECT_EQ(own.GetCarrierReserve(), reserve + 1);

    CGoodTransportPriority& transport = own.GetTransportPriority();
    int good = 1;
    while (transport.GetPosition(good) != 2)
        ++good;
    Execute(CHANGE_TRANSPORT_PRIORITY, Pack(good, CGoodTransportPriority::MOVE_TO_TOP), sector, OWNER);
    EXPECT_LT(transport.GetPosition(good), 2) << "the good moved to the top";

    // The smiths' orders go to the sector of the smith's flag.
    const int smith = Building(BuildingType::TOOLSMITH);
    const int weaponSmith = Building(BuildingType::WEAPONSMITH);
    ASSERT_EQ(CommandLookup::GetBuildingSector(GetBuilding(smith)), sector);
    const std::vector<uint8_t> tools = own.GetToolOrders();
    Execute(CHANGE_TOOL_ORDER, Pack(smith, own.GetToolGoods().front()), 10, OWNER);
    EXPECT_NE(own.GetToolOrders(), tools);
    const std::vector<uint8_t> weapons = own.GetWeaponOrders();
    Execute(CHANGE_TOOL_ORDER, Pack(weaponSmith, own.GetWeaponGoods().front()), 10, OWNER);
    EXPECT_NE(own.GetWeaponOrders(), weapons);

    Execute(SET_WEAPON_SHARES, smith, 0x01020304, OWNER);
    EXPECT_EQ(own.GetWeaponShare(0), 4) << "the lowest byte is the first share";
    Execute(TOGGLE_SHARE_PRODUCTION, smith, 0, OWNER);
    EXPECT_EQ(own.GetShareProduction(), 100);
    Execute(TOGGLE_SHARE_PRODUCTION, smith, 1, OWNER);
    EXPECT_EQ(own.GetShareProduction(), 0);

    std::vector<int> soldiers;
    const auto soldierOrders = [&own] {
        std::vector<int> orders;
        for (int slot = 0; slot < CEcoSector::SOLDIER_SLOTS; ++slot)
            orders.push_back(own.GetSoldierOrder(slot));
        return orders;
    };
    soldiers = soldierOrders();
    Execute(CHANGE_SOLDIER_ORDER, Pack(smith, SETTLER_SWORDSMAN_01), 2, OWNER);
    EXPECT_NE(soldierOrders(), soldiers);

    const int woodcutter = Building(WOODCUTTER);
    const int foreignSmith = Building(BuildingType::TOOLSMITH, OTHER);
    const SUnchanged unchanged[] = {
        {"settler production, foreign sector", CHANGE_SETTLER_PRODUCTION, Pack(foreignSector, SETTLER_CARRIER), 1},
        {"settler production, sector 0", CHANGE_SETTLER_PRODUCTION, Pack(0, SETTLER_CARRIER), 1},
        {"settler production, sector 16384", CHANGE_SETTLER_PRODUCTION, Pack(16384, SETTLER_CARRIER), 1},
        {"supply share, foreign", CHANGE_SUPPLY_SHARE, Pack(14, 21), Pack(foreignSector, 1)},
        {"transport, foreign", CHANGE_TRANSPORT_PRIORITY, Pack(9, 1), foreignSector},
        {"tool order, no smith", CHANGE_TOOL_ORDER, Pack(woodcutter, 4), 3},
        {"tool order, foreign", CHANGE_TOOL_ORDER, Pack(foreignSmith, 4), 3},
        {"specialist order, foreign", CHANGE_SPECIALIST_ORDER, Pack(foreignSector, SETTLER_GEOLOGIST), 1},
        {"soldier order, foreign", CHANGE_SOLDIER_ORDER, Pack(foreignSmith, SETTLER_SWORDSMAN_01), 2},
    };
    for (const SUnchanged& c : unchanged)
    {
        const uint64_t before = Digest();
        Execute(c.type, c.first, c.second, OWNER);
        EXPECT_EQ(Digest(), before) << c.what;
    }
    const uint64_t before = Digest();
    constexpr int GOOD_LOG = 1, ANIMAL_RANCH = 12;
    Execute(CHANGE_SUPPLY_SHARE, Pack(GOOD_LOG, ANIMAL_RANCH), Pack(sector, 0xFFFF), OWNER);
    EXPECT_NE(Digest(), before) << "the sector's supply share changed";
}

TEST_F(NetInputProcessorTest, UnitCommandsPassOnlyTheIssuersUnits)
{
    CCommandProbe* soldier = Probe(EntityKind::SETTLER, COMMANDABLE | 2, OWNER, SETTLER_SWORDSMAN_01);
    CCommandProbe* carrier = Probe(EntityKind::SETTLER, COMMANDABLE, OWNER, SETTLER_CARRIER);
    CCommandProbe* foreign = Probe(EntityKind::SETTLER, COMMANDABLE | 7, OTHER, SETTLER_GEOLOGIST);
    CCommandProbe* idle = Probe(EntityKind::SETTLER, 0, OWNER, SETTLER_CARRIER);
    for (CCommandProbe* unit : {soldier, carrier, foreign})
        unit->SetPosition(PackPosition(20, 20));
    const auto id = [](const CCommandProbe* p) { return uint16_t(p->GetId()); };
    // The requested cell of each unit's walk, in the order they got theirs.
    const auto targets = [](CCommandProbe* p) {
        std::vector<int32_t> cells;
        for (const CEntityEvent& e : p->m_Events)
            cells.push_back(e.m_aiArgs[3]);
        p->m_Events.clear();
        return cells;
    };

    Execute(MOVE_UNITS, PackPosition(20, 30), 2, OWNER, {id(soldier), id(foreign), id(carrier), 0, 65535});
    EXPECT_EQ(targets(soldier), std::vector<int32_t>{PackPosition(20, 30)});
    EXPECT_EQ(targets(carrier), std::vector<int32_t>{PackPosition(20, 30)});
    EXPECT_TRUE(targets(foreign).empty());
    Execute(MOVE_UNITS, PackPosition(20, 30), 2, OWNER, {id(foreign)});
    EXPECT_TRUE(targets(foreign).empty());
    // A target y above 32767 travels as a negative number.
    Execute(MOVE_UNITS, int32_t(0xFFFF0005u), 2, OWNER, {id(soldier)});
    EXPECT_EQ(targets(soldier), std::vector<int32_t>{int32_t(0xFFFF0005u)});

    const int specialist = Settler(SETTLER_GEOLOGIST);
    const int realCarrier = Settler(SETTLER_CARRIER);
    const int foreignSpecialist = Settler(SETTLER_GEOLOGIST, OTHER);
    Execute(SPECIALISTS_TO_CARRIERS, 0, 0, OWNER,
            {uint16_t(realCarrier), id(soldier), uint16_t(specialist), uint16_t(foreignSpecialist)});
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(specialist)->GetType(), SETTLER_CARRIER);
    EXPECT_EQ(g_pMapObjectMgr->GetEntity(foreignSpecialist)->GetType(), SETTLER_GEOLOGIST);

    const auto group = [](int number) {
        std::vector<int> ids;
        for (int i = 0; i < g_cGroupMgr.GetGroupCount(OWNER, number); ++i)
            ids.push_back(g_cGroupMgr.GetGroupIds(OWNER, number)[i]);
        return ids;
    };
    Execute(SET_GROUP, 3, 0, OWNER, {id(soldier), id(foreign), id(idle)});
    EXPECT_EQ(group(3), std::vector<int>{soldier->GetId()});
    Execute(SET_GROUP, 3, 0, OWNER);
    EXPECT_EQ(group(3), std::vector<int>{soldier->GetId()}) << "no id buffer, no change";
    Execute(SET_GROUP, 4, 0, OWNER, {id(carrier)});
    EXPECT_EQ(group(4), std::vector<int>{carrier->GetId()});
    // Group numbers are the group manager's to check: the soldier leaves
    // his groups for one that does not exist.
    Execute(SET_GROUP, 11, 0, OWNER, {id(soldier)});
    EXPECT_TRUE(group(3).empty());
    EXPECT_EQ(soldier->m_uGroupMask, 0u);
}

TEST_F(NetInputProcessorTest, ForgedCommandsChangeNothing)
{
    const int smith = Building(BuildingType::TOOLSMITH);
    struct SForged
    {
        const char* what;
        uint32_t type;
        int32_t first;
        int32_t second;
        int player;
        uint16_t idBytes;  // the size field as sent
        size_t ids;        // ids actually in the buffer
    };
    const SForged forged[] = {
        {"player 0", CRUSH_BUILDING, smith, 0, 0, 0, 0},
        {"player 4, no such player", CRUSH_BUILDING, smith, 0, 4, 0, 0},
        {"player 9", CRUSH_BUILDING, smith, 0, 9, 0, 0},
        {"player 255", CRUSH_BUILDING, smith, 0, 255, 0, 0},
        {"type 0", 0, smith, 0, 1, 0, 0},
        {"type 80", 80, smith, 0, 1, 0, 0},
        {"type 255", 255, smith, 0, 1, 0, 0},
        {"a type that is never executed, with ids", 5015, 0, 0, 1, 4, 2},
        {"odd id size", MOVE_UNITS, PackPosition(30, 30), 0, 1, 3, 2},
        {"size without buffer", MOVE_UNITS, PackPosition(30, 30), 0, 1, 4, 0},
        {"size above 100 ids", MOVE_UNITS, PackPosition(30, 30), 0, 1, 202, 100},
        {"65535 ids in the size field", MOVE_UNITS, PackPosition(30, 30), 0, 1, 65535, 100},
    };
    CCommandProbe* unit = Probe(EntityKind::SETTLER, COMMANDABLE, OWNER, SETTLER_CARRIER);
    for (const SForged& f : forged)
    {
        const uint64_t before = Digest();
        CSgn_Logic command = Make(f.type, f.first, f.second, 0);
        command.m_byPlayer = uint8_t(f.player);
        std::vector<uint16_t> ids(f.ids, uint16_t(unit->GetId()));
        command.SetIds(ids.data(), ids.size());
        command.m_uIdBytes = f.idBytes;
        GetNetInputProcessor().ExecuteCommand(command);
        EXPECT_EQ(Digest(), before) << f.what;
        EXPECT_TRUE(unit->m_Events.empty()) << f.what;
        EXPECT_EQ(command.m_pIds, nullptr) << f.what;
    }
    // A command of a real player who is not this building's owner.
    Execute(CRUSH_BUILDING, smith, 0, OTHER);
    Execute(CRUSH_BUILDING, smith, 0, DARK_OWNER);
    EXPECT_FALSE(Of(smith).IsKilled());
}

TEST_F(NetInputProcessorTest, TheLocalPlayersWorkAreaMoveTellsTheInterface)
{
    const int smith = Building(BuildingType::TOOLSMITH);
    const int remoteBuilding = Building(BuildingType::TOOLSMITH, OTHER);
    CHeadlessSignalry signalry;
    g_pSignalry = &signalry;
    Run(SET_WORK_AREA, smith, 5, OWNER);
    ASSERT_EQ(signalry.GetSentMessages().size(), 1u);
    EXPECT_EQ(signalry.GetSentMessages()[0].m_uType, 403u);
    Run(SET_WORK_AREA, remoteBuilding, 5, OTHER);
    EXPECT_EQ(signalry.GetSentMessages().size(), 1u);
    g_pSignalry = nullptr;
}
