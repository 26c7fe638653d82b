#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Pathing/tests/WorldFixture.h"

namespace
{
class CTilingTest : public ::testing::Test
{
protected:
    void TearDown() override { TearDownWorld(); }

    // Walkable sectors of the land map: sizes, largest first.
    static std::multiset<int, std::greater<int>> WalkSectorSizes()
    {
        std::set<int> ids;
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        {
            const uint16_t tile = g_Tiling.GetLandTile(cell);
            if (g_Tiling.GetWalkSector(cell) && (g_Tiling.GetTile(tile).m_uKind & TileKind::LAND))
                ids.insert(g_Tiling.GetWalkSector(cell));
        }
        std::multiset<int, std::greater<int>> sizes;
        for (int id : ids)
            sizes.insert(g_Tiling.GetWalkSectorSize(id));
        return sizes;
    }
};

// 32 by 32 grass with a vertical wall of rock (blocked by the object
// layer's cell flags) in column 15 from row 2 to the bottom, leaving a
// gap at row 1... which is the border, so the two halves only meet
// through the cell (15, 5) that the wall leaves open.
const char* const WALLED = R"(
size 32
fill ground 16
rect cellflags 15 0 15 31 1
cell cellflags 15 5 0
)";
}  // namespace

TEST_F(CTilingTest, WaterOnlyMapHasNoLand)
{
    BuildWorld("size 16\nfill ground 5\n");
    EXPECT_EQ(g_Tiling.GetLandCellCount(), 0);
    EXPECT_EQ(g_Tiling.GetNonLandCellCount(), 256);
    for (int cell = 0; cell < 256; ++cell)
        EXPECT_EQ(g_Tiling.GetClearanceTile(cell) & 0x8000, 0x8000) << cell;  // ship words only
    EXPECT_EQ(g_Tiling.GetOwnerLandCells(0), 0);
}

TEST_F(CTilingTest, CountsLandAndOwnerCells)
{
    BuildWorld(R"(
size 32
fill ground 16
rect ground 0 0 31 7 5     # water along the top
rect owner 4 12 11 19 2    # 64 cells of player 2
rect owner 20 12 23 15 3   # 16 cells of player 3
)");
    EXPECT_EQ(g_Tiling.GetNonLandCellCount(), 8 * 32);
    EXPECT_EQ(g_Tiling.GetLandCellCount(), 24 * 32);
    EXPECT_EQ(g_Tiling.GetOwnerLandCells(2), 64);
    EXPECT_EQ(g_Tiling.GetOwnerLandCells(3), 16);
    // Free land: 24 rows less the border row and the two border columns.
    EXPECT_EQ(g_Tiling.GetOwnerLandCells(0), 23 * 30 - 80);
    EXPECT_EQ(g_Tiling.GetOwnerLandCells(9), 0);
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(0x4000), 0);
    const int sector = g_Tiling.GetEcoSector(Cell(5, 13));
    ASSERT_NE(sector, 0);
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(sector), 64);
    EXPECT_EQ(g_ESMgr.GetCellCount(sector), 64);
    EXPECT_EQ(g_ESMgr.GetOwner(sector), 2);
    EXPECT_EQ(g_Tiling.GetCellOwner(Cell(21, 13)), 3);
    const uint32_t pos = g_Tiling.GetEcoSectorPosition(sector);
    EXPECT_EQ(g_Tiling.GetEcoSector(Cell(int(pos & 0xFFFF), int(pos >> 16))), sector);
}

TEST_F(CTilingTest, TilesStayInsideBlocksAndLinkAcrossThem)
{
    BuildWorld("size 32\nfill ground 16\n");
    // One land tile per block (the border row and column cut none apart),
    // plus one clearance tile per block.
    std::set<int> tiles;
    for (int cell = 0; cell < 32 * 32; ++cell)
        if (g_Tiling.GetLandTile(cell) >= 10)
            tiles.insert(g_Tiling.GetLandTile(cell));
    EXPECT_EQ(tiles.size(), 4u);
    EXPECT_TRUE(g_Tiling.AreBlocksLandLinked(0, 0, 1, 0));
    EXPECT_TRUE(g_Tiling.AreBlocksLandLinked(0, 0, 1, 1));
    EXPECT_FALSE(g_Tiling.AreBlocksLandLinked(1, 0, 0, 1));  // not neighbours in the grid
    EXPECT_EQ(WalkSectorSizes(), (std::multiset<int, std::greater<int>>{30 * 30}));
    EXPECT_TRUE(g_Tiling.CheckArena());
}

