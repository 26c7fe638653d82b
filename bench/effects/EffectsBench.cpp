// The effects under load: 4000 live projectiles spread over a 1024 map.
// A logic tick is the cleanup step plus the arrows that replace the expired
// ones; a draw pass walks the rows of a view of 32 x 48 cells.

#include <benchmark/benchmark.h>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameSession.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
class CClock final : public CNullGameSession
{
public:
    uint32_t GetCurrentTick() override { return m_uTick; }
    int GetPlayerRace(int) override { return 0; }
    int GetPlayerColour(int) override { return 0; }
    int PlayEffectSound(int, int, int, int) override { return 0; }
    uint32_t m_uTick = 1000;
};

class CFrames final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int) override { return 12; }
    int GetVehicleFrameCount(int, int) override { return 8; }
    int GetAnimalFrameCount(int) override { return 8; }
    int GetBuildingFrameCount(int, int) override { return 8; }
    int GetDecoFirstSprite(int) override { return 0; }
    int GetDecoFrameCount(int) override { return 8; }
    int GetSet3FrameCount(int) override { return 1; }
    int GetEffectFrameCount(int) override { return 8; }
};

struct SWorld
{
    CHeadlessLumenforge m_Lumenforge;
    CClock m_Clock;
    CFrames m_Frames;
    TScopedService<IGameSession> m_ClockSlot{&m_Clock};
    TScopedService<IGfxFrameCounts> m_FrameSlot{&m_Frames};
    std::unique_ptr<CEffects> m_pEffects;
    uint32_t m_uSeed = 12345;

    explicit SWorld(int live)
    {
        m_Lumenforge.SetMapSize(1024, 1024);
        g_pLumenforge = &m_Lumenforge;
        m_pEffects = std::make_unique<CEffects>(1024, 1024);
        for (int i = 0; i < live; ++i)
            Fire(int(m_uSeed % 8));
    }
    ~SWorld()
    {
        m_pEffects.reset();
        g_pLumenforge = nullptr;
    }
    int Next(int range)
    {
        m_uSeed = m_uSeed * 1812433253u + 1u;
        return int((m_uSeed >> 16) % uint32_t(range));
    }
    // A long arrow (lasts tens of ticks) from a random cell to a cell nearby.
    void Fire(int type)
    {
        const int x = Next(1000), y = Next(1000);
        m_pEffects->CreateProjectile(type % 2, x, y, x + 20 + Next(20), y + Next(20), 0, 0.0f, 0.0f);
    }
};

void BM_EffectsTick(benchmark::State& state)
{
    SWorld world(int(state.range(0)));
    for (auto _ : state)
    {
        ++world.m_Clock.m_uTick;
        world.m_pEffects->Cleanup();
        // Keep the live count at the argument: replace what expired.
        for (int i = 0; world.m_pEffects->GetFreeCount() > CEffects::RECORDS - 2 - int(state.range(0)); ++i)
            world.Fire(i);
    }
}
BENCHMARK(BM_EffectsTick)->Arg(4000);

void BM_EffectsDrawPass(benchmark::State& state)
{
    SWorld world(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(world.m_Lumenforge.DrawEffectRows(200, 248, 300, 332, 332));
}
BENCHMARK(BM_EffectsDrawPass)->Arg(4000);
}  // namespace
