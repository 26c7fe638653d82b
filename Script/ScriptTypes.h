#pragma once
// The rows of the tables the game hands to the script state: native
// functions and named numbers.

#include "Script/LuaApi.h"

#include <cstdint>

// A row of a native function table; the first row that lacks the name or
// the function ends the table.
struct SScriptFunctionEntry
{
    const char* pszName;
    lua_CFunction pFunction;
};

// A row of a constant table; the first row without a name ends the table.
struct SScriptConstantEntry
{
    const char* pszName;
    uint32_t uReserved;  // always 0
    double dValue;
};
