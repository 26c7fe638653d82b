#pragma once
// The start-up steps the support library takes part in: error handling,
// the numbered trace file, the crash and memory hooks, and the version
// banner with the module list in the trace.

#include <cstddef>
#include <string>

namespace Keystead {

constexpr size_t DATE_TEXT_SIZE = 16;
constexpr size_t BANNER_SIZE = 101;

// "mm/dd hh:mm" (UTC) of the module's link time stamp; empty when the
// support library knows none.
void BuildDateText(char* buffer, size_t size, const void* module);

// "Vantorra 1.0.1 Production <date>", or without the date part when the
// date text is empty.
void BuildBanner(char* buffer, size_t size, unsigned major, unsigned minor, unsigned build, const char* dateText);

// Sets error-handling mode 0, opens Log\TraceNNN.txt, loads the symbols,
// activates the crash filter, the new handler and the report hook, and
// writes the banner, the module list and the library facts to the trace.
void RunSupportStartup();

// The console's words on the trace file after start-up: "trace file
// Log/Trace001.txt" (the host's path) when it holds the start-up lines,
// otherwise what went wrong ("no trace file: Log/Trace001.txt could not be
// created: its folder Log: permission denied"). The support library drops
// lines it cannot write and tells nobody, so the file itself is looked at.
std::string DescribeTraceFile(const char* gamePath);

}  // namespace Keystead
