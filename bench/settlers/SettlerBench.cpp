// Creating 30,000 settlers, and one ring tick while 30,000 settlers walk
// (carriers born on another player's land, fleeing home). Items processed
// are settlers created or settlers in the world per tick, so the rate
// should stay flat as the count grows.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BaseLib/ServiceSlot.h"
#include "Main/HeadlessGraphics.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/tests/SettlerData.h"
#include "Pathing/tests/PathMapFixture.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/tests/QuietEcoSectors.h"
#include "logic/GameWorld.h"

namespace
{
class CQuietEco final : public CQuietEcoSectors
{
public:
    void AddFreeSettler(int, int, int) override {}
    void RemoveFreeSettler(int, int) override {}
    void ChangeSettlerAmount(int, int, int) override {}
};

class CQuietSession final : public ISettlerSessionService
{
public:
    void OnAIEvent(int, int, int, int) override {}
    void OnSettlerCountChanged(int, int, int) override {}
    void RemoveFromSelection(int) override {}
    void CreateSettlerAnimation(int, int, int, int, int, int) override {}
    void PlaySoundAtPosition(int, int, int) override {}
    void SetCombatActivity() override {}
};

// A 256 by 256 map, player 1's land in the west half, player 2's in the east.
struct SWorld
{
    SWorld()
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        std::vector<std::string> rows(256, std::string(128, '1') + std::string(128, '2'));
        m_pMap = std::make_unique<CPathMap>(256, rows);
        m_pObjects = g_pMapObjectMgr;
        m_pJobs = LoadBundledJobData();
        m_pSettlers = std::make_unique<CSettlerMgr>();
    }
    ~SWorld()
    {
        m_pSettlers.reset();
        g_pJobInfoMgr = nullptr;
        m_pJobs.reset();
        m_pMap.reset();
        CGameWorld::Destroy();
    }
    // count settlers of the player, row by row from the east edge.
    void Populate(int count, int type)
    {
        for (int i = 0; i < count; ++i)
            m_pSettlers->CreateSettler(255 - i / 256 % 128, i % 256, 1, type, 0);
    }

    CQuietEco m_Eco;
    CQuietSession m_Session;
    TScopedService<IEcoSectorService> m_EcoSlot{&m_Eco};
    TScopedService<ISettlerSessionService> m_SessionSlot{&m_Session};
    CGameInfoRecord m_Clock;
    std::unique_ptr<CPathMap> m_pMap;
    CMapObjectMgr* m_pObjects = nullptr;
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
};

void BM_CreateSettlers(benchmark::State& state)
{
    const int count = int(state.range(0));
    // The settlers' steps last as the bundled graphics sets say; loaded
    // once, not for every world.
    CHeadlessGraphics graphics(KS_GAME_DIR);
    if (!graphics.IsReady())
    {
        state.SkipWithError(graphics.GetError().c_str());
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<SWorld>();
        state.ResumeTiming();
        world->Populate(count, 4);
        benchmark::DoNotOptimize(world->m_pSettlers->GetAliveCount());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateSettlers)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_RingTickWalkingSettlers(benchmark::State& state)
{
    const int count = int(state.range(0));
    // The settlers' steps last as the bundled graphics sets say.
    CHeadlessGraphics graphics(KS_GAME_DIR);
    if (!graphics.IsReady())
    {
        state.SkipWithError(graphics.GetError().c_str());
        return;
    }
    SWorld world;
    world.Populate(count, 1);  // carriers on foreign land: they walk home
    for (int i = 0; i < 40; ++i)
    {
        ++world.m_Clock.m_uTick;
        world.m_pObjects->LogicUpdate();
    }
    for (auto _ : state)
    {
        ++world.m_Clock.m_uTick;
        world.m_pObjects->LogicUpdate();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RingTickWalkingSettlers)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);
}  // namespace
