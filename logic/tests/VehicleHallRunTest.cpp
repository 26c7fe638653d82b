// A vehicle hall in a running game: a carrier takes the hammer lying about
// and moves in as its worker, and the ordered catapult is started on the
// hall's working position, which the worker parked at the door leaves free;
// with boards and iron bars lying about, carriers bring them to the hall
// and its worker carries them onto the catapult until it is finished; the
// finished catapult drives off the working position on its player's order.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Vehicle/Vehicle.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Pile/Pile.h"
#include "logic/CommandLookups.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

#include <string>

namespace
{
using namespace PlayerCommand;

constexpr int VEHICLE_HALL = 23;
constexpr int CATAPULT = 4;
constexpr int ORDER_TICK = 3;
constexpr int MAX_TICKS = 1000;
// The tick the catapult stands on the working position: the carrier's walk
// for the hammer and to the hall, the hall's delay, its next update. A
// change of this value is a change of the simulation: say here why.
constexpr int STARTED_TICK = 307;

constexpr int GOOD_BOARD = 7;
constexpr int GOOD_IRONBAR = 20;
constexpr int CATAPULT_BOARDS = 5;
constexpr int CATAPULT_IRON_BARS = 1;
// The tick the catapult is finished: every board and the iron bar brought
// by carriers and carried on by the worker, one good per walk, each walk
// ending with his check-in, which wakes the hall for the next. It moved
// from 1858 when the working position moved a cell east, onto land from
// which a vehicle can drive away: each of the six walks from a pile to the
// catapult and back to the door got longer.
constexpr int FINISHED_TICK = 1922;
// The finished catapult obeys its player's drive order to open land
// south-east of the hall and arrives there.
constexpr int DRIVE_X = 25;
constexpr int DRIVE_Y = 28;
constexpr int ARRIVED_AFTER = 200;

std::string HallMap(bool materials = false)
{
    std::string source = R"(
size 64
players 2
fill ground 16
rect owner 0 0 27 63 1
player 1 roman 6 32 "West"
player 2 roman 58 32 "East"
setup 0 "Hall" human:0 human:1
building 14 22 23 1
pile 20 28 18 1 anywhere
)";
    if (materials)
        source += "pile 22 30 " + std::to_string(GOOD_BOARD) + " " + std::to_string(CATAPULT_BOARDS) + " anywhere\npile 24 30 " +
                  std::to_string(GOOD_IRONBAR) + " " + std::to_string(CATAPULT_IRON_BARS) + " anywhere\n";
    for (int i = 0; i < 10; ++i)
        source += "settler " + std::to_string(16 + i) + " 42 " + std::to_string(SETTLER_CARRIER) + " 1\n";
    return source;
}

class VehicleHallRunTest : public RoundTripFixture
{
protected:
    // Goods lying in piles, the anywhere piles and the hall's own alike.
    static int GoodsOnTheMap(int good)
    {
        int count = 0;
        for (int id = 1; id <= g_pMapObjectMgr->GetHighestMark(); ++id)
            if (const CPile* pile = dynamic_cast<const CPile*>(g_pMapObjectMgr->GetEntity(id)); pile && pile->GetGood() == good)
                count += pile->GetAmount();
        return count;
    }
};

TEST_F(VehicleHallRunTest, TheOrderedCatapultIsStartedBesideTheParkedWorker)
{
    StartGame(WriteTestMap("hall", HallMap()));
    const int hall = GetBuildingMgr().GetFirstBuildingId(1, VEHICLE_HALL);
    ASSERT_NE(hall, 0);
    CBuilding& building = *GetBuilding(hall);
    auto& role = dynamic_cast<CWorkshopBuildingRole&>(*building.GetRole());
    int tick = 0;
    for (; tick < MAX_TICKS && role.GetVehicle() == 0; ++tick)
    {
        if (m_pClock->m_uTick == ORDER_TICK)
            g_pLogicRingBuffer->Push(Make(CHANGE_VEHICLE_ORDER, (hall << 16) | CATAPULT, 1, 1));
        Tick();
    }
    ASSERT_NE(role.GetVehicle(), 0) << "no catapult after " << tick << " ticks";
    EXPECT_EQ(tick, STARTED_TICK);
    const auto* catapult = dynamic_cast<const CVehicle*>(g_pMapObjectMgr->GetEntity(role.GetVehicle()));
    ASSERT_NE(catapult, nullptr);
    EXPECT_EQ(catapult->GetType(), CATAPULT);
    EXPECT_EQ(catapult->GetPlayer(), 1);
    EXPECT_TRUE(catapult->IsUnderConstruction());
    EXPECT_EQ(catapult->GetPosition(), building.GetWorkAreaPos());
    EXPECT_NE(catapult->GetPosition(), building.GetFlagPos()) << "the carriers' flag stays free";
    EXPECT_EQ(role.GetOrder(CATAPULT), 0) << "the order is spent";
}
}  // namespace

