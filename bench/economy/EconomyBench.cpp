// The logic tick of a busy economy on the 512 by 512 map: eight players,
// each with 240, 480 or 960 carriers and sixty builders and diggers, twenty
// construction sites in progress and the boards and stone lying about for
// them. The mean tick and the distribution ticks (every 16th, when the
// sectors match needs with piles) are reported apart, each with its 99th
// percentile, and the sites finished. The builders and diggers stand in
// the first rows, nearest the sites; behind the carriers' rows they took
// the longer the more carriers stood in their way, and fewer sites were
// finished with more carriers.

#include "bench/BenchBusyGame.h"
#include "bench/BenchGameSetup.h"
#include "bench/BenchEconomyLands.h"
#include "bench/BenchTickTimes.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "logic/Game.h"
#include "logic/WorldChunkTable.h"
#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"

#include <benchmark/benchmark.h>
#include "BaseLib/MapFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
using namespace BenchEconomyLands;
using namespace BenchBusyGame;
constexpr int TICKS = 1600;  // a hundred distribution passes

// Each benchmark iteration is one game run for TICKS ticks with range(0)
// carriers per player; the counters are milliseconds per tick.
void BM_BusyEconomyTick(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        SBusyGame game(int(state.range(0)));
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
BENCHMARK(BM_BusyEconomyTick)->Arg(240)->Arg(CARRIERS)->Arg(960)->Unit(benchmark::kMillisecond)->Iterations(1);

// The busy game, under way for a while, saved and loaded into a new game:
// the times of both, and of each part of the world in them (save_<part>
// and load_<part>, in milliseconds), the file's size and the share of the
// continuation chunk (chunk 138: the walkers' routes among it).
void BM_SaveAndLoadBusyGame(benchmark::State& state)
{
    constexpr int UNDER_WAY = SAVE_AFTER_TICKS;
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ks-savebench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    for (auto _ : state)
    {
        state.PauseTiming();
        SBusyGame game(CARRIERS);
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
        std::vector<CWorldChunkTable::SStepTime> saveSteps, loadSteps;
        CWorldChunkTable::WatchSteps(&saveSteps);
        const auto saveBegin = std::chrono::steady_clock::now();
        const bool saved = CGame::SaveGame("Bench.exe");
        const double saveMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - saveBegin).count();
        CGame::Destroy();
        game.m_Setup.m_Type.m_byLoadSavedGame = 1;
        game.m_Setup.m_Type.m_SavedGameName = "Bench.exe";
        game.m_Setup.m_Type.m_iStartingTick = UNDER_WAY;
        CWorldChunkTable::WatchSteps(&loadSteps);
        const auto loadBegin = std::chrono::steady_clock::now();
        const bool loaded = saved && CGame::Create();
        const double loadMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadBegin).count();
        CWorldChunkTable::WatchSteps(nullptr);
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
        for (const auto& [steps, prefix] : {std::pair{&saveSteps, "save_"}, std::pair{&loadSteps, "load_"}})
            for (const CWorldChunkTable::SStepTime& step : *steps)
                state.counters[prefix + std::string(step.m_pszName)] += step.m_dMs;
        state.ResumeTiming();
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAndLoadBusyGame)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
