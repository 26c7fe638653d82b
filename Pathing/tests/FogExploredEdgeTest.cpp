// The land-explored check on a map of eight blocks a side (128 cells): the
// blocks of the outer two rings always pass, blocks of the third ring fail
// from 128 unexplored land cells, the inner ones from 24. The explored land
// comes from the local player's territory, which lets the fog see six rings
// around it.

#include <gtest/gtest.h>

#include <string>

#include "Pathing/Fogging.h"
#include "Pathing/tests/FogSightFixture.h"
#include "Pathing/tests/WorldFixture.h"

namespace
{
class FogExploredEdgeTest : public ::testing::Test
{
protected:
    void TearDown() override { TearDownWorld(); }

    bool AlmostAllExplored(const std::string& territory)
    {
        BuildWorld("size 128\nfill ground 16\n" + territory);
        SeeAsPlayerOne();
        g_Fogging.Rebuild();
        g_Fogging.EnableLandExploredCheck(1);
        for (int i = 0; i < 40; ++i)
            g_Tiling.Tick();
        const bool explored = g_Fogging.IsAlmostAllLandExplored();
        TearDownWorld();
        return explored;
    }
};

// Player 1 owns the whole map but for the second ring of blocks (cells 16
// to 31 and 96 to 111 from each edge): each block there keeps at least ten
// unexplored columns, and still the check passes.
TEST_F(FogExploredEdgeTest, SecondRingOfBlocksMayStayUnexplored)
{
    const std::string secondRingUnowned =
        "rect owner 0 0 127 127 1\nrect owner 16 16 111 111 0\nrect owner 32 32 95 95 1\n";
    EXPECT_TRUE(AlmostAllExplored(secondRingUnowned));
    // The same with a third-ring block (2, 2) left out too fails there.
    EXPECT_FALSE(AlmostAllExplored(secondRingUnowned + "rect owner 32 32 47 47 0\n"));
}

// Holes in the territory: a hole of radius r leaves the cells within r - 3
// of its centre unexplored, 19 cells for radius 5 and 37 for radius 6.
TEST_F(FogExploredEdgeTest, ThresholdsOfTheThirdRingAndTheInnerBlocks)
{
    struct SCase
    {
        const char* name;
        const char* hole;
        bool explored;
    };
    const SCase cases[] = {
        {"37 cells in an inner block", "disc owner 56 56 6 0", false},
        {"19 cells in an inner block", "disc owner 56 56 5 0", true},
        {"37 cells in a third-ring block", "disc owner 40 56 6 0", true},
        {"37 cells in the second ring", "disc owner 24 56 6 0", true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(AlmostAllExplored(std::string("rect owner 0 0 127 127 1\n") + c.hole + "\n"), c.explored) << c.name;
}
}  // namespace
