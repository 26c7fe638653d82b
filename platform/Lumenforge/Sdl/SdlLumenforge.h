#pragma once
// The window that shows the graphics library's frames on SDL: a window
// (resizable, or borderless full screen), a renderer (accelerated, or SDL's
// software renderer in pure software mode) and a texture the frame buffer
// is copied into. It only shows: the frame is drawn beforehand by the
// engine, and what the window shows can be read back (for screenshots and
// grabs), pixel for pixel the frame it was given.

#include <string>

#include "platform/Lumenforge/FrameBuffer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class CSdlLumenforge
{
public:
    CSdlLumenforge() = default;
    ~CSdlLumenforge();
    CSdlLumenforge(const CSdlLumenforge&) = delete;
    CSdlLumenforge& operator=(const CSdlLumenforge&) = delete;

    // Opens the window; false with a sentence in `error` when there is no
    // display or SDL refuses, and nothing is left open then.
    bool Open(const std::string& title, int width, int height, bool fullScreen, bool software, std::string& error);
    bool IsOpen() const { return m_pWindow != nullptr; }
    void Close();

    // The size of the window's drawing area.
    int GetClientWidth() const;
    int GetClientHeight() const;

    // Shows the frame, scaled to the drawing area when the sizes differ.
    bool Present(const CFrameBuffer& frame);
    // What the window shows of the last frame, at its drawing area's size
    // (the frame drawn once more and read before it is shown).
    bool ReadBack(CFrameBuffer& frame);
    const std::string& GetError() const { return m_Error; }

private:
    bool Fail(const char* what);

    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;
    int m_iTextureWidth = 0;
    int m_iTextureHeight = 0;
    bool m_bVideoStarted = false;
    std::string m_Error;
};