namespace
{
// The player gives the vehicle halls a share of the iron bars (the built-in
// share is none); the carriers bring the boards and the bar, the worker
// carries each onto the catapult and checks in, and the catapult is
// finished with the materials there are, exactly its own.
TEST_F(VehicleHallRunTest, TheOrderedCatapultIsFinishedWithTheGoodsTheCarriersBring)
{
    StartGame(WriteTestMap("hallgoods", HallMap(true)));
    const int hall = GetBuildingMgr().GetFirstBuildingId(1, VEHICLE_HALL);
    ASSERT_NE(hall, 0);
    CBuilding& building = *GetBuilding(hall);
    auto& role = dynamic_cast<CWorkshopBuildingRole&>(*building.GetRole());
    const int sector = CommandLookup::GetCellSector(MapPosX(uint32_t(building.GetFlagPos())), MapPosY(uint32_t(building.GetFlagPos())));
    ASSERT_NE(sector, 0);
    ASSERT_EQ(GoodsOnTheMap(GOOD_BOARD), CATAPULT_BOARDS);
    ASSERT_EQ(GoodsOnTheMap(GOOD_IRONBAR), CATAPULT_IRON_BARS);
    int catapult = 0;
    int tick = 0;
    for (; tick < 3 * MAX_TICKS; ++tick)
    {
        if (m_pClock->m_uTick == ORDER_TICK)
        {
            g_pLogicRingBuffer->Push(Make(CHANGE_VEHICLE_ORDER, (hall << 16) | CATAPULT, 1, 1));
            g_pLogicRingBuffer->Push(Make(CHANGE_SUPPLY_SHARE, Pack(GOOD_IRONBAR, VEHICLE_HALL), Pack(sector, 50), 1));
        }
        Tick();
        if (catapult == 0)
            catapult = role.GetVehicle();
        const auto* vehicle = dynamic_cast<const CVehicle*>(g_pMapObjectMgr->GetEntity(catapult));
        if (catapult != 0 && vehicle != nullptr && !vehicle->IsUnderConstruction())
            break;
    }
    ASSERT_NE(catapult, 0) << "no catapult started";
    const auto* vehicle = dynamic_cast<const CVehicle*>(g_pMapObjectMgr->GetEntity(catapult));
    ASSERT_NE(vehicle, nullptr);
    ASSERT_FALSE(vehicle->IsUnderConstruction()) << "the catapult is not finished after " << tick << " ticks, at "
                                                 << vehicle->GetConstructionPercent() << " %";
    EXPECT_EQ(tick, FINISHED_TICK);
    EXPECT_EQ(vehicle->GetType(), CATAPULT);
    EXPECT_EQ(vehicle->GetPlayer(), 1);
    EXPECT_EQ(GoodsOnTheMap(GOOD_BOARD), 0) << "every board went onto the catapult";
    EXPECT_EQ(GoodsOnTheMap(GOOD_IRONBAR), 0) << "the iron bar went onto the catapult";

    ASSERT_EQ(vehicle->GetPosition(), building.GetWorkAreaPos());
    const uint16_t id = uint16_t(catapult);
    g_pLogicRingBuffer->Push(Make(MOVE_UNITS, PackPosition(DRIVE_X, DRIVE_Y), 0, 1, &id, 1));
    int driven = 0;
    for (; driven < ARRIVED_AFTER && vehicle->GetPosition() != int32_t(PackMapPos(DRIVE_X, DRIVE_Y)); ++driven)
        Tick();
    EXPECT_NE(vehicle->GetPosition(), building.GetWorkAreaPos()) << "the catapult never left the working position";
    EXPECT_EQ(vehicle->GetPosition(), int32_t(PackMapPos(DRIVE_X, DRIVE_Y)))
        << "the catapult stands at " << MapPosX(uint32_t(vehicle->GetPosition())) << ", "
        << MapPosY(uint32_t(vehicle->GetPosition())) << " after " << driven << " ticks";
}
}  // namespace
