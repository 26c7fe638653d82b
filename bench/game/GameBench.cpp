// Building a game on the bundled 512 by 512 map, one logic tick of a game
// with its start population, and storing that game's world into a saved
// game's container.

#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "economy/ESMgr.h"
#include "bench/BenchGameSetup.h"
#include "logic/Game.h"
#include "logic/WorldChunkTable.h"

#include "BaseLib/MapFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
std::string MapPath()
{
    return std::string(KS_GAME_DIR) + "/Map/Varied512.map";
}

void BM_CreateOn512(benchmark::State& state)
{
    SBenchGameSetup setup(MapPath());
    if (!setup.m_bReady)
    {
        state.SkipWithError("the bundled 512 map or the graphics sets cannot be opened");
        return;
    }
    for (auto _ : state)
    {
        CGame::Create();
        // Destroy is kept off the clock, but it has to run in each iteration so that the next
        // Create does not meet the game before it.
        state.PauseTiming();
        CGame::Destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateOn512)->Unit(benchmark::kMillisecond);

void BM_LogicTickOn512(benchmark::State& state)
{
    SBenchGameSetup setup(MapPath());
    if (!setup.m_bReady || !CGame::Create())
    {
        state.SkipWithError("the bundled 512 map cannot be opened");
        return;
    }
    // The start population the ticks run on.
    state.counters["buildings"] = GetBuildingMgr().GetBuildingCount();
    // These counters are taken before the loop, since the ticks may change the numbers. The
    // settler manager is reached through a pointer, which is tested for null first.
    state.counters["settlers"] = g_pSettlerMgr ? g_pSettlerMgr->GetAliveCount() : 0;
    state.counters["sectors"] = g_ESMgr.GetSectorCount();
    for (auto _ : state)
    {
        // The world is not set back between iterations: each one times the tick that follows the
        // last, so the result is an average over a game that moves on.
        ++setup.m_pClock->m_uTick;
        CGame::LogicTick();
    }
}
BENCHMARK(BM_LogicTickOn512)->Unit(benchmark::kMicrosecond);

void BM_StoreWorldOn512(benchmark::State& state)
{
    SBenchGameSetup setup(MapPath());
    if (!setup.m_bReady || !CGame::Create())
    {
        state.SkipWithError("the bundled 512 map cannot be opened");
        return;
    }
    // The process id in the name keeps two benchmark processes running at once from writing to the
    // same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ks-store-bench-" + std::to_string(::getpid()) + ".sav")).string();
    for (auto _ : state)
    {
        // Opening, storing and closing are all timed. No logic tick runs in this loop, so each
        // pass stores the same world to the same path.
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
        CWorldChunkTable::World().Store(file);
        file.Close();
    }
    state.counters["settlers"] = g_pSettlerMgr ? g_pSettlerMgr->GetAliveCount() : 0;
    // The size in bytes, read after the last Close and before the file is removed; file_size
    // throws if the file does not exist.
    state.counters["file"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_StoreWorldOn512)->Unit(benchmark::kMillisecond);
}  // namespace
