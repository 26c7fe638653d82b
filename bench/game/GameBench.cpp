// Building a game on the bundled 512 by 512 map, and one logic tick of a
// game with its start population.

#include "Main/HeadlessGraphics.h"
#include "MapObjects/Building/BuildingMgr.h"
#include "MapObjects/Settler/SettlerMgr.h"
#include "economy/ESMgr.h"
#include "logic/Game.h"
#include "logic/GameWorld.h"
#include "MapObjects/GameInfoRecord.h"
#include "MapObjects/GameType.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
std::string MapPath()
{
    return std::string(KS_GAME_DIR) + "/Map/Varied512.map";
}

// The description and the clock of a game on the map, every slot taking part.
struct SGameSetup
{
    SGameSetup()
    {
        if (!m_Graphics.IsReady())
            return;
        CGameType::SOpenMapRequest request;
        request.m_MapPath = MapPath();
        if (!m_Type.OpenMap(request))
            return;
        for (int slot = 0; slot < m_Type.m_iMapPlayers; ++slot)
            m_Type.m_abySlotNotInUse[slot] = 0;
        m_Type.m_auSlotAddress[0] = 0x0100007Fu;
        g_pGameType = &m_Type;
        m_pClock = std::make_unique<CGameInfoRecord>(m_Type);
        g_pGameInfoRecord = m_pClock.get();
        // The game reads its data from the installation the build made.
        CGameWorld::SetGameFolder(KS_GAME_DIR);
        m_bReady = true;
    }
    ~SGameSetup()
    {
        CGame::Destroy();
        CGameWorld::SetGameFolder(".");
        g_pGameInfoRecord = nullptr;
        g_pGameType = nullptr;
    }

    // The job steps last as the bundled graphics sets say, as in the program.
    CHeadlessGraphics m_Graphics{KS_GAME_DIR};
    CGameType m_Type;
    std::unique_ptr<CGameInfoRecord> m_pClock;
    bool m_bReady = false;
};

void BM_CreateOn512(benchmark::State& state)
{
    SGameSetup setup;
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
    SGameSetup setup;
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
