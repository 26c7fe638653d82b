#include <gtest/gtest.h>

#include <vector>

#include "Pathing/AStarTiling.h"
#include "Pathing/PathServices.h"
#include "Pathing/PathTrace.h"
#include "PathMapFixture.h"

namespace
{
using P = CPathMap;

std::vector<int32_t> Waypoints(const SAStarPath& path)
{
    std::vector<int32_t> list;
    for (int i = 0; i < path.m_iStored; ++i)
        list.push_back(path.GetWaypoint(i));
    return list;
}

// The position of the land tile under a cell.
int32_t TilePos(int x, int y)
{
    return int32_t(g_Tiling.GetTile(g_Tiling.GetLandTile(g_WorldManager.GetCellIndex(x, y))).m_uPosition);
}
}  // namespace

TEST(AStarTilingTest, StraightLandRouteGoesFromTileToTile)
{
    P map(64);
    SAStarPath path;
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(5, 5), P::Pos(60, 5), path, TileSearch::Mode(TileSearch::MODE_LAND)), 1);
    EXPECT_EQ(path.m_iTarget, P::Pos(60, 5));
    // Start and goal lie on the first and last tile of the top block row;
    // the route passes the two tiles between, nearest to the start first.
    EXPECT_EQ(Waypoints(path), (std::vector<int32_t>{TilePos(20, 5), TilePos(40, 5), P::Pos(60, 5)}));
    EXPECT_EQ(path.m_iCost, GetPackedDistance(TilePos(5, 5), TilePos(20, 5)) +
                                GetPackedDistance(TilePos(20, 5), TilePos(40, 5)) +
                                GetPackedDistance(TilePos(40, 5), TilePos(60, 5)));
    EXPECT_TRUE(path.m_bComplete);
}

TEST(AStarTilingTest, SameTileGivesTheGoalAlone)
{
    P map(64);
    SAStarPath path;
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(3, 3), P::Pos(10, 12), path, 0), 1);
    EXPECT_EQ(Waypoints(path), std::vector<int32_t>{P::Pos(10, 12)});
    EXPECT_EQ(path.m_iCost, 0);
}

TEST(AStarTilingTest, FailuresAreTracedAndReturnZero)
{
    // A rock wall splits the map; water lies on the left.
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (auto& row : rows)
        row[32] = '#';
    for (int y = 20; y < 30; ++y)
        for (int x = 2; x < 12; ++x)
            rows[size_t(y)][size_t(x)] = '~';
    P map(64, rows);
    struct SCase
    {
        int32_t m_iStart;
        int32_t m_iGoal;
        uint32_t m_uFlags;
        const char* m_pMessage;
    };
    const SCase cases[] = {
        {P::Pos(10, 5), P::Pos(32, 5), 0, "AStarTiling::FindPath() failed: Invalid start or end tile."},
        {P::Pos(32, 5), P::Pos(10, 5), TileSearch::NEAREST, "AStarTiling::FindPath() failed: Invalid start or end tile."},
        {P::Pos(10, 5), P::Pos(50, 5), 0, "AStarTiling::FindPath() failed: No path found!"},
        {P::Pos(6, 25), P::Pos(50, 5), 0, "AStarTiling::FindPath() failed: Start tile failed type check!"},
        {P::Pos(0x7FFF, 5), P::Pos(10, 5), 0, "AStarTiling::FindPath() failed: Invalid start or end tile."},
    };
    for (const SCase& c : cases)
    {
        SAStarPath path;
        GetPathTraceLog().Clear();
        EXPECT_EQ(AStarTiling::FindPath(c.m_iStart, c.m_iGoal, path, c.m_uFlags), 0) << c.m_pMessage;
        EXPECT_STREQ(GetPathTraceLog().m_szLast, c.m_pMessage);
        EXPECT_EQ(path.m_iTarget, -1);
        EXPECT_EQ(path.m_iStored, 0);
    }
}

