#pragma once
// One warning line in the trace, written the first time it is called and
// never again: the named null services say once that a service is missing.

#include "libs/support/Tallowkit.h"

class CTraceOnce
{
public:
    explicit CTraceOnce(const char* text)
        : m_pText(text)
    {
    }
    void operator()() const
    {
        if (m_bTraced)
            return;
        m_bTraced = true;
        TallowkitTracePrint(TALLOWKIT_LEVEL_WARNING, m_pText);
    }

private:
    const char* m_pText;
    mutable bool m_bTraced = false;
};
