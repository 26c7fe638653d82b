// Creating 30,000 settlers, and one ring tick while 30,000 settlers walk
// (carriers born on another player's land, fleeing home). Items processed
// are settlers created or settlers in the world per tick, so the rate
// should stay flat as the count grows; per_walker is the time of one tick
// divided by the settlers, and walking the share of them still walking
// after the last timed tick; digest folds every walker after it (equal
// between builds that walk alike, and between the window cell search the
// game uses and the plain one kept as its reference, range 1 = 1).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Main/HeadlessGraphics.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "Pathing/AStar64.h"
#include "Pathing/WalkingBase.h"
#include "logic/tests/WalkingCrowds.h"

namespace
{
using SWorld = WalkingCrowds::SFleeingCrowd;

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
// walk (later more and more of them stop, and the ring empties).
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

// A 32-bit digest of every walker's position, activity and next cell and
// of the sync value, for comparing builds: a faster build shows the same.
uint32_t CrowdDigest(const std::vector<int>& ids)
{
    uint32_t digest = 2166136261u;
    const auto fold = [&digest](uint32_t value) { digest = (digest ^ value) * 16777619u; };
    for (int id : ids)
    {
        IEntity* entity = g_pMapObjectMgr->GetEntity(id);
        const IMovingEntity* moving = entity ? entity->AsMovingEntity() : nullptr;
        if (moving == nullptr)
            continue;
        fold(uint32_t(moving->GetPosition()));
        fold(moving->GetActivity());
        CWalking* walker = moving->GetWalker();
        const CWalkingBase* base = walker ? walker->AsWalkingBase() : nullptr;
        if (base != nullptr)
            fold(uint32_t(base->GetNextCell()));
    }
    fold(g_pMapObjectMgr->GetSyncValue());
    return digest;
}

void BM_RingTickWalkingSettlers(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool plain = state.range(1) != 0;
    state.SetLabel(plain ? "plain cell search" : "cell search");
    // The settlers' steps last as the bundled graphics sets say.
    CHeadlessGraphics graphics(KS_GAME_DIR);
    if (!graphics.IsReady())
    {
        state.SkipWithError(graphics.GetError().c_str());
        return;
    }
    CAStar64::UsePlainLoop(plain);
    std::unique_ptr<SWorld> world;
    int64_t walkingAtEnd = 0;
    uint32_t digest = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.reset();
        world = std::make_unique<SWorld>();
        world->Populate(count, 1);  // carriers on foreign land: they walk home
        for (int i = 0; i < WARM_UP_TICKS; ++i)
            world->Tick();
        state.ResumeTiming();
        for (int i = 0; i < TIMED_TICKS; ++i)
            world->Tick();
        state.PauseTiming();
        walkingAtEnd += CountWalking(world->m_Ids);
        digest = CrowdDigest(world->m_Ids);
        state.ResumeTiming();
    }
    world.reset();
    CAStar64::UsePlainLoop(false);
    const double ticks = double(state.iterations()) * TIMED_TICKS;
    state.counters["per_tick"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_walker"] =
        benchmark::Counter(ticks * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The share still walking after the last timed tick.
    state.counters["walking"] = double(walkingAtEnd) / (double(state.iterations()) * count);
    state.counters["digest"] = double(digest);
    state.SetItemsProcessed(int64_t(ticks) * count);
}
BENCHMARK(BM_RingTickWalkingSettlers)
    ->Args({3000, 0})
    ->Args({3000, 1})
    ->Args({30000, 0})
    ->Args({30000, 1})
    ->Unit(benchmark::kMillisecond);
}  // namespace
