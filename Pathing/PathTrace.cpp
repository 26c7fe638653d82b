#include "Pathing/PathTrace.h"

#include <cstdarg>
#include <cstdio>

#include "BaseLib/TraceF.h"

SPathTraceLog& GetPathTraceLog()
{
    static SPathTraceLog log;
    return log;
}

void PathTrace(const char* format, ...)
{
    SPathTraceLog& log = GetPathTraceLog();
    va_list args;
    va_start(args, format);
    std::vsnprintf(log.m_szLast, sizeof log.m_szLast, format, args);
    va_end(args);
    ++log.m_iCount;
    TraceF("%s", log.m_szLast);
}
