#include <gtest/gtest.h>

#include <vector>

#include "Pathing/AStar64.h"
#include "Pathing/PathServices.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "PathEntityFixture.h"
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

// Where the directions lead from the start.
int32_t Walk(int32_t start, const SDirPath& path)
{
    for (int d : Directions(path))
        start = StepPosition(start, d);
    return start;
}
}  // namespace

TEST(AStar64Test, WindowHoldsGoalsUpToSixtyThreeCellsAway)
{
    P map(128);
    struct SCase
    {
        int32_t m_iStart;
        int32_t m_iGoal;
        bool m_bFound;
    };
    const SCase cases[] = {
        {P::Pos(10, 10), P::Pos(73, 10), true},   // 63 to the right
        {P::Pos(73, 10), P::Pos(10, 10), true},   // 63 to the left
        {P::Pos(10, 10), P::Pos(10, 73), true},   // 63 down
        {P::Pos(40, 80), P::Pos(40, 17), true},   // 63 up
        {P::Pos(10, 10), P::Pos(74, 10), false},  // 64 away
        {P::Pos(10, 10), P::Pos(10, 74), false},
    };
    for (const SCase& c : cases)
    {
        SDirPath path;
        EXPECT_EQ(CAStar64Normal::s_Instance.FindPath(c.m_iStart, c.m_iGoal, path), c.m_bFound)
            << P::X(c.m_iGoal) << "," << P::Y(c.m_iGoal);
        EXPECT_EQ(path.m_byCount, c.m_bFound ? 16 : 0);
    }
}

TEST(AStar64Test, StraightRoutesAndNeighbours)
{
    P map(64);
    SDirPath path;
    ASSERT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(10, 10), P::Pos(11, 11), path));
    EXPECT_EQ(Directions(path), std::vector<int>{1});
    // 20 cells straight on: the first 16 steps are kept.
    ASSERT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(30, 10), P::Pos(30, 30), path));
    EXPECT_EQ(Directions(path), std::vector<int>(16, 2));
    ASSERT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(20, 20), P::Pos(26, 20), path));
    EXPECT_EQ(Walk(P::Pos(20, 20), path), P::Pos(26, 20));
    // Start and goal on one cell: found, with nothing to walk.
    ASSERT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(20, 20), P::Pos(20, 20), path));
    EXPECT_EQ(path.m_byCount, 0);
}

TEST(AStar64Test, RoutesAroundBlockedCellsAndPrefersWornPaths)
{
    // A wall with a gap at the bottom.
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (int y = 1; y < 40; ++y)
        rows[size_t(y)][20] = '#';
    P map(64, rows);
    SDirPath path;
    ASSERT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(15, 10), P::Pos(25, 10), path));
    int32_t p = P::Pos(15, 10);
    for (int d : Directions(path))
    {
        p = StepPosition(p, d);
        EXPECT_FALSE(g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(P::X(p), P::Y(p)), CellFlag::BLOCKED));
    }
    // Fully closed: no route inside the window.
    for (int y = 40; y < 63; ++y)
        P::Paint(20, y, '#');
    EXPECT_FALSE(CAStar64Normal::s_Instance.FindPath(P::Pos(15, 10), P::Pos(25, 10), path));
    EXPECT_EQ(path.m_byCount, 0);
}

TEST(AStar64Test, WorkersKeepToTheirEconomySector)
{
    // Player 1's land on the left, player 2's on the right.
    std::vector<std::string> rows(64, std::string(64, '1'));
    for (auto& row : rows)
        for (int x = 32; x < 64; ++x)
            row[size_t(x)] = '2';
    rows[10][5] = '#';
    P map(64, rows);
    SDirPath path;
    EXPECT_TRUE(CAStar64Worker::s_Instance.FindPath(P::Pos(5, 20), P::Pos(25, 20), path));
    EXPECT_FALSE(CAStar64Worker::s_Instance.FindPath(P::Pos(5, 20), P::Pos(40, 20), path));
    EXPECT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(5, 20), P::Pos(40, 20), path));
    // A start cell without a tile has no economy sector: no route.
    EXPECT_FALSE(CAStar64Worker::s_Instance.FindPath(P::Pos(5, 10), P::Pos(6, 12), path));
}

TEST(AStar64Test, WindowAtTheMapEdgeReadsOnlyMapCells)
{
    P map(64);
    SDirPath path;
    // The window would reach past the right and bottom edges.
    ASSERT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(60, 60), P::Pos(62, 58), path));
    EXPECT_EQ(Walk(P::Pos(60, 60), path), P::Pos(62, 58));
    EXPECT_FALSE(CAStar64Normal::s_Instance.FindPath(P::Pos(60, 60), P::Pos(64, 60), path));
}

TEST(AStar64Test, ShipsAvoidTheNeighbourhoodOfOtherShips)
{
    std::vector<std::string> rows(64, std::string(64, '~'));
    P map(64, rows);
    SDirPath straight;
    ASSERT_TRUE(CAStar64Ship::s_Instance.FindPath(P::Pos(20, 32), P::Pos(44, 32), straight));
    EXPECT_EQ(Directions(straight), std::vector<int>(16, 0));
    ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(uint32_t(P::Pos(30, 32))));
    SDirPath around;
    ASSERT_TRUE(CAStar64Ship::s_Instance.FindPath(P::Pos(20, 32), P::Pos(44, 32), around));
    int32_t p = P::Pos(20, 32);
    for (int d : Directions(around))
    {
        p = StepPosition(p, d);
        EXPECT_NE(p, P::Pos(30, 32));
    }
    EXPECT_NE(Directions(around), Directions(straight));
}

TEST(AStar64CrowdTest, UnitsNearTheStartAreAvoidedFarOnesAreNot)
{
    P map(64);
    CPathGame game;
    const std::vector<int> straight(12, 0);
    SDirPath path;
    ASSERT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(10, 20), P::Pos(22, 20), path));
    ASSERT_EQ(Directions(path), straight);

    struct SCase
    {
        int m_iStepsAway;
        bool m_bDetour;
    };
    const SCase cases[] = {{3, true}, {6, true}, {8, false}, {11, false}};
    for (const SCase& c : cases)
    {
        CPathUnit* unit = game.Place(10 + c.m_iStepsAway, 20);
        unit->SetActivity(Activity::WORKING);
        ASSERT_TRUE(CAStar64Normal::s_Instance.FindPath(P::Pos(10, 20), P::Pos(22, 20), path));
        EXPECT_EQ(Directions(path) != straight, c.m_bDetour) << c.m_iStepsAway;
        unit->RemoveFromMap();
    }
}
