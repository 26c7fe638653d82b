// The logic tick of eight players' working economies on the 512 by 512
// map: each player has forty finished working buildings (woodcutters,
// foresters, sawmills, coal mines, grain farms, mills and bakeries), a
// worker for each, carriers, a wood to cut and a coal field to dig, and
// loose piles of the inputs. Reported: the mean tick and its 99th
// percentile, the share that working adds (the same game with every
// building stopped as the reference, in the same run), and the runs the
// buildings start per 1,000 ticks.

#include "bench/BenchGameSetup.h"
#include "bench/BenchEconomyLands.h"
#include "bench/BenchTickTimes.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/WorkerBuildingRole.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "logic/Game.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace BenchEconomyLands;

constexpr int CARRIERS = 120;
constexpr int BUILDINGS = 40;
constexpr int TICKS = 2000;
constexpr int COALMINE = 17;
// The working buildings in the order they are placed, and their workers.
constexpr int TYPES[] = {1, 2, 3, 17, 11, 9, 10};
constexpr int WORKERS[] = {4, 6, 12, 14, 7, 16, 17};
// The inputs lying about: logs, grain, flour, water, bread.
constexpr int INPUTS[] = {22, 16, 12, 36, 9};
constexpr int INPUT_PILES = 40;
// A hill of coal south-east of each start, a wood north-east.
constexpr int HILL_DX = 22, HILL_DY = 18, HILL_RADIUS = 10;
constexpr int WOOD_DX = 18, WOOD_DY = -22;

std::string WorkingSource()
{
    const std::string source = ReadVariedEconomySource();
    std::ostringstream extra;
    for (int p = 0; p < PLAYERS; ++p)
    {
        const SStart s = STARTS[p];
        extra << "disc owner " << s.m_iX << ' ' << s.m_iY << ' ' << LAND_RADIUS << ' ' << p + 1 << '\n';
        extra << "disc ground " << s.m_iX + HILL_DX << ' ' << s.m_iY + HILL_DY << ' ' << HILL_RADIUS << " 32\n";
        extra << "disc resource " << s.m_iX + HILL_DX << ' ' << s.m_iY + HILL_DY << ' ' << HILL_RADIUS << " 31\n";
        for (int y = -6; y <= 6; y += 3)
            for (int x = -9; x <= 9; x += 3)
                extra << "cell object " << s.m_iX + WOOD_DX + x << ' ' << s.m_iY + WOOD_DY + y << " 3\n";
        for (int n = 0; n < CARRIERS; ++n)
            extra << "settler " << s.m_iX - 15 + (n % 30) << ' ' << s.m_iY + 6 + n / 30 << " 1 " << p + 1 << '\n';
        for (int n = 0; n < BUILDINGS; ++n)
            extra << "settler " << s.m_iX - 15 + (n % 20) << ' ' << s.m_iY + 12 + n / 20 << ' '
                  << WORKERS[n % std::size(WORKERS)] << ' ' << p + 1 << '\n';
        for (int i = 0; i < INPUT_PILES; ++i)
            extra << "pile " << s.m_iX - 20 + 3 * (i % 10) << ' ' << s.m_iY - 24 + 2 * (i / 10) << ' '
                  << INPUTS[i % std::size(INPUTS)] << " 8 anywhere\n";
    }
    return source + extra.str();
}

const std::string& WorkingMapPath()
{
    static const CBenchMapFile s_File("ks_working_bench", WorkingSource());
    return s_File.GetPath();
}

struct SWorkingGame
{
    explicit SWorkingGame(bool working)
    {
        m_bReady = m_Setup.m_bReady && CGame::Create();
        if (m_bReady)
            PlaceBuildings(working);
    }
    ~SWorkingGame() { CGame::Destroy(); }

