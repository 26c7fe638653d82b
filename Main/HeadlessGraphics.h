#pragma once
// The shell's graphics for a run without a window, as one object: the
// installation's graphics archive mounted, the graphics library's headless
// stand-in and the graphics-set manager created and made the program's,
// the standard sets loaded and checked, and the simulation's frame counts
// and sprite index installed from them. The headless game runs on it, and
// so do the tests and benchmarks that run whole games: they count every
// job step in the frames of the bundled sets, exactly as the program does.
//
// Refused (IsReady() false, GetError() says why) when the archive cannot
// be read or a standard set is incomplete; nothing is installed then. The
// destructor takes everything back in the reverse order and puts back what
// the program-wide pointers held before. The archive stays mounted: the
// archive manager keeps what it mounts for the life of the process, and a
// second object on the same installation reuses it.

#include <memory>
#include <optional>
#include <string>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "Units/Settler/SettlerServices.h"

class CGfxManager;
class CHeadlessLumenforge;
class ILumenforge;

class CHeadlessGraphics
{
public:
    // installation: the folder that holds gfx.lib, as a game path.
    explicit CHeadlessGraphics(const std::string& installation);
    ~CHeadlessGraphics();
    CHeadlessGraphics(const CHeadlessGraphics&) = delete;
    CHeadlessGraphics& operator=(const CHeadlessGraphics&) = delete;

    bool IsReady() const { return m_bReady; }
    // Why the graphics were refused, a sentence for the user; empty when ready.
    const std::string& GetError() const { return m_Error; }

    // Null when refused before they were created.
    CHeadlessLumenforge* GetLumenforge() { return m_pLumenforge.get(); }
    CGfxManager* GetManager() { return m_pManager.get(); }

private:
    bool Mount(const std::string& installation);
    void Release();

    bool m_bReady = false;
    std::string m_Error;
    std::unique_ptr<CHeadlessLumenforge> m_pLumenforge;
    ILumenforge* m_pPreviousLumenforge = nullptr;
    std::unique_ptr<CGfxManager> m_pManager;
    CGfxManager* m_pPreviousManager = nullptr;
    std::optional<TScopedService<IGfxFrameCounts>> m_FrameCountsSlot;
    std::optional<TScopedService<IGfxSpriteIndex>> m_SpriteIndexSlot;
};
