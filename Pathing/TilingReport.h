#pragma once
// Fault reports and trace lines of the tiling, routed to the support
// library; the last report is kept so a caller (or a test) can see that a
// limit was hit.

#include <string>

// Debug report of kind 1 with the tiling's source name and line. Returns
// the report's answer (1 asks the caller to stop in the debugger).
int TilingReport(const char* text, int line);
// Trace line at the warning level.
void TilingTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct STilingReportLog
{
    int m_iCount = 0;
    std::string m_strLast;
};
STilingReportLog& GetTilingReportLog();
