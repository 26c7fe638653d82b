// Building the decorations of the 512 by 512 bundled map from its object
// chunk (items: map cells), and a forest of growing trees run for 10,000
// ticks (items: trees). Frame counts come from a small table of 4 frames a
// sprite, as the bundled graphics sets give most decorations.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseLib/Persistence.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoWorldRows.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
class CFourFrames final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int) override { return 1; }
    int GetVehicleFrameCount(int, int) override { return 1; }
    int GetAnimalFrameCount(int) override { return 1; }
    int GetBuildingFrameCount(int, int) override { return 1; }
    int GetDecoFirstSprite(int type) override { return type * 10; }
    int GetDecoFrameCount(int) override { return 4; }
    int GetSet3FrameCount(int) override { return 1; }
    int GetEffectFrameCount(int) override { return 1; }
};

// A game on the map's landscape without its objects.
struct SGame
{
    explicit SGame(const CMapSource& map)
        : m_iSize(map.GetSize()), m_Land(map.GetLandscapeChunk()), m_Objects(map.GetObjectChunk()),
          m_None(m_Objects.size(), 0)
    {
        for (size_t i = 1; i < m_None.size(); i += 4)
            m_None[i] = m_Objects[i];
        DecoWorldRows::Create();
        FreshTable();
    }
    ~SGame()
    {
        CGameWorld::Destroy();
        DecoWorldRows::Destroy();
    }
    // A fresh game on the landscape, without decorations.
    void FreshTable()
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        m_pMgr = g_pMapObjectMgr;
        DecoObjMgr::Get().Reset();
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(m_iSize, m_Land.data(), m_Land.size(), m_None.data(), m_None.size()));
    }

    CFourFrames m_Frames;
    TScopedService<IGfxFrameCounts> m_FrameService{&m_Frames};
    CGameInfoRecord m_Clock;
    CMapObjectMgr* m_pMgr = nullptr;
    int m_iSize;
    std::vector<uint8_t> m_Land;
    std::vector<uint8_t> m_Objects;
    std::vector<uint8_t> m_None;
};

void BM_BuildDecorationsOfVaried512(benchmark::State& state)
{
    const CMapSource map = CMapSource::ParseFile(KS_SOURCE_DIR "/data/Map/Varied512.txt");
    SGame game(map);
    const int size = map.GetSize();
    IDecoObjectCreator& creator = Service<IDecoObjectCreator>();
    for (auto _ : state)
    {
        state.PauseTiming();
        game.FreshTable();
        state.ResumeTiming();
        for (int cell = 0; cell < size * size; ++cell)
            if (const uint8_t type = game.m_Objects[size_t(cell) * 4])
                benchmark::DoNotOptimize(creator.CreateObject(cell % size, cell / size, type, 0, true));
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_BuildDecorationsOfVaried512)->Unit(benchmark::kMillisecond);

// Trees planted on every second cell of every second row of a square of
// grass, growing into shared trees over the run.
void BM_ForestGrowth10000Ticks(benchmark::State& state)
{
    CMapSource map = CMapSource::Parse("size 128\nfill ground 16\nfill height 20\n");
    const int side = int(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto game = std::make_unique<SGame>(map);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                DecoObjMgr::Get().CreateObject(8 + 2 * x, 8 + 2 * y, 1 + (x + y) % 22, 0, false);
        state.ResumeTiming();
        for (int tick = 0; tick < 10000; ++tick)
        {
            game->m_pMgr->LogicUpdate();
            ++game->m_Clock.m_uTick;
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_ForestGrowth10000Ticks)->Arg(10)->Arg(30)->Arg(55)->Unit(benchmark::kMillisecond);
}  // namespace
