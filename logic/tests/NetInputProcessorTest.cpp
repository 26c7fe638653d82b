/*
 * Sends player commands to the net input processor and checks both what they change and what they
 * must leave alone. Apart from the forged ones, they go through the fixture's Execute with a type,
 * two 32-bit arguments, the sending player and optional unit ids; a pair of 16-bit values often
 * shares one argument. Effects are read from buildings, vehicles and sectors, or from probes that
 * keep the events they receive. Refused commands are mostly shown by an equal Digest before and
 * after. Steps of one test share a world, so later ones build on the state that earlier ones left.
 */
#include "logic/NetInputProcessor.h"

#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/Vehicle.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/CommandFixture.h"
#include "platform/Signalry/HeadlessSignalry.h"

#include <climits>

using namespace PlayerCommand;

namespace
{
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

    // The id must name an existing building: EXPECT_NE records a failure but does not return, and
    // ASSERT_NE cannot be used in a function that returns a reference. After an accepted crush the
    // tests call GetBuilding instead, since the entity may be gone by then.
    CBuilding& Of(int id)
    {
        CBuilding* b = GetBuilding(id);
        EXPECT_NE(b, nullptr) << id;
        return *b;
    }
};

// One row of a table of commands that must leave the digest as it was. It has no field for the
// sender because the loops send each row as OWNER.
struct SUnchanged
{
    const char* what;
    uint32_t type;
    int32_t first;
    int32_t second;
};
}  // namespace

// The accepted commands come first, each with a visible effect, then a table of refused ones. The
// crush of the smith is the last accepted step because the table needs a building that is already
// killed.
TEST_F(NetInputProcessorTest, BuildingCommandsReachTheIssuersBuildingOfTheRightRole)
{
    const int smith = Building(BuildingType::TOOLSMITH);
    const int foreign = Building(BuildingType::TOOLSMITH, OTHER);
    const int carrier = Settler(SETTLER_CARRIER);

    Execute(SET_WORK_AREA, smith, PackPosition(5, 6), OWNER);
    EXPECT_EQ(Of(smith).GetWorkAreaPos(), PackPosition(5, 6));

    // The state is read first and compared with its opposite, so the test does not depend on
    // whether a new building starts out working.
    const bool working = Of(smith).HasStateFlags(BuildingFlag::WORK);
    Execute(TOGGLE_WORK, smith, 0, OWNER);
    EXPECT_EQ(Of(smith).HasStateFlags(BuildingFlag::WORK), !working);

    const int site = Building(BuildingType::STONECUTTERHUT, OWNER, true);
    // The role is held as a pointer to const and read again after each command, so both urgency
    // checks look at the same live object.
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
    // The condition itself sets x to 20, so x holds the tested column after the loop. Rows 60, 62
    // and so on up to 88 are tried until CanPlaceBuilding answers more than 0.
    for (y = 60; y < 90 && GetBuildingMgr().CanPlaceBuilding(x = 20, y, OWNER, WOODCUTTER, EPlacementMode::TEST) <= 0;)
        y += 2;
    // A y of 90 means that no row took the building, and the placement below would then have no
    // valid cell to use.
    ASSERT_LT(y, 90);
    Execute(PLACE_BUILDING, WOODCUTTER, PackPosition(x, y), OWNER);
    // The lookup goes by owner and type, not by cell. This test has made no other woodcutter's hut
    // for OWNER, and the coordinates checked next would show up a different one.
    const CBuilding* placed = GetBuilding(GetBuildingMgr().GetFirstBuildingId(OWNER, WOODCUTTER));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetX(), x);
    EXPECT_EQ(placed->GetY(), y);

    Execute(CRUSH_BUILDING, smith, 0, OWNER);
    // A crushed building may be gone from the table already or still be there marked as killed;
    // both count as crushed.
    const CBuilding* crushed = GetBuilding(smith);
    EXPECT_TRUE(crushed == nullptr || crushed->IsKilled());

    // Three ids are wrong in themselves: 65536 needs more than 16 bits, -1 is negative, and smith
    // was crushed just above. The castle row names an own building that exists but has no site
    // role to toggle.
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
        // The digest is taken anew for each row, so a row that changes something is reported alone
        // and does not make the rows after it fail.
        const uint64_t before = Digest();
        Execute(c.type, c.first, c.second, OWNER);
        EXPECT_EQ(Digest(), before) << c.what;
    }
}

