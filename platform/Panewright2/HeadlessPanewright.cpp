/*
 * Writes each setter call to a text log before applying it, and answers status questions from the
 * callback that was kept. Nothing is laid out or drawn.
 */
#include "platform/Panewright2/HeadlessPanewright.h"

void CHeadlessPanewright::Record(const char* name, std::initializer_list<int> args)
{
    std::string line = name;
    // Resize with four times -1 becomes "Resize -1 -1 -1 -1".
    for (int a : args)
        line += ' ' + std::to_string(a);
    m_Calls.push_back(std::move(line));
}

void CHeadlessPanewright::SetDlgToIgnore(int dialog, bool ignore)
{
    Record("SetDlgToIgnore", {dialog, ignore ? 1 : 0});
    // A set holds each dialog once, so a single call with false undoes repeated calls with true.
    if (ignore)
        m_IgnoredDialogs.insert(dialog);
    else
        m_IgnoredDialogs.erase(dialog);
}

void CHeadlessPanewright::SetCtrlStatusCallback(TCtrlStatusCallback callback)
{
    Record("SetCtrlStatusCallback", {callback ? 1 : 0});
    m_pStatusCallback = callback;
}

void CHeadlessPanewright::Resize(int left, int top, int right, int bottom)
{
    Record("Resize", {left, top, right, bottom});
}

bool CHeadlessPanewright::AskControlStatus(int dialog, int control, int controlClass, int state, int flags) const
{
    return m_pStatusCallback ? m_pStatusCallback(dialog, control, controlClass, state, flags) : state != 0;
}
