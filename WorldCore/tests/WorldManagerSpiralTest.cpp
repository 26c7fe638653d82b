/*
 * Checks two structures the world code looks cells up in. The spiral table lists cell offsets
 * outward from a centre, and its entries and ring bounds are compared with the hex-grid functions
 * and a closed formula. The sparse icon map is filled out of column order and read back by row,
 * where SelectRow has to come before GetInRow.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "WorldCore/GridGeometry.h"
#include "WorldCore/SparseMap.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

TEST(WorldManagerSpiralTest, RingsGrowAndCoverEveryCellOnce)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    std::set<std::pair<int, int>> seen;
    int lastDistance = 0;
    for (int i = 0; i < CSpiralTable::ENTRY_COUNT; ++i)
    {
        const SSpiralEntry& e = spiral[i];
        EXPECT_EQ(e.m_byDistance, GetHexDistance(e.m_cDx, e.m_cDy)) << i;
        EXPECT_GE(e.m_byDistance, lastDistance) << i;
        lastDistance = e.m_byDistance;
        EXPECT_TRUE(seen.insert({e.m_cDx, e.m_cDy}).second) << i;
        // Entry 0 is the centre itself, from which there is no direction to compare.
        if (i > 0)
        {
            EXPECT_EQ(e.m_byDirection, GetDirection(e.m_cDx, e.m_cDy)) << i;
        }
    }
    // The first 721 entries are the short spiral.
    EXPECT_EQ(spiral[18].m_cDx, 1);
    EXPECT_EQ(spiral[18].m_cDy, -1);
    // Ring 15 starts at 1 + 3 * 15 * 14 = 631 and holds 90 cells, so entry 720 is its last.
    EXPECT_EQ(spiral[720].m_cDx, 14);
    EXPECT_EQ(spiral[720].m_cDy, -1);
    for (int ring = 1; ring <= 81; ++ring)
    {
        // The rings before this one hold 6, 12, 18 and so on, plus the centre, so rings 1, 2 and 3
        // start at entries 1, 7 and 19.
        EXPECT_EQ(spiral.GetRingFirst(ring), 1 + 3 * ring * (ring - 1)) << ring;
        EXPECT_EQ(spiral.GetRingLast(ring) - spiral.GetRingFirst(ring) + 1, 6 * ring) << ring;
    }
    // What the territory recalculation relies on.
    const struct { int m_iType; } towers[] = {{46}, {47}, {48}};
    for (const auto& t : towers)
    {
        int cells = 0;
        int radius = 0;
        CWorldManager::GetMilitaryInfluence(t.m_iType, cells, radius);
        // The entry at index cells is itself part of the claimed land, so it too must lie within
        // the radius.
        EXPECT_LE(spiral[cells].m_byDistance, radius) << t.m_iType;
    }
    for (int i = 0; i <= spiral.GetRingLast(40); ++i)
    {
        EXPECT_LE(std::abs(spiral[i].m_cDx), 50);
        EXPECT_LE(std::abs(spiral[i].m_cDy), 50);
    }
}

TEST(WorldManagerSpiralTest, IconRowsStaySortedAndLinesAreDrawn)
{
    CHelperObjMap icons(32, 32);
    icons.Insert(9, 4, 3);
    icons.Insert(2, 4, 1);
    icons.Insert(5, 4, 2);
    icons.SelectRow(4);
    EXPECT_EQ(icons.GetInRow(2), 1);
    EXPECT_EQ(icons.GetInRow(5), 2);
    EXPECT_EQ(icons.GetInRow(9), 3);
    EXPECT_EQ(icons.GetInRow(6), 0);
    EXPECT_EQ(icons.GetInRow(31), 0);
    icons.SelectRow(5);
    // Column 2 has an icon in row 4, but answers come from the row selected last.
    EXPECT_EQ(icons.GetInRow(2), 0);
    EXPECT_EQ(icons.GetNodeCount(), 3);

    icons.ClearAll();
    icons.SetLine(1, 1, 7, 4);
    int marked = 0;
    for (int y = 0; y < 32; ++y)
    {
        icons.SelectRow(y);
        for (int x = 0; x < 32; ++x)
            marked += icons.GetInRow(x) == CHelperObjMap::TRADE_ROUTE_ICON;
    }
    EXPECT_EQ(marked, 7);  // one cell per column of the longer axis
    icons.SelectRow(1);
    EXPECT_EQ(icons.GetInRow(1), CHelperObjMap::TRADE_ROUTE_ICON);
    icons.SelectRow(4);
    EXPECT_EQ(icons.GetInRow(7), CHelperObjMap::TRADE_ROUTE_ICON);
}
