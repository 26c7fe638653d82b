/*
 * Plays the headless game in a real window. RunWindowGame opens the window, then hooks one
 * CWindowPass into the game as both start and tick observer, and the game's Run drives everything
 * from there. On each call the pass takes in window events, draws the world into its pixel buffer,
 * presents it and, on request, reads the shown picture back for a screenshot or a grab.
 */
#include "Main/WindowGame.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "Main/FrameGrab.h"
#include "Main/GameFrame.h"
#include "Main/Gfx/GfxManager.h"
#include "Main/Gfx/GfxSprites.h"
#include "Main/HeadlessGame.h"
#include "Main/Screenshot.h"
#include "libs/support/Tallowkit.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "platform/Lumenforge/Sdl/SdlLumenforge.h"
#include "platform/Lumenforge/Sdl/SdlSignalry.h"

namespace
{
// Screen mode 2 and the cells of the middle zoom.
constexpr int WINDOW_WIDTH = 1024;
constexpr int WINDOW_HEIGHT = 768;
constexpr int CELL_WIDTH = 24;

// Keeps references to the options and the window, so both must outlive it. The frame, the pixel
// buffer and the event source persist from one call to the next; the sprites are made anew.
class CWindowPass
{
public:
    CWindowPass(const SHeadlessOptions& options, CSdlLumenforge& window)
        : m_Options(options), m_Window(window), m_Grab("Grab")
    {
        m_Frame.SetCellWidth(CELL_WIDTH);
        m_Frame.SetViewCell(options.m_iViewX, options.m_iViewY);
    }

    // Draws and shows the world after the tick, and grabs it when asked.
    void Show(uint32_t tick)
    {
        m_Events.DispatchSystemMessages();
        int width = 0, height = 0;
        if (m_Events.TakeResize(width, height))
            TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Window: client area %d x %d", width, height);
        // The assignment destroys the previous sprites while m_Frame still points at them, so
        // SetSprites has to follow before the frame is used. Without a graphics manager the frame
        // gets null.
        m_pSprites = g_pGfxManager ? std::make_unique<CGfxSprites>(*g_pGfxManager) : nullptr;
        m_Frame.SetSprites(m_pSprites.get());
        // The cast is unchecked and relies on the global device being a CHeadlessLumenforge; the
        // window's own device is m_Window.
        if (g_pLumenforge)
            m_Frame.SetEffects(static_cast<CHeadlessLumenforge*>(g_pLumenforge)->GetEffectSystem());
        // A client area of 0 x 0 still gives a buffer of 1 x 1.
        m_Pixels.Resize(std::max(m_Window.GetClientWidth(), 1), std::max(m_Window.GetClientHeight(), 1));
        m_Frame.Draw(m_Pixels);
        if (!m_Window.Present(m_Pixels))
            TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "Window: %s", m_Window.GetError().c_str());
        // However many requests have piled up, one picture is saved. It is read back after
        // Present, so it shows the frame just drawn.
        if (m_Events.TakeScreenshotRequests(false) > 0)
        {
            CFrameBuffer shown;
            const std::string path = m_Window.ReadBack(shown) ? Screenshot::Save(shown, "", Screenshot::DEFAULT_QUALITY) : "";
            if (!path.empty())
                TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Window: screenshot %s", path.c_str());
        }
        // Only an exact match counts: with grabs asked at 10 and 50, tick 11 saves nothing.
        const bool asked = std::find(m_Options.m_GrabAt.begin(), m_Options.m_GrabAt.end(), tick) !=
                           m_Options.m_GrabAt.end();
        if (asked && m_Grab.IsOn())
        {
            CFrameBuffer shown;
            if (m_Window.ReadBack(shown))
                m_Grab.Save(shown);
            else
                TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "Window: no read-back for the grab of tick %u",
                                     tick);
        }
    }

private:
    const SHeadlessOptions& m_Options;
    CSdlLumenforge& m_Window;
    CSdlSignalry m_Events;
    CGameFrame m_Frame;
    CFrameBuffer m_Pixels;
    CFrameGrab m_Grab;
    std::unique_ptr<CGfxSprites> m_pSprites;
};
}  // namespace

int RunWindowGame(const SHeadlessOptions& options, std::ostream& out, std::ostream& err)
{
    CSdlLumenforge window;
    std::string error;
    if (!window.Open("Keystead", WINDOW_WIDTH, WINDOW_HEIGHT, false, true, error))
    {
        err << "Keystead: the window cannot open (" << error << ").\n";
        return CHeadlessGame::EXIT_REFUSED;
    }
    // The observers capture pass by reference, and pass refers to window. Declared in this order,
    // they are destroyed in reverse: the game first, the window last.
    CWindowPass pass(options, window);
    CHeadlessGame game(options);
    game.SetStartObserver([&pass](uint32_t tick) { pass.Show(tick); });
    game.SetTickObserver([&pass](uint32_t tick) { pass.Show(tick); });
    return game.Run(out, err);
}