TEST_F(CTilingTest, BlockingTheGapSplitsAndUnblockingMerges)
{
    BuildWorld(WALLED);
    EXPECT_EQ(WalkSectorSizes(), (std::multiset<int, std::greater<int>>{29 * 30 + 1}));
    const int before = g_Tiling.GetWalkSectorsInUse();
    g_Tiling.BlockCell(15, 5);
    EXPECT_EQ(WalkSectorSizes(), (std::multiset<int, std::greater<int>>{15 * 30, 14 * 30}));
    EXPECT_NE(g_Tiling.GetWalkSector(Cell(3, 3)), g_Tiling.GetWalkSector(Cell(20, 3)));
    EXPECT_EQ(g_Tiling.GetWalkSectorsInUse(), before + 1);
    g_Tiling.UnblockCell(15, 5);
    EXPECT_EQ(WalkSectorSizes(), (std::multiset<int, std::greater<int>>{29 * 30 + 1}));
    EXPECT_EQ(g_Tiling.GetWalkSector(Cell(3, 3)), g_Tiling.GetWalkSector(Cell(20, 3)));
    EXPECT_TRUE(g_Tiling.CheckArena());
}

TEST_F(CTilingTest, SplittingAnEconomySectorKeepsTheLargerPart)
{
    BuildWorld(std::string(WALLED) + "rect owner 1 1 30 30 1\n");
    const int sector = g_Tiling.GetEcoSector(Cell(3, 3));
    ASSERT_NE(sector, 0);
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(sector), 29 * 30 + 1);
    const int splitsBefore = g_ESMgr.GetSplits().m_iCount;
    g_Tiling.BlockCell(15, 5);
    // Columns 1..14 hold 14 x 30 cells, columns 16..30 hold 15 x 30.
    EXPECT_EQ(g_Tiling.GetEcoSector(Cell(20, 3)), sector);
    const int fresh = g_Tiling.GetEcoSector(Cell(3, 3));
    EXPECT_NE(fresh, sector);
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(sector), 15 * 30);
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(fresh), 14 * 30);
    EXPECT_EQ(g_ESMgr.GetSplits().m_iCount, splitsBefore + 1);
    EXPECT_EQ(g_ESMgr.GetSplits().m_iFirst, sector);
    EXPECT_EQ(g_ESMgr.GetSplits().m_iSecond, fresh);
    EXPECT_EQ(g_ESMgr.GetCellCount(sector), 15 * 30);
    EXPECT_EQ(g_ESMgr.GetCellCount(fresh), 14 * 30);

    // Unblocking joins them again; the larger one survives.
    g_Tiling.UnblockCell(15, 5);
    EXPECT_EQ(g_Tiling.GetEcoSector(Cell(3, 3)), sector);
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(sector), 29 * 30 + 1);
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(fresh), 0);
    EXPECT_FALSE(g_ESMgr.IsInUse(fresh));
    EXPECT_EQ(g_ESMgr.GetMerges().m_iFirst, sector);
    EXPECT_EQ(g_ESMgr.GetMerges().m_iSecond, fresh);
}

TEST_F(CTilingTest, OwnerChangeBetweenTwoSectorsMergesThem)
{
    // Player 1 owns two areas two cells apart; the cell between them goes
    // to player 1.
    BuildWorld(R"(
size 32
fill ground 16
rect owner 2 2 10 20 1
rect owner 12 2 14 20 1
)");
    const int big = g_Tiling.GetEcoSector(Cell(5, 5));
    const int small = g_Tiling.GetEcoSector(Cell(13, 5));
    ASSERT_NE(big, small);
    g_Tiling.SetCellOwner(11, 10, 1);
    EXPECT_EQ(g_Tiling.GetEcoSector(Cell(13, 5)), big);
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(big), 9 * 19 + 3 * 19 + 1);
    EXPECT_FALSE(g_ESMgr.IsInUse(small));
    EXPECT_EQ(g_Tiling.GetOwnerLandCells(1), 9 * 19 + 3 * 19 + 1);
    EXPECT_NE(g_WorldManager.GetRenderLayer()->At(11, 10).m_byGfxInfo & 0x80, 0);  // borders free land
}

