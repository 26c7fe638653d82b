#pragma once
// Fault reports and trace lines of the tiling, routed to the support
// library.

// Debug report of kind 1 with the tiling's source name and line; returns
// the report's answer (1 asks the caller to stop in the debugger).
int TilingReport(const char* text, int line);
// Trace line at the warning level.
void TilingTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The support library's debug report ends the program unless a debugger
// takes over; a test puts its own handler in place to see the report and
// go on as a debugger would. Null restores the support library's report.
using TilingReportHandler = int (*)(const char* sourcePath, int line, const char* text);
void SetTilingReportHandler(TilingReportHandler handler);
