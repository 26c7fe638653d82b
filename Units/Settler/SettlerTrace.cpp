/*
 * Formats printf-style settler messages into one function-local log that reader and writer share.
 */
#include "Units/Settler/SettlerTrace.h"

SSettlerTraceLog& GetSettlerTraceLog()
{
    static SSettlerTraceLog log;
    return log;
}

void SettlerTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceToLog(GetSettlerTraceLog(), format, args);
    va_end(args);
}
