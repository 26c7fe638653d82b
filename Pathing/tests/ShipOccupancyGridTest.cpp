#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "WorldCore/SpiralTable.h"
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

namespace
{
// The ship-water words as the plain rules give them: the class bytes of the
// whole map in a frame of open water, two passes each reading the bytes as
// they were before it, then the words of the water cells.
std::vector<uint16_t> PlainWaterWords(int size, const std::vector<T_GFX_MAP_ELEMENT>& render,
                                      const std::vector<uint8_t>& flags, uint16_t landWord)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int frame = 4;
    const int stride = size + 2 * frame;
    std::vector<uint8_t> cls(size_t(stride * stride), 0x81);
    auto at = [&](int x, int y) { return size_t((y + frame) * stride + x + frame); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const int cell = x + y * size;
            const bool edge = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
            if (render[size_t(cell)].m_byGroundType > 8)
                cls[at(x, y)] = edge || (flags[size_t(cell)] & 1) ? 0xC2 : 0x42;
            else
                cls[at(x, y)] = edge || (flags[size_t(cell)] & 2) ? 0xC5 : 0x81;
        }
    const uint8_t looks[2] = {0x06, 0x0E};
    const uint8_t adds[2] = {0x48, 0x50};
    for (int pass = 0; pass < 2; ++pass)
    {
        const std::vector<uint8_t> before = cls;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                if (cls[at(x, y)] & 0x0E)
                    continue;
                bool found = false;
                for (int s = 1; s <= 18; ++s)
                    found |= (before[at(x + spiral[s].m_cDx, y + spiral[s].m_cDy)] & looks[pass]) != 0;
                if (found)
                    cls[at(x, y)] = uint8_t(cls[at(x, y)] + adds[pass]);
            }
    }
    std::vector<uint16_t> words(size_t(size * size), landWord);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const uint8_t c = cls[at(x, y)];
            if (!(c & 0x01))
                continue;
            uint16_t word = ShipWater::COAST_WATER;
            if (!(c & 0x40))
                word = ShipWater::OPEN;
            else if (c & 0x04)
                word = ShipWater::MARKED_NEAR_LAND;
            else if (c & 0x18)
            {
                uint8_t all = 0xFF;
                for (int s = 1; s <= 60; ++s)
                    all &= cls[at(x + spiral[s].m_cDx, y + spiral[s].m_cDy)];
                word = (all & 0xC0) ? ShipWater::COAST_WATER : ShipWater::LANDING_PLACE;
            }
            words[size_t(x + y * size)] = word;
        }
    return words;
}
}  // namespace

// Water patches of every size on land, centred on block borders, corners
// and the map's edge, with blocked land and marked water strewn about: the
// grid's words are the plain rules' words on every cell, and land cells
// keep what the array held.
TEST(ShipWaterWordsTest, EqualThePlainBuildOnRandomMaps)
{
    constexpr uint16_t LAND_WORD = 0x1234;
    for (const int size : {32, 48, 128})
    {
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            std::mt19937 rand(seed * 977u + uint32_t(size));
            auto below = [&](int n) { return int(rand() % uint32_t(n)); };
            std::vector<T_GFX_MAP_ELEMENT> render(size_t(size * size), T_GFX_MAP_ELEMENT{0, 16, 0, 0});
            std::vector<uint8_t> flags(size_t(size * size), 0);
            const int patches = 1 + below(size / 8);
            for (int i = 0; i < patches; ++i)
            {
                // Near a multiple of 16 (a block border, or the map's edge).
                const int cx = 16 * below(size / 16 + 1) + below(7) - 3;
                const int cy = 16 * below(size / 16 + 1) + below(7) - 3;
                const int rx = below(12);
                const int ry = below(12);
                for (int y = std::max(0, cy - ry); y <= std::min(size - 1, cy + ry); ++y)
                    for (int x = std::max(0, cx - rx); x <= std::min(size - 1, cx + rx); ++x)
                        render[size_t(x + y * size)].m_byGroundType = uint8_t(below(9));
            }
            for (int cell = 0; cell < size * size; ++cell)
                if (below(40) == 0)
                    flags[size_t(cell)] |= uint8_t(1 + below(2));
            std::vector<uint16_t> words(size_t(size * size), LAND_WORD);
            auto grid = std::make_unique<CShipOccupancyGrid>();
            grid->InitShipGrid(words.data(), size, render.data(), flags.data());
            const std::vector<uint16_t> expected = PlainWaterWords(size, render, flags, LAND_WORD);
            int wrong = 0;
            for (int cell = 0; cell < size * size && wrong < 5; ++cell)
                if (words[size_t(cell)] != expected[size_t(cell)])
                {
                    ADD_FAILURE() << "size " << size << " seed " << seed << " cell (" << cell % size << ", "
                                  << cell / size << "): " << std::hex << words[size_t(cell)] << " instead of "
                                  << expected[size_t(cell)];
                    ++wrong;
                }
            grid->DoneShipGrid();
        }
    }
}
