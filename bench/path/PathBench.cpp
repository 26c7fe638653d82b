// Route searches on the shipped 512 by 512 map and on a generated map of
// 1024 by 1024 cells: the tile search against a textbook single-cell A* on
// the same start and goal pairs, and the 64 by 64 cell search. Each run
// reports the median and the 99th percentile of one search.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "WorldCore/GridGeometry.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/AStar64.h"
#include "Pathing/AStarTiling.h"
#include "Pathing/Tiling.h"
#include "bench/path/CellAStarReference.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
constexpr int GRASS = 16;
constexpr int SLOW = 17;
constexpr int WATER = 5;
constexpr int ROCK = 80;
constexpr int PAIRS = 64;

struct SRand
{
    // The low bits of such a generator repeat after short periods, so Next drops the lowest eight
    // and returns 24 bits.
    uint32_t m_uState;
    uint32_t Next()
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return m_uState >> 8;
    }
    int Below(int n) { return int(Next() % uint32_t(n)); }
};

struct SPair
{
    int m_iSx, m_iSy, m_iGx, m_iGy;
};

// The values index m_aPairs and the rows of limits in PickPairs, and the first three are also
// passed as the route argument, so the order must stay the same in all of them.
enum ERoute { SHORT, MEDIUM, LONG, WINDOW };

struct SWorld
{
    int m_iSize = 0;
    std::vector<SPair> m_aPairs[4];
    CCellAStarReference m_Reference;
};

// Shared by all benchmarks here and holds one map size at a time, matching the world in
// g_WorldManager.
SWorld g_World;

