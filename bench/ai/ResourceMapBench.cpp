// A headless game's logic tick with the computer players' steps on the 512
// by 512 map and on the same map at 1024 by 1024, the resource map scanning
// plainly (the reference) or skipping what it would rewrite unchanged. Each
// repetition plays the same ticks of a fresh game; the counter scan_us is
// the share of a tick spent in the computer players' step. The fish variant
// puts fish of 5 on every cell of the map, which the world step then moves
// about the water: a few hundred resource writes a tick, spread over it.
// The last benchmark times the computer players of all eight players of
// the bundled Varied512 against their bounds.

#include "AI/AIResourceMap.h"
#include "AI/AIMain.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "bench/BenchGameSetup.h"
#include "bench/BenchMapSources.h"
#include "logic/Game.h"
#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int TICKS = 10 * CAIResourceMap::SCAN_TICKS;

// The two maps' files, written once for the run and removed at its end.
class CBenchMapFiles
{
public:
    CBenchMapFiles()
    {
        for (int i = 0; i < 4; ++i)
        {
            const int size = i % 2 == 0 ? 512 : 1024;
            const bool fish = i >= 2;
            m_Paths[i] = (std::filesystem::temp_directory_path() /
                          ("ks_ai_bench_" + std::to_string(::getpid()) + "_" + std::to_string(i) + ".map"))
                             .string();
            std::string source = BenchMapSource(size);
            if (fish)
                source += "rect resource 0 0 " + std::to_string(size - 1) + " " + std::to_string(size - 1) + " 5\n";
            WriteMapFile(CMapSource::Parse(source), m_Paths[i]);
        }
    }
    ~CBenchMapFiles()
    {
        for (const std::string& path : m_Paths)
            std::filesystem::remove(path);
    }
    CBenchMapFiles(const CBenchMapFiles&) = delete;
    CBenchMapFiles& operator=(const CBenchMapFiles&) = delete;

    const std::string& GetPath(int size, bool fish) const { return m_Paths[(size == 512 ? 0 : 1) + (fish ? 2 : 0)]; }

private:
    std::string m_Paths[4];
};

const std::string& BenchMapPath(int size, bool fish)
{
    static const CBenchMapFiles s_Files;
    return s_Files.GetPath(size, fish);
}

// The game's computer-player steps, timing their per-tick update.
class CTimedSteps final : public IComputerPlayerSteps
{
public:
    explicit CTimedSteps(IConfigManager& config) : m_Steps(g_cAIResourceMap, config) {}

    void Init() override { m_Steps.Init(); }
    void ResetAfterMap() override { m_Steps.ResetAfterMap(); }
    void Update() override
    {
        const auto start = std::chrono::steady_clock::now();
        m_Steps.Update();
        const double nanoseconds =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        m_Nanoseconds += nanoseconds;
        m_Samples.push_back(nanoseconds);
    }
    void ActivatePlayer(int player) override { m_Steps.ActivatePlayer(player); }
    void SetAIPlayerLevel(int player, int level) override { m_Steps.SetAIPlayerLevel(player, level); }
    void Done() override { m_Steps.Done(); }
    void OnEvent(int code, int player, int entityId, int value) override
    {
        m_Steps.OnEvent(code, player, entityId, value);
    }

    bool GetAIFlag() const override { return m_Steps.GetAIFlag(); }
    int GetAIPlayerLevel(int player) const override { return m_Steps.GetAIPlayerLevel(player); }
    bool IsPlayerActive(int player) const override { return m_Steps.IsPlayerActive(player); }

    double GetNanoseconds() const { return m_Nanoseconds; }
    // Each update's time, in the order run.
    const std::vector<double>& GetSamples() const { return m_Samples; }
    const CAIMain& GetSteps() const { return m_Steps; }

private:
    CAIMain m_Steps;
    double m_Nanoseconds = 0;
    std::vector<double> m_Samples;
};

void BM_GameTick(benchmark::State& state)
{
    const int size = int(state.range(0));
    const bool plain = state.range(1) != 0;
    const bool fish = state.range(2) != 0;
    CConfigManager config;
    if (!config.LoadFile(KS_SOURCE_DIR "/data/Config/Animals.cfg"))
    {
        state.SkipWithError("the animals' configuration cannot be read");
        return;
    }
    CTimedSteps steps(config);
    const TScopedService<IComputerPlayerSteps> slot(&steps);
    g_cAIResourceMap.SetPlainScan(plain);
    SBenchGameSetup setup(BenchMapPath(size, fish));
    if (!setup.m_bReady || !CGame::Create())
    {
        state.SkipWithError("the benchmark map cannot be opened");
        g_cAIResourceMap.SetPlainScan(false);
        return;
    }
    for (auto _ : state)
    {
        ++setup.m_pClock->m_uTick;
        CGame::LogicTick();
    }
    state.counters["scan_us"] =
        benchmark::Counter(steps.GetNanoseconds() / 1e3, benchmark::Counter::kAvgIterations);
    CGame::Destroy();
    g_cAIResourceMap.SetPlainScan(false);
}
BENCHMARK(BM_GameTick)
    ->ArgNames({"size", "plain", "fish"})
    ->ArgsProduct({{512, 1024}, {1, 0}, {0, 1}})
    ->Iterations(TICKS)
    ->Unit(benchmark::kMicrosecond);

// The computer players of all eight players on the bundled Varied512, the
// game's own ticks: CAIMain::Update's mean and 99th percentile beside their
// bounds, 0.1 ms and 1 ms a tick; a figure above its bound is an error.
void BM_ComputerPlayersOfEightPlayers(benchmark::State& state)
{
    constexpr double MEAN_BOUND_US = 100, P99_BOUND_US = 1000;
    CConfigManager config;
    CTimedSteps steps(config);
    const TScopedService<IComputerPlayerSteps> slot(&steps);
    CGame::SetComputerPlayers({.m_uListed = 0x1FE});
    SBenchGameSetup setup(std::string(KS_GAME_DIR) + "/Map/Varied512.map");
    const bool created = setup.m_bReady && CGame::Create();
    CGame::SetComputerPlayers({});
    if (!created || steps.GetSteps().GetActiveMask() != 0x1FE)
    {
        state.SkipWithError("Varied512 does not start with eight computer players");
        return;
    }
    const size_t before = steps.GetSamples().size();
    for (auto _ : state)
    {
        ++setup.m_pClock->m_uTick;
        CGame::LogicTick();
    }
    std::vector<double> samples(steps.GetSamples().begin() + std::ptrdiff_t(before), steps.GetSamples().end());
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (const double ns : samples)
        sum += ns;
    const double mean = samples.empty() ? 0 : sum / double(samples.size()) / 1e3;
    const double p99 = samples.empty() ? 0 : samples[samples.size() * 99 / 100] / 1e3;
    state.counters["mean_us"] = mean;
    state.counters["mean_bound_us"] = MEAN_BOUND_US;
    state.counters["p99_us"] = p99;
    state.counters["p99_bound_us"] = P99_BOUND_US;
    CGame::Destroy();
    if (mean > MEAN_BOUND_US || p99 > P99_BOUND_US)
        state.SkipWithError("the computer players cost more than their bound");
}
BENCHMARK(BM_ComputerPlayersOfEightPlayers)->Iterations(3000)->Unit(benchmark::kMicrosecond);
}  // namespace
