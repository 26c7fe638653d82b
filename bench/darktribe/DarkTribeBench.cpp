// The Dark Tribe at full size on the bundled 512 by 512 map: player 4 (the
// tribe) gets four dark temples and twenty mushroom farms on dark land
// around its start, a hundred slaved settlers (with the role their type has
// in this build) and a shadow herb sown every fourth tick, which spreads
// dark land as it grows. Reported: its logic tick beside the tick of the
// same game without these, mean and 99th percentile, and the costliest
// call of the tribe's land spreading in the run. Apart from the game: one
// contour walk around a comb of blocked cells whose outline is longer than
// the walk may go, so that it gives up at its 16,384-step cap.

#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "bench/BenchGameSetup.h"
#include "bench/BenchTickTimes.h"
#include "economy/DarkTribe.h"
#include "logic/Game.h"
#include "logic/GameWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int DARK = 4;
constexpr int START_X = 450;
constexpr int START_Y = 250;
constexpr int DARK_RADIUS = 40;
constexpr int TEMPLES = 4;
constexpr int FARMS = 20;
constexpr int SLAVES = 100;
constexpr int SHADOW_HERB = 216;
constexpr int HERB_EVERY = 4;
constexpr int TICKS = 1600;

std::string MapPath() { return std::string(KS_GAME_DIR) + "/Map/Varied512.map"; }

double Since(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

bool IsFreeLand(int x, int y)
{
    if (!g_WorldManager.IsInside(x, y))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    return g_WorldManager.GetGroundType(cell) > 8 && !g_WorldManager.HasFlag(cell, CellFlag::BLOCKED) &&
           g_WorldManager.GetMovingEntityId(cell) == 0 && g_WorldManager.GetStaticObjectId(cell) == 0;
}

// The tribe's rules with their land spreading timed call by call.
class CTimedDarkTribe final : public IDarkTribe
{
public:
    void SpreadDarkLand(int x, int y, bool spread) override
    {
        const auto begin = std::chrono::steady_clock::now();
        g_DarkTribe.SpreadDarkLand(x, y, spread);
        m_dWorstMs = std::max(m_dWorstMs, Since(begin));
        ++m_iCalls;
    }
    void MakeLandGreen(int x, int y, int player) override { g_DarkTribe.MakeLandGreen(x, y, player); }
    void AssignSlavedSettler(int settlerId) override { g_DarkTribe.AssignSlavedSettler(settlerId); }
    int CreateFarmWorker(int farmId) override { return g_DarkTribe.CreateFarmWorker(farmId); }
    int SendToDarkTemple(int settlerId, int value) override { return g_DarkTribe.SendToDarkTemple(settlerId, value); }
    void ReleaseHelper(int buildingId, int settlerId) override { g_DarkTribe.ReleaseHelper(buildingId, settlerId); }

    double m_dWorstMs = 0;
    int m_iCalls = 0;
};

class CDarkTribeGame
{
public:
    explicit CDarkTribeGame(bool withTribe)
    {
        m_bReady = m_Setup.m_bReady && CGame::Create();
        if (!m_bReady)
            return;
        m_Timed.emplace(&m_Tribe);
        if (withTribe)
            Build();
    }
    ~CDarkTribeGame()
    {
        m_Timed.reset();
        CGame::Destroy();
    }
    CDarkTribeGame(const CDarkTribeGame&) = delete;
    CDarkTribeGame& operator=(const CDarkTribeGame&) = delete;

    bool IsReady() const { return m_bReady; }
    uint32_t NextTick() { return ++m_Setup.m_pClock->m_uTick; }
    // A growing shadow herb on the next free cell of the dark land's spiral.
    void SowHerb()
    {
        const CSpiralTable& spiral = CSpiralTable::Get();
        for (; m_iHerbCursor <= spiral.GetRingLast(DARK_RADIUS); m_iHerbCursor += 7)
        {
            const int x = START_X + spiral[m_iHerbCursor].m_cDx;
            const int y = START_Y + spiral[m_iHerbCursor].m_cDy;
            if (IsFreeLand(x, y) && DecoObjMgr::Get().AddObject(x, y, SHADOW_HERB, 0, false) > 0)
            {
                m_iHerbCursor += 7;
                ++m_iHerbs;
                return;
            }
        }
    }
    static int CountDarkCells()
    {
        int dark = 0;
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            dark += g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND) ? 1 : 0;
        return dark;
    }

    int m_iTemples = 0;
    int m_iFarms = 0;
    int m_iSlaves = 0;
    int m_iHerbs = 0;
    CTimedDarkTribe m_Tribe;

private:
    // Dark land around the start, the temples first and then the farms on
    // the places of a ring walk outwards where they may stand, the slaves
    // near the start.
    void Build()
    {
        const CSpiralTable& spiral = CSpiralTable::Get();
        for (int i = 0; i <= spiral.GetRingLast(DARK_RADIUS); ++i)
        {
            const int x = START_X + spiral[i].m_cDx;
            const int y = START_Y + spiral[i].m_cDy;
            if (g_WorldManager.IsInside(x, y))
                g_DarkTribe.SpreadDarkLand(x, y, false);
        }
        CBuildingMgr& buildings = GetBuildingMgr();
        for (int i = spiral.GetRingFirst(8); i <= spiral.GetRingLast(DARK_RADIUS - 4); i += 11)
        {
            if (m_iFarms == FARMS)
                break;
            const int x = START_X + spiral[i].m_cDx;
            const int y = START_Y + spiral[i].m_cDy;
            const bool temple = m_iTemples < TEMPLES;
            const int type = temple ? BuildingType::DARKTEMPLE : BuildingType::MUSHROOMFARM;
            if (buildings.CanPlaceBuilding(x, y, DARK, type, EPlacementMode::TEST) <= 0 ||
                buildings.AddBuilding(x, y, DARK, type, false) == 0)
                continue;
            ++(temple ? m_iTemples : m_iFarms);
        }
        for (int i = spiral.GetRingFirst(3); i <= spiral.GetRingLast(DARK_RADIUS) && m_iSlaves < SLAVES; i += 3)
        {
            const int x = START_X + spiral[i].m_cDx;
            const int y = START_Y + spiral[i].m_cDy;
            if (IsFreeLand(x, y) && g_pSettlerMgr->CreateSettler(x, y, DARK, SETTLER_SLAVED_SETTLER, 0) > 0)
                ++m_iSlaves;
        }
    }

    SBenchGameSetup m_Setup{MapPath()};
    bool m_bReady = false;
    std::optional<TScopedService<IDarkTribe>> m_Timed;
    int m_iHerbCursor = 0;
};

