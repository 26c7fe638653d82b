#pragma once
// The embedded interpreter's interface. The interpreter is linked from its
// C++ build, so its errors are C++ exceptions that unwind our frames; its
// functions keep C names, hence the header's own linkage block.

#include <lua5.1/lua.hpp>
