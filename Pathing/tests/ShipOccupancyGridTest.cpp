#include <gtest/gtest.h>

#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/tests/WorldFixture.h"

namespace
{
// Open sea with an island; the map edge counts as marked water.
const char* const SEA = R"(
size 64
fill ground 5
rect ground 44 8 54 18 16
)";

uint32_t Pos(int x, int y)
{
    return uint32_t(x) | uint32_t(y) << 16;
}

class CShipOccupancyGridTest : public ::testing::Test
{
protected:
    void SetUp() override { BuildWorld(SEA); }
    void TearDown() override { TearDownWorld(); }
    static uint16_t Word(int x, int y) { return g_ShipGrid.GetWord(x, y); }
};
}  // namespace

TEST_F(CShipOccupancyGridTest, ClassifiesWater)
{
    EXPECT_EQ(Word(20, 40), ShipWater::OPEN);
    EXPECT_EQ(Word(0, 30), ShipWater::MARKED_NEAR_LAND);  // the map edge
    EXPECT_EQ(Word(1, 30), ShipWater::MARKED_NEAR_LAND);
    EXPECT_EQ(Word(3, 30), ShipWater::COAST_WATER);       // near the edge
    EXPECT_EQ(Word(43, 12), ShipWater::LANDING_PLACE);    // beside the island
    EXPECT_EQ(Word(40, 12), ShipWater::LANDING_PLACE);    // land 4 cells away
    EXPECT_EQ(Word(38, 12), ShipWater::OPEN);
    // Coast and landing cells carry no tile; open water does.
    EXPECT_EQ(g_Tiling.GetLandTile(Cell(3, 30)), 0);
    EXPECT_GE(g_Tiling.GetLandTile(Cell(20, 40)), 10);
    // Land cells of the array hold clearance tiles, not words.
    EXPECT_LT(g_Tiling.GetClearanceTile(Cell(49, 13)), 0x8000);
}

TEST_F(CShipOccupancyGridTest, OccupiesOnlyFreeOpenWater)
{
    EXPECT_FALSE(g_ShipGrid.OccupyShipPosition(Pos(43, 12)));  // landing place
    EXPECT_FALSE(g_ShipGrid.OccupyShipPosition(Pos(3, 30)));   // coast
    EXPECT_FALSE(g_ShipGrid.OccupyShipPosition(Pos(49, 13)));  // land
    g_Tiling.BlockWaterCell(20, 40);
    EXPECT_FALSE(g_ShipGrid.OccupyShipPosition(Pos(20, 40)));  // blocked
    EXPECT_EQ(g_Tiling.GetLandTile(Cell(20, 40)), 0);
    g_Tiling.UnblockWaterCell(20, 40);
    EXPECT_GE(g_Tiling.GetLandTile(Cell(20, 40)), 10);
    ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(Pos(20, 40)));
    EXPECT_FALSE(g_ShipGrid.OccupyShipPosition(Pos(20, 40)));  // holds a ship
    EXPECT_TRUE(g_ShipGrid.IsShipRegistered(Pos(20, 40)));
    // Moving onto an occupied cell fails and leaves the ship where it was.
    ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(Pos(22, 40)));
    EXPECT_FALSE(g_ShipGrid.MoveShipPosition(Pos(22, 40), Pos(20, 40)));
    EXPECT_TRUE(g_ShipGrid.IsShipRegistered(Pos(20, 40)));
    EXPECT_TRUE(g_ShipGrid.MoveShipPosition(Pos(21, 41), Pos(20, 40)));
    EXPECT_FALSE(g_ShipGrid.IsShipRegistered(Pos(20, 40)));
    EXPECT_FALSE(g_ShipGrid.ReleaseShipPosition(Pos(30, 30)));
    // Marked water near land: unblocking clears the block bit, but the
    // coast bit keeps the cell out of the tiling.
    ASSERT_EQ(Word(1, 30), ShipWater::MARKED_NEAR_LAND);
    g_Tiling.UnblockWaterCell(1, 30);
    EXPECT_EQ(Word(1, 30), ShipWater::COAST_WATER);
    EXPECT_EQ(g_Tiling.GetLandTile(Cell(1, 30)), 0);
}

