/*
 * Sends a tiling report to the installed handler, or to the support library while none is set, and
 * formats trace lines for that library's trace output.
 */
#include "Pathing/TilingReport.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "libs/support/Tallowkit.h"

namespace
{
constexpr int REPORT_ERROR = 1;
constexpr uint32_t TRACE_WARNING = 2;
constexpr const char* SOURCE = "Pathing\\TilesAndLinks";

TilingReportHandler& Handler()
{
    static TilingReportHandler handler = nullptr;
    return handler;
}
}  // namespace

void SetTilingReportHandler(TilingReportHandler handler)
{
    Handler() = handler;
}

int TilingReport(const char* text, int line)
{
    if (Handler())
        return Handler()(SOURCE, line, text);
    return TallowkitDbgReport(REPORT_ERROR, SOURCE, uint32_t(line), text);
}

void TilingTrace(const char* format, ...)
{
    // A longer line is cut to 511 characters; vsnprintf still terminates it.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    TallowkitTracePrint(TRACE_WARNING, buffer);
}
