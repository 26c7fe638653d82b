#include "Main/HeadlessGraphics.h"

#include <vector>

#include "BaseLib/ArchiveManager.h"
#include "Main/Gfx/GfxManager.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
constexpr const char* GFX_ARCHIVE = "gfx.lib";
}  // namespace

CHeadlessGraphics::CHeadlessGraphics(const std::string& installation)
{
    if (!Mount(installation))
    {
        m_Error = std::string("the graphics archive ") + GFX_ARCHIVE +
                  " cannot be read; a game cannot start without its graphics sets.";
        return;
    }
    m_pLumenforge = std::make_unique<CHeadlessLumenforge>();
    m_pPreviousLumenforge = g_pLumenforge;
    g_pLumenforge = m_pLumenforge.get();
    m_pManager = std::make_unique<CGfxManager>(m_pLumenforge->GetGfxMode() == 2);
    m_pPreviousManager = g_pGfxManager;
    g_pGfxManager = m_pManager.get();
    m_pLumenforge->SetReloadCallback(&CGfxManager::ReloadCallback);
    m_pManager->LoadStandardSets();
    // Frame counts are simulation time: a set without its tables would
    // count one frame for everything and run a different game.
    std::string why;
    const int incomplete = m_pManager->FindIncompleteStandardSet(&why);
    if (incomplete != -1)
    {
        m_Error = "graphics set " + std::to_string(incomplete) + " " + why +
                  "; a game cannot start without it. Please reinstall the game.";
        // The program-wide pointers already lead to this object's members here, so they must be
        // put back; a failed mount returns before any were changed.
        Release();
        return;
    }
    m_FrameCountsSlot.emplace(&m_pManager->GetFrameCounts());
    m_SpriteIndexSlot.emplace(&m_pManager->GetSpriteIndex());
    m_bReady = true;
}

CHeadlessGraphics::~CHeadlessGraphics()
{
    Release();
}

// Each installation's archive is mounted once: mounting it again would
// only stack a second copy of the same members.
bool CHeadlessGraphics::Mount(const std::string& installation)
{
    static std::vector<std::string> s_Mounted;
    // Archives are compared as text: "." gives "gfx.lib", the folder "data" gives "data/gfx.lib".
    const std::string archive = installation == "." ? std::string(GFX_ARCHIVE) : installation + "/" + GFX_ARCHIVE;
    for (const std::string& mounted : s_Mounted)
        if (mounted == archive)
            return true;
    if (CArchiveManager::GetInstance().MountArchive(archive.c_str(), 0) != ARCHIVE_MOUNTED)
        return false;
    // Noted only after success, so a later object tries a failed mount again.
    s_Mounted.push_back(archive);
    return true;
}

// May run twice, after a refusal and again from the destructor: the emptied pointers make the
// second run change nothing. The slots go first because they were filled from the manager, which
// must outlive them.
void CHeadlessGraphics::Release()
{
    m_bReady = false;
    m_SpriteIndexSlot.reset();
    m_FrameCountsSlot.reset();
    if (m_pManager)
    {
        g_pGfxManager = m_pPreviousManager;
        m_pManager.reset();
    }
    if (m_pLumenforge)
    {
        g_pLumenforge = m_pPreviousLumenforge;
        m_pLumenforge.reset();
    }
}
