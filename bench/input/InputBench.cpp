// The input step of a tick on the bundled 512 by 512 map: a right click
// moving a selection of 100 soldiers, and the placement step (the twenty
// marking passes, the refreshes and the cursor) while a building is
// placed. Each reports the mean and the 99th percentile of a tick.

#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "bench/BenchGameSetup.h"
#include "logic/InputProcessor.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{
constexpr int SELECTION = 100;
constexpr int SOLDIER = 29;
// A placement runs its twenty marking passes, then refreshes; it starts
// over after this many ticks.
constexpr int PLACEMENT_TICKS = 64;

std::string MapPath() { return std::string(KS_GAME_DIR) + "/Map/Varied512.map"; }

// New soldiers of the local player on its land, all selected.
bool SelectSoldiers()
{
    // Looks at every third cell in both directions and skips land of other players and occupied
    // cells. Both loops ask the selection itself for its size, so they stop at 100 selected units
    // and not at 100 attempts.
    CInputProcessor& input = GetInputProcessor();
    for (int y = 0; y < g_WorldManager.GetHeight() && int(input.GetSelection().size()) < SELECTION; y += 3)
        for (int x = 0; x < g_WorldManager.GetWidth() && int(input.GetSelection().size()) < SELECTION; x += 3)
        {
            const int cell = g_WorldManager.GetCellIndex(x, y);
            if (g_WorldManager.GetCellOwner(cell) != LocalPlayer || g_WorldManager.GetMovingEntityId(cell))
                continue;
            input.AddToSelection(g_pSettlerMgr->CreateSettler(x, y, LocalPlayer, SOLDIER, 0));
        }
    // False when the map ran out of suitable cells before the selection was full.
    return int(input.GetSelection().size()) == SELECTION;
}

// Collects one duration per tick around a step passed in as a callable. Sorting and summing wait
// until Report, outside the timed stretch.
class CTickTimes
{
public:
    template <class TStep>
    void Time(TStep step)
    {
        const auto begin = std::chrono::steady_clock::now();
        step();
        m_Times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    void Report(benchmark::State& state)
    {
        std::sort(m_Times.begin(), m_Times.end());
        double sum = 0;
        for (double t : m_Times)
            sum += t;
        state.counters["mean_ms"] = m_Times.empty() ? 0 : sum / double(m_Times.size());
        // For 640 ticks the index is 633, which leaves six slower ticks above it. For a list that
        // is not empty the index stays below the size.
        state.counters["p99_ms"] = m_Times.empty() ? 0 : m_Times[m_Times.size() * 99 / 100];
    }

private:
    std::vector<double> m_Times;
};

void BM_InputStepMoving100On512(benchmark::State& state)
{
    SBenchGameSetup setup(MapPath());
    // The order matters: SelectSoldiers needs the world and the settler manager of a created game,
    // and the || runs it only after Create has succeeded.
    if (!setup.m_bReady || !CGame::Create() || !SelectSoldiers())
    {
        state.SkipWithError("the bundled 512 map cannot be opened or holds no room for 100 soldiers");
        return;
    }
    CInputProcessor& input = GetInputProcessor();
    CTickTimes times;
    int tick = 0;
    for (auto _ : state)
    {
        // The target moves every tick so that no order repeats the one before: tick 130 aims at
        // (230, 230). The targets start over after 100 ticks.
        const int target = PlayerCommand::PackPosition(200 + tick % 100, 200 + tick % 50);
        g_pLogicRingBuffer->Push(CSgn_Logic(480, 0, target, uint8_t(LocalPlayer)));
        ++setup.m_pClock->m_uTick;
        // Only the processing is timed here. Google Benchmark's own time also covers the push and
        // the clock step, so mean_ms is the narrower figure.
        times.Time([&] { input.ProcessQueuedEvents(); });
        ++tick;
    }
    times.Report(state);
    state.counters["selected"] = double(input.GetSelection().size());
}
BENCHMARK(BM_InputStepMoving100On512)->Unit(benchmark::kMillisecond)->Iterations(640);

void BM_PlacementStepOn512(benchmark::State& state)
{
    SBenchGameSetup setup(MapPath());
    if (!setup.m_bReady || !CGame::Create())
    {
        state.SkipWithError("the bundled 512 map cannot be opened");
        return;
    }
    CInputProcessor& input = GetInputProcessor();
    CTickTimes times;
    int tick = 0;
    for (auto _ : state)
    {
        // Ticks 0, 64, 128 and so on push the first event and the tick after each pushes the
        // second, so the two are handled by separate calls. The 640 iterations make ten such
        // rounds.
        if (tick % PLACEMENT_TICKS == 0)
            g_pLogicRingBuffer->Push(CSgn_Logic(401, 0, 0, uint8_t(LocalPlayer)));
        if (tick % PLACEMENT_TICKS == 1)
            g_pLogicRingBuffer->Push(CSgn_Logic(437, 0, BuildingType::WOODCUTTERHUT, uint8_t(LocalPlayer)));
        // Moves the cursor every tick and wraps it inside 1000 by 700: tick 30 gives (110, 690).
        input.SetMouseScreenPosition((tick * 37) % 1000, (tick * 23) % 700);
        ++setup.m_pClock->m_uTick;
        times.Time([&] { input.ProcessQueuedEvents(); });
        ++tick;
    }
    times.Report(state);
    // The last tick is 639, number 63 of its round, so the marks counted are those left at the end
    // of the tenth round.
    int marks = 0;
    for (int y = 0; y < g_WorldManager.GetHeight(); ++y)
        for (int x = 0; x < g_WorldManager.GetWidth(); ++x)
            marks += input.GetPlacementMark(x, y) != 0 ? 1 : 0;
    state.counters["marked_cells"] = marks;
}
BENCHMARK(BM_PlacementStepOn512)->Unit(benchmark::kMillisecond)->Iterations(640);
}  // namespace
