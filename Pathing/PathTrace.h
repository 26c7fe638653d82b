#pragma once
// Trace lines of the path searches and walkers, handed to the program-wide
// trace. The last line and a count are kept so that a caller (or a test)
// can see why a search failed.

#include "BaseLib/TraceLog.h"

void PathTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

using SPathTraceLog = STraceLog;
SPathTraceLog& GetPathTraceLog();
