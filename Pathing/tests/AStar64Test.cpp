#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

// The packed loop the game runs against the plain one kept as its
// reference: on mixed ground (rock, slow ground, worn paths) with units of
// every activity standing about, each variant must give the same answer
// and the same directions for every pair of cells.
namespace
{
// A small fixed generator, so the ground is the same on every run.
struct SDraws
{
    uint32_t m_uState;
    int Next(int range)
    {
        m_uState = m_uState * 1103515245u + 12345u;
        return int((m_uState >> 8) % uint32_t(range));
    }
};

struct SRoute
{
    bool m_bFound;
    std::vector<int> m_Directions;
    bool operator==(const SRoute&) const = default;
};

SRoute Search(CAStar64& variant, bool plain, int32_t start, int32_t goal)
{
    CAStar64::UsePlainLoop(plain);
    SDirPath path;
    SRoute route{variant.FindPath(start, goal, path), Directions(path)};
    CAStar64::UsePlainLoop(false);
    return route;
}

// Runs `count` searches of the variant between cells drawn within 63 of
// each other and expects both loops alike; answers how many found a route.
int ExpectLoopsAlike(CAStar64& variant, int size, SDraws& draws, int count)
{
    int found = 0;
    for (int i = 0; i < count; ++i)
    {
        const int sx = draws.Next(size), sy = draws.Next(size);
        const int gx = std::clamp(sx + draws.Next(127) - 63, 0, size - 1);
        const int gy = std::clamp(sy + draws.Next(127) - 63, 0, size - 1);
        const SRoute plain = Search(variant, true, P::Pos(sx, sy), P::Pos(gx, gy));
        EXPECT_EQ(Search(variant, false, P::Pos(sx, sy), P::Pos(gx, gy)), plain)
            << sx << "," << sy << " to " << gx << "," << gy;
        found += plain.m_bFound ? 1 : 0;
    }
    return found;
}
}  // namespace

TEST(AStar64LoopTest, PackedLoopRoutesAsThePlainOne)
{
    constexpr int SIZE = 112;
    constexpr int SEARCHES = 300;
    SDraws draws{49};
    // Player 1's land, all of it, with rock, slow ground and worn paths.
    std::vector<std::string> rows(SIZE, std::string(SIZE, '1'));
    const char grounds[] = {'#', '#', 's', '=', '=', '=', '='};
    for (auto& row : rows)
        for (char& c : row)
            if (draws.Next(10) < 6)
                c = grounds[draws.Next(7)];
    P map(SIZE, rows, 1);
    CPathGame game;
    for (int i = 0; i < 400; ++i)
    {
        const int x = draws.Next(SIZE), y = draws.Next(SIZE);
        if (g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)) == 0)
            game.Place(x, y)->SetActivity(uint8_t(draws.Next(16)));
    }
    struct SCase
    {
        const char* m_pName;
        CAStar64& m_Variant;
    };
    const SCase cases[] = {{"people", CAStar64Normal::s_Instance}, {"workers", CAStar64Worker::s_Instance}};
    for (const SCase& c : cases)
    {
        const int found = ExpectLoopsAlike(c.m_Variant, SIZE, draws, SEARCHES);
        // Both kinds of answer were given.
        EXPECT_GT(found, SEARCHES / 4) << c.m_pName;
        EXPECT_LT(found, SEARCHES) << c.m_pName;
    }
}

TEST(AStar64LoopTest, PackedLoopSailsAsThePlainOne)
{
    constexpr int SIZE = 96;
    SDraws draws{7};
    std::vector<std::string> rows(SIZE, std::string(SIZE, '~'));
    for (auto& row : rows)
        for (char& c : row)
            if (draws.Next(150) == 0)
                c = '#';  // with coast water around it
    P map(SIZE, rows);
    for (int i = 0; i < 60; ++i)
        g_ShipGrid.OccupyShipPosition(uint32_t(P::Pos(draws.Next(SIZE), draws.Next(SIZE))));
    EXPECT_GT(ExpectLoopsAlike(CAStar64Ship::s_Instance, SIZE, draws, 200), 20);
}
