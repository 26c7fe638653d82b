#pragma once
// The game's native function tables as kscript registers them: every name
// a map script may call, in the game's table order, each answering 0, since
// kscript runs without a world.

#include "Script/ScriptTypes.h"

class CLuaState;

struct SKScriptNativeTable
{
    const char* pszTable;
    const SScriptFunctionEntry* pRows;
};

constexpr int KSCRIPT_NATIVE_TABLES = 13;
extern const SKScriptNativeTable g_aKScriptNativeTables[KSCRIPT_NATIVE_TABLES];

void RegisterKScriptNatives(CLuaState& state);
