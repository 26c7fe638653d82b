#pragma once
// The crash filter's parts the rest of the library uses.

#include <cstdint>

namespace TallowkitLib {

// "an access violation" and the like, "an Unknown Exception" for others.
const char* ExceptionName(uint32_t code);

// Removes the filter and the translator when the library is unloaded.
void RemoveCrashHooks();

}  // namespace TallowkitLib
