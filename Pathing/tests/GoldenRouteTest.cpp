// Exact routes on small maps, so that a change of a step or turn cost, or
// of which of two equally near tiles a search falls back to, shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pathing/AStar64.h"
#include "Pathing/AStarTiling.h"
#include "Pathing/PathServices.h"
#include "PathMapFixture.h"

namespace
{
using P = CPathMap;

std::vector<int> Directions(SDirPath path)
{
    std::vector<int> dirs;
    while (!path.IsEmpty())
        dirs.push_back(path.Pop());
    return dirs;
}

// Open grass with two single rocks. Every step costs the same, so the
// routes differ only in their turns: after the first step a turn to d + 1
// costs 1 and a turn to d - 1 costs 2. Around a rock in the way the
// cheapest detour of five steps takes its first step to d - 1 (free at the
// start) and then two turns to d + 1; between two straight legs the route
// that turns to d + 1 wins over the one that turns to d - 1.
TEST(GoldenRouteTest, CellSearchAroundSingleRocks)
{
    std::vector<std::string> rows(32, std::string(32, '.'));
    rows[10][12] = '#';
    rows[16][16] = '#';
    P map(32, rows);
    struct SCase
    {
        int fromX, fromY, toX, toY;
        std::vector<int> route;
    };
    const SCase cases[] = {
        {10, 10, 14, 10, {5, 0, 0, 0, 1}},              // east past the rock at (12, 10)
        {14, 10, 10, 10, {2, 3, 3, 3, 4}},              // west past it
        {12, 8, 12, 12, {1, 2, 2, 2, 3}},               // south past it
        {12, 12, 12, 8, {4, 5, 5, 5, 0}},               // north past it
        {14, 14, 18, 18, {0, 1, 1, 1, 2}},              // along the diagonal past (16, 16)
        {18, 18, 14, 14, {3, 4, 4, 4, 5}},
        {9, 10, 15, 10, {5, 0, 0, 0, 0, 0, 1}},         // a longer straight leg
        {14, 18, 18, 14, {5, 5, 5, 5, 0, 0, 0, 0}},     // north then east: one turn to d + 1
    };
    for (const SCase& c : cases)
    {
        SDirPath path;
        ASSERT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(c.fromX, c.fromY), P::Pos(c.toX, c.toY), path))
            << c.fromX << "," << c.fromY;
        EXPECT_EQ(Directions(path), c.route) << "(" << c.fromX << "," << c.fromY << ") to (" << c.toX << ","
                                             << c.toY << ")";
    }
}

// A rock wall at x 32 keeps every goal east of it out of reach; west of it
// lie eight block tiles. From the start tile (position (8, 8)) the search
// finds its links in the order 12, 18, 20. Each goal here lies equally near
// two tiles, and the one found first is where the route ends: for (34, 21)
// tile 12 at (23, 8) before tile 20 at (23, 23), both 13 away; for (35, 37)
// tile 20 before tile 28 at (23, 39), both 14 away; for (35, 53) tile 28
// before tile 36 at (23, 55), both 14 away.
TEST(GoldenRouteTest, UnreachableGoalEndsAtTheFirstOfEquallyNearTiles)
{
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (auto& row : rows)
        row[32] = '#';
    P map(64, rows);
    const auto tilePosition = [](int x, int y) {
        return int32_t(g_Tiling.GetTile(g_Tiling.GetLandTile(g_WorldManager.GetCellIndex(x, y))).m_uPosition);
    };
    ASSERT_EQ(tilePosition(5, 5), P::Pos(8, 8));
    ASSERT_EQ(tilePosition(20, 5), P::Pos(23, 8));
    ASSERT_EQ(tilePosition(20, 20), P::Pos(23, 23));
    ASSERT_EQ(tilePosition(20, 36), P::Pos(23, 39));
    ASSERT_EQ(tilePosition(20, 52), P::Pos(23, 55));
    struct SCase
    {
        int goalX, goalY;
        int32_t target;
        int32_t other;  // the equally near tile found later
    };
    const SCase cases[] = {
        {34, 21, P::Pos(23, 8), P::Pos(23, 23)},
        {35, 37, P::Pos(23, 23), P::Pos(23, 39)},
        {35, 53, P::Pos(23, 39), P::Pos(23, 55)},
    };
    for (const SCase& c : cases)
    {
        const int32_t goal = P::Pos(c.goalX, c.goalY);
        ASSERT_EQ(GetPackedDistance(c.target, goal), GetPackedDistance(c.other, goal)) << c.goalX << "," << c.goalY;
        SAStarPath path;
        ASSERT_EQ(AStarTiling::FindPath(P::Pos(5, 5), goal, path, TileSearch::NEAREST), TileSearch::NEAREST_TILE);
        EXPECT_EQ(path.m_iTarget, c.target) << c.goalX << "," << c.goalY;
        EXPECT_EQ(path.m_iCost, 0);
        ASSERT_GT(path.m_iStored, 0);
        EXPECT_EQ(path.GetWaypoint(path.m_iStored - 1), c.target);
    }
    // The first two end on a neighbour of the start tile: the route is the
    // target alone.
    for (const SCase& c : {cases[0], cases[1]})
    {
        SAStarPath path;
        AStarTiling::FindPath(P::Pos(5, 5), P::Pos(c.goalX, c.goalY), path, TileSearch::NEAREST);
        EXPECT_EQ(path.m_iStored, 1) << c.goalX << "," << c.goalY;
    }
}
}  // namespace
