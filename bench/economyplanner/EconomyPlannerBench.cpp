/*
 * Times two steps of the planner against fake worlds, so that neither a game nor a map is needed.
 * The first benchmark runs the evaluator's update pass over tasks that do no work of their own.
 * The second seeds the placement search with one block and times the step that samples it, with
 * the preparation kept off the clock. Both run ten repetitions and share one percentile function,
 * which works on the repetitions' results and not on single passes.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AI/IPlacementWorld.h"
#include "AI/PlacementSearch.h"
#include "libs/economyplanner/EcoSectorEvaluator.h"
#include "libs/economyplanner/tests/FakeEcoManager.h"

namespace
{

// The 99th percentile of the repetitions' times.
double Percentile99(const std::vector<double>& values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // The index rounds down after subtracting one: 10 values give 989 / 100 = 9, the largest, and
    // 100 values give 98, the second largest. The empty case must be caught first, because 0 * 99
    // - 1 would wrap round in unsigned arithmetic.
    return sorted.empty() ? 0.0 : sorted[(sorted.size() * 99 - 1) / 100];
}

// A task that hands its turn on at once, so that a pass serves 21.
class CYieldingTask final : public CEcoTask
{
public:
    CYieldingTask() : CEcoTask(TASK_KIND_TOOL) {}
    bool Execute() override
    {
        m_nYield = 1;
        return false;
    }
    void OnExecuted() override {}
    bool Validate() override { return true; }
    bool CanResume() override { return true; }
};

void BM_UpdatePassOf21Tasks(benchmark::State& state)
{
    CFakeEcoManager manager;
    CPlanStepTree tree;
    // Declared after the manager and the tree it is built on, so it is destroyed before them.
    CEcoSectorEvaluator evaluator(manager, tree, 2, 0);
    // 42 tasks: every pass serves 21 of them, the next pass the other 21.
    for (int32_t i = 0; i < 42; ++i)
        evaluator.AddTask(new CYieldingTask());
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.Update());
    // Object sizes only: sizeof does not see heap memory that the evaluator's own containers hold.
    state.counters["bytes_evaluator"] = static_cast<double>(sizeof(CEcoSectorEvaluator) + 42 * sizeof(CYieldingTask));
}
BENCHMARK(BM_UpdatePassOf21Tasks)->Repetitions(10)->ComputeStatistics("p99", Percentile99);

// One block with room for a single building: each step samples all 256
// cells of it.
class COneBlockWorld final : public CFakeEcoManager, public IPlacementWorld
{
public:
    int32_t GetBlocksWide() override { return 32; }
    int32_t GetBlocksHigh() override { return 32; }
    bool SectorExists() override { return true; }
    bool BlockHasOwnerBit(int32_t nX, int32_t nY) override { return nX == 3 && nY == 3; }
    bool BlockHoldsSector(int32_t nX, int32_t nY) override { return nX == 3 && nY == 3; }
    bool IsShoreBlock(int32_t, int32_t) override { return false; }
    int32_t GetRace() override { return 0; }
    int32_t GetFootprintCount(int32_t) override { return 256; }
    int32_t GetBoundingMinX(int32_t) override { return -2; }
    int32_t GetBoundingMaxX(int32_t) override { return 2; }
    // A chequerboard of answers: (4, 4) gives 0 and (4, 5) gives 1, so neighbouring cells never
    // agree.
    int32_t TestPlacement(int32_t nX, int32_t nY, int32_t) override { return (nX + nY) & 1; }
    void FillBlockRecord(int32_t, int32_t, SPlacementCandidate&) override {}
    int32_t GetBlockValue(int32_t, int32_t, int32_t) override { return 200; }
    int32_t GetBlockFlagA0(int32_t, int32_t) override { return 1; }
};

void BM_PlacementStepOf256Tests(benchmark::State& state)
{
    COneBlockWorld world;
    // The one object is passed twice because it implements both interfaces.
    CPlacementSearch search(world, world);
    int64_t nSteps = 0;
    for (auto _ : state)
    {
        // Reset and Seed bring each iteration back to the same starting point; they stay untimed
        // so that only Update is measured.
        state.PauseTiming();
        search.Reset(3);
        search.Seed(3, 3, 3);
        state.ResumeTiming();
        benchmark::DoNotOptimize(search.Update(3));  // starts the block and samples it
        ++nSteps;
    }
    state.counters["tests_per_step"] =
        static_cast<double>(search.GetCounters().nPlacementTests) / static_cast<double>(nSteps);
    state.counters["bytes_search"] = static_cast<double>(sizeof(CPlacementSearch));
}
BENCHMARK(BM_PlacementStepOf256Tests)->Repetitions(10)->ComputeStatistics("p99", Percentile99);

}  // namespace
