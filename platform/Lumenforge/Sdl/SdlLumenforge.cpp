/*
 * Shows finished frames in an SDL window and copies what is shown back out. Open builds the video
 * subsystem, window and renderer in that order, and Close undoes whatever part of that exists, so
 * each failing step can simply call it. The texture is made later, by the first Present that has
 * pixels, and ReadBack draws from that same texture. SDL failures pass through Fail, which keeps
 * the text for GetError.
 */
#include "platform/Lumenforge/Sdl/SdlLumenforge.h"

#include <SDL.h>

CSdlLumenforge::~CSdlLumenforge() { Close(); }

bool CSdlLumenforge::Fail(const char* what)
{
    // SDL keeps one current error text, so it is copied here before later SDL calls, such as those
    // in Close, can replace it. The constant false lets callers fail in a single return.
    m_Error = std::string(what) + ": " + SDL_GetError();
    return false;
}

bool CSdlLumenforge::Open(const std::string& title, int width, int height, bool fullScreen, bool software,
                          std::string& error)
{
    // Opening again starts from nothing, so an earlier window is not leaked.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        Fail("no display");
        error = m_Error;
        return false;
    }
    // Set only after the init succeeded, because SDL counts subsystem starts and Close must quit
    // exactly once for each.
    m_bVideoStarted = true;
    // Without a display SDL falls back to drivers that show nothing; only
    // one asked for by name (SDL_VIDEODRIVER) counts as a display.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER"))
    {
        m_Error = "no display: SDL found none to show a window on";
        error = m_Error;
        Close();
        return false;
    }
    const Uint32 flags = fullScreen ? SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
    m_pWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_pWindow)
    {
        Fail("no window");
        error = m_Error;
        Close();
        return false;
    }
    if (software)
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // If the accelerated renderer is refused, the software one is tried before giving up.
    m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!m_pRenderer && !software)
        m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!m_pRenderer)
    {
        Fail("no renderer");
        error = m_Error;
        Close();
        return false;
    }
    return true;
}

void CSdlLumenforge::Close()
{
    // Children go before their parents: the texture belongs to the renderer, and the renderer to
    // the window. The cleared pointers make a second Close harmless, as when the destructor
    // follows an explicit one.
    if (m_pTexture)
        SDL_DestroyTexture(m_pTexture);
    if (m_pRenderer)
        SDL_DestroyRenderer(m_pRenderer);
    if (m_pWindow)
        SDL_DestroyWindow(m_pWindow);
    m_pTexture = nullptr;
    m_pRenderer = nullptr;
    m_pWindow = nullptr;
    m_iTextureWidth = m_iTextureHeight = 0;
    if (m_bVideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_bVideoStarted = false;
}

int CSdlLumenforge::GetClientWidth() const
{
    int w = 0, h = 0;
    if (m_pRenderer)
        SDL_GetRendererOutputSize(m_pRenderer, &w, &h);
    return w;
}

int CSdlLumenforge::GetClientHeight() const
{
    int w = 0, h = 0;
    if (m_pRenderer)
        SDL_GetRendererOutputSize(m_pRenderer, &w, &h);
    return h;
}

bool CSdlLumenforge::Present(const CFrameBuffer& frame)
{
    if (!m_pRenderer)
        return false;
    if (frame.GetWidth() <= 0 || frame.GetHeight() <= 0)
        return true;
    // The texture is reused while the frame size stays the same; going from 800 x 600 to 801 x 600
    // replaces it. If creation fails the pointer is null, so the next call tries again.
    if (!m_pTexture || m_iTextureWidth != frame.GetWidth() || m_iTextureHeight != frame.GetHeight())
    {
        if (m_pTexture)
            SDL_DestroyTexture(m_pTexture);
        m_pTexture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       frame.GetWidth(), frame.GetHeight());
        if (!m_pTexture)
            return Fail("no texture");
        m_iTextureWidth = frame.GetWidth();
        m_iTextureHeight = frame.GetHeight();
    }
    // The last argument is the bytes from one row to the next, four per pixel.
    if (SDL_UpdateTexture(m_pTexture, nullptr, frame.GetRow(0), frame.GetWidth() * 4) != 0)
        return Fail("frame not copied");
    if (SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, nullptr) != 0)
        return Fail("frame not shown");
    SDL_RenderPresent(m_pRenderer);
    return true;
}

bool CSdlLumenforge::ReadBack(CFrameBuffer& frame)
{
    if (!m_pRenderer)
        return false;
    frame.Resize(GetClientWidth(), GetClientHeight());
    if (frame.GetWidth() == 0 || frame.GetHeight() == 0)
        return true;
    // After a present SDL does not promise the back buffer's contents, so the texture is drawn
    // again before reading.
    if (m_pTexture && SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, nullptr) != 0)
        return Fail("frame not drawn again");
    return SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_RGB888, frame.GetRow(0), frame.GetWidth() * 4) ==
           0;
}