TEST_F(CTilingTest, OperationsOutsideTheirWindowChangeNothing)
{
    BuildWorld("size 32\nfill ground 16\n");
    const auto sizes = WalkSectorSizes();
    g_Tiling.BlockCell(1, 10);
    g_Tiling.BlockCell(10, 30);
    EXPECT_EQ(g_WorldManager.GetFlags(Cell(1, 10)) & 1, 0);
    EXPECT_EQ(g_WorldManager.GetFlags(Cell(10, 30)) & 1, 0);
    EXPECT_EQ(WalkSectorSizes(), sizes);
    g_Tiling.UnblockCell(10, 10);  // not blocked
    EXPECT_EQ(WalkSectorSizes(), sizes);
}

TEST_F(CTilingTest, SingleCellTileComesAndGoes)
{
    // A lone grass cell in slow ground is its own tile.
    BuildWorld("size 32\nfill ground 17\ncell ground 8 8 16\n");
    const uint16_t tile = g_Tiling.GetLandTile(Cell(8, 8));
    ASSERT_GE(tile, 10);
    const int sectorsBefore = g_Tiling.GetWalkSectorsInUse();
    g_Tiling.BlockCell(8, 8);
    EXPECT_FALSE(g_Tiling.IsTile(tile));
    EXPECT_EQ(g_Tiling.GetLandTile(Cell(8, 8)), 0);
    EXPECT_EQ(g_Tiling.GetWalkSectorsInUse(), sectorsBefore);  // land shares one sector
    g_Tiling.UnblockCell(8, 8);
    const uint16_t again = g_Tiling.GetLandTile(Cell(8, 8));
    EXPECT_GE(again, 10);
    EXPECT_EQ(CTiles::TileCells(g_Tiling.GetTile(again).m_uKind), 1);
    EXPECT_EQ(g_Tiling.GetWalkSector(Cell(8, 8)), g_Tiling.GetWalkSector(Cell(5, 5)));
}

TEST_F(CTilingTest, FootprintTest)
{
    BuildWorld("size 32\nfill ground 16\ncell cellflags 10 10 8\n");
    const uint32_t zero[2] = {0, 0};
    EXPECT_TRUE(g_Tiling.IsFootprintFree(5, 5, 2, zero, 0xFF));
    const uint32_t pattern[2] = {0x80000000u >> 2, 0xF0000000u};  // (10,9), (8..11,10)
    EXPECT_FALSE(g_Tiling.IsFootprintFree(8, 9, 2, pattern, 0x08));
    EXPECT_TRUE(g_Tiling.IsFootprintFree(8, 9, 2, pattern, 0x10));
    EXPECT_TRUE(g_Tiling.IsFootprintFree(12, 9, 2, pattern, 0x08));
}

TEST_F(CTilingTest, TwoIslandsAreTwoLandSectorsAcrossOneSea)
{
    const CMapSource map = CMapSource::ParseFile(KS_SOURCE_DIR "/data/Map/TwoIslands.txt");
    const auto land = map.GetLandscapeChunk();
    const auto objects = map.GetObjectChunk();
    CGameWorld::Create(SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()).WithData(WORLD_DATA_NONE));
    const int west = g_Tiling.GetWalkSector(Cell(32, 64));
    const int east = g_Tiling.GetWalkSector(Cell(96, 60));
    ASSERT_NE(west, 0);
    ASSERT_NE(east, 0);
    EXPECT_NE(west, east);
    EXPECT_EQ(WalkSectorSizes().size(), 2u);
    // The open sea between them is one water sector of its own.
    const int sea = g_Tiling.GetWalkSector(Cell(64, 64));
    ASSERT_NE(sea, 0);
    EXPECT_NE(sea, west);
    EXPECT_EQ(g_Tiling.GetWalkSector(Cell(64, 10)), sea);
    EXPECT_EQ(g_Tiling.GetCellOwner(Cell(32, 64)), 1);
    EXPECT_EQ(g_Tiling.GetCellOwner(Cell(96, 64)), 2);
    EXPECT_EQ(g_ESMgr.GetSectorCount(), 2);
    // The rock ridge is blocked land without a tile.
    EXPECT_EQ(g_Tiling.GetLandTile(Cell(93, 71)), 2);
}

