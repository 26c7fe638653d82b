// The logic tick of a busy economy on the 512 by 512 map: eight players,
// each with about 600 carriers, builders and diggers, twenty construction
// sites in progress and the boards and stone lying about for them. The
// mean tick and the distribution ticks (every 16th, when the sectors match
// needs with piles) are reported apart, each with its 99th percentile.

#include "bench/BenchGameSetup.h"
#include "bench/BenchTickTimes.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/SpiralTable.h"
#include "logic/Game.h"
#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"

#include <benchmark/benchmark.h>
#include "BaseLib/MapFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int PLAYERS = 8;
constexpr int CARRIERS = 480;
constexpr int BUILDERS = 60;
constexpr int DIGGERS = 60;
constexpr int SITES = 20;
constexpr int LAND_RADIUS = 44;
constexpr int TICKS = 1600;  // a hundred distribution passes
struct SStart
{
    int m_iX, m_iY;
};
constexpr SStart STARTS[PLAYERS] = {{60, 60},  {450, 60},  {60, 250},  {450, 250},
                                    {60, 380}, {450, 450}, {200, 200}, {320, 380}};
// Small and middle-sized buildings that every people of the map builds.
constexpr int SITE_TYPES[] = {64, 1, 67, 4, 65, 2, 66, 5, 68, 41};

// The bundled 512 map with wider lands for every player, no Dark Tribe (its
// economy builds nothing of this), the settlers in rows south of each
// start and piles of boards and stone to the north.
std::string BusySource()
{
    const std::string source = ReadVariedEconomySource();
    std::ostringstream extra;
    for (int p = 0; p < PLAYERS; ++p)
    {
        const SStart s = STARTS[p];
        extra << "disc owner " << s.m_iX << ' ' << s.m_iY << ' ' << LAND_RADIUS << ' ' << p + 1 << '\n';
        int n = 0;
        const auto put = [&](int count, int type) {
            for (int i = 0; i < count; ++i, ++n)
                extra << "settler " << s.m_iX - 15 + (n % 30) << ' ' << s.m_iY + 6 + n / 30 << ' ' << type << ' '
                      << p + 1 << '\n';
        };
        put(CARRIERS, 1);
        put(BUILDERS, 3);
        put(DIGGERS, 2);
        for (int i = 0; i < 2 * SITES; ++i)
            extra << "pile " << s.m_iX - 15 + 3 * (i % 10) << ' ' << s.m_iY - 20 + 2 * (i / 10) << ' '
                  << (i % 2 ? 32 : 7) << " 8 anywhere\n";
    }
    return source + extra.str();
}

// The busy map's file, written once for every game of the run and removed
// at the program's end.
const std::string& BusyMapPath()
{
    static const CBenchMapFile s_File("ks_economy_bench", BusySource());
    return s_File.GetPath();
}

struct SBusyGame
{
    SBusyGame()
    {
        m_bReady = m_Setup.m_bReady && CGame::Create();
        if (m_bReady)
            PlaceSites();
    }
    ~SBusyGame() { CGame::Destroy(); }

    // Twenty sites per player on the first cells around its start where
    // the placement allows them, walking outwards in rings.
    void PlaceSites()
    {
        CBuildingMgr& buildings = GetBuildingMgr();
        const CSpiralTable& spiral = CSpiralTable::Get();
        for (int p = 0; p < PLAYERS; ++p)
        {
            int placed = 0;
            for (int i = spiral.GetRingFirst(6); i <= spiral.GetRingLast(LAND_RADIUS - 4) && placed < SITES; i += 7)
            {
                const int x = STARTS[p].m_iX + spiral[i].m_cDx;
                const int y = STARTS[p].m_iY + spiral[i].m_cDy;
                const int type = SITE_TYPES[placed % std::size(SITE_TYPES)];
                if (buildings.PlaceBuilding(x, y, p + 1, type) > 0)
                    ++placed;
            }
            m_iSites += placed;
        }
    }

    // Buildings of the site types in the state (0 site, 1 finished), all players.
    static int CountBuildings(int which)
    {
        int count = 0;
        for (int p = 1; p <= PLAYERS; ++p)
            for (const int type : SITE_TYPES)
                count += GetBuildingMgr().GetBuildingAmount(p, type, which);
        return count;
    }

    SBenchGameSetup m_Setup{BusyMapPath()};
    bool m_bReady = false;
    int m_iSites = 0;
};

// Each benchmark iteration is one game run for TICKS ticks; the counters
// are milliseconds per tick.
void BM_BusyEconomyTick(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        SBusyGame game;
        if (!game.m_bReady)
        {
            state.SkipWithError("the busy economy map cannot be started");
            return;
        }
        CBenchTickTimes times;
        state.ResumeTiming();
        for (int i = 0; i < TICKS; ++i)
        {
            const uint32_t tick = ++game.m_Setup.m_pClock->m_uTick;
            const auto begin = std::chrono::steady_clock::now();
            CGame::LogicTick();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            times.Add(tick, ms);
        }
        state.PauseTiming();
        state.counters["sites"] = game.m_iSites;
        state.counters["sites_finished"] = game.CountBuildings(1);
        state.counters["settlers"] = g_pSettlerMgr ? g_pSettlerMgr->GetAliveCount() : 0;
        times.Report(state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BusyEconomyTick)->Unit(benchmark::kMillisecond)->Iterations(1);

// The busy game, under way for a while, saved and loaded into a new game:
// the times of both, the file's size and the share of the continuation
// chunk (chunk 138: the walkers' routes among it).
void BM_SaveAndLoadBusyGame(benchmark::State& state)
{
    constexpr int UNDER_WAY = 400;
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ks-savebench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    for (auto _ : state)
    {
        state.PauseTiming();
        SBusyGame game;
        if (!game.m_bReady)
        {
            state.SkipWithError("the busy economy map cannot be started");
            break;
        }
        for (int i = 0; i < UNDER_WAY; ++i)
        {
            ++game.m_Setup.m_pClock->m_uTick;
            CGame::LogicTick();
        }
        const int settlers = g_pSettlerMgr ? g_pSettlerMgr->GetAliveCount() : 0;
        const auto saveBegin = std::chrono::steady_clock::now();
        const bool saved = CGame::SaveGame("Bench.exe");
        const double saveMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - saveBegin).count();
        CGame::Destroy();
        game.m_Setup.m_Type.m_byLoadSavedGame = 1;
        game.m_Setup.m_Type.m_SavedGameName = "Bench.exe";
        game.m_Setup.m_Type.m_iStartingTick = UNDER_WAY;
        const auto loadBegin = std::chrono::steady_clock::now();
        const bool loaded = saved && CGame::Create();
        const double loadMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadBegin).count();
        if (!loaded)
        {
            state.SkipWithError("the busy game was not saved and loaded");
            break;
        }
        uint64_t continuation = 0;
        {
            KZ::CMapFile file;
            file.Open("Save\\Bench.exe", KZ::CMapFile::OPEN_READ, false);
            for (const KZ::SChunkInfo& chunk : file.ListChunks())
                if (chunk.m_uType == 138)
                    continuation = chunk.m_uPackedLength;
            file.Close();
        }
        const uint64_t size = std::filesystem::file_size(folder / "Save" / "Bench.exe");
        state.counters["settlers"] = settlers;
        state.counters["save_ms"] = saveMs;
        state.counters["load_ms"] = loadMs;
        state.counters["file_kb"] = double(size) / 1024.0;
        state.counters["continuation_share"] = double(continuation) / double(size);
        state.ResumeTiming();
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAndLoadBusyGame)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
