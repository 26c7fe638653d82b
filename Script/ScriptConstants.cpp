// The script tables of named numbers other than `Control`, and their
// registration.
#include "Script/ScriptConstants.h"

#include "Script/LuaState.h"
#include "WorldCore/ScriptEvent.h"

#include "BaseLib/SymbolTables.h"
#include "Units/Building/BuildingSymbols.h"
#include "Units/Settler/SettlerSymbols.h"

namespace
{
// The amount kinds of Buildings.Amount.
constexpr SScriptConstantEntry BUILDINGS[] = {
    {"UNDERCONSTRUCTION", 0, 0},
    {"READY", 0, 1},
    {"ALL", 0, 2},
    {nullptr, 0, 0},
};

// The peoples; the Dark Tribe has no name here.
constexpr SScriptConstantEntry GAME[] = {
    {"RACE_ROMAN", 0, 0},
    {"RACE_VIKING", 0, 1},
    {"RACE_MAYA", 0, 2},
    {nullptr, 0, 0},
};

// Pile kinds.
constexpr SScriptConstantEntry GOODS[] = {
    {"PILE_ANYWHERE", 0, 3},
    {"PILE_PRODUCTION", 0, 0},
    {"PILE_DELIVER", 0, 1},
    {"PILE_STORAGE", 0, 2},
    {nullptr, 0, 0},
};

// The spells of Magic.CastSpell.
constexpr SScriptConstantEntry MAGIC[] = {
    {"SPELL_DIVINE_PRESENT", 0, 0},
    {"SPELL_CONVERT_GOOD", 0, 1},
    {"SPELL_FOOD", 0, 2},
    {"SPELL_TERRAIN", 0, 3},
    {"SPELL_DEFENSE", 0, 4},
    {"SPELL_ATTACK", 0, 5},
    {"SPELL_SOLDIER", 0, 6},
    {"SPELL_SPECIAL", 0, 7},
    {nullptr, 0, 0},
};

// The settler type that matches any type in the area functions.
constexpr SScriptConstantEntry SETTLERS[] = {
    {"ANY_SETTLER", 0, 1088},
    {nullptr, 0, 0},
};
}  // namespace

