// The full build checked cell by cell against its rules: tiles are the
// maximal connected groups of one class inside a block, numbered block by
// block in the order of their first cells (land tiles, then clearance
// tiles), clearance tiles cover exactly the land cells with no blocked cell
// within two, and every tile is linked to exactly the tiles it touches.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WorldCore/GroundTypes.h"
#include "Pathing/tests/WorldFixture.h"

namespace
{
// Reads in binary mode so the text arrives byte for byte. A file that can't be opened yields an
// empty string, because the loop condition tests the handle before each read.
std::string ReadFile(const std::string& path)
{
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char buffer[4096];
    for (size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    if (f)
        std::fclose(f);
    return text;
}

// Lakes, slow ground, rock, single-cell territories of three owners that
// alternate so that no two neighbours agree (256 tiles in one block),
// diagonal stripes whose cells meet only corner to corner, and a blocked
// comb: many small tiles of every kind.
std::string Mixed()
{
    std::string source = R"(
size 64
fill ground 16
disc ground 40 40 6 5
disc ground 12 44 4 17
rect ground 44 6 52 12 80
rect cellflags 20 4 20 14 1
rect cellflags 24 4 24 14 1
rect cellflags 21 10 23 10 1
cell cellflags 6 6 1
legend owner a 1
legend owner b 2
legend owner c 3
grid owner 16 16
)";
    for (int y = 0; y < 16; ++y)
    {
        std::string row;
        // A step along x or y changes x + y by 1 and a step along both changes it by 2. None is a
        // multiple of 3, so no neighbour has the same owner and each cell of block (1, 1) becomes
        // its own tile.
        for (int x = 0; x < 16; ++x)
            row += char('a' + (x + y) % 3);
        source += row + "\n";
    }
    source += "end\ngrid owner 32 48\n";
    for (int y = 0; y < 16; ++y)
    {
        std::string row;
        // x - y falls as low as -15, and % would then give a negative letter offset. Adding 48, a
        // multiple of 3, keeps the value positive without shifting the pattern. The owner stays
        // the same where x and y grow together, which makes the stripes.
        for (int x = 0; x < 16; ++x)
            row += char('a' + (x - y + 48) % 3);
        source += row + "\n";
    }
    source += "end\nrect owner 34 2 60 20 2\n";
    return source;
}

struct SBuildCase
{
    const char* m_szName;
    std::string m_strSource;
};

// Each test runs once per map, with the world built anew from the map's text and torn down
// afterwards.
class CTilingBuildRulesTest : public ::testing::TestWithParam<SBuildCase>
{
protected:
    void SetUp() override { BuildWorld(GetParam().m_strSource); }
    void TearDown() override { TearDownWorld(); }

    static int Width() { return g_WorldManager.GetWidth(); }
    // Returns the tile of a cell in the land or clearance array, or 0 if it has none. The arrays
    // also hold values that are not tiles: owner numbers below 10 on blocked land, and ship words
    // from 0x8000 up on water. The range test drops both before the table is asked.
    static uint16_t TileIn(bool land, int cell)
    {
        const uint16_t id = land ? g_Tiling.GetLandTile(cell) : g_Tiling.GetClearanceTile(cell);
        return id >= 10 && id <= 32766 && g_Tiling.IsTile(id) ? id : 0;
    }
    static uint32_t TypeOf(uint16_t id) { return id ? g_Tiling.GetTile(id).m_uKind & TileKind::TYPE_MASK : 0; }
    // Cells off the map count as blocked, so clearance keeps its distance from the map's edge as
    // well.
    static bool Blocked(int x, int y)
    {
        return x < 0 || y < 0 || x >= Width() || y >= Width() ||
               (g_WorldManager.GetFlagLayer()->GetCells()[Cell(x, y)] & 0x01);
    }
};
}  // namespace

