#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/AreaQueries.h"
#include "Pathing/BlockList.h"
#include "Pathing/Tiling.h"
#include "PathMapFixture.h"

namespace
{
using P = CPathMap;

std::vector<std::pair<int, int>> Blocks(int x, int y, int radius)
{
    SBlockList list;
    list.CollectBlocksInRadius(x, y, radius);
    std::vector<std::pair<int, int>> blocks;
    for (int i = 0; i < list.m_iCount; ++i)
        blocks.emplace_back(list.m_aBlocks[i].m_iColumn, list.m_aBlocks[i].m_iRow);
    EXPECT_EQ(list.m_aBlocks[list.m_iCount].m_iColumn, -1);
    EXPECT_EQ(list.m_aBlocks[list.m_iCount].m_iRow, -1);
    return blocks;
}
}  // namespace

TEST(BlockListTest, CollectsTheBlocksThatCanHoldCellsWithinTheRadius)
{
    P map(128);
    // A centre in block (0, 0) with a large radius: only columns and rows 0..2.
    std::vector<std::pair<int, int>> all;
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 2; ++c)
            all.emplace_back(c, r);
    EXPECT_EQ(Blocks(5, 5, 40), all);
    // Radius 0: the centre's own block alone.
    EXPECT_EQ(Blocks(40, 40, 0), (std::vector<std::pair<int, int>>{{2, 2}}));
    // Cell (47, 40) is one cell from block column 3: radius 1 adds it, and
    // the diagonal step (+1, +1) reaches block (3, 3) only from row 47.
    EXPECT_EQ(Blocks(47, 40, 1), (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}}));
    EXPECT_EQ(Blocks(47, 47, 1), (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {2, 3}, {3, 3}}));
    // Off the map at the far edge.
    EXPECT_EQ(Blocks(127, 127, 40).size(), 9u);
    // On the six-neighbour grid the blocks up-right and down-left lie
    // farther than those along the diagonal (+1, +1).
    EXPECT_EQ(Blocks(40, 40, 16),
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 3}}));
    EXPECT_EQ(Blocks(40, 40, 25).size(), 19u);
}

TEST(AreaQueriesTest, OwnershipGreenAndDarkLand)
{
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 20; ++x)
            rows[size_t(y)][size_t(x)] = '3';
    P map(64, rows);
    EXPECT_TRUE(IsAreaOwned(10, 10, 5, 3));
    EXPECT_FALSE(IsAreaOwned(16, 10, 5, 3));
    EXPECT_FALSE(IsAreaOwned(10, 10, 5, 2));
    // A radius over the map edge tests only map cells; the border row and
    // column are blocked cells that still belong to their owner.
    EXPECT_TRUE(IsAreaOwned(1, 1, 6, 3));

    EXPECT_TRUE(IsAreaGreen(30, 30, 4));
    EXPECT_FALSE(IsAreaDarkLand(30, 30, 4));
    for (int y = 26; y <= 34; ++y)
        for (int x = 26; x <= 34; ++x)
            g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND);
    EXPECT_TRUE(IsAreaDarkLand(30, 30, 4));
    EXPECT_FALSE(IsAreaGreen(30, 30, 4));
    EXPECT_FALSE(IsAreaGreen(36, 30, 2));
    EXPECT_FALSE(IsAreaDarkLand(33, 30, 2));
}

TEST(AreaQueriesTest, NearestCellOfSectorAndOwnerAndTerritoryDistance)
{
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (int y = 0; y < 64; ++y)
        for (int x = 40; x < 64; ++x)
            rows[size_t(y)][size_t(x)] = '5';
    rows[20][10] = '#';
    P map(64, rows);
    int x = 30, y = 20;
    ASSERT_TRUE(FindCellOfSectorAndOwnerNear(5, x, y));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 20);
    x = 10;
    y = 20;
    EXPECT_FALSE(FindCellOfSectorAndOwnerNear(5, x, y));  // a blocked cell has no sector
    x = 5;
    y = 5;
    EXPECT_FALSE(FindCellOfSectorAndOwnerNear(6, x, y));  // no land of that owner
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);

    EXPECT_EQ(FindTerritoryOfPlayerNear(5, 45, 20), 0);
    EXPECT_EQ(FindTerritoryOfPlayerNear(5, 37, 20), 3);
    EXPECT_EQ(FindTerritoryOfPlayerNear(5, 35, 20), -1);  // 5 away
    EXPECT_EQ(FindTerritoryOfPlayerNear(5, 8, 20), -1);   // no territory in the blocks around
    EXPECT_EQ(FindTerritoryOfPlayerNear(4, 45, 20), -1);
}

