#include "logic/NetInputProcessor.h"

#include "logic/PlayerCommand.h"
#include "logic/tests/CommandFixture.h"
#include "platform/Signalry/HeadlessSignalry.h"

#include <climits>

using namespace PlayerCommand;

namespace
{
using B = IBuildingCommands;
using V = IVehicleCommands;

class NetInputProcessorTest : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        const uint32_t finished = EntityFlag::COMMANDABLE;
        smith = Id(Probe(EntityKind::BUILDING, finished, 1, 21), B::ROLE_OTHER, 4, 7);
        weaponSmith = Id(Probe(EntityKind::BUILDING, finished, 1, 22), B::ROLE_OTHER, 4, 7);
        mill = Id(Probe(EntityKind::BUILDING, finished, 1, 30), B::ROLE_OTHER, 4, 7);
        foreign = Id(Probe(EntityKind::BUILDING, finished, 2, 21), B::ROLE_OTHER, 4, 8);
        killed = Id(Probe(EntityKind::BUILDING, finished | EntityFlag::KILLED, 1, 21), B::ROLE_OTHER, 4, 7);
        site = Id(Probe(EntityKind::BUILDING, EntityFlag::TARGETABLE, 1, 5), B::ROLE_SITE, 0, 7);
        finishedSite = Id(Probe(EntityKind::BUILDING, finished, 1, 5), B::ROLE_SITE, 0, 7);
        trade = Id(Probe(EntityKind::BUILDING, finished, 1, 32), B::ROLE_TRADING, 9, 7);
        foreignTrade = Id(Probe(EntityKind::BUILDING, finished, 2, 32), B::ROLE_TRADING, 9, 8);
        workshop = Id(Probe(EntityKind::BUILDING, finished, 1, 31), B::ROLE_WORKSHOP, 10, 7);
        storage = Id(Probe(EntityKind::BUILDING, finished, 1, 40), B::ROLE_STORAGE, 11, 7);
        darkTemple = Id(Probe(EntityKind::BUILDING, finished, 1, 70, 3), B::ROLE_DARK_TEMPLE, 12, 7);
        darkOther = Id(Probe(EntityKind::BUILDING, finished, 1, 71, 3), B::ROLE_OTHER, 4, 7);
        catapult = VehicleId(Probe(EntityKind::VEHICLE, finished, 1, 4), V::VEHICLE_CATAPULT);
        cart = VehicleId(Probe(EntityKind::VEHICLE, finished, 1, 5), V::VEHICLE_CART);
        ship = VehicleId(Probe(EntityKind::SHIP, finished, 1, 2), V::VEHICLE_SHIP);
        foreignCatapult = VehicleId(Probe(EntityKind::VEHICLE, finished, 2, 4), V::VEHICLE_CATAPULT);
        idleCart = VehicleId(Probe(EntityKind::VEHICLE, 0, 1, 5), V::VEHICLE_CART);
        specialist = Probe(EntityKind::SETTLER, finished | 7, 1, 40)->GetId();
        carrier = Probe(EntityKind::SETTLER, finished | 0, 1, 1)->GetId();
        soldier = Probe(EntityKind::SETTLER, finished | 2, 1, 29)->GetId();
        foreignSpecialist = Probe(EntityKind::SETTLER, finished | 7, 2, 40)->GetId();
        priest = Probe(EntityKind::SETTLER, finished | 6, 1, 45)->GetId();
        foreignPriest = Probe(EntityKind::SETTLER, finished | 6, 2, 45)->GetId();
        m_Sectors.m_Owners = {{7, 1}, {8, 2}, {16383, 1}};
        m_Sectors.m_iCellSector = 7;
    }

    int Id(CCommandProbe* probe, B::ERoleClass role, int roleKind, int sector)
    {
        m_Buildings.m_Roles[probe->GetId()] = role;
        m_Buildings.m_RoleKinds[probe->GetId()] = roleKind;
        m_Sectors.m_BuildingSectors[probe->GetId()] = sector;
        return probe->GetId();
    }
    int VehicleId(CCommandProbe* probe, V::EVehicleClass cls)
    {
        m_Vehicles.m_Classes[probe->GetId()] = cls;
        return probe->GetId();
    }

    std::vector<std::string> Run(uint32_t type, int32_t first, int32_t second, int player,
                                 std::vector<uint16_t> ids = {})
    {
        CSgn_Logic command = Make(type, first, second, player, ids.data(), ids.size());
        GetNetInputProcessor().ExecuteCommand(command);
        EXPECT_EQ(command.m_pIds, nullptr) << type << ": the id buffer is freed";
        return m_Log.Take();
    }

    int smith = 0, weaponSmith = 0, mill = 0, foreign = 0, killed = 0, site = 0, finishedSite = 0, trade = 0,
        foreignTrade = 0, workshop = 0, storage = 0, darkTemple = 0, darkOther = 0, catapult = 0, cart = 0, ship = 0,
        foreignCatapult = 0, idleCart = 0, specialist = 0, carrier = 0, soldier = 0, foreignSpecialist = 0,
        priest = 0, foreignPriest = 0;
};

