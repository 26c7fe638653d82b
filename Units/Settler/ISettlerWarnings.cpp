/*
 * Swallows settler warnings when no running game shows them: the text, player and position are
 * ignored and only the trace is called.
 */
#include "Units/Settler/ISettlerWarnings.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullSettlerWarnings final : public ISettlerWarnings
{
public:
    void ShowWarningMessageAt(int, int, int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no settler warnings installed: the warning is not shown"};
};
}  // namespace

ISettlerWarnings& ISettlerWarnings::Null()
{
    static CNullSettlerWarnings s_Null;
    return s_Null;
}
