// Loading every standard graphics set from the shipped gfx.lib, as the
// shell does at start-up and after a graphics-mode switch (target: well
// under 50 ms), mapped in place and read into buffers.

#include <benchmark/benchmark.h>

#include "BaseLib/ArchiveManager.h"
#include "Main/Gfx/GfxManager.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
void MountOnce()
{
    static const bool s_bMounted = [] {
        return CArchiveManager::GetInstance().MountArchive(KS_GAME_DIR "/gfx.lib", 0) == ARCHIVE_MOUNTED;
    }();
    if (!s_bMounted)
        std::abort();
}

void BM_LoadStandardSets(benchmark::State& state)
{
    MountOnce();
    CHeadlessLumenforge lumenforge;
    g_pLumenforge = &lumenforge;
    for (auto _ : state)
    {
        CGfxManager manager(false);
        manager.LoadStandardSets();
        if (manager.FindIncompleteStandardSet() != -1)
            state.SkipWithError("a standard set did not load");
        benchmark::DoNotOptimize(manager.GetSettlerFrameCount(0, 308));
        lumenforge.ClearCalls();
    }
    g_pLumenforge = nullptr;
}
BENCHMARK(BM_LoadStandardSets)->Unit(benchmark::kMillisecond);

// Every settler frame count of one people, as the job lists ask for them.
void BM_SettlerFrameCounts(benchmark::State& state)
{
    MountOnce();
    CGfxManager manager(false);
    manager.LoadStandardSets();
    for (auto _ : state)
    {
        int sum = 0;
        for (int job = 0; job < CGfxManager::SETTLER_JOBS; ++job)
            sum += manager.GetSettlerFrameCount(0, job);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * CGfxManager::SETTLER_JOBS);
}
BENCHMARK(BM_SettlerFrameCounts);
}  // namespace
