// A shipyard on a shore in a running game: a carrier takes the hammer lying
// about and moves in as the shipyard worker, carriers bring the boards and
// the iron bar, and the worker carries each from its pile to the ordered
// ferry on the water at the yard's working position until it is finished.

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

// The yards by their common type; the one here, with the water east of it,
// builds its ships five cells east of its position.
constexpr int SHIPYARD = 31;
constexpr int FERRY = 2;
constexpr int GOOD_BOARD = 7;
constexpr int GOOD_IRONBAR = 20;
constexpr int FERRY_BOARDS = 5;
constexpr int FERRY_IRON_BARS = 1;
constexpr int ORDER_TICK = 3;
constexpr int MAX_TICKS = 4000;
// The tick the ferry is finished. A change of this value is a change of
// the simulation: say here why.
constexpr int FINISHED_TICK = 2145;

std::string ShoreMap()
{
    std::string source = R"(
size 64
players 2
fill ground 16
fill height 24
rect ground 28 0 63 63 5
rect height 28 0 63 63 2
rect owner 8 0 40 63 1
player 1 roman 14 32 "Shore"
player 2 roman 2 2 "Far"
setup 0 "Shore" human:0 human:1
building 27 32 58 1
pile 16 36 18 1 anywhere
)";
    source += "pile 18 38 " + std::to_string(GOOD_BOARD) + " " + std::to_string(FERRY_BOARDS) + " anywhere\n";
    source += "pile 20 38 " + std::to_string(GOOD_IRONBAR) + " " + std::to_string(FERRY_IRON_BARS) + " anywhere\n";
    for (int i = 0; i < 10; ++i)
        source += "settler " + std::to_string(12 + i) + " 44 " + std::to_string(SETTLER_CARRIER) + " 1\n";
    return source;
}

class ShipyardRunTest : public RoundTripFixture
{
protected:
    static int GoodsInPiles(int good)
    {
        int count = 0;
        for (int id = 1; id <= g_pMapObjectMgr->GetHighestMark(); ++id)
            if (const auto* pile = dynamic_cast<const CPile*>(g_pMapObjectMgr->GetEntity(id)); pile && pile->GetGood() == good)
                count += pile->GetAmount();
        return count;
    }
};

TEST_F(ShipyardRunTest, TheOrderedFerryIsBuiltOnTheWaterAtTheYard)
{
    StartGame(WriteTestMap("shore", ShoreMap()));
    const int yard = GetBuildingMgr().GetFirstBuildingId(1, SHIPYARD);
    ASSERT_NE(yard, 0);
    CBuilding& building = *GetBuilding(yard);
    auto& role = dynamic_cast<CWorkshopBuildingRole&>(*building.GetRole());
    const int sector = CommandLookup::GetCellSector(MapPosX(uint32_t(building.GetFlagPos())), MapPosY(uint32_t(building.GetFlagPos())));
    ASSERT_NE(sector, 0);
    int ferry = 0;
    int tick = 0;
    for (; tick < MAX_TICKS; ++tick)
    {
        if (m_pClock->m_uTick == ORDER_TICK)
        {
            g_pLogicRingBuffer->Push(Make(CHANGE_VEHICLE_ORDER, (yard << 16) | FERRY, 1, 1));
            g_pLogicRingBuffer->Push(Make(CHANGE_SUPPLY_SHARE, Pack(GOOD_IRONBAR, SHIPYARD), Pack(sector, 50), 1));
        }
        Tick();
        if (ferry == 0)
            ferry = role.GetVehicle();
        const auto* vehicle = dynamic_cast<const CVehicle*>(g_pMapObjectMgr->GetEntity(ferry));
        if (ferry != 0 && vehicle != nullptr && !vehicle->IsUnderConstruction())
            break;
    }
    ASSERT_NE(ferry, 0) << "no ferry started";
    const auto* vehicle = dynamic_cast<const CVehicle*>(g_pMapObjectMgr->GetEntity(ferry));
    ASSERT_NE(vehicle, nullptr);
    ASSERT_FALSE(vehicle->IsUnderConstruction()) << "the ferry is not finished after " << tick << " ticks, at "
                                                 << vehicle->GetConstructionPercent() << " %, boards left "
                                                 << GoodsInPiles(GOOD_BOARD) << ", iron bars left " << GoodsInPiles(GOOD_IRONBAR);
    EXPECT_EQ(tick, FINISHED_TICK);
    EXPECT_EQ(vehicle->GetType(), FERRY);
    EXPECT_EQ(vehicle->GetPlayer(), 1);
    EXPECT_EQ(vehicle->GetPosition(), building.GetWorkAreaPos());
    EXPECT_EQ(GoodsInPiles(GOOD_BOARD), 0) << "every board went into the ferry";
    EXPECT_EQ(GoodsInPiles(GOOD_IRONBAR), 0) << "the iron bar went into the ferry";
}
}  // namespace
