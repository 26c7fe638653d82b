// Creating 30,000 settlers, and one ring tick while 30,000 settlers walk
// (carriers born on another player's land, fleeing home). Items processed
// are settlers created or settlers in the world per tick, so the rate
// should stay flat as the count grows; per_walker is the time of one tick
// divided by the settlers, and walking the share of them still walking
// after the last timed tick.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "Main/HeadlessGraphics.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/MovingEntity.h"
#include "MapObjects/Settler/JobInfoMgr.h"
#include "MapObjects/Settler/SettlerMgr.h"
#include "MapObjects/Settler/SettlerServices.h"
#include "MapObjects/Settler/tests/SettlerData.h"
#include "Pathing/WalkingBase.h"
#include "Pathing/tests/PathMapFixture.h"
#include "MapObjects/GameInfoRecord.h"
#include "MapObjects/PlayerTables.h"
#include "logic/GameWorld.h"

namespace
{
class CQuietEco final : public ISettlerEcoService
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
            m_Ids.push_back(m_pSettlers->CreateSettler(255 - i / 256 % 128, i % 256, 1, type, 0));
    }

    CQuietEco m_Eco;
    CQuietSession m_Session;
    TScopedService<ISettlerEcoService> m_EcoSlot{&m_Eco};
    TScopedService<ISettlerSessionService> m_SessionSlot{&m_Session};
    CGameInfoRecord m_Clock;
    std::unique_ptr<CPathMap> m_pMap;
    CMapObjectMgr* m_pObjects = nullptr;
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
    std::vector<int> m_Ids;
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

// Ticks 21 to 60 after the settlers appear: in that span nearly all of them
// walk (later they reach home land one after the other and the ring empties).
// Every iteration measures the same span of a fresh world, so the figure does
// not depend on the number of iterations.
constexpr int WARM_UP_TICKS = 20;
constexpr int TIMED_TICKS = 40;

int CountWalking(const std::vector<int>& ids)
{
    int walking = 0;
    for (int id : ids)
    {
        IEntity* entity = g_pMapObjectMgr->GetEntity(id);
        const IMovingEntity* moving = entity ? entity->AsMovingEntity() : nullptr;
        CWalking* walker = moving ? moving->GetWalker() : nullptr;
        const CWalkingBase* base = walker ? walker->AsWalkingBase() : nullptr;
        if (base != nullptr && base->GetWalkState() >= WalkState::FOLLOWING)
            ++walking;
    }
    return walking;
}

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
    std::unique_ptr<SWorld> world;
    int64_t walkingAtEnd = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.reset();
        world = std::make_unique<SWorld>();
        world->Populate(count, 1);  // carriers on foreign land: they walk home
        for (int i = 0; i < WARM_UP_TICKS; ++i)
        {
            ++world->m_Clock.m_uTick;
            world->m_pObjects->LogicUpdate();
        }
        state.ResumeTiming();
        for (int i = 0; i < TIMED_TICKS; ++i)
        {
            ++world->m_Clock.m_uTick;
            world->m_pObjects->LogicUpdate();
        }
        state.PauseTiming();
        walkingAtEnd += CountWalking(world->m_Ids);
        state.ResumeTiming();
    }
    world.reset();
    const double ticks = double(state.iterations()) * TIMED_TICKS;
    state.counters["per_tick"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_walker"] =
        benchmark::Counter(ticks * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The share still walking after the last timed tick.
    state.counters["walking"] = double(walkingAtEnd) / (double(state.iterations()) * count);
    state.SetItemsProcessed(int64_t(ticks) * count);
}
BENCHMARK(BM_RingTickWalkingSettlers)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
}  // namespace
