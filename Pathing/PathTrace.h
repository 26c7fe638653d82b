#pragma once
// Trace lines of the path searches and walkers. The last line and a count
// are kept so that a caller (or a test) can see why a search failed.

#include <string>

void PathTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct SPathTraceLog
{
    int m_iCount = 0;
    std::string m_strLast;
};
SPathTraceLog& GetPathTraceLog();
