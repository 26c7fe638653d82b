#include "Pathing/TilingReport.h"

#include <cstdarg>
#include <cstdio>

STilingReportLog& GetTilingReportLog()
{
    static STilingReportLog log;
    return log;
}

int TilingReport(const char* text, int line)
{
    STilingReportLog& log = GetTilingReportLog();
    ++log.m_iCount;
    log.m_strLast = text;
    std::fprintf(stderr, "Pathing\\TilesAndLinks(%d): %s\n", line, text);
    return 0;
}

void TilingTrace(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", buffer);
}
