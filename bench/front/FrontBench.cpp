// One frame of the running game drawn in software: the bundled 512 by 512
// map after 1000 ticks, 1280 by 1024 pixels, cells 24 and 14 pixels wide.
// Reports the mean (Google Benchmark's time), the 99th percentile and each
// layer's share of the frame (landscape, objects with effects, panel).

#include "Main/GameFrame.h"
#include "Main/Gfx/GfxSprites.h"
#include "bench/BenchGameSetup.h"
#include "logic/Game.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{
// The steady clock never runs backwards, so differences cannot be negative. The renderer gets this
// same function as its clock, which puts layer times and frame times in one unit.
long long NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BM_FrameOn512(benchmark::State& state)
{
    SBenchGameSetup setup(std::string(KS_GAME_DIR) + "/Map/Varied512.map");
    // Create runs only if the setup succeeded, because the || stops at the first failure.
    if (!setup.m_bReady || !CGame::Create())
    {
        state.SkipWithError("the bundled 512 map cannot be opened");
        return;
    }
    // These ticks run before the timed loop and bring the world into motion; the clock is moved on
    // ahead of each one. No tick runs during the drawing, so the game does not advance between
    // frames.
    for (int tick = 0; tick < 1000; ++tick)
    {
        ++setup.m_pClock->m_uTick;
        CGame::LogicTick();
    }
    CGameFrame game;
    CGfxSprites sprites(*setup.m_Graphics.GetManager());
    game.SetSprites(&sprites);
    game.SetCellWidth(int(state.range(0)));
    game.SetViewCell(200, 200);
    game.SetEffects(setup.m_Graphics.GetLumenforge()->GetEffectSystem());
    game.GetRenderer().SetClock(NowNanoseconds);
    CFrameBuffer frame(1280, 1024);
    std::vector<long long> times;
    long long landscape = 0, objects = 0, panel = 0;
    for (auto _ : state)
    {
        const long long start = NowNanoseconds();
        game.Draw(frame);
        times.push_back(NowNanoseconds() - start);
        const SLumenforgeLayerTimes& layers = game.GetRenderer().GetLayerTimes();
        landscape += layers.m_llLandscape;
        objects += layers.m_llObjects;
        panel += layers.m_llPanel;
    }
    std::sort(times.begin(), times.end());
    // The shares are parts of the three layers' sum, not of the whole Draw call, so they add up to
    // 1 even if Draw spends time elsewhere. The lower bound of 1 avoids a division by zero.
    const double total = double(std::max(landscape + objects + panel, 1LL));
    // With 200 frames the index is 198, the second slowest; with 50 it is 49, the slowest.
    // Dividing by 1e6 turns nanoseconds into milliseconds.
    state.counters["p99_ms"] = double(times[std::min(times.size() - 1, times.size() * 99 / 100)]) / 1e6;
    state.counters["landscape_share"] = double(landscape) / total;
    state.counters["objects_share"] = double(objects) / total;
    state.counters["panel_share"] = double(panel) / total;
    benchmark::DoNotOptimize(frame.GetPixels().data());
}
// Each argument is a cell width and gets a run with its own setup, game and 1000 ticks.
BENCHMARK(BM_FrameOn512)->Arg(24)->Arg(14)->Unit(benchmark::kMillisecond);
}  // namespace