TEST_F(CShipOccupancyGridTest, ThreeShipsABlockAndAFourthWhenNeighboursHaveNone)
{
    // Block (1, 2): cells 16..31, 32..47.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(Pos(18 + 2 * i, 36)));
    // A fourth in the block to the right (block (2, 2)) first.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(Pos(34 + 2 * i, 36))) << i;
    EXPECT_FALSE(g_ShipGrid.OccupyShipPosition(Pos(18, 40)));
    EXPECT_FALSE(g_ShipGrid.OccupyShipPosition(Pos(42, 36)));  // block (2, 2) is full
    ASSERT_TRUE(g_ShipGrid.ReleaseShipPosition(Pos(40, 36)));
    EXPECT_TRUE(g_ShipGrid.OccupyShipPosition(Pos(18, 40)));
}

TEST_F(CShipOccupancyGridTest, KeepsTheClosenessOfTheTwoNearestShips)
{
    ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(Pos(20, 40)));
    EXPECT_EQ(Word(23, 40) & 0xFF, 0x07);       // distance 3: nearest 7, none second
    EXPECT_NE(Word(20, 40) & ShipWater::SHIP, 0);
    ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(Pos(28, 40)));
    EXPECT_EQ(Word(23, 40) & 0xFF, 0x57);       // second ship at distance 5
    ASSERT_TRUE(g_ShipGrid.ReleaseShipPosition(Pos(20, 40)));
    EXPECT_EQ(Word(23, 40) & 0xFF, 0x05);
    EXPECT_EQ(Word(20, 40) & ShipWater::SHIP, 0);
}

TEST_F(CShipOccupancyGridTest, UnmarkingFindsShipsTwoBlocksAway)
{
    // The released ship sits on the left edge of block column 2; the other
    // one 17 cells to the left lies in block column 0, beyond the 3 by 3
    // blocks around the first.
    ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(Pos(32, 40)));
    ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(Pos(15, 40)));
    EXPECT_EQ(Word(24, 40) & 0xFF, 0x12);  // 8 from the first, 9 from the second
    ASSERT_TRUE(g_ShipGrid.ReleaseShipPosition(Pos(32, 40)));
    EXPECT_EQ(Word(24, 40) & 0xFF, 0x01);
}

// The block bit of a water word is cleared on every cell of the map, the
// edge rows and columns included; a position off the map changes nothing.
TEST_F(CShipOccupancyGridTest, UnblockingClearsTheBlockBitOnEveryCellOfTheMap)
{
    const struct
    {
        int x, y;
    } edges[] = {{0, 30}, {63, 30}, {30, 0}, {30, 63}, {0, 0}, {63, 63}};
    for (const auto& e : edges)
    {
        ASSERT_EQ(Word(e.x, e.y), 0xC300) << e.x << "," << e.y;
        g_Tiling.UnblockWaterCell(e.x, e.y);
        EXPECT_EQ(Word(e.x, e.y), 0xC100) << e.x << "," << e.y;
        EXPECT_EQ(g_Tiling.GetLandTile(Cell(e.x, e.y)), 0);  // coast water stays out of the tiling
        g_Tiling.BlockWaterCell(e.x, e.y);                    // coast water is never blocked
        EXPECT_EQ(Word(e.x, e.y), 0xC100) << e.x << "," << e.y;
    }
    ASSERT_EQ(Word(1, 0), 0xC300);
    const int sectors = g_Tiling.GetWalkSectorsInUse();
    for (const auto& off : {std::pair{-1, 0}, std::pair{64, 0}, std::pair{1, -1}, std::pair{1, 64}})
    {
        g_Tiling.UnblockWaterCell(off.first, off.second);
        g_Tiling.BlockWaterCell(off.first, off.second);
    }
    EXPECT_EQ(Word(1, 0), 0xC300);
    EXPECT_EQ(Word(63, 0), 0xC300);
    EXPECT_EQ(g_Tiling.GetWalkSectorsInUse(), sectors);
}
