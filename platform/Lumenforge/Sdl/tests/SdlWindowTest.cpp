// The SDL window on the X server of the test fixture: what it shows reads
// back as the frame it was given, and a quit ends the event pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Lumenforge/Sdl/SdlLumenforge.h"
#include "platform/Lumenforge/Sdl/SdlSignalry.h"

namespace
{
// The fixture's display, or a failure: a display test never passes by
// running nothing.
void UseFixtureDisplay()
{
    const char* file = std::getenv("KS_DISPLAY_FILE");
    ASSERT_NE(file, nullptr) << "KS_DISPLAY_FILE names no file: run the tests through CTest";
    std::ifstream in(file);
    std::string display;
    ASSERT_TRUE(std::getline(in, display) && !display.empty()) << "no display number in " << file;
    setenv("DISPLAY", (":" + display).c_str(), 1);
}

TEST(SdlWindow, ShowsTheFrameItIsGivenPixelForPixel)
{
    UseFixtureDisplay();
    CSdlLumenforge window;
    std::string error;
    ASSERT_TRUE(window.Open("test", 321, 203, false, true, error)) << error;
    EXPECT_EQ(window.GetClientWidth(), 321);
    EXPECT_EQ(window.GetClientHeight(), 203);
    CFrameBuffer frame(321, 203);
    for (int y = 0; y < 203; ++y)
        for (int x = 0; x < 321; ++x)
            frame.PutPixel(x, y, uint32_t(x * 0x010203 + y * 0x030201) & 0xFFFFFF);
    ASSERT_TRUE(window.Present(frame)) << window.GetError();
    CFrameBuffer shown;
    ASSERT_TRUE(window.ReadBack(shown)) << window.GetError();
    EXPECT_EQ(shown.GetWidth(), 321);
    EXPECT_EQ(shown.Hash(), frame.Hash());
}

TEST(SdlWindow, AQuitEndsTheEventPump)
{
    UseFixtureDisplay();
    CSdlLumenforge window;
    std::string error;
    ASSERT_TRUE(window.Open("test", 64, 48, false, true, error)) << error;
    CSdlSignalry events;
    EXPECT_TRUE(events.DispatchSystemMessages());
    events.PostQuit();
    EXPECT_FALSE(events.DispatchSystemMessages());
    EXPECT_FALSE(events.DispatchSystemMessages());  // and stays ended
}
}  // namespace