// The dialogs of the in-game interface, 0..74.
const SScriptConstantEntry g_aScriptDialogTable[SCRIPT_DIALOG_ROWS + 1] = {
    {"DLG_MINIMAP", 0, 0},
    {"DLG_MAINBAREXT1", 0, 1},
    {"DLG_MAINBAREXT2", 0, 2},
    {"DLG_BUILDSUBMENU", 0, 3},
    {"DLG_FIGURESSUBMENU", 0, 4},
    {"DLG_PRODUCTIONSUBMENU", 0, 5},
    {"DLG_STATISTICSUBMENU", 0, 6},
    {"DLG_OPTIONSUBMENU", 0, 7},
    {"DLG_LOADSAVESUBMENU", 0, 8},
    {"DLG_BUILDBASIC", 0, 9},
    {"DLG_BUILDMETAL", 0, 10},
    {"DLG_BUILDFOOD", 0, 11},
    {"DLG_BUILDTOWN", 0, 12},
    {"DLG_BUILDMILITARY", 0, 13},
    {"DLG_BUILDCONTEXT", 0, 14},
    {"DLG_BUILDING", 0, 15},
    {"DLG_MILITARYBUILDINGCONTEXT", 0, 16},
    {"DLG_PORTCONTEXT", 0, 17},
    {"DLG_RESSOURCECOLLECTORCONTEXT", 0, 18},
    {"DLG_RESSOURCEUPGRADECONTEXT", 0, 19},
    {"DLG_SMALLTEMPLECONTEXT", 0, 20},
    {"DLG_TOOLSMITHCONTEXT", 0, 21},
    {"DLG_BARRACKSCONTEXT", 0, 22},
    {"DLG_STORAGECONTEXT", 0, 23},
    {"DLG_SHIPVEHICLECONTEXT", 0, 24},
    {"DLG_TRANSPORTPRIORITY", 0, 25},
    {"DLG_GOODDISTRIBUTION", 0, 26},
    {"DLG_AVAILABLEGOODS", 0, 27},
    {"DLG_STATISTICWARRIOR", 0, 28},
    {"DLG_SETTLERFINDMENU", 0, 29},
    {"DLG_SETTLERPRODUCTIONMENU", 0, 30},
    {"DLG_SETTLERSTATISTICMENU", 0, 31},
    {"DLG_FREECARRIERMENU", 0, 32},
    {"DLG_LOADSAVECONTEXT", 0, 33},
    {"DLG_QUITGAMECONTEXT", 0, 34},
    {"DLG_BRIEFINGCONTEXT", 0, 35},
    {"DLG_SETTINGSGRAPHIC", 0, 36},
    {"DLG_SETTINGSSOUND", 0, 37},
    {"DLG_SETTINGSGAME", 0, 38},
    {"DLG_SETTINGSMESSAGES", 0, 39},
    {"DLG_VEHICLESCONTEXT", 0, 40},
    {"DLG_VEHICLELOADCONTEXT", 0, 41},
    {"DLG_FERRYLOADCONTEXT", 0, 42},
    {"DLG_YESNO", 0, 43},
    {"DLG_SPECIALISTSCONTEXT", 0, 44},
    {"DLG_SOLDIERCONTEXT", 0, 45},
    {"DLG_WEAPONSMITHBAR", 0, 46},
    {"DLG_ADDTOOLBAR", 0, 47},
    {"DLG_ADDSOLDIERBAR", 0, 48},
    {"DLG_ADDSPECIALISTBAR", 0, 49},
    {"DLG_ADDSTORAGEBAR", 0, 50},
    {"DLG_ADDVEHICLEBAR", 0, 51},
    {"DLG_EYECATCHERBAR", 0, 52},
    {"DLG_GOODSOUTBAR", 0, 53},
    {"DLG_GOODSTRADEBAR", 0, 54},
    {"DLG_GROUP", 0, 55},
    {"DLG_MAGICSPELLBAR", 0, 56},
    {"DLG_CHATENTRYCONTEXT", 0, 57},
    {"DLG_CHAT", 0, 58},
    {"DLG_INCOMINGMESSAGE", 0, 59},
    {"DLG_MESSAGES800H", 0, 60},
    {"DLG_MESSAGES800F", 0, 61},
    {"DLG_MESSAGES1024H", 0, 62},
    {"DLG_MESSAGES1024F", 0, 63},
    {"DLG_MESSAGES1280H", 0, 64},
    {"DLG_MESSAGES1280F", 0, 65},
    {"DLG_TUTORIAL800H", 0, 66},
    {"DLG_TUTORIAL800F", 0, 67},
    {"DLG_TUTORIAL1024H", 0, 68},
    {"DLG_TUTORIAL1024F", 0, 69},
    {"DLG_TUTORIAL1280H", 0, 70},
    {"DLG_TUTORIAL1280F", 0, 71},
    {"DLG_WINLOSS", 0, 72},
    {"DLG_EXTENDEDTOOLTIP", 0, 73},
    {"DLG_CLOCK", 0, 74},
    {nullptr, 0, 0},
};

// The opening interface event id times 8; the build menus are 428 x 8 plus
// the build menu's number.
const SScriptConstantEntry g_aScriptMenuTable[SCRIPT_MENU_ROWS + 1] = {
    {"BUILDING_BASIC", 0, 3424},
    {"BUILDING_FOOD", 0, 3425},
    {"BUILDING_METAL", 0, 3426},
    {"BUILDING_TOWN", 0, 3427},
    {"BUILDING_MILITARY", 0, 3428},
    {"SETTLERSTATISTIC", 0, 3432},
    {"FREECARRIER", 0, 3440},
    {"SETTLERPRODUCTION", 0, 3448},
    {"AVAILABLE_GOODS", 0, 3456},
    {"TRANSPORTPRIORITY", 0, 3464},
    {"GOODDISTRIBUTION", 0, 3472},
    {"MAGIC_SIDEBAR", 0, 3592},
    {"GROUP_SIDEBAR", 0, 3600},
    {"ADDSOLDIER_SIDEBAR", 0, 3608},
    {"TOOL_SIDEBAR", 0, 3616},
    {"WEAPON_SIDEBAR", 0, 3624},
    {"SPECIALIST_SIDEBAR", 0, 3632},
    {"GOODSOUT_SIDEBAR", 0, 3640},
    {"TRADE_SIDEBAR", 0, 3648},
    {"STORAGE_SIDBAR", 0, 3656},
    {"EYECATCHER_SIDBAR", 0, 3664},
    {"ADDVEHICLE_SIDBAR", 0, 3672},
    {nullptr, 0, 0},
};