void RunDarkTribeTicks(benchmark::State& state, bool withTribe)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        CDarkTribeGame game(withTribe);
        if (!game.IsReady())
        {
            state.SkipWithError("the bundled 512 map cannot be started");
            return;
        }
        CBenchTickTimes times;
        state.ResumeTiming();
        for (int i = 0; i < TICKS; ++i)
        {
            const uint32_t tick = game.NextTick();
            if (withTribe && tick % HERB_EVERY == 0)
                game.SowHerb();
            const auto begin = std::chrono::steady_clock::now();
            CGame::LogicTick();
            times.Add(tick, Since(begin));
        }
        state.PauseTiming();
        times.Report(state);
        state.counters["temples"] = game.m_iTemples;
        state.counters["farms"] = game.m_iFarms;
        state.counters["slaves"] = game.m_iSlaves;
        state.counters["herbs"] = game.m_iHerbs;
        state.counters["farmers"] = g_pSettlerMgr->GetSettlerCount(DARK, SETTLER_MUSHROOMFARMER);
        state.counters["dark_cells"] = CDarkTribeGame::CountDarkCells();
        state.counters["spread_calls"] = game.m_Tribe.m_iCalls;
        state.counters["worst_spread_ms"] = game.m_Tribe.m_dWorstMs;
        state.ResumeTiming();
    }
}

void BM_TickWithTheDarkTribeAtFullSize(benchmark::State& state) { RunDarkTribeTicks(state, true); }
BENCHMARK(BM_TickWithTheDarkTribeAtFullSize)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TickOfTheSameGameWithoutIt(benchmark::State& state) { RunDarkTribeTicks(state, false); }
BENCHMARK(BM_TickOfTheSameGameWithoutIt)->Unit(benchmark::kMillisecond)->Iterations(1);

// A blank 512 by 512 world whose every cell carries the building mark, a
// spine of blocked cells up the middle and teeth of 100 cells to both sides
// of it on every other row: the outline is many times the step cap. The
// walk starts below the spine's foot.
class CCombWorld
{
public:
    static constexpr int SIZE = 512;
    static constexpr int SPINE_X = SIZE / 2;
    static constexpr int FOOT_Y = SIZE - 20;

    explicit CCombWorld(int teeth)
    {
        m_Type.m_iMapSize = SIZE;
        m_pClock = std::make_unique<CGameInfoRecord>(m_Type);
        CGameWorld::Create(SWorldMap::Blank(SIZE).WithData(WORLD_DATA_NONE), m_pClock.get());
        for (int cell = 0; cell < SIZE * SIZE; ++cell)
        {
            g_WorldManager.GetRenderLayer()->GetCells()[cell].m_byGroundType = 16;
            g_WorldManager.SetFlag(cell, CellFlag::BUILDING);
        }
        int row = 0;
        for (int y = FOOT_Y; y > 20; --y, ++row)
        {
            Block(SPINE_X, y);
            if (row < 8 || row % 2 || teeth == 0)
                continue;
            --teeth;
            for (int dx = 1; dx <= 100; ++dx)
            {
                Block(SPINE_X + dx, y);
                Block(SPINE_X - dx, y);
            }
        }
    }
    ~CCombWorld() { CGameWorld::Destroy(); }
    CCombWorld(const CCombWorld&) = delete;
    CCombWorld& operator=(const CCombWorld&) = delete;

    static bool Walk() { return g_DarkTribe.CirclesBlockedArea(SPINE_X, FOOT_Y + 1, false); }

private:
    static void Block(int x, int y) { g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::BLOCKED); }

    CGameType m_Type;
    std::unique_ptr<CGameInfoRecord> m_pClock;
};

void BM_ContourWalkAtItsStepCap(benchmark::State& state)
{
    {
        // One tooth: the walk comes round, so the comb's outline is one it follows.
        CCombWorld small(1);
        if (!CCombWorld::Walk())
        {
            state.SkipWithError("the walk does not follow the comb");
            return;
        }
    }
    CCombWorld comb(200);
    std::vector<double> walks;
    bool circled = false;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        circled = CCombWorld::Walk();
        walks.push_back(Since(begin));
        benchmark::DoNotOptimize(circled);
    }
    state.counters["walk_mean_ms"] = CBenchTickTimes::Mean(walks);
    state.counters["walk_p99_ms"] = CBenchTickTimes::Percentile(walks, 0.99);
    state.counters["circled"] = circled ? 1 : 0;
}
BENCHMARK(BM_ContourWalkAtItsStepCap)->Unit(benchmark::kMicrosecond)->Iterations(2000);
}  // namespace
