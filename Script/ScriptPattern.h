#pragma once
// The string library's pattern functions (find, match, gmatch, gsub) with
// the interpreter's pattern language, rebuilt so that a pattern is at most
// SCRIPT_PATTERN_MAX bytes long and every matching step is charged to the
// state's budget: a backtracking pattern stops on the same step everywhere.
// Character classes are those of the "C" locale on every machine.

#include "Script/LuaApi.h"

namespace ScriptPattern
{
int Find(lua_State* L);
int Match(lua_State* L);
int GMatch(lua_State* L);
int GSub(lua_State* L);
}  // namespace ScriptPattern
