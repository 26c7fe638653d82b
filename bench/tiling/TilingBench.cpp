// The full tiling build on the 512 by 512 map and on a 1024 by 1024 map,
// its ship-water words alone, beside a plain pass over ten 16-bit layers of
// the same size, and a whole fog cycle, each reported as time per cell.

#include <benchmark/benchmark.h>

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
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
// The 512 map's source scaled to a 1024 map: every coordinate doubled.
std::string Doubled(const std::string& source)
{
    std::string out;
    size_t pos = 0;
    while (pos < source.size())
    {
        size_t end = source.find('\n', pos);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(pos, end - pos);
        pos = end + 1;
        line = line.substr(0, line.find('#'));
        char command[16] = {};
        char layer[16] = {};
        int a[5] = {};
        if (std::sscanf(line.c_str(), "size %d", &a[0]) == 1)
            out += "size 1024\n";
        else if (std::sscanf(line.c_str(), "disc %15s %d %d %d %d", layer, &a[0], &a[1], &a[2], &a[3]) == 5)
            out += "disc " + std::string(layer) + " " + std::to_string(2 * a[0]) + " " + std::to_string(2 * a[1]) + " " +
                   std::to_string(2 * a[2]) + " " + std::to_string(a[3]) + "\n";
        else if (std::sscanf(line.c_str(), "rect %15s %d %d %d %d %d", layer, &a[0], &a[1], &a[2], &a[3], &a[4]) == 6)
            out += "rect " + std::string(layer) + " " + std::to_string(2 * a[0]) + " " + std::to_string(2 * a[1]) + " " +
                   std::to_string(2 * a[2] + 1) + " " + std::to_string(2 * a[3] + 1) + " " + std::to_string(a[4]) + "\n";
        else if (std::sscanf(line.c_str(), "%15s", command) == 1)
            out += line + "\n";
    }
    return out;
}

CMapSource LoadSource(int size)
{
    const CMapSource base = CMapSource::ParseFile(KS_SOURCE_DIR "/data/Map/Varied512.txt");
    if (size == 512)
        return base;
    std::FILE* f = std::fopen(KS_SOURCE_DIR "/data/Map/Varied512.txt", "rb");
    std::string text;
    char buffer[4096];
    for (size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    if (f)
        std::fclose(f);
    return CMapSource::Parse(Doubled(text));
}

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
