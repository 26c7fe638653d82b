#pragma once
// Undoes TallowkitActivateNewHandler when the library is unloaded.

namespace TallowkitLib {

void RemoveMemoryHooks();

}  // namespace TallowkitLib
