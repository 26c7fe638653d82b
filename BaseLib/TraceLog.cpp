/*
 * Formats once into the log, then forwards the finished text as data, not as a format.
 */
#include "BaseLib/TraceLog.h"

#include <cstdio>

#include "BaseLib/TraceF.h"

void TraceToLog(STraceLog& log, const char* format, va_list args)
{
    std::vsnprintf(log.m_szLast, sizeof log.m_szLast, format, args);
    ++log.m_iCount;
    TraceF("%s", log.m_szLast);
}
