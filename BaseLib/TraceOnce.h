#pragma once
// One warning line in the trace, written the first time it is called and
// not again until the lines are rearmed: the named null services say once
// per world that a service is missing. A new world rearms every line, so
// what one game (or one test) said does not silence the next.

#include "libs/support/Tallowkit.h"

class CTraceOnce
{
public:
    explicit CTraceOnce(const char* text);
    ~CTraceOnce();
    CTraceOnce(const CTraceOnce&) = delete;
    CTraceOnce& operator=(const CTraceOnce&) = delete;

    void operator()() const
    {
        if (m_bTraced)
            return;
        m_bTraced = true;
        TallowkitTracePrint(TALLOWKIT_LEVEL_WARNING, m_pText);
    }

    // Lets every line of the process be written once more.
    static void RearmAll();

private:
    const char* m_pText;
    mutable bool m_bTraced = false;
    // Every line of the process on one list, so that they can be rearmed.
    CTraceOnce* m_pPrevious = nullptr;
    CTraceOnce* m_pNext = nullptr;
};
