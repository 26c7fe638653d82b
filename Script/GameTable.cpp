// The script table Game. Natives take their parameters by position and
// truncate numbers; a parameter out of range makes them do nothing or
// answer 0, never raise an error.

#include <cmath>
#include <cstring>

#include "Script/GameNatives.h"
#include "Script/GameScriptManager.h"
#include "Script/LuaState.h"
#include "Script/ScriptArgs.h"
#include "Script/VictoryChecks.h"
#include "BaseLib/TraceOnce.h"
#include "WorldCore/GameInfoRecord.h"
#include "libs/support/Tallowkit.h"
#include "logic/PlayerManager.h"
#include "logic/TeamTable.h"
#include "logic/TextKeys.h"

namespace
{
constexpr int NO_TEXT = 2309;
constexpr double RANDOM_MAX = 10000;

int PushNumber(lua_State* L, double value)
{
    lua_pushnumber(L, value);
    return 1;
}

// A loaded game's start may not draw or change the shared game: its
// second run of the text and register_functions happened on every machine
// when the game was new.
bool Refused(const char* name) { return IsRefusedAtLoadedStart(name); }

int Random(lua_State* L)
{
    const double n = CScriptArgs(L).Number(1);
    if (!(n >= 1 && n <= RANDOM_MAX) || !g_pGameInfoRecord || Refused("Game.Random"))
        return PushNumber(L, 0);
    return PushNumber(L, std::trunc(n * (double(GameRandomDraw()) / 65536.0)));
}

int Random100(lua_State* L)
{
    if (!g_pGameInfoRecord || Refused("Game.Random100"))
        return PushNumber(L, 0);
    return PushNumber(L, GameRandomDraw() % 100);
}

int Time(lua_State* L) { return PushNumber(L, GameMinutes(g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0)); }

int PlayerLost(lua_State* L)
{
    VictoryChecks::MarkPlayerLost(CScriptArgs(L).Int(1));
    return 0;
}

int HasPlayerLost(lua_State* L) { return PushNumber(L, VictoryChecks::IsInGame(CScriptArgs(L).Int(1)) ? 0 : 1); }

int EnemyPlayersLost(lua_State* L)
{
    const int player = CScriptArgs(L).Int(1);
    if (!VictoryChecks::IsValidPlayer(player))
        return 0;
    const int team = g_TeamTable.m_aiTeam[player];
    for (int other = 1; other <= g_TeamTable.m_iPlayerCount && other <= STeamTable::MAX_PLAYERS; ++other)
        if (g_TeamTable.m_aiTeam[other] != team && VictoryChecks::IsInGame(other))
            VictoryChecks::MarkPlayerLost(other);
    return 0;
}

int DefaultGameEndCheck(lua_State* L)
{
    const CScriptArgs args(L);
    const std::string win = args.Present(1) ? args.Text(1, SCRIPT_KEY_MAX) : std::string();
    const std::string loss = args.Present(2) ? args.Text(2, SCRIPT_KEY_MAX) : std::string();
    VictoryChecks::CheckTeamVictory(GetTextIdByName(win.c_str()), GetTextIdByName(loss.c_str()));
    return 0;
}

int DefaultPlayerLostCheck(lua_State* L)
{
    VictoryChecks::DefaultPlayerLostCheck(CScriptArgs(L).Int(1));
    return 0;
}

int DefaultPlayersLostCheck(lua_State*)
{
    VictoryChecks::DefaultPlayersLostCheck();
    return 0;
}

int NumberOfPlayers(lua_State* L) { return PushNumber(L, g_TeamTable.m_iPlayerCount); }

// This machine's player: for what a script shows, never for what it
// decides (every machine has another).
int LocalPlayer(lua_State* L) { return PushNumber(L, g_cPlayerManager.GetLocalPlayer()); }

// The rows whose world parts are not built answer nothing, said once.
int NotBuilt(lua_State*)
{
    static CTraceOnce s_Trace("script: a Game function whose world part is not built was called; it does nothing");
    s_Trace();
    return 0;
}

constexpr SScriptFunctionEntry GAME_TABLE[] = {
    {"ArePlayerAreasConnected", NotBuilt},
    {"DefaultGameEndCheck", DefaultGameEndCheck},
    {"DefaultPlayerLostCheck", DefaultPlayerLostCheck},
    {"DefaultPlayersLostCheck", DefaultPlayersLostCheck},
    {"EnableLandExploredCheck", NotBuilt},
    {"EnemyPlayersLost", EnemyPlayersLost},
    {"FindAnyUnit", NotBuilt},
    {"PlayerLost", PlayerLost},
    {"HasPlayerLost", HasPlayerLost},
    {"IsAlmostAllLandExplored", NotBuilt},
    {"IsAreaDarkLand", NotBuilt},
    {"IsAreaGreen", NotBuilt},
    {"IsAreaOwned", NotBuilt},
    {"LocalPlayer", LocalPlayer},
    {"NumberOfPlayers", NumberOfPlayers},
    {"Random", Random},
    {"Random100", Random100},
    {"SetConfigVar", NotBuilt},
    {"ShowClock", NotBuilt},
    {"ShowText", NotBuilt},
    {"Time", Time},
    {"GetDifficulty", NotBuilt},
    {nullptr, nullptr},
};
}  // namespace

bool IsRefusedAtLoadedStart(const char* name)
{
    const CGameScriptManager* scripts = CGameScriptManager::Current();
    if (!scripts || !scripts->IsLoadedStart())
        return false;
    TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "script: %s refused while a loaded game starts", name);
    return true;
}

int GetTextIdByName(const char* key)
{
    if (!key || !*key)
        return NO_TEXT;
    for (const STextKey& text : GetTextKeys())
        if (text.m_pszKey && std::strcmp(text.m_pszKey, key) == 0)
            return text.m_iNumber;
    return NO_TEXT;
}

int GameMinutes(unsigned tick) { return int(truncf(float(tick) * 0.071f)) / 60; }

void RegisterGameTable(CLuaState& state) { state.RegisterFunctionTable("Game", GAME_TABLE); }
