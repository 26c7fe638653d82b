/*
 * Gives a script all the native names it may call without any game behind them. Each static list
 * pairs names with the one function AnswerZero and ends in a null row, g_aKScriptNativeTables ties
 * each list to its script table, and RegisterKScriptNatives hands them to the Lua state in that
 * order. Nothing is remembered between calls, so a native that changes the world has no effect on
 * one that asks about it. To add a native, put its row before the null row of its list.
 */
#include "tools/kscript/KScriptNatives.h"

#include "Script/LuaState.h"

namespace
{
// Without a world every game native answers 0.
int AnswerZero(lua_State* L)
{
    // Arguments are left unread, so wrong or missing ones raise no error here. The returned 1 is
    // the number of results on the Lua stack, not the answer.
    lua_pushnumber(L, 0);
    return 1;
}

// The null row marks the end, as the lists carry no length. Lua counts 0 as true, so a bare "if
// Buildings.ExistsBuildingInArea(...) then" takes its branch here; a comparison such as "> 0" does
// not.
constexpr SScriptFunctionEntry T_BUILDINGS[] = {
    {"AddBuilding", AnswerZero},
    {"AddBuildingEx", AnswerZero},
    {"Amount", AnswerZero},
    {"CrushBuilding", AnswerZero},
    {"ExistsBuildingInArea", AnswerZero},
    {"ExistsNearPt", AnswerZero},
    {"IsWorkingArea", AnswerZero},
    {"WaNearPt", AnswerZero},
    {"IsSelected", AnswerZero},
    {"CheckBuildingInhabitants", AnswerZero},
    {"GetInhabitantAmount", AnswerZero},
    {"GetFirstBuilding", AnswerZero},
    {"GetTarget", AnswerZero},
    {"Delete", AnswerZero},
    {nullptr, nullptr},
};

// Registered as "dbg", a table apart from "Debug" below; Lua names are case-sensitive, so
// activateai here and ActivateAI there are different keys as well.
constexpr SScriptFunctionEntry T_DBG[] = {
    {"aioff", AnswerZero},
    {"aion", AnswerZero},
    {"af", AnswerZero},
    {"av", AnswerZero},
    {"dawc", AnswerZero},
    {"db", AnswerZero},
    {"de", AnswerZero},
    {"dt", AnswerZero},
    {"fe", AnswerZero},
    {"ods", AnswerZero},
    {"ol", AnswerZero},
    {"oom", AnswerZero},
    {"pcb", AnswerZero},
    {"pfs", AnswerZero},
    {"pi", AnswerZero},
    {"rbi", AnswerZero},
    {"scv", AnswerZero},
    {"stm", AnswerZero},
    {"tst", AnswerZero},
    {"tp", AnswerZero},
    {"psu", AnswerZero},
    {"activateai", AnswerZero},
    {"deactivateai", AnswerZero},
    {"clearblocking", AnswerZero},
    {"setblocking", AnswerZero},
    {"setkey", AnswerZero},
    {"setborderstones", AnswerZero},
    {"checkblocking", AnswerZero},
    {"setboundingcircle", AnswerZero},
    {"mcs", AnswerZero},
    {"ae", AnswerZero},
    {"aa", AnswerZero},
    {"aan", AnswerZero},
    {"scp", AnswerZero},
    {nullptr, nullptr},
};

// Names such as Freeze, OutOfMemory and TerminateApplication do nothing but answer 0, so the
// script carries on after calling them.
constexpr SScriptFunctionEntry T_DEBUG[] = {
    {"ActivateAI", AnswerZero},
    {"AssertFailed", AnswerZero},
    {"AccessViolation", AnswerZero},
    {"DeactivateAI", AnswerZero},
    {"DumpTable", AnswerZero},
    {"Error", AnswerZero},
    {"FatalError", AnswerZero},
    {"Freeze", AnswerZero},
    {"OutOfMemory", AnswerZero},
    {"OutputDebugString", AnswerZero},
    {"PrintInt", AnswerZero},
    {"ShowTextMessage", AnswerZero},
    {"TerminateApplication", AnswerZero},
    {"TracePrint", AnswerZero},
    {"SendKey", AnswerZero},
    {nullptr, nullptr},
};

// Even a list of one native needs its closing null row.
constexpr SScriptFunctionEntry T_EFFECTS[] = {
    {"AddEffect", AnswerZero},
    {nullptr, nullptr},
};

// NumberOfPlayers answers 0, so a loop counting from 1 up to it has no rounds. Random and Time
// never change either: a script that waits in a loop for Time to pass a value runs until its
// instruction budget stops it.
constexpr SScriptFunctionEntry T_GAME[] = {
    {"ArePlayerAreasConnected", AnswerZero},
    {"DefaultGameEndCheck", AnswerZero},
    {"DefaultPlayerLostCheck", AnswerZero},
    {"DefaultPlayersLostCheck", AnswerZero},
    {"EnableLandExploredCheck", AnswerZero},
    {"EnemyPlayersLost", AnswerZero},
    {"FindAnyUnit", AnswerZero},
    {"PlayerLost", AnswerZero},
    {"HasPlayerLost", AnswerZero},
    {"IsAlmostAllLandExplored", AnswerZero},
    {"IsAreaDarkLand", AnswerZero},
    {"IsAreaGreen", AnswerZero},
    {"IsAreaOwned", AnswerZero},
    {"LocalPlayer", AnswerZero},
    {"NumberOfPlayers", AnswerZero},
    {"Random", AnswerZero},
    {"Random100", AnswerZero},
    {"SetConfigVar", AnswerZero},
    {"ShowClock", AnswerZero},
    {"ShowText", AnswerZero},
    {"Time", AnswerZero},
    {"GetDifficulty", AnswerZero},
    {nullptr, nullptr},
};

// Amount appears in several lists, which is no clash, since each list fills its own script table.
constexpr SScriptFunctionEntry T_GOODS[] = {
    {"Amount", AnswerZero},
    {"AddPileEx", AnswerZero},
    {nullptr, nullptr},
};

// IncreaseMana leaves no trace: CurrentManaAmount still answers 0 after it.
constexpr SScriptFunctionEntry T_MAGIC[] = {
    {"CastSpell", AnswerZero},
    {"CurrentManaAmount", AnswerZero},
    {"IncreaseMana", AnswerZero},
    {"DbgPrt", AnswerZero},
    {nullptr, nullptr},
};

// Width and Height are 0, so a position worked out from them collapses: Map.Width() / 2 gives 0.
constexpr SScriptFunctionEntry T_MAP[] = {
    {"AddDecoObject", AnswerZero},
    {"Height", AnswerZero},
    {"PointIsOnScreen", AnswerZero},
    {"Width", AnswerZero},
    {"SetScreenPos", AnswerZero},
    {"DefaultVictoryCheck", AnswerZero},
    {nullptr, nullptr},
};

constexpr SScriptFunctionEntry T_SOUNDS[] = {
    {"PlaySound", AnswerZero},
    {nullptr, nullptr},
};

// Counters stay at 0, so a goal such as GoodsProduced reaching 10 is never met in a run.
constexpr SScriptFunctionEntry T_STATISTIC[] = {
    {"BuildingsCaptured", AnswerZero},
    {"GoodsProduced", AnswerZero},
    {"LandOwnedByPlayer", AnswerZero},
    {"ManaCollected", AnswerZero},
    {"MushroomFarmsDestroyed", AnswerZero},
    {"ServantsFreed", AnswerZero},
    {"SpellsCast", AnswerZero},
    {"UnitsDestroyed", AnswerZero},
    {nullptr, nullptr},
};

// Exit and Won do not end the run. ShowText is also a name in Game, and both are registered under
// their own table.
constexpr SScriptFunctionEntry T_TUTORIAL[] = {
    {"Exit", AnswerZero},
    {"Won", AnswerZero},
    {"GetCurrentZoomFactor", AnswerZero},
    {"ClearMarker", AnswerZero},
    {"SetMarker", AnswerZero},
    {"ShowText", AnswerZero},
    {"PressButton", AnswerZero},
    {"EnableAllControls", AnswerZero},
    {"DisableExcept", AnswerZero},
    {"EnableControls", AnswerZero},
    {"DisableControls", AnswerZero},
    {"SelectNextBuilding", AnswerZero},
    {"SetZoom", AnswerZero},
    {"SetWorldCursor", AnswerZero},
    {"DeleteWorldCursor", AnswerZero},
    {nullptr, nullptr},
};

// The same holds for units: after AddVehicle, Amount still answers 0.
constexpr SScriptFunctionEntry T_VEHICLES[] = {
    {"AddVehicle", AnswerZero},
    {"AddLoadedFerry", AnswerZero},
    {"Amount", AnswerZero},
    {"AmountInArea", AnswerZero},
    {"AmountInSector", AnswerZero},
    {"KillVehicles", AnswerZero},
    {"IsSelected", AnswerZero},
    {nullptr, nullptr},
};

// ANY_SETTLER and other constants sit in the same script table as these natives, so a new name
// here must not equal a constant's key.
constexpr SScriptFunctionEntry T_SETTLERS[] = {
    {"Amount", AnswerZero},
    {"AmountInSector", AnswerZero},
    {"AmountInArea", AnswerZero},
    {"AddSettlers", AnswerZero},
    {"Kill", AnswerZero},
    {"ProductionAmount", AnswerZero},
    {"IsSelected", AnswerZero},
    {"SetHealthInArea", AnswerZero},
    {nullptr, nullptr},
};

}  // namespace

// The size comes from the header, so a new table means raising KSCRIPT_NATIVE_TABLES too. A
// surplus entry does not compile, but a missing one leaves an entry of null pointers that the
// loops over this array would still visit. The extern declaration in the header is what makes this
// const array visible to other sources.
const SKScriptNativeTable g_aKScriptNativeTables[KSCRIPT_NATIVE_TABLES] = {
    {"Buildings", T_BUILDINGS},
    {"dbg", T_DBG},
    {"Debug", T_DEBUG},
    {"Effects", T_EFFECTS},
    {"Game", T_GAME},
    {"Goods", T_GOODS},
    {"Magic", T_MAGIC},
    {"Map", T_MAP},
    {"Sounds", T_SOUNDS},
    {"Statistic", T_STATISTIC},
    {"Tutorial", T_TUTORIAL},
    {"Vehicles", T_VEHICLES},
    {"Settlers", T_SETTLERS},
};

// Call it before the script's chunk runs, since top-level code may use the natives at once.
void RegisterKScriptNatives(CLuaState& state)
{
    for (const SKScriptNativeTable& table : g_aKScriptNativeTables)
        state.RegisterFunctionTable(table.pszTable, table.pRows);
}
