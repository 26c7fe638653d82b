#pragma once
// The script globals of named numbers: the define tables built from the
// game's symbol lists (the key is the name without its prefix) and the
// constant tables fixed here (dialog and control numbers, menus, spells,
// event ids, a few option values).

#include "Script/ScriptTypes.h"

#include "BaseLib/DefinePair.h"

class CLuaState;

constexpr int SCRIPT_CONTROL_ROWS = 607;
constexpr int SCRIPT_DIALOG_ROWS = 75;
constexpr int SCRIPT_MENU_ROWS = 22;
constexpr int SCRIPT_EVENT_ROWS = 20;

// Each table ends with a row without a name.
extern const SScriptConstantEntry g_aScriptControlTable[SCRIPT_CONTROL_ROWS + 1];
extern const SScriptConstantEntry g_aScriptDialogTable[SCRIPT_DIALOG_ROWS + 1];
extern const SScriptConstantEntry g_aScriptMenuTable[SCRIPT_MENU_ROWS + 1];
extern const SScriptConstantEntry g_aScriptEventTable[SCRIPT_EVENT_ROWS + 1];

struct SScriptDefineTable
{
    const char* pszTable;
    const char* pszPrefix;
    const SDefinePair* pList;
    int iCount;
};

struct SScriptConstantTable
{
    const char* pszTable;
    const SScriptConstantEntry* pRows;
};

// In registration order.
constexpr int SCRIPT_DEFINE_TABLES = 6;
constexpr int SCRIPT_CONSTANT_TABLES = 9;
extern const SScriptDefineTable g_aScriptDefineTables[SCRIPT_DEFINE_TABLES];
extern const SScriptConstantTable g_aScriptConstantTables[SCRIPT_CONSTANT_TABLES];

// The effect names the game knows; the other effect numbers have none yet.
constexpr int SCRIPT_EFFECT_DEFINE_COUNT = 29;
extern const SDefinePair g_aEffectDefines[SCRIPT_EFFECT_DEFINE_COUNT];

// Registers the define tables, then the constant tables.
void RegisterScriptTables(CLuaState& state);
