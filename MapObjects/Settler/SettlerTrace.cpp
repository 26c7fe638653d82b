/*
 * Formats each line into one shared buffer, counts it and passes it on; text beyond 511 characters
 * is cut off.
 */
#include "MapObjects/Settler/SettlerTrace.h"

#include <cstdarg>
#include <cstdio>

#include "BaseLib/TraceF.h"

SSettlerTraceLog& GetSettlerTraceLog()
{
    static SSettlerTraceLog log;
    return log;
}

void SettlerTrace(const char* format, ...)
{
    SSettlerTraceLog& log = GetSettlerTraceLog();
    va_list args;
    va_start(args, format);
    std::vsnprintf(log.m_szLast, sizeof log.m_szLast, format, args);
    va_end(args);
    ++log.m_iCount;
    // The finished text is an argument, so a percent sign in it is not read as a format.
    TraceF("%s", log.m_szLast);
}
