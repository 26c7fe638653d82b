#pragma once
// The program-wide error-handling mode and what follows from it; the crash
// filter and the debug reports both obey it.

namespace TallowkitLib {

int ErrorHandlingMode();
bool IsDebuggingOffered();

// The executable's file name, empty when it cannot be found; no heap.
const char* ExecutableName();

// Writes "Stack dump:" and the frames of the calling thread at level 1,
// unless another dump runs or the symbol handler is not ready.
void TraceReportStackDump();

}  // namespace TallowkitLib
