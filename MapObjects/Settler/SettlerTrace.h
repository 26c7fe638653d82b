#pragma once
// Trace lines of the settlers, handed to the program-wide trace. The last
// line and a count are kept so that a caller (or a test) can see what was
// reported: an unknown name in the data, a role kind not built yet, a
// skipped map record.

void SettlerTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A fixed buffer, so that tracing allocates nothing.
struct SSettlerTraceLog
{
    int m_iCount = 0;
    char m_szLast[512] = {};
};
SSettlerTraceLog& GetSettlerTraceLog();
