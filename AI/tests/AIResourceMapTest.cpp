// The resource map on small hand-built maps: per-block amounts, terrain
// counts and ground flags against values counted by hand, the block tests,
// the scan and the in-place change rules.

#include <gtest/gtest.h>

#include <string>

#include "AI/AIResourceMap.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/WorldManager.h"
#include "logic/GameWorld.h"

namespace
{
// Gives a reference into the global world's render layer, so a test sets ground and height by
// plain assignment. A world must exist first, and the records of a resource map do not follow
// until that map is told or built again.
T_GFX_MAP_ELEMENT& CellAt(int x, int y) { return g_WorldManager.GetRenderLayer()->At(x, y); }
int Index(int x, int y) { return g_WorldManager.GetCellIndex(x, y); }

// Both corners are inclusive, so 0 to 15 covers the 16 cells of one block side. Later fills
// overwrite earlier ones, which the set-up uses to lay single columns over a block.
void FillGround(int x0, int y0, int x1, int y1, uint8_t ground)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            CellAt(x, y).m_byGroundType = ground;
}

// 32 by 32 cells, four blocks:
//   (0, 0) grass; 3 trees of 3, 2 fish cells of 5, 10 dark cells, 5 blocked
//          cells and one raised cell that makes its 6 neighbours steep;
//   (1, 0) water with one grass column (16 cells);
//   (0, 1) ground kind 2 everywhere (256 cells of class 4, stored as 255);
//   (1, 1) ground kind 6 with one cell of kind 9.
class AIResourceMapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The world comes first because every helper below writes into its layers.
        CGameWorld::Create(SWorldMap::Blank(32).WithData(WORLD_DATA_NONE));
        FillGround(0, 0, 15, 15, 0x10);
        FillGround(16, 0, 31, 15, 0x05);
        // Replaces the first water column: 16 cells of grass, which give the water block both its
        // land flag 0x01 and its count of 16.
        FillGround(16, 0, 16, 15, 0x12);
        FillGround(0, 16, 15, 31, 0x20);
        FillGround(16, 16, 31, 31, 0x60);
        CellAt(20, 20).m_byGroundType = 0x90;
        // The high nibble of a resource byte is the kind and the low one the amount: 0x73 is 3 of
        // kind 7, so three cells make 9. The fish byte 0x05 is 5 of kind 0, and two cells make 10.
        for (int x : {2, 9, 13})
            g_WorldManager.SetResource(Index(x, 12), 0x73);
        for (int x : {1, 2})
            g_WorldManager.SetResource(Index(x, 14), 0x05);
        for (int x = 0; x < 10; ++x)
            g_WorldManager.SetFlag(Index(x, 0), CellFlag::DARK_LAND);
        // Five cells carry one or both of the blocking flags or the ring flag. The cell with two
        // flags still drops out of the counts once: 256 - 10 dark - 5 = 241.
        g_WorldManager.SetFlag(Index(10, 10), CellFlag::BLOCKED);
        g_WorldManager.SetFlag(Index(11, 10), CellFlag::BUILDING);
        g_WorldManager.SetFlag(Index(12, 10), CellFlag::DECO_RING);
        g_WorldManager.SetFlag(Index(13, 10), CellFlag::BLOCKED | CellFlag::BUILDING);
        g_WorldManager.SetFlag(Index(14, 10), CellFlag::DECO_RING);
        CellAt(5, 5).m_byHeight = 20;
        // With 9 trees the grass block lies between the bounds 6 and 15. CInit runs last so that
        // it sees the finished cells.
        m_Map.SetTreeThresholds(1, 6, 15);
        m_Map.CInit();
    }
    void TearDown() override { CGameWorld::Destroy(); }

    CAIResourceMap m_Map;
};