// The script event ids, in the table's own order (WARRIOR_SENT after
// SHOW_WORK_AREA; there is no event 6).
const SScriptConstantEntry g_aScriptEventTable[SCRIPT_EVENT_ROWS + 1] = {
    {"FIRST_TICK_OF_NEW_GAME", 0, SCRIPT_EVENT_FIRST_TICK_OF_NEW_GAME},
    {"FIRST_TICK_OF_NEW_OR_LOADED_GAME", 0, SCRIPT_EVENT_FIRST_TICK_OF_NEW_OR_LOADED_GAME},
    {"VICTORY_CONDITION_CHECK", 0, SCRIPT_EVENT_VICTORY_CONDITION_CHECK},
    {"TICK", 0, SCRIPT_EVENT_TICK},
    {"FIVE_TICKS", 0, SCRIPT_EVENT_FIVE_TICKS},
    {"SPACE", 0, SCRIPT_EVENT_SPACE},
    {"DRAG_BUILDING", 0, SCRIPT_EVENT_DRAG_BUILDING},
    {"CRUSH_BUILDING", 0, SCRIPT_EVENT_CRUSH_BUILDING},
    {"BUILD_PRIO", 0, SCRIPT_EVENT_BUILD_PRIO},
    {"WORK_STATUS", 0, SCRIPT_EVENT_WORK_STATUS},
    {"WORK_AREA", 0, SCRIPT_EVENT_WORK_AREA},
    {"SHOW_WORK_AREA", 0, SCRIPT_EVENT_SHOW_WORK_AREA},
    {"WARRIOR_SENT", 0, SCRIPT_EVENT_WARRIOR_SENT},
    {"ZOOM_FACTOR_CHANGED", 0, SCRIPT_EVENT_ZOOM_FACTOR_CHANGED},
    {"COMMAND", 0, SCRIPT_EVENT_COMMAND},
    {"GOODARRIVE", 0, SCRIPT_EVENT_GOODARRIVE},
    {"SETTLER_CHANGE_TYPE", 0, SCRIPT_EVENT_SETTLER_CHANGE_TYPE},
    {"MENUCLICK", 0, SCRIPT_EVENT_MENUCLICK},
    {"CREATE_FOUNDATION_CART", 0, SCRIPT_EVENT_CREATE_FOUNDATION_CART},
    {"PRODUCTION", 0, SCRIPT_EVENT_PRODUCTION},
    {nullptr, 0, 0},
};

// Each row puts the number first and the name second, the reverse of the constant tables above.
// There is no closing row: the length comes from SCRIPT_EFFECT_DEFINE_COUNT, so a new effect needs
// that constant raised as well. Forgetting it stops the build, while a count that is too high
// leaves zero-filled rows with a null name at the end. Each name must keep the EFFECT_ prefix,
// because that is the prefix registered for this list. The numbers have gaps, for example 19 to
// 22, so a row's position says nothing about its number.
const SDefinePair g_aEffectDefines[SCRIPT_EFFECT_DEFINE_COUNT] = {
    {0, "EFFECT_NO_EFFECT"},
    {11, "EFFECT_BUTTERFLY1"},
    {12, "EFFECT_BUTTERFLY2"},
    {13, "EFFECT_BUTTERFLY3"},
    {14, "EFFECT_BIRD"},
    {15, "EFFECT_SEAGULL1"},
    {16, "EFFECT_SEAGULL2"},
    {17, "EFFECT_DUCKMA"},
    {18, "EFFECT_DUCKFE"},
    {23, "EFFECT_VMAGIC_THORSHAMMER"},
    {24, "EFFECT_RMAGIC_GIFTOFGOD"},
    {27, "EFFECT_RMAGIC_CHANGEGOOD"},
    {30, "EFFECT_RMAGIC_SMELTSNOW"},
    {34, "EFFECT_VMAGIC_BLOODRUSH_SMALL"},
    {36, "EFFECT_RMAGIC_REFRESHRESOURCES"},
    {37, "EFFECT_MMAGIC_FERTILITY"},
    {41, "EFFECT_MMAGIC_RAISERANK"},
    {45, "EFFECT_VMAGIC_FREEZESOLDIERS_SMALL"},
    {47, "EFFECT_MMAGIC_STONECURSE"},
    {48, "EFFECT_RMAGIC_FOODFISH"},
    {54, "EFFECT_MAGIC_SETTLER01"},
    {55, "EFFECT_MAGIC_SETTLER02"},
    {56, "EFFECT_MAGIC_SETTLER03"},
    {57, "EFFECT_TUTORIAL_ARROW"},
    {58, "EFFECT_MUSHROOMFARM_BUILD"},
    {62, "EFFECT_CRUSHSMALL"},
    {63, "EFFECT_DESTROYSMALL"},
    {76, "EFFECT_SLAVEFX"},
    {85, "EFFECT_IMPACT_SHIP"},
};

