/*
 * Links each line into one doubly linked list on construction and out of it on destruction, under
 * one lock, so that RearmAll can reach the lines that exist.
 */
#include "BaseLib/TraceOnce.h"

#include <mutex>

namespace
{
// The lines are mostly function-local statics, made on first use from
// whichever thread reaches them.
std::mutex& ListLock()
{
    // Made on first use, so it is ready for a static line in any source file and outlives that
    // line.
    static std::mutex s_Lock;
    return s_Lock;
}

CTraceOnce*& FirstLine()
{
    static CTraceOnce* s_pFirst = nullptr;
    return s_pFirst;
}
}  // namespace

CTraceOnce::CTraceOnce(const char* text)
    : m_pText(text)
{
    const std::lock_guard<std::mutex> lock(ListLock());
    CTraceOnce*& first = FirstLine();
    m_pNext = first;
    if (first)
        first->m_pPrevious = this;
    first = this;
}

CTraceOnce::~CTraceOnce()
{
    const std::lock_guard<std::mutex> lock(ListLock());
    // Without a predecessor this line is the head.
    if (m_pPrevious)
        m_pPrevious->m_pNext = m_pNext;
    else
        FirstLine() = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrevious = m_pPrevious;
}

void CTraceOnce::RearmAll()
{
    const std::lock_guard<std::mutex> lock(ListLock());
    for (CTraceOnce* line = FirstLine(); line; line = line->m_pNext)
        line->m_bTraced = false;
}
