#pragma once
// One trace line, written the first time it is called and never again: the
// named null services say once that a service is missing.

#include "BaseLib/TraceF.h"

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
        TraceF("%s\n", m_pText);
    }
    bool HasTraced() const { return m_bTraced; }

private:
    const char* m_pText;
    mutable bool m_bTraced = false;
};