// Each row ties a script table name to the prefix of its symbols, the symbol list and the list's
// length. The prefix is what separates the C++ name from the script key: {14, "EFFECT_BIRD"} in
// the Effects list is meant to be read by a script as Effects.BIRD with the value 14. The rows
// point at the lists and do not copy them. The length travels with the pointer because these lists
// are walked by count, so list and count in a row must belong together.
const SScriptDefineTable g_aScriptDefineTables[SCRIPT_DEFINE_TABLES] = {
    {"Buildings", "BUILDING_", g_aBuildingDefines, BUILDING_DEFINE_COUNT},
    {"Effects", "EFFECT_", g_aEffectDefines, SCRIPT_EFFECT_DEFINE_COUNT},
    {"Goods", "GOOD_", g_aGoodDefines, GOOD_DEFINE_COUNT},
    {"Settlers", "SETTLER_", g_aSettlerDefines, SETTLER_DEFINE_COUNT},
    {"Sounds", "SOUND_", g_aSoundDefines, SOUND_DEFINE_COUNT},
    {"Vehicles", "VEHICLE_", g_aVehicleDefines, VEHICLE_DEFINE_COUNT},
};

// These rows carry no length, so every table named here must end with a row whose name is null;
// without it a reader would run past the array. The tables in the anonymous namespace take their
// size from their rows, while the g_ tables have a fixed size of their row constant plus one for
// that end row. Buildings, Goods and Settlers also appear in g_aScriptDefineTables. A key added to
// BUILDINGS, GOODS or SETTLERS should therefore differ from the symbol names of the same table
// once their prefix is removed, or two values compete for one key.
const SScriptConstantTable g_aScriptConstantTables[SCRIPT_CONSTANT_TABLES] = {
    {"Buildings", BUILDINGS},
    {"Game", GAME},
    {"Goods", GOODS},
    {"Control", g_aScriptControlTable},
    {"Dialog", g_aScriptDialogTable},
    {"Menu", g_aScriptMenuTable},
    {"Magic", MAGIC},
    {"Events", g_aScriptEventTable},
    {"Settlers", SETTLERS},
};

// Hands the state all named numbers in two passes, one for each array above. Buildings, Goods and
// Settlers arrive in both passes: first with the symbols of the game, then with a few fixed
// numbers such as Buildings.READY or Settlers.ANY_SETTLER. Anyone changing the two Register
// methods of CLuaState has to keep this in mind, since the second call for a name must leave the
// keys of the first in place for scripts to see both sets.
void RegisterScriptTables(CLuaState& state)
{
    // The loop follows the array's declared size, so a new define table needs its row and a higher
    // SCRIPT_DEFINE_TABLES, but no change here. For Effects the call passes the prefix "EFFECT_",
    // the list and 29, the number of its rows.
    for (const SScriptDefineTable& table : g_aScriptDefineTables)
        state.RegisterDefineTable(table.pszTable, table.pszPrefix, table.pList, table.iCount);
    // Only the name and the first row are passed, so the end of each table has to be found from
    // its null name. For Game that means three numbers, RACE_ROMAN 0, RACE_VIKING 1 and RACE_MAYA
    // 2, and then the closing row, which is not a constant itself.
    for (const SScriptConstantTable& table : g_aScriptConstantTables)
        state.RegisterNumberTable(table.pszTable, table.pRows);
}
