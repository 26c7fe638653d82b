#pragma once
// Trace lines of the settlers, handed to the program-wide trace. The last
// line and a count are kept so that a caller (or a test) can see what was
// reported: an unknown name in the data, a role kind not built yet, a
// skipped map record.

#include "BaseLib/TraceLog.h"

void SettlerTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

using SSettlerTraceLog = STraceLog;
SSettlerTraceLog& GetSettlerTraceLog();
