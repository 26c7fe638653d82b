#include "Pathing/PathTrace.h"

#include <cstdarg>
#include <cstdio>

SPathTraceLog& GetPathTraceLog()
{
    static SPathTraceLog log;
    return log;
}

void PathTrace(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    SPathTraceLog& log = GetPathTraceLog();
    ++log.m_iCount;
    log.m_strLast = buffer;
}