TEST_F(AIResourceMapTest, BlockValuesMatchHandCounts)
{
    ASSERT_TRUE(m_Map.IsRunning());
    const CAIResourceMap::SBlock& grass = m_Map.GetRecord(0, 0);
    EXPECT_EQ(grass.m_awOwnAmount[7], 9);
    EXPECT_EQ(grass.m_awOwnAmount[0], 10);
    const std::array<uint8_t, 7> grassCounts = {10, 241, 0, 0, 0, 235, 6};
    // Entries 5 and 6 split the 241 cells of entry 1 into flat and steep: 235 + 6. The raised cell
    // itself is among the flat ones; only its six neighbours are steep.
    EXPECT_EQ(grass.m_abyTerrainCount, grassCounts);
    EXPECT_EQ(grass.m_byGroundFlags, 0x01);
    // The area flags join the block's own with those of its neighbours: 0x02 comes from the water
    // and 0x04 from the cell of kind 9.
    EXPECT_EQ(grass.m_byAreaGroundFlags, 0x01 | 0x02 | 0x04);

    const CAIResourceMap::SBlock& water = m_Map.GetRecord(1, 0);
    EXPECT_EQ(water.m_byGroundFlags, 0x03);
    // The 240 water cells appear in no entry; the grass column is counted as land in entry 1 and
    // as flat in entry 5.
    const std::array<uint8_t, 7> waterCounts = {0, 16, 0, 0, 0, 16, 0};
    EXPECT_EQ(water.m_abyTerrainCount, waterCounts);

    // The counts are bytes, so 256 cells stop at 255 instead of wrapping to 0. Class 4 takes no
    // part in the flat and steep split, hence the zeros at the end.
    const std::array<uint8_t, 7> fullCounts = {0, 0, 0, 0, 255, 0, 0};
    EXPECT_EQ(m_Map.GetRecord(0, 1).m_abyTerrainCount, fullCounts);
    const CAIResourceMap::SBlock& mixed = m_Map.GetRecord(1, 1);
    EXPECT_EQ(mixed.m_abyTerrainCount[3], 1);
    EXPECT_EQ(mixed.m_byGroundFlags, 0x01 | 0x04);

    // Every block of the 2 by 2 map is a neighbour of every other.
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 2; ++bx)
        {
            EXPECT_EQ(m_Map.GetRecord(bx, by).m_awAreaAmount[7], 9);
            EXPECT_EQ(m_Map.GetRecord(bx, by).m_awAreaAmount[0], 10);
        }

    // The view carries the block's own values, not those of the area: its flags are 0x01 although
    // the area flags are 0x07.
    const SAIResourceMapBlock view = m_Map.GetBlock(0, 0);
    EXPECT_EQ(view.m_wTreeCount, 9);
    EXPECT_EQ(view.m_wFishValue, 10);
    EXPECT_EQ(view.m_byDarkLandValue, 10);
    EXPECT_EQ(view.m_byLandValue, 241);
    EXPECT_EQ(view.m_byTerrainFlags, 0x01);
}

TEST_F(AIResourceMapTest, AllWaterBlockHasOnlyTheWaterFlagAndNoCounts)
{
    FillGround(16, 0, 16, 15, 0x05);
    // A second CInit has to start from empty records; flags or counts left from the first would
    // keep 0x01 and the 16 cells alive.
    m_Map.CInit();
    const CAIResourceMap::SBlock& water = m_Map.GetRecord(1, 0);
    EXPECT_EQ(water.m_byGroundFlags, 0x02);
    EXPECT_EQ(water.m_abyTerrainCount, (std::array<uint8_t, 7>{}));
}