// A relation command changes the sender's relation towards the player it
// names, a player of the game other than the sender, and nothing else.
TEST_F(NetInputProcessorTest, TradeRelationCommandsChangeOnlyTheSendersRelationTowardsAnotherPlayer)
{
    const int trade = BuildingOfKind(HouseKind::TRADE);
    const int foreignTrade = BuildingOfKind(HouseKind::TRADE, OTHER);
    struct SCase
    {
        const char* what;
        uint32_t type;
        int32_t first;
        int32_t second;
        bool changes;
    };
    // The two types pack their arguments differently: the toggle has the player as its second
    // argument, while the set command packs the player with the building and has the new value
    // second. The order of the rows matters. The flag goes from off to on by the toggle, to off by
    // the 0 and to on again by the 5, so a value other than 1 also means on.
    const SCase cases[] = {
        {"toggle relation", TOGGLE_TRADE_RELATION, Pack(trade, 0), OTHER, true},
        {"toggle relation, player 0", TOGGLE_TRADE_RELATION, Pack(trade, 0), 0, false},
        {"toggle relation, the sender", TOGGLE_TRADE_RELATION, Pack(trade, 0), OWNER, false},
        {"toggle relation, player 9", TOGGLE_TRADE_RELATION, Pack(trade, 0), 9, false},
        {"toggle relation, player 65535", TOGGLE_TRADE_RELATION, Pack(trade, 0), 65535, false},
        {"relation off", SET_TRADE_RELATION, Pack(trade, OTHER), 0, true},
        {"relation on", SET_TRADE_RELATION, Pack(trade, OTHER), 5, true},
        {"relation, the sender", SET_TRADE_RELATION, Pack(trade, OWNER), 0, false},
        {"relation, player 9", SET_TRADE_RELATION, Pack(trade, 9), 0, false},
        {"relation, player 65535", SET_TRADE_RELATION, Pack(trade, 65535), 0, false},
        {"relation, foreign", SET_TRADE_RELATION, Pack(foreignTrade, OTHER), 0, false},
    };
    for (const SCase& c : cases)
    {
        const bool before = CInternationalTrader::GetTradeFlag(OWNER, OTHER);
        const uint64_t digest = Digest();
        Execute(c.type, c.first, c.second, OWNER);
        // Rows that change something are judged by the one flag, the others by the whole digest,
        // which would also notice a change in some other relation.
        if (c.changes)
            EXPECT_NE(CInternationalTrader::GetTradeFlag(OWNER, OTHER), before) << c.what;
        else
            EXPECT_EQ(Digest(), digest) << c.what;
    }
    // The relation has a direction: three changes have left OWNER's side on, while OTHER's side
    // towards OWNER is still off.
    EXPECT_TRUE(CInternationalTrader::GetTradeFlag(OWNER, OTHER));
    EXPECT_FALSE(CInternationalTrader::GetTradeFlag(OTHER, OWNER));
}

// The trade commands reach the marketplace only when every peer can tell
// the trade is possible; forged values end inside their ranges.
TEST_F(NetInputProcessorTest, TradeCommandsCheckTheTargetAndClampTheirValues)
{
    const int trade = BuildingOfKind(HouseKind::TRADE);
    const int second = BuildingOfKind(HouseKind::TRADE);
    const int foreignTrade = BuildingOfKind(HouseKind::TRADE, OTHER);
    const int smith = Building(BuildingType::TOOLSMITH);
    // The site has the same type as the marketplace, so only its unfinished state can be the
    // reason to refuse it.
    const int site = Building(Of(trade).GetType(), OWNER, true);
    // The test needs two separate marketplaces, one that sends and one to send to. Should the
    // fixture hand out the same one twice, the destination checks would mean something else.
    ASSERT_NE(second, trade);
    CTradingBuildingRole& role = *CTradingBuildingRole::Of(trade);

    struct SDestination
    {
        const char* what;
        int target;
        int destination;
    };
    // Without this flag the second marketplace counts as incomplete. It gets the flag back after
    // the table, and then the same command is accepted.
    Of(second).ClearStateFlags(BuildingFlag::IN_OPERATION);
    // The order of the rows matters. The first four are refused while no destination is set yet.
    // The foreign marketplace is then accepted, which gives the last row a destination to clear.
    const SDestination destinations[] = {
        {"not trading", smith, 0},
        {"a site", site, 0},
        {"no building", 65535, 0},
        {"incomplete", second, 0},
        {"another player's, on the same land", foreignTrade, foreignTrade},
        {"itself: cleared", trade, 0},
    };
    for (const SDestination& d : destinations)
    {
        Execute(SET_TRADE_DESTINATION, trade, d.target, OWNER);
        EXPECT_EQ(role.GetDestination(), d.destination) << d.what;
    }
    Of(second).SetStateFlags(BuildingFlag::IN_OPERATION);
    Execute(SET_TRADE_DESTINATION, trade, second, OWNER);
    EXPECT_EQ(role.GetDestination(), second);

    constexpr int BOARD = 7;
    // The extreme amounts end at the two limits: INT_MAX leaves 100, and INT_MIN after it leaves
    // 0.
    Execute(CHANGE_TRADE_AMOUNT, Pack(trade, BOARD), INT_MAX, OWNER);
    EXPECT_EQ(role.GetSend(BOARD), 100);
    Execute(CHANGE_TRADE_AMOUNT, Pack(trade, BOARD), INT_MIN, OWNER);
    EXPECT_EQ(role.GetSend(BOARD), 0);
    // Good 38 is one past the last good, 37, so the amount of 5 must not be kept anywhere that
    // GetSend can read.
    Execute(CHANGE_TRADE_AMOUNT, Pack(trade, 38), 5, OWNER);
    EXPECT_EQ(role.GetSend(38), 0);

    // The states form a ring of three: the third command brings the board back to 0.
    for (int expected : {int(CTradingBuildingRole::ACCEPTED), int(CTradingBuildingRole::OFFERED), 0})
    {
        Execute(CYCLE_OFFER_STATE, trade, BOARD, OWNER);
        EXPECT_EQ(role.GetOfferState(BOARD), expected);
    }
    const uint64_t before = Digest();
    Execute(CYCLE_OFFER_STATE, trade, 65535, OWNER);
    EXPECT_EQ(Digest(), before);
}

