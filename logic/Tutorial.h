#pragma once
// The tutorial's link between the interface and the map script: it turns
// the player's interface events into the script events a tutorial step
// waits for, keeps the locks that decide which controls the player may
// operate meanwhile, and points at the map with an arrow. Local to this
// machine; it feeds the script, so it runs only in a tutorial without
// network.

#include "WorldCore/ScriptEvent.h"
#include "platform/Signalry/ISignalry.h"

#include <cstdint>
#include <span>


class CTutorial : public ISgn_Handle
{
public:
    static constexpr int CONTROLS = 2510;
    static constexpr int DIALOGS = 96;
    static constexpr int CONTROL_CLASSES = 22;
    static constexpr int EFFECT_TUTORIAL_ARROW = 57;
    static constexpr int KEY_SPACE = 32;
    static constexpr int DLG_SETTINGSGRAPHIC = 36;

    CTutorial();
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // Switches on in a tutorial (game kind 4) without network, with every
    // control open and the dialog library asking the locks; false, and
    // nothing changed, in any other game.
    bool Activate();
    void Deactivate();
    // Makes the dialog library ask every control's status again.
    static void RefreshGui();
    bool IsActive() const { return m_bActive; }

    void UnlockAll();
    // Everything locked but the options, saving, quitting and the
    // tutorial window.
    void LockAllExcept();
    // Ids outside 0..2509 are ignored.
    void EnableControl(int control);
    // The scripts' tutorial functions; both refresh the dialogs.
    void DisableExcept(std::span<const int> controls);
    void EnableControls(std::span<const int> controls);
    // A new arrow in place of the present one; no arrow off the map or
    // without a free effect.
    void SetArrow(int x, int y);
    void RemoveArrow();

    // Whether the control may be operated: its dialog or its class is
    // open, or the control is not locked.
    bool IsControlUsable(int dialog, int control, int controlClass) const;
    // The dialog library's control-status callbacks: the lock filter of
    // the tutorial object, and one that grants what the library asks.
    static bool LockFilter(int dialog, int control, int controlClass, int state, int flags);
    static bool PassThrough(int dialog, int control, int controlClass, int state, int flags);

    // Never uses an event: the other handles see every one too.
    bool HandleEvent(const CSgn_Event& event) override;

    int GetZoomFactor() const { return m_iZoomFactor; }
    int GetArrowHandle() const { return m_iArrowHandle; }
    bool IsSpaceHeld() const { return m_bSpaceHeld; }

private:
    void Raise(EScriptEvent scriptEvent, int32_t first = 0, int32_t second = 0, int32_t third = 0) const;
    // The building type of the local selection's first entity when that
    // is a building, else 0.
    static int SelectedBuildingType();
    static bool SelectionHoldsSettler();

    int32_t m_iZoomFactor = 0;
    int32_t m_iArrowHandle = 0;
    bool m_bActive = false;
    bool m_bSpaceHeld = false;
    uint32_t m_auLockedControls[(CONTROLS + 31) / 32] = {};
    uint32_t m_auOpenDialogs[DIALOGS / 32] = {};
    uint32_t m_uOpenClasses = 0;
};

// Lives for the whole run; on only while a tutorial runs.
extern CTutorial g_cTutorial;
