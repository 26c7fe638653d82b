// The eight players of the bundled 512 by 512 map, all enemies: each with
// 20 war machines facing another's 14 cells away, 10 war ships on a lake
// facing other fleets and 20 carts driving across its land. Reported: the
// mean time of a tick, its 99th percentile, the vehicles in the game, and
// the vehicles' share of the tick: the same map's ticks without any
// vehicle, measured next in the same run, against those with them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "Units/Vehicle/Vehicle.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "bench/BenchGameSetup.h"
#include "bench/BenchTickTimes.h"
#include "logic/Game.h"

namespace
{
constexpr int TICKS = 600;
constexpr int PER_PLAYER = 20;
constexpr int SHIPS_PER_PLAYER = 10;
constexpr int GAP = 14;
constexpr int FLEET_GAP = 16;
constexpr int SHIP_BLOCK = 16;
constexpr int SHIP_STEP = 5;
// Mana for the Viking machines' and ships' shots.
constexpr int VIKING_DONATIONS = 3000;
// The start points of the map's players 1 to 8; the Dark Tribe's player 4
// builds no vehicles.
constexpr int START[8][2] = {{60, 60}, {450, 60}, {60, 250}, {450, 250}, {60, 380}, {450, 450}, {200, 200}, {320, 380}};
// The fleets on the map's lakes: the lake's centre and the players whose
// fleets face each other there, from north to south.
struct SLake
{
    int iX, iY;
    int aiPlayers[3];
};
constexpr SLake LAKES[] = {{380, 140, {1, 2, 8}}, {120, 120, {3, 5, 0}}, {260, 400, {6, 7, 0}}};

// A vehicle of the player on the first free cell of a row from (x, y),
// the cells `step` apart.
int Place(int& x, int y, int player, int type, int step = 3)
{
    CVehicleMgr& vehicles = CVehicleMgr::GetInstance();
    for (int tries = 0; tries < 40; ++tries, x += step)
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

int CountOfType(int type)
{
    int count = 0;
    for (int player = 1; player <= MAX_PLAYERS; ++player)
        count += CVehicleMgr::GetInstance().GetCount(player, type, CVehicleMgr::MADE_COMPLETE);
    return count;
}

void MakeEnemies()
{
    const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetPlayerAlliances(alliance);
    for (int player = 1; player <= MAX_PLAYERS; ++player)
        for (int i = 0; i < VIKING_DONATIONS; ++i)
            Service<IMagicService>().AddManaForDonation(player);
}

void PlaceLandArmies()
{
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

// Each fleet along a row of the lake, three ships a block of the ship
// grid (which holds few ships a block); the next fleet a block south.
void PlaceFleets()
{
    for (const SLake& lake : LAKES)
        for (int side = 0; side < 3; ++side)
        {
            const int player = lake.aiPlayers[side];
            if (player == 0)
                continue;
            const int y = lake.iY - FLEET_GAP + side * FLEET_GAP;
            for (int i = 0; i < SHIPS_PER_PLAYER; ++i)
            {
                const int x0 = lake.iX - 28 + i / 3 * SHIP_BLOCK + i % 3 * SHIP_STEP;
                int id = 0;
                // A row the lake's shore or a full block ends: the next row.
                for (int row = 0; row < 2 && id == 0; ++row)
                {
                    int x = x0;
                    id = Place(x, y + row * SHIP_STEP, player, VEHICLE_WARSHIP, SHIP_STEP);
                }
                if (CVehicle* ship = VehicleOf(id))
                    ship->AddAmmunition(255);
            }
        }
}

// The times of the ticks of a game on the map, with or without vehicles.
double MeanTick(benchmark::State& state, bool vehicles)
{
    SBenchGameSetup setup(std::string(KS_GAME_DIR) + "/Map/Varied512.map");
    if (!setup.m_bReady || !CGame::Create())
    {
        state.SkipWithError("the bundled 512 map cannot be opened");
        return 0;
    }
    MakeEnemies();
    if (vehicles)
    {
        PlaceLandArmies();
        PlaceFleets();
        state.counters["vehicles"] = CountVehicles();
        state.counters["war_ships"] = CountOfType(VEHICLE_WARSHIP);
    }
    CBenchTickTimes times;
    std::vector<double> all;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        ++setup.m_pClock->m_uTick;
        CGame::LogicTick();
        all.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        times.Add(setup.m_pClock->m_uTick, all.back());
    }
    times.Report(state);
    if (vehicles)
    {
        state.counters["vehicles_left"] = CountVehicles();
        state.counters["war_ships_left"] = CountOfType(VEHICLE_WARSHIP);
    }
    return CBenchTickTimes::Mean(all);
}

double g_dWithVehicles = 0;

void BM_VehiclesOn512(benchmark::State& state)
{
    g_dWithVehicles = MeanTick(state, true);
}

// Runs after the one with vehicles: the share is measured in one run.
void BM_VehiclesOn512WithoutVehicles(benchmark::State& state)
{
    const double without = MeanTick(state, false);
    state.counters["vehicle_share"] = g_dWithVehicles > 0 ? 1.0 - without / g_dWithVehicles : 0;
}
BENCHMARK(BM_VehiclesOn512)->Unit(benchmark::kMicrosecond)->Iterations(TICKS);
BENCHMARK(BM_VehiclesOn512WithoutVehicles)->Unit(benchmark::kMicrosecond)->Iterations(TICKS);
}  // namespace