TEST(AStarTilingTest, UnreachableGoalLeadsToTheNearestVisitedTile)
{
    std::vector<std::string> rows(128, std::string(128, '.'));
    for (auto& row : rows)
        row[40] = '#';
    P map(128, rows);
    SAStarPath path;
    // The goal lies beyond the wall: the route ends at the visited tile
    // nearest to it.
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(5, 60), P::Pos(44, 60), path, TileSearch::NEAREST), -1);
    const int32_t nearest = TilePos(39, 60);
    EXPECT_EQ(path.m_iTarget, nearest);
    EXPECT_EQ(path.m_iCost, 0);
    EXPECT_EQ(path.GetWaypoint(path.m_iStored - 1), nearest);
    // A goal on a blocked cell is accepted with the flag.
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(5, 60), P::Pos(40, 60), path, TileSearch::NEAREST), -1);
    EXPECT_EQ(path.m_iTarget, nearest);
    // No visited tile within distance 80: failure.
    GetPathTraceLog().Clear();
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(5, 60), P::Pos(125, 60), path, TileSearch::NEAREST), 0);
    EXPECT_STREQ(GetPathTraceLog().m_szLast, "AStarTiling::FindPath() failed: No path found!");
}

TEST(AStarTilingTest, LongRouteKeepsTheSixteenWaypointsNearestTheStart)
{
    // A winding corridor through many blocks.
    P map(256);
    SAStarPath path;
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(3, 3), P::Pos(250, 3), path, 0), 1);
    // 16 blocks along the top row: 14 tiles between start and goal tile,
    // plus the goal: the full route fits.
    EXPECT_EQ(path.m_iStored, 15);
    EXPECT_TRUE(path.m_bComplete);

    // Across the anti-diagonal the route runs over 31 tiles.
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(3, 250), P::Pos(250, 3), path, 0), 1);
    EXPECT_GT(path.m_iPushed, 16);
    EXPECT_EQ(path.m_iStored, 16);
    EXPECT_FALSE(path.m_bComplete);
    // The most recent waypoint is a tile linked to the start tile, and the
    // waypoints go on from there away from the start.
    const uint16_t startTile = g_Tiling.GetLandTile(g_WorldManager.GetCellIndex(3, 250));
    const int32_t first = path.GetWaypoint(0);
    EXPECT_TRUE(g_Tiling.AreLinked(startTile, g_Tiling.GetLandTile(g_WorldManager.GetCellIndex(P::X(first), P::Y(first)))));
    for (int i = 1; i < 16; ++i)
        EXPECT_GT(GetPackedDistance(path.GetWaypoint(i), P::Pos(3, 250)),
                  GetPackedDistance(path.GetWaypoint(i - 1), P::Pos(3, 250)));
}

TEST(AStarTilingTest, SparseWaypointsAreAboutFortyCellsApart)
{
    P map(128);
    SAStarPath dense;
    SAStarPath sparse;
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(8, 8), P::Pos(108, 8), dense, 0), 1);
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(8, 8), P::Pos(108, 8), sparse, TileSearch::SPARSE), 1);
    EXPECT_EQ(sparse.m_iCost, dense.m_iCost);
    // Walking back from the goal a tile is written once more than 40 cells
    // lie behind the last written point: 108, then 55; the stretch from there
    // to the start tile stays below 40, so two waypoints remain.
    const std::vector<int32_t> w = Waypoints(sparse);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w.back(), P::Pos(108, 8));
    EXPECT_GT(GetPackedDistance(w[0], w[1]), 40);
    EXPECT_LE(GetPackedDistance(w[0], w[1]), 56);
}