TEST_P(CTilingBuildRulesTest, TilesAreNumberedBlockByBlockInTheOrderOfTheirFirstCells)
{
    const int blocks = Width() / 16;
    int next = 10;
    for (int by = 0; by < blocks; ++by)
    {
        for (int bx = 0; bx < blocks; ++bx)
        {
            for (const bool land : {true, false})
            {
                for (int y = by * 16; y < by * 16 + 16; ++y)
                {
                    for (int x = bx * 16; x < bx * 16 + 16; ++x)
                    {
                        const uint16_t id = TileIn(land, Cell(x, y));
                        // An id below next was met earlier in the scan. Any other must be exactly
                        // next: after 10 is first seen, a first sight of 12 fails because 11 was
                        // skipped.
                        if (id && id >= next)
                        {
                            ASSERT_EQ(id, next) << "block " << bx << "," << by << " cell " << x << "," << y;
                            ++next;
                        }
                    }
                }
            }
        }
    }
    // No id may remain above the last one seen on the map.
    EXPECT_EQ(next - 1, g_Tiling.GetHighestId());
}

TEST_P(CTilingBuildRulesTest, TilesAreTheConnectedGroupsOfOneClassInsideABlock)
{
    const int w = Width();
    // Indexed by tile id; TileIn returns at most 32766.
    std::vector<int> cells(32768, 0);
    for (const bool land : {true, false})
    {
        std::fill(cells.begin(), cells.end(), 0);
        for (int y = 0; y < w; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const uint16_t id = TileIn(land, Cell(x, y));
                if (!id)
                    continue;
                ++cells[id];
                const STile& tile = g_Tiling.GetTile(id);
                const int px = int(tile.m_uPosition & 0xFFFF);
                const int py = int(tile.m_uPosition >> 16);
                // The tile's stored position and each of its cells must share a block, so no tile
                // crosses a block border.
                ASSERT_EQ(px >> 4, x >> 4);
                ASSERT_EQ(py >> 4, y >> 4);
                // Neighbours in the same block of the same class share the tile.
                for (int d = 0; d < 6; ++d)
                {
                    const int nx = x + g_acDirDx[d];
                    const int ny = y + g_acDirDy[d];
                    // Tiles end at block borders, so a neighbour in another block has a different
                    // id even when its class is the same.
                    if (nx < 0 || ny < 0 || nx >= w || ny >= w || nx >> 4 != x >> 4 || ny >> 4 != y >> 4)
                        continue;
                    const uint16_t other = TileIn(land, Cell(nx, ny));
                    if (other && TypeOf(other) == TypeOf(id))
                    {
                        ASSERT_EQ(other, id) << x << "," << y << " dir " << d;
                    }
                }
            }
        }
        // Each tile is one connected group: a flood from its position inside
        // the tile reaches all of its cells, which its count gives.
        for (int id = 10; id <= g_Tiling.GetHighestId(); ++id)
        {
            // Ids of the other array have no cells in this pass and are checked in their own.
            if (!cells[id])
                continue;
            const STile& tile = g_Tiling.GetTile(uint32_t(id));
            // Bits 13 to 21 of the kind hold the cell count. Nine bits reach 511, enough for the
            // 256 cells of a full block.
            EXPECT_EQ(int(tile.m_uKind >> 13 & 0x1FF), cells[id]) << id;
            const int start = Cell(int(tile.m_uPosition & 0xFFFF), int(tile.m_uPosition >> 16));
            ASSERT_EQ(TileIn(land, start), id) << "position outside tile " << id;
            std::set<int> seen{start};
            std::vector<int> queue{start};
            // The queue grows while it is walked, so the loop goes by index; push_back may move
            // the storage and would invalidate iterators.
            for (size_t head = 0; head < queue.size(); ++head)
            {
                const int c = queue[head];
                for (int d = 0; d < 6; ++d)
                {
                    const int nx = c % w + g_acDirDx[d];
                    const int ny = c / w + g_acDirDy[d];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= w)
                        continue;
                    const int n = Cell(nx, ny);
                    // insert reports true only for a new cell, so each cell is queued once and the
                    // flood ends. No block test is needed, as the scan above has already tied all
                    // the tile's cells to one block.
                    if (TileIn(land, n) == id && seen.insert(n).second)
                        queue.push_back(n);
                }
            }
            // Two separate patches sharing an id would pass the count check above, but the flood
            // reaches only the patch that holds the position.
            EXPECT_EQ(int(seen.size()), cells[id]) << "tile " << id << " falls apart";
        }
    }
}

