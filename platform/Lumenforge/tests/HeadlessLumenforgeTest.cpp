/*
 * Drives the headless graphics library through its interface and compares the answers with
 * projection, recording and colour rules worked out by hand. The projection tests set a map size
 * first and then move the view, since both decide what a map position yields. The other tests read
 * back the text log of calls, the kept settings and the player colours. Each test builds its own
 * object, so no log or view carries over from one to the next.
 */
#include "platform/Lumenforge/HeadlessLumenforge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace
{
TEST(HeadlessLumenforgeTest, ScreenOffsetsFollowTheProjectionAndTheView)
{
    CHeadlessLumenforge gfx(640, 480);
    int sx = -1, sy = -1;
    EXPECT_EQ(gfx.GetScreenOffsetsByMapIndices(1, 1, sx, sy), ScreenResult::FAILED);  // no map yet
    // A null layer with a 64 by 64 size is enough for the projection, which needs only the map's
    // extent.
    gfx.SetGfxLayerAccess(nullptr, 64, 64);
    EXPECT_EQ(gfx.GetScreenOffsetsByMapIndices(10, 4, sx, sy), ScreenResult::ON_SCREEN);
    // A step in x moves 32 pixels right; a step in y moves 16 down and 16 left, so (10, 4) lands
    // at (256, 64).
    EXPECT_EQ(sx, 10 * 32 - 4 * 16);
    EXPECT_EQ(sy, 4 * 16);
    gfx.SetView(500, 0);
    EXPECT_EQ(gfx.GetScreenOffsetsByMapIndices(10, 4, sx, sy), ScreenResult::OFF_SCREEN);
    // The offsets are still written when the point is off screen: 256 - 500 gives -244.
    EXPECT_EQ(sx, 10 * 32 - 4 * 16 - 500);
    // Indices run from 0 to 63 on this map, so x = 64 is the first one refused.
    EXPECT_EQ(gfx.GetScreenOffsetsByMapIndices(64, 0, sx, sy), ScreenResult::FAILED);
}

TEST(HeadlessLumenforgeTest, ClosestMapPointInvertsTheProjection)
{
    CHeadlessLumenforge gfx;
    gfx.SetMapSize(128, 128);
    gfx.SetView(100, 40);
    for (int y = 3; y < 40; y += 7)
        for (int x = 20; x < 60; x += 9)
        {
            int sx = 0, sy = 0;
            gfx.GetScreenOffsetsByMapIndices(x, y, sx, sy);
            // The point is nudged by (3, -2) so that the nearest map point must be found, not just
            // an exact hit. The answer packs y in the high 16 bits and x in the low ones: (20, 3)
            // gives 3 * 65536 + 20 = 196628.
            EXPECT_EQ(gfx.GetClosestMapPoint(sx + 3, sy - 2), uint32_t(y) << 16 | uint32_t(x)) << x << "," << y;
        }
}

TEST(HeadlessLumenforgeTest, RecordsCallsAndKeepsWhatItIsHanded)
{
    CHeadlessLumenforge gfx;
    EXPECT_FALSE(gfx.CanChangeGround(3, 4, 28));  // no rule handed over yet
    gfx.UpdateWorldPosition(3, 4);
    gfx.SetDarkLand(5, 6, true);
    gfx.SetFoggingRange(2, 9);
    gfx.EnableIconLayer(true);
    // The question is logged even though its answer was false, and a bool is written as 1.
    const std::vector<std::string> expected = {"CanChangeGround 3 4 28", "UpdateWorldPosition 3 4",
                                               "SetDarkLand 5 6 1", "SetFoggingRange 2 9", "EnableIconLayer 1"};
    EXPECT_EQ(gfx.GetCalls(), expected);
    EXPECT_EQ(gfx.GetFoggingFirstRow(), 2);
    EXPECT_EQ(gfx.GetFoggingLastRow(), 9);
    EXPECT_TRUE(gfx.IsIconLayerEnabled());
}
}  // namespace

TEST(HeadlessLumenforgeTest, AnswersGroundChangesWithTheRuleItIsHanded)
{
    CHeadlessLumenforge gfx;
    gfx.SetGroundChangeRule([](int x, int y, int groundType) { return x == 3 && y == 4 && groundType == 28; });
    EXPECT_TRUE(gfx.CanChangeGround(3, 4, 28));
    EXPECT_FALSE(gfx.CanChangeGround(3, 4, 29));
    EXPECT_FALSE(gfx.CanChangeGround(4, 4, 28));
    // The three questions are logged, but handing over the rule is not.
    EXPECT_EQ(gfx.GetCalls().size(), 3u);
}

// Eight colours that tell the players apart; any other number is black.
TEST(HeadlessLumenforgeTest, PlayerColoursAreEightDistinctColours)
{
    CHeadlessLumenforge gfx;
    std::vector<std::tuple<int, int, int>> seen;
    for (int colour = 0; colour < 8; ++colour)
    {
        const SGfxColour c = gfx.GetPlayerColor(colour);
        const std::tuple<int, int, int> rgb{c.m_byRed, c.m_byGreen, c.m_byBlue};
        EXPECT_NE(rgb, std::make_tuple(0, 0, 0)) << colour;
        // Only earlier colours are in the list at this point, so a count above 0 means two players
        // share one.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), rgb), 0) << colour;
        seen.push_back(rgb);
    }
    for (const int outside : {-1, 8, 255})
    {
        const SGfxColour c = gfx.GetPlayerColor(outside);
        EXPECT_EQ(c.m_byRed + c.m_byGreen + c.m_byBlue, 0) << outside;
    }
    EXPECT_TRUE(gfx.GetCalls().empty()) << "a question, not a call to record";
}
