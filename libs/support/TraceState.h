#pragma once
// The per-library trace state: the trace file object, the lock that keeps
// lines whole, and the level table.

#include "libs/support/TallowkitTraceFile.h"

namespace TallowkitLib {

// Null before library load and after unload.
CTallowkitTraceFile* TraceFile();

void CreateTraceState();
void DestroyTraceState();

}  // namespace TallowkitLib
