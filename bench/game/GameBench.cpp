// Building a game on the bundled 512 by 512 map, and one logic tick of a
// game with its start population.

#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "economy/ESMgr.h"
#include "bench/BenchGameSetup.h"
#include "logic/Game.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
    state.counters["settlers"] = g_pSettlerMgr ? g_pSettlerMgr->GetAliveCount() : 0;
    state.counters["sectors"] = g_ESMgr.GetSectorCount();
    for (auto _ : state)
    {
        ++setup.m_pClock->m_uTick;
        CGame::LogicTick();
    }
}
BENCHMARK(BM_LogicTickOn512)->Unit(benchmark::kMicrosecond);
}  // namespace