// The command names a settler type while the temple keeps its orders by slot, so SlotOf translates
// the type before the order is read.
TEST_F(NetInputProcessorTest, TheDarkTribesSoldierOrdersReachItsTemple)
{
    const int id = DarkTemple();
    auto* temple = dynamic_cast<CDarkTempleRole*>(Of(id).GetRole());
    ASSERT_NE(temple, nullptr);
    const int shamans = CDarkTempleRole::SlotOf(SETTLER_SHAMAN);
    Execute(CHANGE_SOLDIER_ORDER, Pack(id, SETTLER_SHAMAN), 4, DARK_OWNER);
    EXPECT_EQ(temple->GetOrder(shamans), 4);
    // The 4 ordered before becomes 2, so this value is not simply added to the standing order.
    Execute(CHANGE_SOLDIER_ORDER, Pack(id, SETTLER_SHAMAN), 10002, DARK_OWNER);
    EXPECT_EQ(temple->GetOrder(shamans), 2);
    // Another player's command and a type the temple does not make change nothing.
    Execute(CHANGE_SOLDIER_ORDER, Pack(id, SETTLER_SHAMAN), 50, OWNER);
    Execute(CHANGE_SOLDIER_ORDER, Pack(id, SETTLER_CARRIER), 50, DARK_OWNER);
    // Each slot is read, so an order that landed in the wrong one would be noticed too.
    for (int slot = 0; slot < CDarkTempleRole::SLOT_COUNT; ++slot)
        EXPECT_EQ(temple->GetOrder(slot), slot == shamans ? 2 : 0) << slot;
    // A fortress of the tribe has no orders to take.
    const int fortress = GetBuildingMgr().AddBuilding(64, 60, DARK_OWNER, BuildingType::FORTRESS, false);
    // An id of 0 means that the fortress was not placed. The order below would then reach no
    // building and its check would prove nothing.
    ASSERT_NE(fortress, 0);
    Execute(CHANGE_SOLDIER_ORDER, Pack(fortress, SETTLER_SHAMAN), 5, DARK_OWNER);
    // The temple is read again because an order for the fortress must not end up at the temple of
    // the same tribe.
    EXPECT_EQ(temple->GetOrder(shamans), 2);
}