TEST_P(CTilingBuildRulesTest, ClearanceTilesCoverTheLandFarFromBlockedCells)
{
    const int w = Width();
    for (int y = 0; y < w; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // Water cells are skipped because the clearance array holds ship words there, not
            // tiles.
            if (!(GroundType::GetProperty(g_WorldManager.GetGroundType(Cell(x, y))) & GroundType::LAND))
                continue;
            bool near = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (dx - dy >= -2 && dx - dy <= 2)  // the 19 cells within grid distance 2
                        near |= Blocked(x + dx, y + dy);
            const uint16_t id = TileIn(false, Cell(x, y));
            // Checked both ways: a cell near a block must have no clearance tile, and a cell far
            // from one must have it. At x = 1 the scan reaches x = -1, so the cell counts as near.
            EXPECT_EQ(id != 0, !near) << x << "," << y;
            if (id)
            {
                EXPECT_TRUE(g_Tiling.GetTile(id).m_uKind & TileKind::CLEARANCE);
            }
        }
    }
}

TEST_P(CTilingBuildRulesTest, EveryTileIsLinkedToExactlyTheTilesItTouches)
{
    const int w = Width();
    // For each tile id, the ids found next to its cells, gathered from the arrays alone and
    // independent of the stored links.
    std::vector<std::set<uint16_t>> touching(32768);
    for (const bool land : {true, false})
    {
        for (int y = 0; y < w; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const uint16_t id = TileIn(land, Cell(x, y));
                for (int d = 0; d < 6 && id; ++d)
                {
                    const int nx = x + g_acDirDx[d];
                    const int ny = y + g_acDirDy[d];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= w)
                        continue;
                    // Both ids come from the same array, so a land tile is never expected to link
                    // to a clearance tile. Block borders are not skipped here, since links are
                    // what join tiles across them.
                    const uint16_t other = TileIn(land, Cell(nx, ny));
                    if (other && other != id)
                        touching[id].insert(other);
                }
            }
        }
    }
    for (int id = 10; id <= g_Tiling.GetHighestId(); ++id)
    {
        const uint32_t list = g_Tiling.GetLinkList(uint16_t(id));
        std::set<uint16_t> linked;
        for (int i = 0; i < g_Tiling.GetLinkCount(list); ++i)
            linked.insert(g_Tiling.GetLink(list, i));
        // The set swallows repeats, so a list of three links naming two tiles gives 2 against 3
        // and fails here; the comparison below would miss it.
        EXPECT_EQ(int(linked.size()), g_Tiling.GetLinkCount(list)) << "duplicate link of tile " << id;
        // Equal sets rule out both a missing link and one to a tile that isn't touched. A tile
        // with no neighbours must have an empty list.
        ASSERT_EQ(linked, touching[size_t(id)]) << "tile " << id;
    }
}

// The map texts are made while the tests are registered, before any of them runs. The last
// argument names each case after its map; gtest needs these names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Maps, CTilingBuildRulesTest,
                         ::testing::Values(SBuildCase{"Mixed", Mixed()},
                                           SBuildCase{"TestSmall", ReadFile(KS_SOURCE_DIR "/data/Map/TestSmall.txt")},
                                           SBuildCase{"TwoIslands", ReadFile(KS_SOURCE_DIR "/data/Map/TwoIslands.txt")}),
                         [](const ::testing::TestParamInfo<SBuildCase>& info) { return info.param.m_szName; });