namespace
{
// The nearest cell of the start's walkable sector and the owner, cell by
// cell in spiral order over the whole radius: what the search must find.
bool NearestBySpiral(int owner, int& x, int& y)
{
    const int sector = g_Tiling.GetWalkSector(g_WorldManager.GetCellIndex(x, y));
    if (sector == 0)
        return false;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i <= spiral.GetRingLast(50); ++i)
    {
        const int cx = x + spiral[i].m_cDx, cy = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const int cell = g_WorldManager.GetCellIndex(cx, cy);
        if (g_Tiling.GetWalkSector(cell) == sector && g_Tiling.GetCellOwner(cell) == owner)
        {
            x = cx;
            y = cy;
            return true;
        }
    }
    return false;
}
}  // namespace

// The search range ends at grid distance 50, also where the cell 50 away
// starts a block row or column of its own.
TEST(AreaQueriesTest, NearestCellOfSectorAndOwnerReachesExactlyFiftyCells)
{
    struct SCase
    {
        int m_iOwnedX;
        int m_iOwnedY;
        bool m_bFound;
    };
    // From (14, 14): 64 is the first column and row of block 4.
    const SCase cases[] = {{64, 14, true}, {65, 14, false}, {63, 14, true}, {14, 64, true},
                           {14, 65, false}, {64, 64, true}, {64, 65, false}};
    for (const SCase& c : cases)
    {
        P map(128);
        g_Tiling.SetCellOwner(c.m_iOwnedX, c.m_iOwnedY, 3);
        int x = 14, y = 14;
        EXPECT_EQ(FindCellOfSectorAndOwnerNear(3, x, y), c.m_bFound) << c.m_iOwnedX << "," << c.m_iOwnedY;
        const std::pair<int, int> expected = c.m_bFound ? std::make_pair(c.m_iOwnedX, c.m_iOwnedY) : std::make_pair(14, 14);
        EXPECT_EQ(std::make_pair(x, y), expected) << c.m_iOwnedX << "," << c.m_iOwnedY;
    }
}

// Owner changes and blocked cells split, merge and renumber tiles while a
// game runs; the search must still find what a cell-by-cell walk finds.
TEST(AreaQueriesTest, NearestCellOfSectorAndOwnerAgreesWithACellWalkAfterChanges)
{
    std::vector<std::string> rows(128, std::string(128, '.'));
    for (int y = 0; y < 128; ++y)
        for (int x = 100; x < 128; ++x)
            rows[size_t(y)][size_t(x)] = '5';
    P map(128, rows);
    uint32_t seed = 12345;
    auto random = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    for (int round = 0; round < 4; ++round)
    {
        for (int step = 0; step < 300; ++step)
        {
            const int x = 2 + random(124), y = 2 + random(124);
            switch (random(4))
            {
            case 0: g_Tiling.BlockCell(x, y); break;
            case 1: g_Tiling.UnblockCell(x, y); break;
            default: g_Tiling.SetCellOwner(x, y, random(2) == 0 ? 5 : 2 + random(3)); break;
            }
        }
        int found = 0;
        for (int y = 3; y < 125; y += 5)
        {
            for (int x = 3; x < 125; x += 5)
            {
                for (const int owner : {2, 5})
                {
                    int ex = x, ey = y, ax = x, ay = y;
                    const bool expected = NearestBySpiral(owner, ex, ey);
                    ASSERT_EQ(FindCellOfSectorAndOwnerNear(owner, ax, ay), expected) << x << "," << y << " " << owner;
                    ASSERT_EQ(std::make_pair(ax, ay), std::make_pair(ex, ey)) << x << "," << y << " " << owner;
                    found += expected ? 1 : 0;
                }
            }
        }
        EXPECT_GT(found, 0);
    }
}