// Overwrites whatever lay under the disc, flags included, so a later disc of slow ground makes
// rock or water walkable again. Cells off the map are skipped. Radius 1 paints five cells: the
// corners have a squared distance of 2 and stay out.
void PaintDisc(int cx, int cy, int radius, int ground)
{
    const int size = g_WorldManager.GetWidth();
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
        {
            if (x < 0 || y < 0 || x >= size || y >= size || (x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius)
                continue;
            const int cell = x + y * size;
            (*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byGroundType = uint8_t(ground);
            (*g_WorldManager.GetFlagLayer())[size_t(cell)] = ground == ROCK ? CellFlag::BLOCKED : 0;
            g_WorldManager.GetWalkCountLayer()->SetMoveCost(size_t(cell), ground == SLOW ? MoveCost::SLOW : MoveCost::NORMAL);
        }
}

// The shipped map of varied ground, read from its source.
void LoadVaried512()
{
    const CMapSource map = CMapSource::ParseFile(KS_SOURCE_DIR "/data/Map/Varied512.txt");
    const auto land = map.GetLandscapeChunk();
    const auto objects = map.GetObjectChunk();
    CGameWorld::Create(SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()).WithData(WORLD_DATA_NONE));
}

// Grass with lakes, rock outcrops and slow ground, the same on every run.
void BuildWorld(int size)
{
    // This size comes from the source file and needs none of the painting below.
    if (size == 512)
    {
        LoadVaried512();
        return;
    }
    CGameWorld::Create(SWorldMap::Blank(size).WithData(WORLD_DATA_NONE));
    for (int cell = 0; cell < size * size; ++cell)
    {
        (*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byGroundType = GRASS;
        g_WorldManager.GetWalkCountLayer()->SetMoveCost(size_t(cell), MoveCost::NORMAL);
    }
    SRand rand{uint32_t(size)};
    // Keeps the density of obstacles equal as the map grows: size 1024 gives 4, hence 160 lakes,
    // 1600 rocks and 400 slow patches.
    const int scale = size * size / (512 * 512);
    for (int i = 0; i < 40 * scale; ++i)
        PaintDisc(rand.Below(size), rand.Below(size), 6 + rand.Below(20), WATER);
    for (int i = 0; i < 400 * scale; ++i)
        PaintDisc(rand.Below(size), rand.Below(size), 1 + rand.Below(5), ROCK);
    for (int i = 0; i < 100 * scale; ++i)
        PaintDisc(rand.Below(size), rand.Below(size), 4 + rand.Below(10), SLOW);
    // The discs were written straight into the layers, so the tiling is initialised only after the
    // last one.
    g_Tiling.Init(size, g_WorldManager.GetRenderLayer()->GetCells(), g_WorldManager.GetFlagLayer()->GetCells(),
                  g_WorldManager.GetTileLayer()->GetCells(), g_WorldManager.GetTilingWorkLayer()->GetCells(),
                  g_WorldManager.GetTilingScratchLayer()->GetCells(), false);
}

// ROCK is 80 and would pass the ground test, so the blocked flag is what keeps it out; WATER is 5
// and fails on its ground type.
bool IsLand(int x, int y)
{
    const int cell = g_WorldManager.GetCellIndex(x, y);
    return !g_WorldManager.HasFlag(cell, CellFlag::BLOCKED) && g_WorldManager.GetGroundType(cell) > 8;
}

void PickPairs(int size)
{
    SRand rand{uint32_t(size) * 7u + 1u};
    // Smallest and largest distance for each kind, both inclusive. LONG asks for 307 to 1024 at
    // size 512 and 614 to 2048 at size 1024.
    const int limits[4][2] = {{16, 48}, {100, 200}, {size * 3 / 5, size * 2}, {20, 50}};
    for (int kind = 0; kind < 4; ++kind)
    {
        std::vector<SPair>& pairs = g_World.m_aPairs[kind];
        pairs.clear();
        // Draws until enough pairs pass every test, so the world must hold such pairs for each
        // kind for the loop to end.
        while (int(pairs.size()) < PAIRS)
        {
            SPair p{rand.Below(size), rand.Below(size), rand.Below(size), rand.Below(size)};
            // Goals drawn over the whole map would seldom fall this near, so they are drawn around
            // the start instead: reach 48 gives offsets from -48 to 48, then clamped to the map.
            if (kind == WINDOW || kind == SHORT)
            {
                const int reach = kind == WINDOW ? 50 : 48;
                p.m_iGx = std::clamp(p.m_iSx + rand.Below(2 * reach + 1) - reach, 0, size - 1);
                p.m_iGy = std::clamp(p.m_iSy + rand.Below(2 * reach + 1) - reach, 0, size - 1);
            }
            const int d = GetHexDistance(p.m_iGx - p.m_iSx, p.m_iGy - p.m_iSy);
            if (d < limits[kind][0] || d > limits[kind][1] || !IsLand(p.m_iSx, p.m_iSy) || !IsLand(p.m_iGx, p.m_iGy))
                continue;
            if (g_Tiling.GetWalkSector(g_WorldManager.GetCellIndex(p.m_iSx, p.m_iSy)) !=
                g_Tiling.GetWalkSector(g_WorldManager.GetCellIndex(p.m_iGx, p.m_iGy)))
                continue;
            // Ends in one walk sector may still be joined only by a detour beyond the 64 by 64
            // window, so the search itself must succeed before the pair counts.
            if (kind == WINDOW)
            {
                SDirPath probe;
                if (!CAStar64Normal::s_Instance.FindPath(int32_t(PackMapPos(p.m_iSx, p.m_iSy)),
                                                        int32_t(PackMapPos(p.m_iGx, p.m_iGy)), probe))
                    continue;
            }
            pairs.push_back(p);
        }
    }
}

// The order matters: the pairs are tested against the new world and its tiling, and the reference
// copies that same world. The size is stored last, so a step that throws does not leave the world
// marked as ready.
void Prepare(int size)
{
    if (g_World.m_iSize == size)
        return;
    BuildWorld(size);
    PickPairs(size);
    g_World.m_Reference.Load();
    g_World.m_iSize = size;
}

// Clocks each search by itself, because the library's own time covers a whole pass over the pairs
// and cannot give a percentile of single searches.
template <typename F>
void Measure(benchmark::State& state, const std::vector<SPair>& pairs, F&& search)
{
    std::vector<double> times;
    times.reserve(pairs.size() * 16);
    for (auto _ : state)
    {
        for (const SPair& p : pairs)
        {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(search(p));
            // The time is taken before the vector grows, so a reallocation does not count towards
            // a search.
            times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    // With 64 samples the median is index 32 and this one is index 63, the slowest; the index
    // stays below the size for any sample count above zero.
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.SetItemsProcessed(int64_t(times.size()));
}

void BM_TileFindPath(benchmark::State& state)
{
    Prepare(int(state.range(0)));
    Measure(state, g_World.m_aPairs[state.range(1)], [](const SPair& p) {
        // The path is built and destroyed inside the timed call, so its own cost is part of the
        // result.
        SAStarPath path;
        return AStarTiling::FindPath(int32_t(PackMapPos(p.m_iSx, p.m_iSy)), int32_t(PackMapPos(p.m_iGx, p.m_iGy)), path, 0);
    });
}

void BM_CellReference(benchmark::State& state)
{
    Prepare(int(state.range(0)));
    Measure(state, g_World.m_aPairs[state.range(1)],
            [](const SPair& p) { return g_World.m_Reference.FindPath(p.m_iSx, p.m_iSy, p.m_iGx, p.m_iGy); });
}

void BM_AStar64(benchmark::State& state)
{
    Prepare(int(state.range(0)));
    Measure(state, g_World.m_aPairs[WINDOW], [](const SPair& p) {
        SDirPath path;
        return CAStar64Normal::s_Instance.FindPath(int32_t(PackMapPos(p.m_iSx, p.m_iSy)),
                                                  int32_t(PackMapPos(p.m_iGx, p.m_iGy)), path);
    });
}

// Side by side per map size: the tile search and the cell reference over the
// same pairs (range 1: 0 short, 1 medium, 2 long), then the window search.
void Routes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"size", "route"});
}
}  // namespace

// All runs at 512 are registered before those at 1024, because Prepare rebuilds the world and
// picks the pairs anew at each change of size.
BENCHMARK(BM_TileFindPath)->Apply(Routes)->Args({512, SHORT})->Args({512, MEDIUM})->Args({512, LONG})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CellReference)->Apply(Routes)->Args({512, SHORT})->Args({512, MEDIUM})->Args({512, LONG})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStar64)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileFindPath)->Apply(Routes)->Args({1024, SHORT})->Args({1024, MEDIUM})->Args({1024, LONG})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CellReference)->Apply(Routes)->Args({1024, SHORT})->Args({1024, MEDIUM})->Args({1024, LONG})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStar64)->Arg(1024)->Unit(benchmark::kMicrosecond);