// Probes take the place of real entities and keep the events they get, so the test sees exactly
// what the processor sends and not what a role makes of it.
TEST_F(NetInputProcessorTest, MilitaryBuildingsAndPriestsGetTheirEvents)
{
    CCommandProbe* building = Probe(EntityKind::BUILDING, COMMANDABLE, OWNER, 21);
    const int id = building->GetId();
    Run(MAN_FULLY, id, 0, 1);
    EXPECT_TRUE(building->m_Events.empty()) << "manning fully needs -1";
    Run(MAN_FULLY, id, -1, 1);
    // The count has to stop the test when it is wrong, because the next line reads the element at
    // index 0.
    ASSERT_EQ(building->m_Events.size(), 1u);
    EXPECT_EQ(building->m_Events[0], CEntityEvent(18));
    Run(CHANGE_MANNING, Pack(id, 2), 5, 1);
    ASSERT_EQ(building->m_Events.size(), 2u);
    // The 2 packed with the building's id becomes the first argument of the event, and the
    // command's second value, 5, becomes the next.
    EXPECT_EQ(building->m_Events[1], CEntityEvent(19, 2, 5));
    // The same command from player 2 must add no event, so the count stays at 2.
    Run(CHANGE_MANNING, Pack(id, 2), 5, 2);
    EXPECT_EQ(building->m_Events.size(), 2u);

    // Of these three only the first may receive the spell: the second belongs to another player
    // and the third is an own unit but no priest.
    CCommandProbe* own = Probe(EntityKind::SETTLER, COMMANDABLE | 6, OWNER, SETTLER_PRIEST);
    CCommandProbe* other = Probe(EntityKind::SETTLER, COMMANDABLE | 6, OTHER, SETTLER_PRIEST);
    CCommandProbe* specialist = Probe(EntityKind::SETTLER, COMMANDABLE | 7, OWNER, SETTLER_GEOLOGIST);
    Run(CAST_SPELL, Pack(own->GetId(), 3), PackPosition(10, 11), 1);
    Run(CAST_SPELL, Pack(other->GetId(), 3), PackPosition(10, 11), 1);
    Run(CAST_SPELL, Pack(specialist->GetId(), 3), 0, 1);
    // A spell aimed off the map reaches no priest.
    Run(CAST_SPELL, Pack(own->GetId(), 3), PackPosition(MAP_SIZE, 11), 1);
    // This is x 10 and y 65535 packed by hand. With the top bit set it travels as a negative
    // number and must still be recognised as off the map.
    Run(CAST_SPELL, Pack(own->GetId(), 3), int32_t(0xFFFF000Au), 1);
    // Five casts were sent in all, three of them to this priest, and only the first of those may
    // arrive.
    ASSERT_EQ(own->m_Events.size(), 1u);
    EXPECT_EQ(own->m_Events[0], CEntityEvent(3, 3, 1, 0, PackPosition(10, 11)));
    EXPECT_TRUE(other->m_Events.empty());
    EXPECT_TRUE(specialist->m_Events.empty());
}

