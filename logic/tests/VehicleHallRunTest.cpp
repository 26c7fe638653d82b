// A vehicle hall in a running game: a carrier takes the hammer lying about
// and moves in as its worker, and the ordered catapult is started on the
// hall's working position, which the worker parked at the door leaves free.

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Vehicle/Vehicle.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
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

std::string HallMap()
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
    for (int i = 0; i < 10; ++i)
        source += "settler " + std::to_string(16 + i) + " 42 " + std::to_string(SETTLER_CARRIER) + " 1\n";
    return source;
}

class VehicleHallRunTest : public RoundTripFixture
{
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
