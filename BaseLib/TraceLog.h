#pragma once
// A trace channel that keeps its last line and a count, so that a caller
// (or a test) can see what was reported; each line also goes to the
// program-wide trace. The buffer is fixed, so that tracing allocates
// nothing.

#include <cstdarg>

struct STraceLog
{
    int m_iCount = 0;
    char m_szLast[512] = {};
    void Clear() { m_szLast[0] = 0; }
};

// Formats the line into the log, counts it and hands it to the trace.
void TraceToLog(STraceLog& log, const char* format, va_list args);
