// Exact results of the tiling that a comparison of two builds cannot see,
// because the incremental and the full build share them: which part of a
// split economy sector keeps its id, and the border flag beside water.

#include <gtest/gtest.h>

#include <string>

#include "Pathing/tests/WorldFixture.h"

namespace
{
class TilingExactResultTest : public ::testing::Test
{
protected:
    void TearDown() override { TearDownWorld(); }
};

// A line of seven cells of player 1 whose middle cell lies on a block edge
// is cut there into two parts of three cells in two blocks. The parts are
// equally large, so the first neighbour tile in direction order (0 east,
// 2 south before 3 west and 5 north) keeps the sector's id and the other
// part gets the next id.
TEST_F(TilingExactResultTest, EvenSplitKeepsTheIdOnTheFirstPart)
{
    struct SCase
    {
        const char* name;
        const char* line;
        int cutX, cutY;
        int keptX, keptY;  // a cell of the part that keeps the id
        int freshX, freshY;
    };
    const SCase cases[] = {
        {"east-west line", "rect owner 12 8 18 8 1", 15, 8, 17, 8, 13, 8},
        {"north-south line", "rect owner 8 12 8 18 1", 8, 15, 8, 17, 8, 13},
    };
    for (const SCase& c : cases)
    {
        BuildWorld(std::string("size 32\nfill ground 16\n") + c.line + "\n");
        const uint16_t before = g_Tiling.GetEcoSector(Cell(c.cutX, c.cutY));
        ASSERT_NE(before, 0) << c.name;
        ASSERT_EQ(g_Tiling.GetEcoSectorSize(before), 7) << c.name;
        g_Tiling.SetCellOwner(c.cutX, c.cutY, 0);
        const uint16_t kept = g_Tiling.GetEcoSector(Cell(c.keptX, c.keptY));
        const uint16_t fresh = g_Tiling.GetEcoSector(Cell(c.freshX, c.freshY));
        EXPECT_EQ(kept, before) << c.name;
        EXPECT_EQ(fresh, before + 1) << c.name;
        EXPECT_EQ(g_Tiling.GetEcoSectorSize(kept), 3) << c.name;
        EXPECT_EQ(g_Tiling.GetEcoSectorSize(fresh), 3) << c.name;
        EXPECT_EQ(g_ESMgr.GetCellCount(kept), 3) << c.name;
        EXPECT_EQ(g_ESMgr.GetCellCount(fresh), 3) << c.name;
        EXPECT_EQ(g_ESMgr.GetOwner(fresh), 1) << c.name;
        EXPECT_EQ(g_ESMgr.GetSplits().m_iFirst, before) << c.name;
        EXPECT_EQ(g_ESMgr.GetSplits().m_iSecond, fresh) << c.name;
        TearDownWorld();
    }
}

// Owned land is a border cell when a neighbour has another owner and is not
// water; ground types 0 to 8 are water, 9 the first that is not. Both the
// full build and a change of one cell's owner give the same flags.
TEST_F(TilingExactResultTest, BorderFlagIgnoresWaterUpToGroundEight)
{
    for (int ground : {7, 8, 9, 16})
    {
        // Player 1 owns x 8..20; the column x 21 beside it has the ground
        // under test and no owner.
        BuildWorld("size 32\nfill ground 16\nrect owner 8 8 20 20 1\nrect ground 21 4 21 24 " +
                   std::to_string(ground) + "\nrect ground 22 4 31 24 5\n");
        const bool border = ground > 8;
        const T_GFX_MAP_ELEMENT* render = g_WorldManager.GetRenderLayer()->GetCells();
        EXPECT_EQ((render[Cell(20, 14)].m_byGfxInfo & 0x80) != 0, border) << "ground " << ground;
        EXPECT_EQ((render[Cell(19, 14)].m_byGfxInfo & 0x80) != 0, false) << "ground " << ground;
        EXPECT_NE(render[Cell(14, 8)].m_byGfxInfo & 0x80, 0) << "beside unowned grass";
        // The cell left of the column changes hands and back.
        g_Tiling.SetCellOwner(20, 14, 0);
        EXPECT_EQ(render[Cell(20, 14)].m_byGfxInfo & 0x80, 0) << "ground " << ground;
        EXPECT_NE(render[Cell(19, 14)].m_byGfxInfo & 0x80, 0) << "beside the unowned cell";
        g_Tiling.SetCellOwner(20, 14, 1);
        EXPECT_EQ((render[Cell(20, 14)].m_byGfxInfo & 0x80) != 0, border) << "ground " << ground;
        EXPECT_EQ(render[Cell(19, 14)].m_byGfxInfo & 0x80, 0) << "ground " << ground;
        TearDownWorld();
    }
}
}  // namespace
