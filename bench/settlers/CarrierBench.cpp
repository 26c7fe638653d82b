// 5,000 carriers at work on a 512 by 512 map: 625 pairs of piles 30 cells
// apart, 8 carriers a pair, each handed its next transport as soon as it is
// free again. The piles never run dry (they stand for piles refilled as they
// empty). Reported: ticks per second and the time per carrier and tick.

#include <benchmark/benchmark.h>

#include "Main/HeadlessGraphics.h"
#include "logic/tests/WalkingCrowds.h"

namespace
{
constexpr int PAIRS = 625;

void BM_CarriersAtWork(benchmark::State& state)
{
    // The carriers walk and pick up in the frames of the bundled sets.
    CHeadlessGraphics graphics(KS_GAME_DIR);
    if (!graphics.IsReady())
    {
        state.SkipWithError(graphics.GetError().c_str());
        return;
    }
    WalkingCrowds::SCarrierCrowd world(PAIRS);
    for (int i = 0; i < 200; ++i)  // every carrier under way
        world.Tick();
    for (auto _ : state)
        world.Tick();
    const int carriers = world.m_pSettlers->GetAliveCount();
    state.SetItemsProcessed(state.iterations() * carriers);
    state.counters["ticks"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["carriers"] = carriers;
}
BENCHMARK(BM_CarriersAtWork)->Unit(benchmark::kMicrosecond);
}  // namespace