// The owner's crush of a military building is refused while an enemy
// soldier stands within 10 cells of it, on every machine alike.
TEST_F(NetInputProcessorTest, AMilitaryBuildingUnderThreatIsNotCrushed)
{
    // Players 1 and 2 at war.
    const int32_t alliances[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetPlayerAlliances(alliances);
    const int tower = Building(BuildingType::GUARDTOWERSMALL);
    ASSERT_NE(tower, 0);
    const IEntity* b = g_pMapObjectMgr->GetEntity(tower);
    // The soldier stands 6 cells from the tower in the same row, which is inside the distance of
    // 10 that counts as a threat.
    const int enemy = g_pSettlerMgr->CreateSettler(b->GetX() + 6, b->GetY(), OTHER, SETTLER_SWORDSMAN_01, 0);
    ASSERT_NE(enemy, 0);
    // The blocks' strength counters take the soldier in as the ticks go.
    for (int i = 0; i < 16; ++i)
        Tick();
    // The threat must be in force first, otherwise the refusal checked below would have another
    // cause.
    ASSERT_TRUE(CMilitaryBuildingRole::IsUnderThreat(*GetBuilding(tower)));
    Run(CRUSH_BUILDING, tower, 0, OWNER);
    ASSERT_NE(GetBuilding(tower), nullptr);
    EXPECT_FALSE(GetBuilding(tower)->IsKilled());
    // No tick runs between the kill and the second crush, so the death of the soldier must lift
    // the threat at once.
    g_pSettlerMgr->KillSettler(enemy);
    Run(CRUSH_BUILDING, tower, 0, OWNER);
    EXPECT_TRUE(GetBuilding(tower) == nullptr || GetBuilding(tower)->IsKilled());
}

// The workshop's orders reach its role: only its own types, saturating;
// another player's workshop and another building take nothing.
TEST_F(NetInputProcessorTest, VehicleOrdersReachTheIssuersWorkshop)
{
    const int hall = BuildingOfKind(KIND_WORKSHOP);
    const int foreign = BuildingOfKind(KIND_WORKSHOP, OTHER);
    // The cast to a reference throws when the role is not a workshop's, so a wrong building ends
    // the test instead of giving a meaningless order count.
    const auto order = [](int id, int type) {
        return dynamic_cast<const CWorkshopBuildingRole&>(*GetBuilding(id)->GetRole()).GetOrder(type);
    };
    // Orders add up and stop at 99: 97 and 5 would make 102. INT_MIN then takes the count down to
    // 0 and not below.
    Run(CHANGE_VEHICLE_ORDER, Pack(hall, 4), 97, OWNER);
    Run(CHANGE_VEHICLE_ORDER, Pack(hall, 4), 5, OWNER);
    EXPECT_EQ(order(hall, 4), 99);
    Run(CHANGE_VEHICLE_ORDER, Pack(hall, 4), INT_MIN, OWNER);
    EXPECT_EQ(order(hall, 4), 0);
    Run(CHANGE_VEHICLE_ORDER, Pack(hall, 1), 3, OWNER);
    Run(CHANGE_VEHICLE_ORDER, Pack(hall, 6), 3, OWNER);
    EXPECT_EQ(order(hall, 1), 0) << "a ship is no type of the hall";
    Run(CHANGE_VEHICLE_ORDER, Pack(foreign, 5), 3, OWNER);
    EXPECT_EQ(order(foreign, 5), 0);
    // An order of 100 is not a count like the others. It is not cut to 99, and the -4 after it
    // leaves it at 100 instead of 96.
    Run(CHANGE_VEHICLE_ORDER, Pack(hall, 5), 100, OWNER);
    Run(CHANGE_VEHICLE_ORDER, Pack(hall, 5), -4, OWNER);
    EXPECT_EQ(order(hall, 5), 100);
}

// Each command is sent by the wrong player before the right one, so the refusal is seen on a
// vehicle that could otherwise obey.
TEST_F(NetInputProcessorTest, VehicleCommandsReachOnlyTheIssuersVehicle)
{
    FoundationGoods();
    const int cart = Vehicle(VEHICLE_CART);
    const int foreignCart = Vehicle(VEHICLE_CART, OTHER);
    const int catapult = Vehicle(VEHICLE_WARMACHINE);
    const int unfinished = Vehicle(VEHICLE_CART, OWNER, true);
    ASSERT_TRUE(cart && foreignCart && catapult && unfinished);
    // The result is null when the entity is gone or is no cart, so it may be used only while the
    // cart exists. Once the cart may have been used up, the test asks alive instead.
    auto cartOf = [](int id) { return dynamic_cast<CCart*>(g_pMapObjectMgr->GetEntity(id)); };
    // A vehicle can be missing from the table or still be in it with the killed flag, and both
    // count as not alive.
    auto alive = [](int id) {
        const IEntity* e = g_pMapObjectMgr->GetEntity(id);
        return e && !e->HasStateFlags(EntityFlag::KILLED);
    };

    // Wrong sender, foreign cart and a vehicle that is no cart: all three go out before the
    // checks, and only then comes the command that may succeed.
    Execute(MORPH_TO_FOUNDATION_CART, cart, 0, OTHER);
    Execute(MORPH_TO_FOUNDATION_CART, foreignCart, 0, OWNER);
    Execute(MORPH_TO_FOUNDATION_CART, catapult, 0, OWNER);
    EXPECT_FALSE(cartOf(cart)->IsFoundationCart());
    EXPECT_FALSE(cartOf(foreignCart)->IsFoundationCart());
    Execute(MORPH_TO_FOUNDATION_CART, cart, 0, OWNER);
    EXPECT_TRUE(cartOf(cart)->IsFoundationCart());

    Execute(UNLOAD_PASSENGERS, cart, 0, OTHER);
    EXPECT_TRUE(cartOf(cart)->IsFoundationCart());
    // Unloading turns the foundation cart back into an ordinary one, which is why the cart has to
    // be changed again before the village is tried.
    Execute(UNLOAD_PASSENGERS, cart, 0, OWNER);
    EXPECT_FALSE(cartOf(cart)->IsFoundationCart());

    // The change is made directly and not by a command, since the command has been tested above.
    // ASSERT stops the test if there is no foundation cart for the next step.
    ASSERT_TRUE(cartOf(cart)->MorphToFoundationCart());
    Execute(BUILD_VILLAGE, cart, 0, OTHER);
    EXPECT_TRUE(alive(cart));
    Execute(BUILD_VILLAGE, cart, 0, OWNER);
    EXPECT_FALSE(alive(cart)) << "the cart founded its settlement";

    // Scrapping: never another player's vehicle, never one being built.
    Execute(SCRAP_VEHICLE, foreignCart, 0, OWNER);
    Execute(SCRAP_VEHICLE, catapult, 0, OTHER);
    Execute(SCRAP_VEHICLE, unfinished, 0, OWNER);
    // No entity has the id INT_MAX, so the lookup has to end without finding a vehicle.
    Execute(SCRAP_VEHICLE, INT_MAX, 0, OWNER);
    EXPECT_TRUE(alive(foreignCart));
    EXPECT_TRUE(alive(catapult));
    EXPECT_TRUE(alive(unfinished));
    Execute(SCRAP_VEHICLE, catapult, 0, OWNER);
    EXPECT_FALSE(alive(catapult));
}

// Both vehicles are named in one command, so the processor has to sort out the foreign id and
// still carry out the order for the own one.
TEST_F(NetInputProcessorTest, MovingUnitsOfTwoPlayersMovesOnlyTheIssuersVehicles)
{
    const int own = Vehicle(VEHICLE_WARMACHINE);
    const int foreign = Vehicle(VEHICLE_WARMACHINE, OTHER);
    ASSERT_TRUE(own && foreign);
    auto tasks = [](int id) { return dynamic_cast<CVehicle*>(g_pMapObjectMgr->GetEntity(id))->GetTasks().size(); };
    struct SCase
    {
        const char* what;
        int32_t flags;
        size_t ownTasks;
    };
    // A patrol adds its start and the point; a queued move follows it.
    const SCase cases[] = {{"a move", 0, 1}, {"a patrol", 0x01, 2}, {"a patrol point queued", 0x03, 3}};
    // The rows build on each other. The patrol ends with 2 tasks and not 1 + 2 = 3, so it replaces
    // the move, while the queued point adds one to make 3.
    for (const SCase& c : cases)
    {
        Execute(MOVE_UNITS, PackPosition(30, 30), c.flags, OWNER, {uint16_t(own), uint16_t(foreign)});
        // The order may need some ticks to show up as tasks. Waiting stops at the first match,
        // before more ticks can change the count again, and gives up after 40.
        for (int i = 0; i < 40 && tasks(own) != c.ownTasks; ++i)
            Tick();
        EXPECT_EQ(tasks(own), c.ownTasks) << c.what;
        EXPECT_EQ(tasks(foreign), 0u) << c.what;
    }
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
    // The search picks the good in position 2, which still has room to move up. A good already at
    // the top would stay where it is and the check below would fail. The loop relies on some good
    // having that position.
    int good = 1;
    while (transport.GetPosition(good) != 2)
        ++good;
    // Here the sector is the second argument, while the good and the direction share the first.
    Execute(CHANGE_TRANSPORT_PRIORITY, Pack(good, CGoodTransportPriority::MOVE_TO_TOP), sector, OWNER);
    EXPECT_LT(transport.GetPosition(good), 2) << "the good moved to the top";

    // The smiths' orders go to the sector of the smith's flag.
    const int smith = Building(BuildingType::TOOLSMITH);
    const int weaponSmith = Building(BuildingType::WEAPONSMITH);
    // The order commands below name a building, not a sector. The smith has to stand in the sector
    // whose orders are read, or the comparisons would look at the wrong one.
    ASSERT_EQ(CommandLookup::GetBuildingSector(GetBuilding(smith)), sector);
    const std::vector<uint8_t> tools = own.GetToolOrders();
    Execute(CHANGE_TOOL_ORDER, Pack(smith, own.GetToolGoods().front()), 10, OWNER);
    EXPECT_NE(own.GetToolOrders(), tools);
    const std::vector<uint8_t> weapons = own.GetWeaponOrders();
    // Weapon orders use the same command type as tool orders; the weapon smith and a good from the
    // weapon list make it change the weapon orders.
    Execute(CHANGE_TOOL_ORDER, Pack(weaponSmith, own.GetWeaponGoods().front()), 10, OWNER);
    EXPECT_NE(own.GetWeaponOrders(), weapons);

    Execute(SET_WEAPON_SHARES, smith, 0x01020304, OWNER);
    EXPECT_EQ(own.GetWeaponShare(0), 4) << "the lowest byte is the first share";
    // The second argument picks the value: 0 sets the share production to 100 and 1 sets it to 0.
    Execute(TOGGLE_SHARE_PRODUCTION, smith, 0, OWNER);
    EXPECT_EQ(own.GetShareProduction(), 100);
    Execute(TOGGLE_SHARE_PRODUCTION, smith, 1, OWNER);
    EXPECT_EQ(own.GetShareProduction(), 0);

    std::vector<int> soldiers;
    // All slots are copied, so the comparison needs no knowledge of which slot belongs to the
    // swordsman.
    const auto soldierOrders = [&own] {
        std::vector<int> orders;
        for (int slot = 0; slot < CEcoSector::SOLDIER_SLOTS; ++slot)
            orders.push_back(own.GetSoldierOrder(slot));
        return orders;
    };
    soldiers = soldierOrders();
    // This type also serves the dark temple. For a smith the order goes to the sector, for a
    // temple to the building's own role.
    Execute(CHANGE_SOLDIER_ORDER, Pack(smith, SETTLER_SWORDSMAN_01), 2, OWNER);
    EXPECT_NE(soldierOrders(), soldiers);

    const int woodcutter = Building(WOODCUTTER);
    const int foreignSmith = Building(BuildingType::TOOLSMITH, OTHER);
    // The foreign sector travels in a different place from row to row: packed in the first
    // argument, packed in the second, or alone as the second. The ownership check has to find it
    // in each of them.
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
    // This is the counterpart of the refused supply share above: for the issuer's own sector the
    // digest has to change, which shows that the command type has an effect at all.
    Execute(CHANGE_SUPPLY_SHARE, Pack(GOOD_LOG, ANIMAL_RANCH), Pack(sector, 0xFFFF), OWNER);
    EXPECT_NE(Digest(), before) << "the sector's supply share changed";
}

// The four probes differ in what should stop them: soldier and carrier may obey, foreign belongs
// to another player, and idle lacks the COMMANDABLE flag.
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
        // The events are cleared after reading, so each call answers only for the commands since
        // the one before.
        p->m_Events.clear();
        return cells;
    };

    // The list mixes good ids with a foreign one, 0 and 65535. Bad ids are left out one by one and
    // do not make the whole command fail.
    Execute(MOVE_UNITS, PackPosition(20, 30), 2, OWNER, {id(soldier), id(foreign), id(carrier), 0, 65535});
    EXPECT_EQ(targets(soldier), std::vector<int32_t>{PackPosition(20, 30)});
    EXPECT_EQ(targets(carrier), std::vector<int32_t>{PackPosition(20, 30)});
    EXPECT_TRUE(targets(foreign).empty());
    Execute(MOVE_UNITS, PackPosition(20, 30), 2, OWNER, {id(foreign)});
    EXPECT_TRUE(targets(foreign).empty());
    // Targets off the map move nobody (a y above 32767 travels as a
    // negative number); the stop order names no cell and passes.
    for (const int32_t offMap : {int32_t(0xFFFF0005u), PackPosition(MAP_SIZE, 5), PackPosition(5, MAP_SIZE), int32_t(-1)})
    {
        Execute(MOVE_UNITS, offMap, 2, OWNER, {id(soldier)});
        EXPECT_TRUE(targets(soldier).empty()) << offMap;
    }
    // The last cell of the map is still a valid target; the limit refused above is MAP_SIZE
    // itself, one further.
    Execute(MOVE_UNITS, PackPosition(MAP_SIZE - 1, MAP_SIZE - 1), 2, OWNER, {id(soldier)});
    EXPECT_EQ(targets(soldier), std::vector<int32_t>{PackPosition(MAP_SIZE - 1, MAP_SIZE - 1)});
    // The same -1 was refused above with the flags 2. With this order it passes, and the unit
    // receives 0 as its cell.
    Execute(MOVE_UNITS, -1, CGroupMgr::ORDER_NO_SPREAD, OWNER, {id(soldier)});
    EXPECT_EQ(targets(soldier), std::vector<int32_t>{0});

    const int specialist = Settler(SETTLER_GEOLOGIST);
    const int realCarrier = Settler(SETTLER_CARRIER);
    const int foreignSpecialist = Settler(SETTLER_GEOLOGIST, OTHER);
    // Own and foreign units, and ones that are no specialists, travel together; of the two
    // geologists only the issuer's becomes a carrier.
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
    // Only the soldier is left of the three: foreign has another owner and idle cannot be
    // commanded.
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
    // The unit keeps its own record of its groups, which must agree with the manager's lists.
    EXPECT_EQ(soldier->m_uGroupMask, 0u);
}

