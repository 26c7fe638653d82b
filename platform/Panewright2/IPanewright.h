#pragma once
// The dialog library as the game calls it: the in-game dialogs, addressed
// by number, and the question it asks before a control may be operated.
// Reached through g_pPanewright, which may be null: callers then make no call.

// Asked with (dialog, control, control class 0..21, the state the library
// wants to give the control, flags); true when the control may be operated.
using TCtrlStatusCallback = bool (*)(int dialog, int control, int controlClass, int state, int flags);

class IPanewright
{
public:
    virtual ~IPanewright() = default;

    // An ignored dialog no longer reacts to input.
    virtual void SetDlgToIgnore(int dialog, bool ignore) = 0;
    // Null: every control may be operated as the library wants.
    virtual void SetCtrlStatusCallback(TCtrlStatusCallback callback) = 0;
    // Lays out and draws the dialogs in the given screen rectangle; -1 for
    // all four keeps the present one. Every control's status is asked again.
    virtual void Resize(int left, int top, int right, int bottom) = 0;
};

// The program's dialog library; null when there is none.
extern IPanewright* g_pPanewright;
