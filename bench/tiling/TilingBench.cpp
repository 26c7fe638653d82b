// The full tiling build on the 512 by 512 map and on a 1024 by 1024 map,
// its ship-water words alone, its neighbour scan for the links beside the
// scan it replaced, a plain pass over ten 16-bit layers of the same size,
// and a whole fog cycle, each reported as time per cell.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WorldCore/Entity.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/Tiling.h"
#include "Pathing/TilingLinkScan.h"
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

// The links' neighbour scan as the build first had it, the reference for
// the one it has: four cells skipped together only when all three of their
// neighbour runs equal them, every other cell tested one by one.
void CollectPairsCellByCell(const uint16_t* map, int width, uint16_t first, uint16_t highest,
                            std::vector<uint32_t>& pairs)
{
    const auto tileOf = [first, highest](uint16_t id) { return id >= first && id <= highest ? id : uint16_t(0); };
    const auto equal4 = [](const uint16_t* a, const uint16_t* b) { return std::memcmp(a, b, 8) == 0; };
    const int step[3] = {1, width + 1, width};
    for (int y = 0; y < width - 1; ++y)
    {
        uint32_t recent[3] = {0, 0, 0};
        const uint16_t* row = map + size_t(y) * size_t(width);
        const uint16_t* below = row + width;
        auto scanCell = [&](int x) {
            const uint16_t here = row[x];
            const uint16_t a = tileOf(here);
            if (!a)
                return;
            for (const int d : step)
            {
                const uint16_t there = row[x + d];
                if (there == here)
                    continue;
                const uint16_t b = tileOf(there);
                if (!b)
                    continue;
                const uint32_t pair = uint32_t(a) << 16 | b;
                if (pair == recent[0] || pair == recent[1] || pair == recent[2])
                    continue;
                recent[2] = recent[1];
                recent[1] = recent[0];
                recent[0] = pair;
                pairs.push_back(pair);
                pairs.push_back(uint32_t(b) << 16 | a);
            }
        };
        for (int x = 0; x < width - 1; x += 4)
        {
            const int end = std::min(x + 4, width - 1);
            if (end == x + 4 && equal4(row + x, row + x + 1) && equal4(row + x, below + x) &&
                equal4(row + x, below + x + 1))
                continue;
            for (int cx = x; cx < end; ++cx)
                scanCell(cx);
        }
    }
}

// Both scans over the land and the clearance map of the built world; the
// second argument 1 runs the reference. The two must find the same pairs,
// each maybe a different number of times.
void LinkScan(benchmark::State& state)
{
    const int size = int(state.range(0));
    const bool reference = state.range(1) != 0;
    BuildWorld(size);
    CWorldManager& w = g_WorldManager;
    const uint16_t* maps[2] = {w.GetTileLayer()->GetCells(), w.GetTilingWorkLayer()->GetCells()};
    const uint16_t highest = uint16_t(g_Tiling.GetHighestId());
    CTilingLinkScan scan;
    std::vector<uint32_t> pairs, check;
    pairs.reserve(1 << 16);
    for (const uint16_t* map : maps)
    {
        scan.CollectPairs(map, size, 10, highest, pairs);
        CollectPairsCellByCell(map, size, 10, highest, check);
    }
    for (std::vector<uint32_t>* found : {&pairs, &check})
    {
        std::sort(found->begin(), found->end());
        found->erase(std::unique(found->begin(), found->end()), found->end());
    }
    if (pairs != check)
    {
        state.SkipWithError("the scans found different pairs");
        CGameWorld::Destroy();
        return;
    }
    for (auto _ : state)
    {
        pairs.clear();
        for (const uint16_t* map : maps)
        {
            if (reference)
                CollectPairsCellByCell(map, size, 10, highest, pairs);
            else
                scan.CollectPairs(map, size, 10, highest, pairs);
        }
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["ns_per_cell"] = benchmark::Counter(
        double(size) * size / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pairs"] = double(pairs.size());
    CGameWorld::Destroy();
}
BENCHMARK(LinkScan)->ArgNames({"size", "reference"})->ArgsProduct({{512, 1024}, {1, 0}})->Unit(benchmark::kMicrosecond);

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

// A soldier of the entity table, shown on the map.
class CBenchSoldier final : public IEntity
{
public:
    CBenchSoldier(int player, int x, int y) : IEntity(g_pMapObjectMgr->GetFreeEntityId())
    {
        m_byKind = EntityKind::SETTLER;
        m_uStateFlags = EntityFlag::COMMANDABLE | 2;
        m_iPosition = int32_t(PackMapPos(x, y));
        SetPlayerAndRace(player, 0);
    }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
};

// Sight of a few hundred soldiers of two players spread over the map, seen
// by player 1.
void PlaceSoldiers(int size)
{
    for (int i = 0; i < 400; ++i)
        new CBenchSoldier(1 + i % 2, 20 + (i * 97) % (size - 40), 20 + (i * 193) % (size - 40));
    const int32_t ownTeams[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetPlayerAlliances(ownTeams);
    LocalPlayer = 1;
}

void FogCycle(benchmark::State& state)
{
    const int size = int(state.range(0));
    BuildWorld(size);
    PlaceSoldiers(size);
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
