#pragma once
// The window's events from SDL, as the game asks for them each pass: a
// quit (the window closed, or PostQuit), Print Screen presses (with and
// without Shift) and changes of the window's size. Input for the game
// itself (mouse, keys, wheel) is not taken yet.

#include <cstdint>

class CSdlSignalry
{
public:
    // The Print Screen key's number.
    static constexpr int KEY_PRINT_SCREEN = 0x2C;

    // Takes every waiting event; false once a quit was asked.
    bool DispatchSystemMessages();
    // Asks for the end: the next dispatch answers false.
    void PostQuit();
    bool IsQuitRequested() const { return m_bQuit; }
    // Print Screen presses since the last call; with Shift apart.
    int TakeScreenshotRequests(bool shifted);
    // True once when the window's size changed since the last call.
    bool TakeResize(int& width, int& height);

private:
    bool m_bQuit = false;
    int m_iScreenshots = 0;
    int m_iShiftedScreenshots = 0;
    bool m_bResized = false;
    int m_iWidth = 0;
    int m_iHeight = 0;
};
