// 2,000 soldiers of eight players on a 512 by 512 map: four battle fields,
// two players each, 250 soldiers a side (swordsmen, bowmen, medics, axe and
// blowgun warriors in turn) facing each other 12 cells apart. Reported: the
// mean time of a tick, its 99th percentile, and the ticks per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Main/HeadlessGraphics.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/PlayerTables.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "logic/tests/WalkingCrowds.h"

namespace
{
constexpr int MAP_SIZE = 512;
// Four fields with two sides each make 4 * 2 * 250 = 2000 soldiers.
constexpr int PER_SIDE = 250;
constexpr int KINDS[] = {29, 32, 35, 38, 41};

// Owns a complete small world. The service slots are members, so they are filled before the
// constructor's body builds the world and are emptied only after the destructor's body has torn it
// down.
struct SBattle
{
    SBattle()
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        m_pMap = std::make_unique<CPathMap>(MAP_SIZE, std::vector<std::string>(MAP_SIZE, std::string(MAP_SIZE, '.')));
        m_pJobs = LoadBundledJobData();
        m_pSettlers = std::make_unique<CSettlerMgr>();
        // Each player has an alliance number of its own, so no two of them share one.
        int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliance);
        for (int field = 0; field < 4; ++field)
        {
            const int x0 = 40 + (field % 2) * 220;
            const int y0 = 40 + (field / 2) * 220;
            for (int side = 0; side < 2; ++side)
            {
                // Field 2, side 1 is player 6; the four fields use up players 1 to 8.
                const int player = 1 + 2 * field + side;
                g_aPlayerRecords[player].m_iRace = side == 0 ? 0 : 2;
                for (int i = 0; i < PER_SIDE; ++i)
                {
                    // Each side stands in 25 columns and ten rows, the rows two cells apart. Side
                    // 0 ends at x0 + 24 and side 1 begins at x0 + 37, which leaves 12 cells
                    // between them. As 25 is a multiple of the five kinds, each column holds a
                    // single kind.
                    const int x = x0 + side * 37 + (i % 25);
                    const int y = y0 + i / 25 * 2;
                    m_pSettlers->CreateSettler(x, y, player, KINDS[i % 5], 0);
                }
            }
        }
    }
    ~SBattle()
    {
        // Takes things down in the reverse order of their creation: settlers, job data, map,
        // world. The global job pointer is cleared before its object goes, so it never points at
        // freed memory.
        m_pSettlers.reset();
        g_pJobInfoMgr = nullptr;
        m_pJobs.reset();
        m_pMap.reset();
        CGameWorld::Destroy();
    }
    void Tick()
    {
        // The clock moves first, so that the update and the events due both see the new tick.
        ++m_Clock.m_uTick;
        g_pMapObjectMgr->LogicUpdate();
        if (g_pFutureEvents != nullptr)
            g_pFutureEvents->ProcessTick();
    }

    WalkingCrowds::CQuietSession m_Session;
    CQuietEcoSectors m_Eco;
    TScopedService<IEcoSectorService> m_EcoSlot{&m_Eco};
    TScopedService<IGameSession> m_SessionSlot{&m_Session};
    CGameInfoRecord m_Clock;
    std::unique_ptr<CPathMap> m_pMap;
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
};

void BM_Battle(benchmark::State& state)
{
    CHeadlessGraphics graphics(KS_GAME_DIR);
    if (!graphics.IsReady())
    {
        state.SkipWithError(graphics.GetError().c_str());
        return;
    }
    // Built after the graphics and therefore destroyed before them.
    SBattle battle;
    for (int i = 0; i < 60; ++i)  // the armies close in
        battle.Tick();
    std::vector<double> ticks;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        battle.Tick();
        ticks.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ticks.begin(), ticks.end());
    double sum = 0;
    for (const double t : ticks)
        sum += t;
    state.counters["mean_us"] = ticks.empty() ? 0 : sum / double(ticks.size());
    // For 600 ticks the index is 594, with five slower ticks above it.
    state.counters["p99_us"] = ticks.empty() ? 0 : ticks[std::min(ticks.size() - 1, ticks.size() * 99 / 100)];
    // Counted after the last tick, so soldiers who fell in the battle are missing from it.
    state.counters["soldiers"] = battle.m_pSettlers->GetAliveCount();
    state.counters["ticks"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// The battle changes as it goes on, so the fixed count makes each run time the same stretch: the
// 600 ticks after the 60 of the approach.
BENCHMARK(BM_Battle)->Unit(benchmark::kMicrosecond)->Iterations(600);
}  // namespace
