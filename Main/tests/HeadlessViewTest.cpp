// The headless view's screen points: a cell's point relative to the view's
// top left cell, clamped to the screen as a pointer stays in its window,
// packed as the interface events carry it.

#include <gtest/gtest.h>

#include "Main/HeadlessView.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
TEST(HeadlessView, GivesACellsScreenPointClampedToTheScreen)
{
    CHeadlessLumenforge lumenforge(1024, 768);
    lumenforge.SetMapSize(64, 64);
    CHeadlessView view(lumenforge);
    view.MoveTo(10, 10);
    const struct
    {
        int m_iX, m_iY;
        int m_iScreenX, m_iScreenY;
    } cases[] = {
        {10, 10, 0, 0},        // the top left cell
        {22, 24, 160, 224},    // 22 * 32 - 24 * 16 - 160, 24 * 16 - 160
        {0, 30, 0, 320},       // left of the screen
        {63, 10, 1023, 0},     // right of it
        {40, 63, 112, 767},    // below it
        {70, 10, 1023, 0},     // off the map, by the same projection
        {10, 5, 80, 0},        // above the view
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.GetScreenPoint(c.m_iX, c.m_iY), int32_t(c.m_iScreenY << 16 | c.m_iScreenX))
            << c.m_iX << "," << c.m_iY;
    // Without a world the view shows no map cell and draws nothing.
    int x = -1, y = -1;
    EXPECT_FALSE(view.GetViewMapPosition(x, y));
    view.Draw();
    EXPECT_TRUE(lumenforge.GetDrawnEffects().empty());
}
}  // namespace