TEST_F(CTilingTest, FragmentedTerritoryKeepsLinksSymmetric)
{
    // Owners (x + y) % 3 colour the grid so that no two neighbours share an
    // owner: every cell is a tile of its own, with six links. A comb of
    // owner 4 in the middle block touches a hundred of them.
    std::string source = "size 64\nfill ground 16\nlegend owner a 1\nlegend owner b 2\nlegend owner c 3\n";
    source += "grid owner 0 0\n";
    for (int y = 0; y < 64; ++y)
    {
        std::string row;
        for (int x = 0; x < 64; ++x)
            row += char('a' + (x + y) % 3);
        source += row + "\n";
    }
    source += "end\nrect owner 16 16 16 31 4\n";
    for (int y = 16; y < 32; y += 2)
        source += "rect owner 16 " + std::to_string(y) + " 31 " + std::to_string(y) + " 4\n";
    BuildWorld(source);
    EXPECT_TRUE(g_Tiling.CheckArena());
    const uint16_t comb = g_Tiling.GetLandTile(Cell(20, 20));
    EXPECT_GT(g_Tiling.GetLinkCount(g_Tiling.GetLinkList(comb)), 100);
    for (int id = 10; id <= g_Tiling.GetHighestId(); ++id)
    {
        if (!g_Tiling.IsTile(uint32_t(id)))
            continue;
        const uint32_t list = g_Tiling.GetLinkList(uint16_t(id));
        for (int i = 0; i < g_Tiling.GetLinkCount(list); ++i)
            ASSERT_TRUE(g_Tiling.AreLinked(g_Tiling.GetLink(list, i), uint16_t(id)));
    }
    // Every single-cell tile of a player is an economy sector of its own.
    EXPECT_EQ(g_Tiling.GetEcoSectorSize(g_Tiling.GetEcoSector(Cell(40, 40))), 1);
}

TEST_F(CTilingTest, TicksCompactTheLinksWhileTheGameRuns)
{
    BuildWorld(R"(
size 64
fill ground 16
rect owner 2 2 60 60 1
)");
    // Many changes leave holes in the link arena.
    for (int y = 4; y < 60; y += 3)
        for (int x = 4; x < 60; x += 5)
            g_Tiling.SetCellOwner(x, y, 2);
    const uint32_t before = g_Tiling.GetHighWater();
    for (int i = 0; i < 200; ++i)
        g_Tiling.Tick();
    EXPECT_LE(g_Tiling.GetHighWater(), before);
    EXPECT_TRUE(g_Tiling.CheckArena());
    for (uint32_t w = 2; w < g_Tiling.GetHighWater(); w += 2)
        ASSERT_NE(g_Tiling.GetMarker(w), CLinks::MARK_FREE) << w;
    // Queries still work on the compacted links.
    EXPECT_TRUE(g_Tiling.AreBlocksLandLinked(1, 1, 2, 1));
}

// A tile's position is the centroid of its cells (offsets in the block
// averaged and truncated) when that cell is in the tile, else the nearest
// cell of the tile along the spiral around the centroid.
TEST_F(CTilingTest, TilePositionsAreTheCentroidOrTheNearestCellOfTheTile)
{
    // Block (1, 1): an 8 by 8 square of player 2 in the middle of a ring of
    // player 1 whose centroid, (7, 7) in the block, lies in the square.
    // Block (0, 1): an 8 by 8 square of player 1 in its lower right corner.
    BuildWorld("size 64\nfill ground 16\nrect owner 16 16 31 31 1\nrect owner 20 20 27 27 2\n"
               "rect owner 8 24 15 31 1\n");
    auto position = [](int x, int y) {
        const uint32_t p = g_Tiling.GetTile(g_Tiling.GetLandTile(Cell(x, y))).m_uPosition;
        return std::pair{int(p & 0xFFFF), int(p >> 16)};
    };
    EXPECT_EQ(position(21, 26), std::pair(23, 23));  // the square: lx, ly 4..11 average 7.5
    EXPECT_EQ(position(10, 30), std::pair(11, 27));  // lx 8..15, ly 8..15: 11.5, 11.5
    EXPECT_EQ(position(40, 40), std::pair(39, 39));  // a whole grass block: 7.5, 7.5
    const auto [rx, ry] = position(16, 16);          // the ring
    EXPECT_EQ(g_Tiling.GetLandTile(Cell(rx, ry)), g_Tiling.GetLandTile(Cell(16, 16)));
    EXPECT_EQ(GetHexDistance(rx - 23, ry - 23), 4);  // the square reaches 4 cells from (23, 23)
}
