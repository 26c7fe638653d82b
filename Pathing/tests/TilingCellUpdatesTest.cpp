#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/tests/WorldFixture.h"

namespace
{
// A map with a lake, slow ground, rock, three players and scattered
// blocked cells, so that changes meet every kind of neighbour.
const char* const MIXED = R"(
size 64
fill ground 16
rect ground 30 30 45 40 5
rect ground 5 40 20 55 17
disc ground 50 12 6 18
rect ground 10 5 14 9 80
rect owner 2 2 28 28 1
rect owner 34 2 61 26 2
disc owner 20 48 9 3
rect cellflags 8 20 25 20 1
rect cellflags 40 45 40 60 1
disc ground 52 52 4 19        # ground of no walking kind
)";

uint32_t g_uSeed = 12345;
int Random(int n)
{
    g_uSeed = g_uSeed * 1812433253u + 1;
    return int((g_uSeed >> 16) % uint32_t(n));
}

// True when the two labelings split the cells in the same way.
::testing::AssertionResult SamePartition(const std::vector<int>& a, const std::vector<int>& b, const char* what)
{
    std::map<int, int> ab;
    std::map<int, int> ba;
    for (size_t cell = 0; cell < a.size(); ++cell)
    {
        if ((a[cell] == 0) != (b[cell] == 0))
            return ::testing::AssertionFailure() << what << ": cell " << cell << " labelled " << a[cell] << " vs "
                                                 << b[cell];
        if (!a[cell])
            continue;
        auto [i, newA] = ab.emplace(a[cell], b[cell]);
        auto [j, newB] = ba.emplace(b[cell], a[cell]);
        if (i->second != b[cell] || j->second != a[cell])
            return ::testing::AssertionFailure() << what << ": cell " << cell << " (" << cell % 64 << ", "
                                                 << cell / 64 << ") splits differently";
    }
    return ::testing::AssertionSuccess();
}

struct SSnapshot
{
    std::vector<int> m_aiLandTile, m_aiClearanceTile, m_aiWalk, m_aiClearanceWalk, m_aiEco, m_aiOwner, m_aiBorder;
    std::vector<int> m_aiSizes;  // per cell: its tile's cells, its sectors' cells
    int m_aiOwnerLand[9] = {};
};

SSnapshot Take(const CTiling& tiling, const T_GFX_MAP_ELEMENT* render, int cells)
{
    SSnapshot s;
    for (int cell = 0; cell < cells; ++cell)
    {
        s.m_aiLandTile.push_back(tiling.IsRealTile(tiling.GetLandTile(cell)) ? tiling.GetLandTile(cell) : 0);
        s.m_aiClearanceTile.push_back(tiling.IsRealTile(tiling.GetClearanceTile(cell)) ? tiling.GetClearanceTile(cell)
                                                                                        : 0);
        s.m_aiWalk.push_back(tiling.GetWalkSector(cell));
        s.m_aiClearanceWalk.push_back(tiling.GetClearanceSector(cell));
        s.m_aiEco.push_back(tiling.GetEcoSector(cell));
        s.m_aiOwner.push_back(tiling.GetCellOwner(cell) + 1);
        s.m_aiBorder.push_back(render[cell].m_byGfxInfo & 0x80 ? 2 : 1);
        const uint16_t tile = uint16_t(s.m_aiLandTile.back());
        s.m_aiSizes.push_back(tile ? CTiles::TileCells(tiling.GetTile(tile).m_uKind) : 0);
        s.m_aiSizes.push_back(tiling.GetWalkSectorSize(s.m_aiWalk.back()));
        s.m_aiSizes.push_back(tiling.GetWalkSectorSize(s.m_aiClearanceWalk.back()));
        s.m_aiSizes.push_back(tiling.GetEcoSectorSize(s.m_aiEco.back()));
    }
    for (int p = 0; p <= 8; ++p)
        s.m_aiOwnerLand[p] = tiling.GetOwnerLandCells(p);
    return s;
}
// The tiling after cell changes must equal the same map built whole.
void ExpectSameAsFullBuild()
{
    const int width = g_WorldManager.GetWidth();
    ASSERT_TRUE(g_Tiling.CheckArena());
    const int cells = g_WorldManager.GetCellCount();
    const SSnapshot changed = Take(g_Tiling, g_WorldManager.GetRenderLayer()->GetCells(), cells);

    // Economy sizes agree with what the sector manager was told.
    for (int cell = 0; cell < cells; ++cell)
    {
        if (changed.m_aiEco[size_t(cell)])
        {
            ASSERT_EQ(g_ESMgr.GetCellCount(changed.m_aiEco[size_t(cell)]),
                      g_Tiling.GetEcoSectorSize(changed.m_aiEco[size_t(cell)]));
        }
    }

    // The same map built whole by a second tiling.
    std::vector<T_GFX_MAP_ELEMENT> render(g_WorldManager.GetRenderLayer()->GetCells(),
                                          g_WorldManager.GetRenderLayer()->GetCells() + cells);
    for (auto& r : render)
        r.m_byGfxInfo = 0;
    std::vector<uint8_t> flags(g_WorldManager.GetFlagLayer()->GetCells(),
                               g_WorldManager.GetFlagLayer()->GetCells() + cells);
    std::vector<uint16_t> land(size_t(cells), 0);
    std::vector<uint16_t> clearance(size_t(cells), 0);
    std::vector<uint8_t> scratch(size_t(cells), 0);
    for (int cell = 0; cell < cells; ++cell)
        land[size_t(cell)] = uint16_t(g_Tiling.GetCellOwner(cell));
    auto whole = std::make_unique<CTiling>();
    whole->Init(width, render.data(), flags.data(), land.data(), clearance.data(), scratch.data(), false);
    const SSnapshot built = Take(*whole, render.data(), cells);
    whole->Done();

    EXPECT_TRUE(SamePartition(changed.m_aiLandTile, built.m_aiLandTile, "land tiles"));
    EXPECT_TRUE(SamePartition(changed.m_aiClearanceTile, built.m_aiClearanceTile, "clearance tiles"));
    EXPECT_TRUE(SamePartition(changed.m_aiWalk, built.m_aiWalk, "walkable sectors"));
    EXPECT_TRUE(SamePartition(changed.m_aiClearanceWalk, built.m_aiClearanceWalk, "clearance sectors"));
    EXPECT_TRUE(SamePartition(changed.m_aiEco, built.m_aiEco, "economy sectors"));
    EXPECT_EQ(changed.m_aiOwner, built.m_aiOwner);
    EXPECT_EQ(changed.m_aiBorder, built.m_aiBorder);
    EXPECT_EQ(changed.m_aiSizes, built.m_aiSizes);
    for (int p = 0; p <= 8; ++p)
        EXPECT_EQ(changed.m_aiOwnerLand[p], built.m_aiOwnerLand[p]) << "player " << p;
}

