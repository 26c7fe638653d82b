// The eight players of the bundled 512 by 512 map in four pairs of
// enemies, each player with 20 war machines facing the other's 14 cells
// away and 20 carts driving across its land. Reported: the mean time of a
// tick, its 99th percentile and the vehicles in the game.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Units/Vehicle/Vehicle.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "bench/BenchGameSetup.h"
#include "logic/Game.h"

namespace
{
constexpr int PER_PLAYER = 20;
constexpr int GAP = 14;
// The start points of the map's players 1 to 8; the Dark Tribe's player 4
// builds no vehicles.
constexpr int START[8][2] = {{60, 60}, {450, 60}, {60, 250}, {450, 250}, {60, 380}, {450, 450}, {200, 200}, {320, 380}};

// A vehicle of the player on the first free cell of a row from (x, y).
int Place(int& x, int y, int player, int type)
{
    CVehicleMgr& vehicles = CVehicleMgr::GetInstance();
    for (int tries = 0; tries < 40; ++tries, x += 3)
        if (vehicles.CanPlaceVehicle(x, y, type))
            return vehicles.AddVehicle(x, y, player, type, 0, false);
    return 0;
}

CVehicle* VehicleOf(int id)
{
    return id ? dynamic_cast<CVehicle*>(g_pMapObjectMgr->GetEntity(id)) : nullptr;
}

int CountVehicles()
{
    int count = 0;
    for (int player = 1; player <= MAX_PLAYERS; ++player)
        for (int type = VEHICLE_WARSHIP; type <= VEHICLE_CART; ++type)
            count += CVehicleMgr::GetInstance().GetCount(player, type, CVehicleMgr::MADE_COMPLETE);
    return count;
}

void PlaceArmies()
{
    const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetPlayerAlliances(alliance);
    for (int pair = 0; pair < 4; ++pair)
    {
        const int first = 1 + 2 * pair;
        const int x0 = START[first - 1][0], y0 = START[first - 1][1];
        for (int side = 0; side < 2; ++side)
        {
            const int player = first + side;
            for (int row = 0; row < 4; ++row)
            {
                int x = x0 - 20;
                const int y = y0 + 8 + row * 3 + side * GAP;
                for (int i = 0; i < PER_PLAYER / 4; ++i)
                    if (CVehicle* machine = VehicleOf(Place(x, y, player, VEHICLE_WARMACHINE)))
                        machine->AddAmmunition(40);
            }
            for (int row = 0; row < 4; ++row)
            {
                int x = x0 - 20;
                const int y = y0 - 10 - row * 3 - side * GAP;
                for (int i = 0; i < PER_PLAYER / 4; ++i)
                    if (CVehicle* cart = VehicleOf(Place(x, y, player, VEHICLE_CART)))
                        cart->PostEvent(CEntityEvent::GoTo(0, int32_t(PackMapPos(x0 + 25, y0 - 30))));
            }
        }
    }
}

void BM_VehiclesOn512(benchmark::State& state)
{
    SBenchGameSetup setup(std::string(KS_GAME_DIR) + "/Map/Varied512.map");
    if (!setup.m_bReady || !CGame::Create())
    {
        state.SkipWithError("the bundled 512 map cannot be opened");
        return;
    }
    PlaceArmies();
    state.counters["vehicles"] = CountVehicles();
    std::vector<double> ticks;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        ++setup.m_pClock->m_uTick;
        CGame::LogicTick();
        ticks.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ticks.begin(), ticks.end());
    double sum = 0;
    for (const double t : ticks)
        sum += t;
    state.counters["mean_us"] = ticks.empty() ? 0 : sum / double(ticks.size());
    state.counters["p99_us"] = ticks.empty() ? 0 : ticks[std::min(ticks.size() - 1, ticks.size() * 99 / 100)];
    state.counters["vehicles_left"] = CountVehicles();
}
BENCHMARK(BM_VehiclesOn512)->Unit(benchmark::kMicrosecond)->Iterations(600);
}  // namespace