    // The mines on their hill, the other buildings on the next places of a
    // ring walk outwards from the start.
    void PlaceBuildings(bool working)
    {
        CBuildingMgr& buildings = GetBuildingMgr();
        const CSpiralTable& spiral = CSpiralTable::Get();
        for (int p = 0; p < PLAYERS; ++p)
        {
            int placed = 0;
            const auto place = [&](int x, int y, int type) {
                if (buildings.CanPlaceBuilding(x, y, p + 1, type, EPlacementMode::TEST) <= 0)
                    return false;
                const int id = buildings.AddBuilding(x, y, p + 1, type, false);
                if (id == 0)
                    return false;
                if (!working)
                    GetBuilding(id)->ClearStateFlags(BuildingFlag::WORK);
                m_Buildings.push_back(id);
                ++placed;
                return true;
            };
            const int mines = BUILDINGS / int(std::size(TYPES));
            for (int i = 0, made = 0; i <= spiral.GetRingLast(HILL_RADIUS) && made < mines; ++i)
                made += place(STARTS[p].m_iX + HILL_DX + spiral[i].m_cDx, STARTS[p].m_iY + HILL_DY + spiral[i].m_cDy,
                              COALMINE);
            m_iMines += placed;
            int next = 0;
            for (int i = spiral.GetRingFirst(6); i <= spiral.GetRingLast(LAND_RADIUS - 4) && placed < BUILDINGS; i += 11)
            {
                const int type = TYPES[next % std::size(TYPES)];
                if (type == COALMINE)
                {
                    ++next;
                    continue;
                }
                next += place(STARTS[p].m_iX + spiral[i].m_cDx, STARTS[p].m_iY + spiral[i].m_cDy, type);
            }
        }
    }

    // Buildings that leave the ready state this tick: a run started.
    int RunsStarted()
    {
        int runs = 0;
        m_States.resize(m_Buildings.size(), 0);
        for (size_t i = 0; i < m_Buildings.size(); ++i)
        {
            const CBuilding* building = GetBuilding(m_Buildings[i]);
            const IBuildingRole* role = building ? building->GetRole() : nullptr;
            const uint8_t state = role ? role->GetState() : 0;
            runs += m_States[i] == IWorkerBuildingRole::READY && state != IWorkerBuildingRole::READY ? 1 : 0;
            m_States[i] = state;
        }
        return runs;
    }

    SBenchGameSetup m_Setup{WorkingMapPath()};
    bool m_bReady = false;
    std::vector<int> m_Buildings;
    std::vector<uint8_t> m_States;
    int m_iMines = 0;
};

struct SMeasured
{
    CBenchTickTimes m_Times;
    double m_dTotalMs = 0;
    int m_iRuns = 0;
    size_t m_uBuildings = 0;
    int m_iMines = 0;
};

bool Measure(bool working, SMeasured& out)
{
    SWorkingGame game(working);
    if (!game.m_bReady)
        return false;
    out.m_uBuildings = game.m_Buildings.size();
    out.m_iMines = game.m_iMines;
    for (int i = 0; i < TICKS; ++i)
    {
        const uint32_t tick = ++game.m_Setup.m_pClock->m_uTick;
        const auto begin = std::chrono::steady_clock::now();
        CGame::LogicTick();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        out.m_Times.Add(tick, ms);
        out.m_dTotalMs += ms;
        out.m_iRuns += game.RunsStarted();
    }
    return true;
}

void BM_WorkingBuildingsTick(benchmark::State& state)
{
    for (auto _ : state)
    {
        SMeasured working, stopped;
        if (!Measure(true, working) || !Measure(false, stopped))
        {
            state.SkipWithError("the working map cannot be started");
            return;
        }
        state.PauseTiming();
        working.m_Times.Report(state);
        state.counters["buildings"] = double(working.m_uBuildings);
        state.counters["mines"] = working.m_iMines;
        state.counters["stopped_tick_mean_ms"] = stopped.m_dTotalMs / TICKS;
        state.counters["working_share"] = working.m_dTotalMs > 0 ? 1.0 - stopped.m_dTotalMs / working.m_dTotalMs : 0;
        state.counters["runs_per_1000_ticks"] = 1000.0 * working.m_iRuns / TICKS;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorkingBuildingsTick)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