TEST_F(AIResourceMapTest, BlockTests)
{
    struct SCase
    {
        int m_iKind, m_iBx, m_iBy;
        bool m_bExpected;
    };
    // Block (1, 0) passes kind 1 with an area amount of 9, so the tree kinds go by the block's own
    // trees. Block 63 is the last valid index and counts as treeless even on this 2 by 2 map,
    // while 64 and -1 answer false.
    const SCase cases[] = {
        {1, 0, 0, false}, {1, 1, 0, true},  {2, 0, 0, false}, {3, 0, 0, true},  {4, 0, 0, false},
        {7, 1, 0, true},  {7, 0, 0, false}, {13, 1, 0, true}, {13, 0, 0, false}, {14, 1, 1, true},
        {14, 0, 0, false}, {8, 0, 0, false}, {10, 0, 0, false}, {11, 0, 0, false},
        {1, 64, 0, false}, {1, 0, 64, false}, {1, -1, 0, false}, {1, 63, 63, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(m_Map.TestBlock(c.m_iKind, c.m_iBx, c.m_iBy), c.m_bExpected)
            << "kind " << c.m_iKind << " block " << c.m_iBx << "," << c.m_iBy;

    // Six trees reach the light-forest bound exactly; five stay below it.
    m_Map.SetTreeThresholds(1, 9, 10);
    // The block's 9 trees meet a middle bound of 9, so the bound itself belongs to kind 3; with
    // the bound at 10 the same trees fall to kind 2.
    EXPECT_TRUE(m_Map.TestBlock(3, 0, 0));
    m_Map.SetTreeThresholds(1, 10, 11);
    EXPECT_TRUE(m_Map.TestBlock(2, 0, 0));
    EXPECT_FALSE(m_Map.TestBlock(3, 0, 0));
}

TEST_F(AIResourceMapTest, SteepnessReadsOnlyNeighboursInsideTheMap)
{
    CellAt(1, 5).m_byHeight = 20;
    // A cell that lacks a neighbour on the map answers 0: (0, 5) lies beside the raised cell and
    // is still flat, while (2, 5) sees the full difference of 20.
    EXPECT_EQ(CAIResourceMap::SteepnessOf(0, 5), 0);
    EXPECT_EQ(CAIResourceMap::SteepnessOf(2, 5), 20);
    EXPECT_EQ(CAIResourceMap::SteepnessOf(31, 31), 0);
    EXPECT_EQ(CAIResourceMap::SteepnessOf(0, 4), 0);   // its upper-left neighbour is outside
    EXPECT_EQ(CAIResourceMap::SteepnessOf(2, 6), 20);
}

TEST_F(AIResourceMapTest, ResourceChangesPatchInPlaceAndFallBackToARefresh)
{
    // The world is changed before the map is told, since a recount reads the cells. Here the
    // amount drops from 3 to 1, so 9 becomes 7 in the block and in the area sums of its
    // neighbours.
    g_WorldManager.SetResource(Index(2, 12), 0x71);
    m_Map.OnResourceChange(2, 12, 0x73, 0x71);
    EXPECT_EQ(m_Map.GetRecord(0, 0).m_awOwnAmount[7], 7);
    EXPECT_EQ(m_Map.GetRecord(1, 1).m_awAreaAmount[7], 7);

    // A change that claims more than the block holds is recounted, not wrapped.
    g_WorldManager.SetResource(Index(9, 12), 0x00);
    // The claimed old amount is 15, but the block holds 7. The recount finds 1 + 0 + 3 = 4 and has
    // to correct the neighbours' area sums too.
    m_Map.OnResourceChange(9, 12, 0x7F, 0x00);
    EXPECT_EQ(m_Map.GetRecord(0, 0).m_awOwnAmount[7], 4);
    EXPECT_EQ(m_Map.GetRecord(1, 0).m_awAreaAmount[7], 4);
}

TEST_F(AIResourceMapTest, GroundChangeRecountsTerrainOfItsBlockOnly)
{
    for (int x = 0; x < 16; ++x)
        g_WorldManager.SetFlag(Index(x, 1), CellFlag::DARK_LAND);
    // One call for one cell recounts the whole block: the dark cells grow from 10 to 26 and the
    // land shrinks from 241 to 225.
    m_Map.OnGroundChange(3, 1);
    EXPECT_EQ(m_Map.GetRecord(0, 0).m_abyTerrainCount[0], 26);
    EXPECT_EQ(m_Map.GetRecord(0, 0).m_abyTerrainCount[1], 225);
    EXPECT_EQ(m_Map.GetRecord(0, 1).m_abyTerrainCount[4], 255);
}

TEST(AIResourceMapScanTest, ScanCoversTheMapInFortyEightTicks)
{
    CGameWorld::Create(SWorldMap::Blank(256).WithData(WORLD_DATA_NONE));
    CAIResourceMap map;
    map.CInit();
    EXPECT_EQ(map.GetBlocksPerStep(), 6);
    // Set after CInit and without a notice, so only the scan can find it.
    g_WorldManager.SetResource(g_WorldManager.GetCellIndex(255, 255), 0x74);
    for (int i = 0; i < 42; ++i)
        map.ScanStep();
    EXPECT_EQ(map.GetRecord(15, 15).m_awOwnAmount[7], 0);  // block 255 is refreshed by the 43rd step
    map.ScanStep();
    EXPECT_EQ(map.GetRecord(15, 15).m_awOwnAmount[7], 4);
    // Step 43 covers blocks 252 to 257; the last two wrap round to blocks 0 and 1, leaving the
    // cursor at column 2 of row 0.
    EXPECT_EQ(map.GetScanColumn(), 2);
    EXPECT_EQ(map.GetScanRow(), 0);
    // After Release the steps do nothing, yet the records stay readable: the cell is emptied and
    // the old 4 remains.
    map.Release();
    g_WorldManager.SetResource(g_WorldManager.GetCellIndex(255, 255), 0x00);
    for (int i = 0; i < 48; ++i)
        map.ScanStep();
    EXPECT_EQ(map.GetRecord(15, 15).m_awOwnAmount[7], 4);
    CGameWorld::Destroy();
}

TEST(AIResourceMapScanTest, TreeBoundsKeepTheirOwnDefaultsAndFollowTheBundledFile)
{
    CAIResourceMap map;
    CConfigManager empty;
    // Parses well but names no tree bound, so the map's defaults must survive the read.
    const std::string text = "[ANIMAL_DATA]\r\n{\r\n    LAND_POP = 8\r\n}\r\n";
    empty.ParseText(text.data(), text.size());
    map.ReadTreeThresholds(empty);
    EXPECT_EQ(map.GetPlainTrees(), 1);
    EXPECT_EQ(map.GetLightTrees(), 6);
    EXPECT_EQ(map.GetDeepTrees(), 15);
    CConfigManager bundled;
    ASSERT_TRUE(bundled.LoadFile(KS_SOURCE_DIR "/data/Config/Animals.cfg"));
    map.ReadTreeThresholds(bundled);
    EXPECT_EQ(map.GetPlainTrees(), 1);
    EXPECT_EQ(map.GetLightTrees(), 4);
    EXPECT_EQ(map.GetDeepTrees(), 8);
}

// The world's life cycle builds only square maps; the map's own check is
// seen on layers made directly.
TEST(AIResourceMapScanTest, InvalidMapLeavesTheMapEmptyAndStopped)
{
    g_WorldManager.Create(48, 32);
    // Every cell is grass, so ground flags of 0 show that CInit turned the 48 by 32 map down
    // rather than found nothing on it.
    for (int i = 0; i < 48 * 32; ++i)
        (*g_WorldManager.GetRenderLayer())[size_t(i)].m_byGroundType = 0x10;
    CAIResourceMap map;
    map.CInit();
    EXPECT_FALSE(map.IsRunning());
    EXPECT_EQ(map.GetRecord(0, 0).m_byGroundFlags, 0);
    EXPECT_FALSE(map.TestBlock(13, 0, 0));
    // This test made the layers without CGameWorld, so it has to free them itself.
    g_WorldManager.FreeLayers();
}
}  // namespace
