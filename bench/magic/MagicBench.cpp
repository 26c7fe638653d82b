// The widest spell over 2,000 units: 2,000 soldiers of the local player
// stand around a point of the bundled 512 by 512 map, and the Romans'
// shield, its radius raised to the largest class (30 rings) and its limit
// to the largest a cast has (1,000 units), falls on them. Reported: the cast alone and the tick it
// falls in (the cast and the logic tick after it), mean and 99th
// percentile, and the units the cast reached.

#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/Entity.h"
#include "WorldCore/MagicTable.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "bench/BenchGameSetup.h"
#include "logic/Magic.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{
constexpr int UNITS = 2000;
constexpr int SOLDIER = 29;
constexpr int RADIUS = 30;
constexpr uint32_t SHIELD = 0x200000;

std::string MapPath() { return std::string(KS_GAME_DIR) + "/Map/Varied512.map"; }

// Soldiers of the local player on free land around the centre, in spiral
// order; the ids made.
std::vector<int> PlaceSoldiers(int cx, int cy)
{
    std::vector<int> ids;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i <= spiral.GetRingLast(RADIUS) && int(ids.size()) < UNITS; ++i)
    {
        const int x = cx + spiral[i].m_cDx;
        const int y = cy + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(x, y))
            continue;
        const int cell = g_WorldManager.GetCellIndex(x, y);
        if (g_WorldManager.GetMovingEntityId(cell) || g_WorldManager.GetGroundType(cell) <= 8 ||
            g_WorldManager.HasFlag(cell, 0x01))
            continue;
        const int id = g_pSettlerMgr->CreateSettler(x, y, LocalPlayer, SOLDIER, 0);
        if (id > 0)
            ids.push_back(id);
    }
    return ids;
}

double Percentile(std::vector<double> times, int percent)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * size_t(percent) / 100)];
}

double Mean(const std::vector<double>& times)
{
    double sum = 0;
    for (double t : times)
        sum += t;
    return times.empty() ? 0 : sum / double(times.size());
}

void BM_WidestSpellOver2000Units(benchmark::State& state)
{
    SBenchGameSetup setup(MapPath());
    if (!setup.m_bReady || !CGame::Create())
    {
        state.SkipWithError("the bundled 512 map cannot be opened");
        return;
    }
    CMagicTable table;
    for (int spell = 0; spell < CMagicTable::SPELL_COUNT; ++spell)
    {
        table.m_aPeople[0].m_aiRadius[spell] = RADIUS;
        table.m_aPeople[0].m_aiLimitMin[spell] = UNITS;
        table.m_aPeople[0].m_aiLimitMax[spell] = UNITS;
    }
    CMagicTable::Freeze(table);
    const std::vector<int> ids = PlaceSoldiers(256, 256);
    std::vector<double> casts;
    std::vector<double> ticks;
    int reached = 0;
    for (auto _ : state)
    {
        for (int id : ids)
            if (IEntity* unit = g_pMapObjectMgr->GetEntity(id))
                unit->ClearStateFlags(SHIELD);
        const auto begin = std::chrono::steady_clock::now();
        GetMagic().Cast(LocalPlayer, CMagicTable::SPELL_DEFENSE, 256, 256, CMagic::CAST_FREE, 0);
        const auto cast = std::chrono::steady_clock::now();
        ++setup.m_pClock->m_uTick;
        CGame::LogicTick();
        const auto end = std::chrono::steady_clock::now();
        casts.push_back(std::chrono::duration<double, std::milli>(cast - begin).count());
        ticks.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        reached = 0;
        for (int id : ids)
            if (const IEntity* unit = g_pMapObjectMgr->GetEntity(id))
                reached += unit->HasStateFlags(SHIELD) ? 1 : 0;
    }
    state.counters["cast_mean_ms"] = Mean(casts);
    state.counters["cast_p99_ms"] = Percentile(casts, 99);
    state.counters["tick_mean_ms"] = Mean(ticks);
    state.counters["tick_p99_ms"] = Percentile(ticks, 99);
    state.counters["units"] = double(ids.size());
    state.counters["reached"] = reached;
}
BENCHMARK(BM_WidestSpellOver2000Units)->Unit(benchmark::kMillisecond)->Iterations(50);
}  // namespace