// Each row is a command that an honest sender would not produce. It must change nothing, reach no
// unit and still give up its id buffer.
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
    // The sizes count bytes at two for each id: 3 is an id and a half, 4 without a buffer promises
    // two ids that are not there, and 202 stands for 101 ids, one above the limit of 100.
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
    // This unit fills the id buffers. It belongs to player 1 and can be commanded, so a move that
    // slipped through would leave an event in it.
    CCommandProbe* unit = Probe(EntityKind::SETTLER, COMMANDABLE, OWNER, SETTLER_CARRIER);
    for (const SForged& f : forged)
    {
        const uint64_t before = Digest();
        CSgn_Logic command = Make(f.type, f.first, f.second, 0);
        // The player is written straight into the command, so the table can use numbers such as
        // 255 that no player has.
        command.m_byPlayer = uint8_t(f.player);
        std::vector<uint16_t> ids(f.ids, uint16_t(unit->GetId()));
        command.SetIds(ids.data(), ids.size());
        // The forged size is set after SetIds, so it is the one the processor sees, whatever
        // SetIds stored there.
        command.m_uIdBytes = f.idBytes;
        GetNetInputProcessor().ExecuteCommand(command);
        EXPECT_EQ(Digest(), before) << f.what;
        EXPECT_TRUE(unit->m_Events.empty()) << f.what;
        // The processor has to drop the id buffer of a refused command as well, so the pointer
        // must be null afterwards.
        EXPECT_EQ(command.m_pIds, nullptr) << f.what;
    }
    // A command of a real player who is not this building's owner.
    Execute(CRUSH_BUILDING, smith, 0, OTHER);
    Execute(CRUSH_BUILDING, smith, 0, DARK_OWNER);
    EXPECT_FALSE(Of(smith).IsKilled());
}

