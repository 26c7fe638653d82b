#pragma once
// Trace lines of the path searches and walkers, handed to the program-wide
// trace. The last line and a count are kept so that a caller (or a test)
// can see why a search failed.

void PathTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A fixed buffer, so that tracing a failed search allocates nothing.
struct SPathTraceLog
{
    int m_iCount = 0;
    char m_szLast[512] = {};
    void Clear() { m_szLast[0] = 0; }
};
SPathTraceLog& GetPathTraceLog();