struct SCase
{
    const char* what;
    uint32_t type;
    int32_t first;
    int32_t second;
    std::vector<std::string> expected;
};
}  // namespace

TEST_F(NetInputProcessorTest, BuildingCommandsNeedTheIssuersBuildingOfTheRightRole)
{
    const SCase cases[] = {
        {"work area", SET_WORK_AREA, smith, PackPosition(5, 6), {Line("SetWorkArea", {smith, PackPosition(5, 6)})}},
        {"work area, foreign", SET_WORK_AREA, foreign, 0, {}},
        {"work area, a settler", SET_WORK_AREA, carrier, 0, {}},
        {"work area, id past the table", SET_WORK_AREA, 65536, 0, {}},
        {"crush", CRUSH_BUILDING, smith, 0, {Line("Crush", {smith})}},
        {"crush, foreign", CRUSH_BUILDING, foreign, 0, {}},
        {"crush, killed", CRUSH_BUILDING, killed, 0, {}},
        {"crush, negative id", CRUSH_BUILDING, -1, 0, {}},
        {"toggle work", TOGGLE_WORK, mill, 0, {Line("ToggleWork", {mill})}},
        {"urgent site", TOGGLE_URGENT, site, 0, {Line("ToggleUrgent", {site})}},
        {"urgent, no site flag", TOGGLE_URGENT, finishedSite, 0, {}},
        {"urgent, no site role", TOGGLE_URGENT, smith, 0, {}},
        {"cancel vehicle", CANCEL_VEHICLE, workshop, 0, {Line("CancelVehicle", {workshop})}},
        {"cancel vehicle, no workshop", CANCEL_VEHICLE, smith, 0, {}},
        {"vehicle order", CHANGE_VEHICLE_ORDER, Pack(workshop, 4), INT_MIN, {Line("ChangeVehicleOrder", {workshop, 4, INT_MIN})}},
        {"vehicle order, foreign", CHANGE_VEHICLE_ORDER, Pack(foreign, 4), 1, {}},
        {"store good", SET_GOOD_STORED, Pack(storage, 37), 1, {Line("SetGoodStored", {storage, 37, 1})}},
        {"store good, no storage", SET_GOOD_STORED, Pack(trade, 3), 1, {}},
        {"place", PLACE_BUILDING, 255, PackPosition(65535, 3), {Line("PlaceBuilding", {65535, 3, 1, 255})}},
        {"place a water-side variant", PLACE_BUILDING, 52, PackPosition(4, 4), {Line("PlaceBuilding", {4, 4, 1, 52})}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Run(c.type, c.first, c.second, 1), c.expected) << c.what;
}

TEST_F(NetInputProcessorTest, MilitaryBuildingsAndPriestsGetTheirEvents)
{
    auto* building = static_cast<CCommandProbe*>(m_pMgr->GetEntity(smith));
    Run(MAN_FULLY, smith, 0, 1);
    EXPECT_TRUE(building->m_Events.empty()) << "manning fully needs -1";
    Run(MAN_FULLY, smith, -1, 1);
    ASSERT_EQ(building->m_Events.size(), 1u);
    EXPECT_EQ(building->m_Events[0], CEntityEvent(18));
    Run(CHANGE_MANNING, Pack(smith, 2), 5, 1);
    ASSERT_EQ(building->m_Events.size(), 2u);
    EXPECT_EQ(building->m_Events[1], CEntityEvent(19, 2, 5));
    Run(CHANGE_MANNING, Pack(smith, 2), 5, 2);
    EXPECT_EQ(building->m_Events.size(), 2u);

    auto* own = static_cast<CCommandProbe*>(m_pMgr->GetEntity(priest));
    auto* other = static_cast<CCommandProbe*>(m_pMgr->GetEntity(foreignPriest));
    Run(CAST_SPELL, Pack(priest, 3), PackPosition(10, 11), 1);
    Run(CAST_SPELL, Pack(foreignPriest, 3), PackPosition(10, 11), 1);
    Run(CAST_SPELL, Pack(specialist, 3), 0, 1);
    ASSERT_EQ(own->m_Events.size(), 1u);
    EXPECT_EQ(own->m_Events[0], CEntityEvent(3, 3, 1, 0, PackPosition(10, 11)));
    EXPECT_TRUE(other->m_Events.empty());
}

TEST_F(NetInputProcessorTest, TradeCommands)
{
    const SCase cases[] = {
        {"destination", SET_TRADE_DESTINATION, trade, foreignTrade, {Line("SetTradeDestination", {trade, foreignTrade})}},
        {"destination, not trading", SET_TRADE_DESTINATION, trade, smith, {}},
        {"destination, foreign source", SET_TRADE_DESTINATION, foreignTrade, trade, {}},
        {"amount", CHANGE_TRADE_AMOUNT, Pack(trade, 7), -3, {Line("SetTradeAmount", {trade, 7, -3})}},
        {"amount, no trading role", CHANGE_TRADE_AMOUNT, Pack(smith, 7), 1, {}},
        {"toggle relation", TOGGLE_TRADE_RELATION, Pack(trade, 0), 2, {Line("ToggleTradeRelation", {trade, 2})}},
        {"offer state", CYCLE_OFFER_STATE, trade, 9, {Line("CycleOfferState", {trade, 9})}},
        {"relation", SET_TRADE_RELATION, Pack(trade, 3), 5, {Line("SetTradeRelation", {trade, 3, 1})}},
        {"relation, foreign", SET_TRADE_RELATION, Pack(foreignTrade, 3), 5, {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Run(c.type, c.first, c.second, 1), c.expected) << c.what;
}

TEST_F(NetInputProcessorTest, VehicleCommands)
{
    const SCase cases[] = {
        {"own command", VEHICLE_OWN_COMMAND, ship, 0, {Line("OwnCommand", {ship})}},
        {"own command, foreign", VEHICLE_OWN_COMMAND, foreignCatapult, 0, {}},
        {"own command, not commandable", VEHICLE_OWN_COMMAND, idleCart, 0, {}},
        {"ammunition", ORDER_AMMUNITION, catapult, 0, {Line("OrderAmmunition", {catapult})}},
        {"ammunition, a cart", ORDER_AMMUNITION, cart, 0, {}},
        {"village", BUILD_VILLAGE, cart, 0, {Line("BuildVillage", {cart})}},
        {"village, a catapult", BUILD_VILLAGE, catapult, 0, {}},
        {"morph", MORPH_TO_FOUNDATION_CART, cart, 0, {Line("MorphToFoundationCart", {cart})}},
        {"unload", UNLOAD_PASSENGERS, cart, 0, {Line("UnloadPassengers", {cart})}},
        {"unload, a building", UNLOAD_PASSENGERS, smith, 0, {}},
        {"scrap", SCRAP_VEHICLE, catapult, 0, {Line("ScrapVehicle", {catapult})}},
        {"scrap, not commandable still counts", SCRAP_VEHICLE, idleCart, 0, {Line("ScrapVehicle", {idleCart})}},
        {"scrap, a ship is no wheeler", SCRAP_VEHICLE, ship, 0, {}},
        {"scrap, foreign", SCRAP_VEHICLE, foreignCatapult, 0, {}},
        {"scrap, id past the table", SCRAP_VEHICLE, INT_MAX, 0, {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Run(c.type, c.first, c.second, 1), c.expected) << c.what;
}

TEST_F(NetInputProcessorTest, SectorCommands)
{
    const SCase cases[] = {
        {"settler production", CHANGE_SETTLER_PRODUCTION, Pack(7, 12), INT_MAX, {Line("ChangeSettlerProduction", {7, 12, INT_MAX})}},
        {"settler production, foreign sector", CHANGE_SETTLER_PRODUCTION, Pack(8, 12), 1, {}},
        {"settler production, sector 0", CHANGE_SETTLER_PRODUCTION, Pack(0, 12), 1, {}},
        {"settler production, sector 16384", CHANGE_SETTLER_PRODUCTION, Pack(16384, 12), 1, {}},
        {"settler production, sector 16383", CHANGE_SETTLER_PRODUCTION, Pack(16383, 1), 1, {Line("ChangeSettlerProduction", {16383, 1, 1})}},
        {"supply share", CHANGE_SUPPLY_SHARE, Pack(14, 21), Pack(7, 0xFFFF), {Line("ChangeBuildingSupplyPriority", {7, 14, 21, -1})}},
        {"supply share, foreign", CHANGE_SUPPLY_SHARE, Pack(14, 21), Pack(8, 1), {}},
        {"transport", CHANGE_TRANSPORT_PRIORITY, Pack(9, 0x8000), 7, {Line("ChangeTransportPriority", {9, -32768, 7})}},
        {"transport, foreign", CHANGE_TRANSPORT_PRIORITY, Pack(9, 1), 8, {}},
        {"tool order", CHANGE_TOOL_ORDER, Pack(smith, 4), -2, {Line("ChangeToolOrder", {7, 4, -2})}},
        {"weapon order", CHANGE_TOOL_ORDER, Pack(weaponSmith, 4), 3, {Line("ChangeWeaponOrder", {7, 4, 3})}},
        {"tool order, other production building", CHANGE_TOOL_ORDER, Pack(mill, 4), 3, {}},
        {"tool order, foreign", CHANGE_TOOL_ORDER, Pack(foreign, 4), 3, {}},
        {"weapon shares", SET_WEAPON_SHARES, smith, 0x01020304, {Line("SetWeaponShares", {7, 0x01020304})}},
        {"shares on", TOGGLE_SHARE_PRODUCTION, smith, 0, {Line("SetShareProduction", {7, 1})}},
        {"shares off", TOGGLE_SHARE_PRODUCTION, smith, 1, {Line("SetShareProduction", {7, 0})}},
        {"specialist order", CHANGE_SPECIALIST_ORDER, Pack(7, 44), -1, {Line("ChangeSpecialistOrder", {7, 44, -1})}},
        {"soldier order", CHANGE_SOLDIER_ORDER, Pack(smith, 29), 2, {Line("ChangeSoldierOrder", {7, 29, 2})}},
        {"dark temple order", CHANGE_SOLDIER_ORDER, Pack(darkTemple, 50), 2, {Line("ChangeDarkTempleOrder", {darkTemple, 50, 2})}},
        {"dark tribe, no temple", CHANGE_SOLDIER_ORDER, Pack(darkOther, 50), 2, {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Run(c.type, c.first, c.second, 1), c.expected) << c.what;
}

TEST_F(NetInputProcessorTest, UnitCommandsPassOnlyTheIssuersUnits)
{
    const std::vector<uint16_t> mixed = {uint16_t(soldier), uint16_t(foreignSpecialist), uint16_t(carrier), 0, 65535,
                                         uint16_t(smith)};
    EXPECT_EQ(Run(MOVE_UNITS, PackPosition(20, 30), 2, 1, mixed),
              (std::vector<std::string>{Line("MoveUnits", {3, 20, 30, 2}) + " ids " + std::to_string(soldier) + " " +
                                        std::to_string(carrier) + " " + std::to_string(smith)}));
    EXPECT_EQ(Run(MOVE_UNITS, PackPosition(20, 30), 2, 1, {uint16_t(foreignSpecialist)}), std::vector<std::string>{});
    // A target y above 32767 travels as a negative number.
    EXPECT_EQ(Run(MOVE_UNITS, int32_t(0xFFFF0005u), 8, 1, {uint16_t(soldier)}),
              (std::vector<std::string>{Line("MoveUnits", {1, 5, -1, 8}) + " ids " + std::to_string(soldier)}));

    EXPECT_EQ(Run(SPECIALISTS_TO_CARRIERS, 0, 0, 1,
                  {uint16_t(carrier), uint16_t(soldier), uint16_t(specialist), uint16_t(foreignSpecialist)}),
              (std::vector<std::string>{Line("ChangeSettlerType", {specialist, 1, 1, 0})}));
    m_Sectors.m_iCellSector = 8;
    EXPECT_EQ(Run(SPECIALISTS_TO_CARRIERS, 0, 0, 1, {uint16_t(specialist)}), std::vector<std::string>{})
        << "the specialist stands in another player's sector";
    m_Sectors.m_iCellSector = 7;
    m_pMgr->GetEntity(specialist)->SetPosition(PackPosition(64, 0));
    EXPECT_EQ(Run(SPECIALISTS_TO_CARRIERS, 0, 0, 1, {uint16_t(specialist)}), std::vector<std::string>{})
        << "off the map";

    EXPECT_EQ(Run(SET_GROUP, 3, 0, 1, {uint16_t(soldier), uint16_t(foreignSpecialist), uint16_t(idleCart)}),
              (std::vector<std::string>{Line("ClearGroup", {1, 3}), Line("RemoveFromAllGroups", {soldier}),
                                        Line("AddToGroup", {1, 3, soldier})}));
    EXPECT_EQ(Run(SET_GROUP, 3, 0, 1), std::vector<std::string>{}) << "no id buffer, no change";
    // Group numbers are the group manager's to check.
    EXPECT_EQ(Run(SET_GROUP, 11, 0, 1, {uint16_t(soldier)}),
              (std::vector<std::string>{Line("ClearGroup", {1, 11}), Line("RemoveFromAllGroups", {soldier}),
                                        Line("AddToGroup", {1, 11, soldier})}));
}

TEST_F(NetInputProcessorTest, ForgedCommandsChangeNothing)
{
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
        {"player 0", CRUSH_BUILDING, 0, 0, 0, 0, 0},
        {"player 4, no such player", CRUSH_BUILDING, 0, 0, 4, 0, 0},
        {"player 9", CRUSH_BUILDING, 0, 0, 9, 0, 0},
        {"player 255", CRUSH_BUILDING, 0, 0, 255, 0, 0},
        {"type 0", 0, 0, 0, 1, 0, 0},
        {"type 80", 80, 0, 0, 1, 0, 0},
        {"type 255", 255, 0, 0, 1, 0, 0},
        {"a type that is never executed, with ids", 5015, 0, 0, 1, 4, 2},
        {"odd id size", MOVE_UNITS, 0, 0, 1, 3, 2},
        {"size without buffer", MOVE_UNITS, 0, 0, 1, 4, 0},
        {"size above 100 ids", MOVE_UNITS, 0, 0, 1, 202, 100},
        {"65535 ids in the size field", MOVE_UNITS, 0, 0, 1, 65535, 100},
    };
    for (const SForged& f : forged)
    {
        CSgn_Logic command = Make(f.type, f.first, f.second, 0);
        command.m_byPlayer = uint8_t(f.player);
        std::vector<uint16_t> ids(f.ids, uint16_t(smith));
        command.SetIds(ids.data(), ids.size());
        command.m_uIdBytes = f.idBytes;
        GetNetInputProcessor().ExecuteCommand(command);
        EXPECT_TRUE(m_Log.Take().empty()) << f.what;
        EXPECT_EQ(command.m_pIds, nullptr) << f.what;
    }
    // A command of a real player who is not this building's owner.
    EXPECT_EQ(Run(CRUSH_BUILDING, smith, 0, 2), std::vector<std::string>{});
    EXPECT_EQ(Run(CRUSH_BUILDING, smith, 0, 3), std::vector<std::string>{});
}

TEST_F(NetInputProcessorTest, TheLocalPlayersWorkAreaMoveTellsTheInterface)
{
    CHeadlessSignalry signalry;
    g_pSignalry = &signalry;
    Run(SET_WORK_AREA, smith, 5, 1);
    ASSERT_EQ(signalry.GetSentMessages().size(), 1u);
    EXPECT_EQ(signalry.GetSentMessages()[0].m_uType, 403u);
    const int remoteBuilding = Id(Probe(EntityKind::BUILDING, EntityFlag::COMMANDABLE, 2, 21), B::ROLE_OTHER, 4, 8);
    Run(SET_WORK_AREA, remoteBuilding, 5, 2);
    EXPECT_EQ(signalry.GetSentMessages().size(), 1u);
    g_pSignalry = nullptr;
}
