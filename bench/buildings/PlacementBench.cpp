// The placement preview of the build menu: CanPlaceBuilding for one type
// over every cell of player 1's start territory and over a screen-sized
// window around its middle, on the shipped 512 by 512 map.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/Persistence.h"
#include "BaseLib/SymbolTables.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingSymbols.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
constexpr int PLAYER = 1;
constexpr int SAWMILL = 3;
constexpr int SCREEN_WIDTH = 40;  // cells of a 1024 by 768 view
constexpr int SCREEN_HEIGHT = 32;

// A file that cannot be opened gives an empty string, with no error raised here.
std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds the clock and the list of territory cells for as long as the world uses them. The
// territory is collected once, so the timed loops do not pay for the search.
struct SWorld
{
    CGameInfoRecord m_Clock;
    std::vector<std::pair<int, int>> m_Territory;

    SWorld()
    {
        IConfigManager& config = *CConfigManager::GetInstance();
        config.AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
        config.AddDefines(g_aSoundDefines, SOUND_DEFINE_COUNT);
        AddBuildingDefines(config);
        BuildingInfoTable::Get().LoadFromText(ReadFile(KS_SOURCE_DIR "/data/GameData/BuildingInfo.xml"),
                                              ReadFile(KS_SOURCE_DIR "/data/GameData/BuildingTrigger.xml"));
        const CMapSource map = CMapSource::ParseFile(KS_SOURCE_DIR "/data/Map/Varied512.txt");
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        // The chunks are passed as raw pointers and sizes, so land and objects stay named locals
        // that outlive this call.
        CGameWorld::Create(SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()).WithData(WORLD_DATA_NONE),
                           &m_Clock);
        // CanPlaceBuilding is given a player but no race, so the race is set in the player's
        // record.
        g_aPlayerRecords[PLAYER].m_iRace = 0;
        for (int y = 0; y < map.GetSize(); ++y)
            for (int x = 0; x < map.GetSize(); ++x)
                if (GetCellTerritoryOwner(g_WorldManager.GetCellIndex(x, y)) == PLAYER)
                    m_Territory.emplace_back(x, y);
    }
};

// Built on the first call and then shared by both benchmarks. Call it before the timing loop, or
// the loading is measured too.
SWorld& World()
{
    static SWorld s_World;
    return s_World;
}

void Report(benchmark::State& state, int64_t cells, int64_t possible)
{
    state.counters["cells"] = double(cells);
    state.counters["possible"] = double(possible);
    // The rate is cells per second over all iterations, and kInvert turns it into seconds per
    // cell: 1280 cells in 100 iterations taking 12.8 ms give 1e-7, that is 100 ns.
    state.counters["ns_per_cell"] =
        benchmark::Counter(double(cells) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}

void BM_PlacementPreviewStartTerritory(benchmark::State& state)
{
    SWorld& world = World();
    int64_t possible = 0;
    for (auto _ : state)
    {
        // Reset in each iteration, so the reported count is that of one pass, however many
        // iterations run.
        possible = 0;
        for (const auto& [x, y] : world.m_Territory)
            possible += GetBuildingMgr().CanPlaceBuilding(x, y, PLAYER, SAWMILL, EPlacementMode::TEST) > 0;
        benchmark::DoNotOptimize(possible);
    }
    Report(state, int64_t(world.m_Territory.size()), possible);
}
BENCHMARK(BM_PlacementPreviewStartTerritory)->Unit(benchmark::kMicrosecond);

void BM_PlacementPreviewScreen(benchmark::State& state)
{
    // Only the construction matters here: this benchmark may be run alone through a filter, with
    // no other having built the world.
    World();
    int64_t possible = 0;
    for (auto _ : state)
    {
        possible = 0;
        // Covers y 44 to 75 and x 40 to 79, whoever owns the cells. These 32 rows of 40 are the
        // 1280 cells given to Report.
        for (int y = 60 - SCREEN_HEIGHT / 2; y < 60 + SCREEN_HEIGHT / 2; ++y)
            for (int x = 60 - SCREEN_WIDTH / 2; x < 60 + SCREEN_WIDTH / 2; ++x)
                possible += GetBuildingMgr().CanPlaceBuilding(x, y, PLAYER, SAWMILL, EPlacementMode::TEST) > 0;
        benchmark::DoNotOptimize(possible);
    }
    Report(state, SCREEN_WIDTH * SCREEN_HEIGHT, possible);
}
BENCHMARK(BM_PlacementPreviewScreen)->Unit(benchmark::kMicrosecond);
}  // namespace
