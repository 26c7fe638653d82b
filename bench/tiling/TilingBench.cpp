// The full tiling build on the 512 by 512 map and on a 1024 by 1024 map,
// its ship-water words alone, beside a plain pass over ten 16-bit layers of
// the same size, and a whole fog cycle, each reported as time per cell.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/Tiling.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"
#include "bench/BenchMapSources.h"

namespace
{
CMapSource LoadSource(int size) { return CMapSource::Parse(BenchMapSource(size)); }

void BuildWorld(int size)
{
    const CMapSource map = LoadSource(size);
    const auto land = map.GetLandscapeChunk();
    const auto objects = map.GetObjectChunk();
    CGameWorld::Create(SWorldMap::FromChunks(size, land.data(), land.size(), objects.data(), objects.size()).WithData(WORLD_DATA_NONE));
}

void TilingInit(benchmark::State& state)
{
    const int size = int(state.range(0));
    BuildWorld(size);
    CWorldManager& w = g_WorldManager;
    const size_t cells = size_t(w.GetCellCount());
    std::vector<uint16_t> owners(cells);
    for (size_t cell = 0; cell < cells; ++cell)
        owners[cell] = uint16_t(w.GetCellOwner(int(cell)));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(w.GetTileLayer()->GetCells(), owners.data(), cells * sizeof(uint16_t));
        w.GetTilingWorkLayer()->Clear();
        state.ResumeTiming();
        g_Tiling.Init(size, w.GetRenderLayer()->GetCells(), w.GetFlagLayer()->GetCells(), w.GetTileLayer()->GetCells(),
                      w.GetTilingWorkLayer()->GetCells(), w.GetTilingScratchLayer()->GetCells(), false);
    }
    state.counters["ns_per_cell"] = benchmark::Counter(
        double(cells) / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["tiles"] = g_Tiling.GetTilesInUse();
    CGameWorld::Destroy();
}
BENCHMARK(TilingInit)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

// The ship-water words alone, the part of the build above that classifies
// the water, into a copy of the clearance map.
void ShipGridBuild(benchmark::State& state)
{
    const int size = int(state.range(0));
    BuildWorld(size);
    CWorldManager& w = g_WorldManager;
    std::vector<uint16_t> words(size_t(w.GetCellCount()));
    auto grid = std::make_unique<CShipOccupancyGrid>();
    for (auto _ : state)
    {
        grid->InitShipGrid(words.data(), size, w.GetRenderLayer()->GetCells(), w.GetFlagLayer()->GetCells());
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["ns_per_cell"] = benchmark::Counter(
        double(words.size()) / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    CGameWorld::Destroy();
}
BENCHMARK(ShipGridBuild)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

// The yardstick for the build: one scalar pass without branches that reads
// ten 16-bit layers of the map and writes one, about the memory traffic of
// a build that touches each of its layers once.
constexpr int LAYERS = 10;

__attribute__((optimize("no-tree-vectorize"))) void AddTenLayers(const uint16_t* const (&layers)[LAYERS],
                                                                  uint16_t* out, size_t cells)
{
    for (size_t cell = 0; cell < cells; ++cell)
    {
        uint16_t sum = 0;
#pragma GCC unroll 10
        for (const uint16_t* layer : layers)
            sum = uint16_t(sum + layer[cell]);
        out[cell] = sum;
    }
}

void TenLayerPass(benchmark::State& state)
{
    const size_t cells = size_t(state.range(0)) * size_t(state.range(0));
    std::vector<std::vector<uint16_t>> layers(LAYERS, std::vector<uint16_t>(cells));
    const uint16_t* inputs[LAYERS];
    for (size_t i = 0; i < layers.size(); ++i)
    {
        for (size_t cell = 0; cell < cells; ++cell)
            layers[i][cell] = uint16_t(cell * (2 * i + 1));
        inputs[i] = layers[i].data();
    }
    std::vector<uint16_t> out(cells);
    for (auto _ : state)
    {
        AddTenLayers(inputs, out.data(), cells);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_cell"] = benchmark::Counter(
        double(cells) / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TenLayerPass)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

// Sight of a few hundred soldiers spread over the map.
class CBenchSight : public IFogSightSource
{
public:
    explicit CBenchSight(int size)
    {
        for (int i = 0; i < 400; ++i)
        {
            SFogEntity e;
            e.m_byKind = 1;
            e.m_byOwner = uint8_t(1 + i % 2);
            e.m_uStateFlags = 0x2000000;
            e.m_iCategory = 2;
            e.m_iX = 20 + (i * 97) % (size - 40);
            e.m_iY = 20 + (i * 193) % (size - 40);
            m_Entities.push_back(e);
        }
    }
    int GetEntityCount() const override { return int(m_Entities.size()); }
    bool GetEntity(int id, SFogEntity& entity) const override
    {
        if (id < 1 || id > int(m_Entities.size()))
            return false;
        entity = m_Entities[size_t(id - 1)];
        return true;
    }
    uint32_t GetLocalAlliesMask() const override { return 1; }

private:
    std::vector<SFogEntity> m_Entities;
};

void FogCycle(benchmark::State& state)
{
    const int size = int(state.range(0));
    BuildWorld(size);
    CBenchSight sight(size);
    const TScopedService<IFogSightSource> scopedSight(&sight);
    g_Fogging.Rebuild();
    for (auto _ : state)
        for (int tick = 0; tick < 40; ++tick)
            g_Fogging.Tick();
    const double cells = double(size) * size;
    state.counters["ns_per_cell"] = benchmark::Counter(
        cells / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    CGameWorld::Destroy();
}
BENCHMARK(FogCycle)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);
}  // namespace
