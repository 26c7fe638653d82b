#pragma once
// The headless dialog library: no window, no drawing. It keeps what it is
// handed (the ignored dialogs, the status callback), asks the callback as
// the drawing would, and records every call by name so that tests can see
// what the game asked.

#include "platform/Panewright2/IPanewright.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

class CHeadlessPanewright : public IPanewright
{
public:
    void SetDlgToIgnore(int dialog, bool ignore) override;
    void SetCtrlStatusCallback(TCtrlStatusCallback callback) override;
    void Resize(int left, int top, int right, int bottom) override;

    // Test controls.
    bool IsDlgIgnored(int dialog) const { return m_IgnoredDialogs.count(dialog) != 0; }
    TCtrlStatusCallback GetCtrlStatusCallback() const { return m_pStatusCallback; }
    // What a draw pass would decide for the control: the callback's answer,
    // or the wanted state without one.
    bool AskControlStatus(int dialog, int control, int controlClass, int state, int flags) const;

    // One line per call: the operation's name and its integer arguments.
    const std::vector<std::string>& GetCalls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }

private:
    void Record(const char* name, std::initializer_list<int> args);

    std::set<int> m_IgnoredDialogs;
    TCtrlStatusCallback m_pStatusCallback = nullptr;
    std::vector<std::string> m_Calls;
};
