/*
 * Checks that the headless dialog library remembers ignored dialogs, puts its status callback
 * ahead of the wanted state, and logs the setters in call order.
 */
#include "platform/Panewright2/HeadlessPanewright.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Ignores the wanted state, so its answers can be told apart from the fallback used without a
// callback.
bool OnlyDialog7(int dialog, int, int, int, int) { return dialog == 7; }
}  // namespace

TEST(HeadlessPanewrightTest, KeepsTheIgnoredDialogsAndAsksTheStatusCallback)
{
    CHeadlessPanewright gui;
    EXPECT_TRUE(gui.AskControlStatus(3, 10, 0, 1, 0)) << "no callback: the wanted state";
    EXPECT_FALSE(gui.AskControlStatus(3, 10, 0, 0, 0));
    gui.SetDlgToIgnore(36, true);
    gui.SetDlgToIgnore(12, true);
    gui.SetDlgToIgnore(12, false);
    EXPECT_TRUE(gui.IsDlgIgnored(36));
    EXPECT_FALSE(gui.IsDlgIgnored(12));
    gui.SetCtrlStatusCallback(OnlyDialog7);
    // The wanted state is 0 here and 1 in the next check; both answers go against it, so they come
    // from the callback.
    EXPECT_TRUE(gui.AskControlStatus(7, 10, 0, 0, 0));
    EXPECT_FALSE(gui.AskControlStatus(3, 10, 0, 1, 0));
    gui.Resize(-1, -1, -1, -1);
    gui.SetCtrlStatusCallback(nullptr);
    // Status questions leave no line, and a callback is logged as 1 when set and 0 when null.
    const std::vector<std::string> expected = {"SetDlgToIgnore 36 1", "SetDlgToIgnore 12 1", "SetDlgToIgnore 12 0",
                                               "SetCtrlStatusCallback 1", "Resize -1 -1 -1 -1",
                                               "SetCtrlStatusCallback 0"};
    EXPECT_EQ(gui.GetCalls(), expected);
}