class CTilingCellUpdatesTest : public ::testing::Test
{
protected:
    void TearDown() override { TearDownWorld(); }
};
}  // namespace

// Changing a map cell by cell must leave the same tiles, walkable sectors,
// economy sectors, owners and borders as building the changed map whole.
TEST_F(CTilingCellUpdatesTest, IncrementalChangesAgreeWithAFullBuild)
{
    for (int round = 0; round < 3; ++round)
    {
        BuildWorld(MIXED);
        const int width = g_WorldManager.GetWidth();
        for (int step = 0; step < 2500; ++step)
        {
            const int x = 2 + Random(width - 4);
            const int y = 2 + Random(width - 4);
            switch (Random(5))
            {
            case 0:
            case 1: g_Tiling.BlockCell(x, y); break;
            case 2:
            case 3: g_Tiling.UnblockCell(x, y); break;
            default: g_Tiling.SetCellOwner(x, y, Random(4)); break;
            }
        }
        ExpectSameAsFullBuild();
        TearDownWorld();
    }
}

// Owner changes apply on the map's outermost rows and columns too, beside
// blocked land that reaches in from the edge; the tiling must still equal a
// full build of the changed map.
TEST_F(CTilingCellUpdatesTest, OwnerChangesOnTheMapEdgeAgreeWithAFullBuild)
{
    BuildWorld(MIXED + std::string("rect cellflags 0 0 3 1 1\nrect cellflags 62 30 63 34 1\n"));
    const int width = g_WorldManager.GetWidth();
    const int last = width - 1;
    for (int i = 0; i < width; ++i)
    {
        const int owner = 1 + i / 16 % 3;
        g_Tiling.SetCellOwner(i, 0, owner);
        g_Tiling.SetCellOwner(i, last, owner);
        g_Tiling.SetCellOwner(0, i, 4 - owner);
        g_Tiling.SetCellOwner(last, i, 4 - owner);
    }
    EXPECT_EQ(g_Tiling.GetCellOwner(Cell(20, 0)), 2);
    EXPECT_EQ(g_Tiling.GetCellOwner(Cell(0, 20)), 2);
    EXPECT_EQ(g_Tiling.GetCellOwner(Cell(last, 40)), 1);
    EXPECT_EQ(g_Tiling.GetCellOwner(Cell(2, 1)), 0);  // blocked, not on the edge
    // The outermost rows and columns are blocked: they take the owner number
    // only, beside the tiles of the free cells next to them.
    EXPECT_EQ(g_Tiling.GetLandTile(Cell(20, 0)), 2);
    EXPECT_EQ(g_Tiling.GetEcoSector(Cell(20, 0)), 0);
    EXPECT_EQ(g_Tiling.GetCellOwner(Cell(20, 1)), 0);
    ExpectSameAsFullBuild();
    // Back to no owner along the bottom row.
    for (int i = 0; i < width; ++i)
        g_Tiling.SetCellOwner(i, last, 0);
    EXPECT_EQ(g_Tiling.GetCellOwner(Cell(20, last)), 0);
    ExpectSameAsFullBuild();
}
