/*
 * Drains SDL's event queue and turns it into a lasting quit flag, two key counters and the latest
 * window size. The Take methods hand these over and reset them, while the quit flag is never
 * cleared.
 */
#include "platform/Lumenforge/Sdl/SdlSignalry.h"

#include <SDL.h>

bool CSdlSignalry::DispatchSystemMessages()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            m_bQuit = true;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.scancode == SDL_SCANCODE_PRINTSCREEN)
                ++((event.key.keysym.mod & KMOD_SHIFT) ? m_iShiftedScreenshots : m_iScreenshots);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
                // Several size changes in one pass leave only the last size.
                m_bResized = true;
                m_iWidth = event.window.data1;
                m_iHeight = event.window.data2;
            }
            break;
        default:
            break;
        }
    }
    return !m_bQuit;
}

void CSdlSignalry::PostQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    // Normally the quit travels through the queue; without a running event subsystem, or when the
    // push fails, the flag is set directly.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || SDL_PushEvent(&event) < 0)
        m_bQuit = true;
}

int CSdlSignalry::TakeScreenshotRequests(bool shifted)
{
    int& count = shifted ? m_iShiftedScreenshots : m_iScreenshots;
    const int taken = count;
    count = 0;
    return taken;
}

bool CSdlSignalry::TakeResize(int& width, int& height)
{
    if (!m_bResized)
        return false;
    m_bResized = false;
    width = m_iWidth;
    height = m_iHeight;
    return true;
}