// Only a move by the player at this machine may send a message; the same command from OTHER is
// carried out without telling the interface.
TEST_F(NetInputProcessorTest, TheLocalPlayersWorkAreaMoveTellsTheInterface)
{
    const int smith = Building(BuildingType::TOOLSMITH);
    const int remoteBuilding = Building(BuildingType::TOOLSMITH, OTHER);
    CHeadlessSignalry signalry;
    g_pSignalry = &signalry;
    Run(SET_WORK_AREA, smith, 5, OWNER);
    ASSERT_EQ(signalry.GetSentMessages().size(), 1u);
    EXPECT_EQ(signalry.GetSentMessages()[0].m_uType, 403u);
    // The count stays at 1, so no second message went out for the other player's building.
    Run(SET_WORK_AREA, remoteBuilding, 5, OTHER);
    EXPECT_EQ(signalry.GetSentMessages().size(), 1u);
    // The message recorder lives on this function's stack, so the global pointer must not go on
    // naming it after the test.
    g_pSignalry = nullptr;
}

// Command 5044 names any 16-bit good: the storage takes the goods 1..37 in
// or out, stopped or working; every other good changes nothing.
TEST_F(NetInputProcessorTest, StoreGoodTakesOnlyTheGoodsOneToThirtySeven)
{
    const int storage = BuildingOfKind(HouseKind::STORAGE);
    const auto* role = dynamic_cast<const CStorageBuildingRole*>(Of(storage).GetRole());
    ASSERT_NE(role, nullptr);
    struct SCase
    {
        int good;
        bool taken;
    };
    // The cases sit on both sides of each limit: 0 and 1, then 37 and 38, with the largest 16-bit
    // value at the end.
    const SCase cases[] = {{0, false}, {1, true}, {37, true}, {38, false}, {65535, false}};
    for (const bool working : {true, false})
    {
        // The toggle is sent only when the state differs from the wanted one, so the loop works
        // whichever way the storage starts.
        if (Of(storage).HasStateFlags(BuildingFlag::WORK) != working)
            Execute(TOGGLE_WORK, storage, 0, OWNER);
        for (const SCase& c : cases)
        {
            // On comes before off, so a good that is taken is seen to be set and then cleared
            // again, and a refused one is tried with both values.
            for (const int on : {1, 0})
            {
                SCOPED_TRACE("good " + std::to_string(c.good) + (on ? " on" : " off") + (working ? " working" : " stopped"));
                const uint64_t before = Digest();
                Execute(SET_GOOD_STORED, Pack(storage, c.good), on, OWNER);
                if (c.taken)
                    EXPECT_EQ(role->IsGoodStored(c.good), on == 1);
                else
                    EXPECT_EQ(Digest(), before);
            }
        }
    }
    // Another player's storage is not the sender's to set.
    const int other = BuildingOfKind(HouseKind::STORAGE, OTHER);
    // The command asks for on, so if it were let through, the good would be stored and the check
    // below would show it.
    Execute(SET_GOOD_STORED, Pack(other, 5), 1, OWNER);
    EXPECT_FALSE(dynamic_cast<const CStorageBuildingRole*>(Of(other).GetRole())->IsGoodStored(5));
}