TEST(AStarTilingTest, SlowGroundDoublesTheStepCost)
{
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 32; ++x)
            rows[size_t(y)][size_t(x)] = 's';
    P map(64, rows);
    SAStarPath path;
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(5, 5), P::Pos(40, 5), path, 0), 1);
    // Through the slow block would cost 2 * 15 + 16: cheaper around it?
    const int through = 2 * GetPackedDistance(TilePos(5, 5), TilePos(20, 5)) +
                        GetPackedDistance(TilePos(20, 5), TilePos(40, 5));
    EXPECT_LE(path.m_iCost, through);
    EXPECT_GT(path.m_iCost, GetPackedDistance(TilePos(5, 5), TilePos(40, 5)));
}

TEST(AStarTilingTest, OwnTerritoryAndAlliedModesKeepToTheirLand)
{
    // Player 1 owns the top half, player 2 the bottom half.
    std::vector<std::string> rows(64, std::string(64, '1'));
    for (int y = 32; y < 64; ++y)
        rows[size_t(y)] = std::string(64, '2');
    P map(64, rows);
    int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetPlayerAlliances(alliance);
    SAStarPath path;
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(5, 5), P::Pos(60, 20), path, 1 | TileSearch::OWN_TERRITORY), 1);
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(5, 5), P::Pos(60, 50), path, 1 | TileSearch::OWN_TERRITORY), 0);
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(5, 5), P::Pos(60, 50), path, 1), 1);
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(5, 5), P::Pos(60, 50), path, 1 | TileSearch::Mode(TileSearch::MODE_ALLIED)), 0);
    alliance[2] = 1;
    SetPlayerAlliances(alliance);
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(5, 5), P::Pos(60, 50), path, 1 | TileSearch::Mode(TileSearch::MODE_ALLIED)), 1);
    ResetPlayerTables();
}

TEST(AStarTilingTest, CostOnlyModesWeighOwnAndHostileLand)
{
    // Player 1 owns the left half, player 2 the right half (hostile).
    std::vector<std::string> rows(128, std::string(128, '1'));
    for (auto& row : rows)
        for (int x = 64; x < 128; ++x)
            row[size_t(x)] = '2';
    P map(128, rows);
    int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetPlayerAlliances(alliance);
    struct SCase
    {
        int m_iMode;
        int m_iGoalX;
        int m_iNumerator;  // expected cost in units of the plain cost
        int m_iDenominator;
    };
    // Mode 5: halved on own tiles, doubled near hostile territory. Mode 6:
    // quartered away from hostile territory, plain near it.
    const SCase cases[] = {
        {TileSearch::MODE_COST_OWN, 40, 1, 2},
        {TileSearch::MODE_COST_SAFE, 24, 1, 4},
        {TileSearch::MODE_COST_SAFE, 120, 1, 1},
    };
    for (const SCase& c : cases)
    {
        const int32_t start = c.m_iGoalX < 64 ? P::Pos(5, 20) : P::Pos(72, 20);
        SAStarPath plain;
        SAStarPath weighed;
        ASSERT_EQ(AStarTiling::FindPath(start, P::Pos(c.m_iGoalX, 20), plain, 1), 1);
        ASSERT_EQ(AStarTiling::FindPath(start, P::Pos(c.m_iGoalX, 20), weighed, 1 | TileSearch::Mode(c.m_iMode)), 2);
        EXPECT_EQ(Waypoints(weighed), std::vector<int32_t>{P::Pos(c.m_iGoalX, 20)});
        EXPECT_NEAR(weighed.m_iCost, plain.m_iCost * c.m_iNumerator / c.m_iDenominator, 3) << c.m_iMode << " " << c.m_iGoalX;
    }
    // Near the hostile half, mode 5 doubles the steps into blocks it touches.
    SAStarPath plain;
    SAStarPath weighed;
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(72, 20), P::Pos(120, 20), plain, 1), 1);
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(72, 20), P::Pos(120, 20), weighed, 1 | TileSearch::Mode(TileSearch::MODE_COST_OWN)), 2);
    EXPECT_NEAR(weighed.m_iCost, 2 * plain.m_iCost, 3);
    ResetPlayerTables();
}
