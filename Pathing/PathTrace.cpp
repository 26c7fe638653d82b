/*
 * Sends printf-style lines to the trace with one shared log, built on first use.
 */
#include "Pathing/PathTrace.h"

SPathTraceLog& GetPathTraceLog()
{
    static SPathTraceLog log;
    return log;
}

void PathTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceToLog(GetPathTraceLog(), format, args);
    va_end(args);
}
