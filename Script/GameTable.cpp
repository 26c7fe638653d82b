// The script table Game. Natives take their parameters by position and
// truncate numbers; a parameter out of range makes them do nothing or
// answer 0, never raise an error.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Script/GameNatives.h"
#include "Script/GameScriptManager.h"
#include "Script/LuaState.h"
#include "Script/ScriptArgs.h"
#include "Script/VictoryChecks.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ConfigVar.h"
#include "BaseLib/TraceOnce.h"
#include "WorldCore/GameInfoRecord.h"
#include "libs/support/Tallowkit.h"
#include "logic/PlayerManager.h"
#include "logic/TeamTable.h"
#include "logic/TextKeys.h"

namespace
{
// Text number given for a null, empty or unknown key.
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
    // The range is tested in negated form so that NaN, which fails both comparisons, is refused
    // too. Refused stands last because it traces; a call that fails earlier neither traces nor
    // draws.
    if (!(n >= 1 && n <= RANDOM_MAX) || !g_pGameInfoRecord || Refused("Game.Random"))
        return PushNumber(L, 0);
    // Scales the draw into n equal steps: n = 6 with a draw of 32768 gives trunc(6 * 0.5) = 3, and
    // a draw below 65536 never gives n itself.
    return PushNumber(L, std::trunc(n * (double(GameRandomDraw()) / 65536.0)));
}

int Random100(lua_State* L)
{
    if (!g_pGameInfoRecord || Refused("Game.Random100"))
        return PushNumber(L, 0);
    return PushNumber(L, GameRandomDraw() % 100);
}

// Without a game record the time counts as tick 0, so the answer is 0.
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
    // The team lookup below uses this number as an index, so it is checked first.
    if (!VictoryChecks::IsValidPlayer(player))
        return 0;
    const int team = g_TeamTable.m_aiTeam[player];
    // Player slots start at 1. The second bound keeps the index within MAX_PLAYERS whatever the
    // player count says. With teams 1, 1, 2, 2 a call for player 1 marks players 3 and 4; the
    // player and his team mates share a team and are passed over.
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

// A value as it was before the game's script first changed it.
struct SChangedConfigVar
{
    std::string sSection;
    std::string sKey;
    int iIndex;  // -1: the whole variable
    uint8_t uKind;
    int iInt;
    float fFloat;
    std::string sText;
};

std::vector<SChangedConfigVar>& ChangedConfigVars()
{
    // Built at first use and shared by RememberConfigVar, which fills it, and RestoreConfigVars,
    // which empties it; it belongs to no script state.
    static std::vector<SChangedConfigVar> s_Changed;
    return s_Changed;
}

void RememberConfigVar(const std::string& section, const std::string& key, int index, CConfigVar& var)
{
    // Only the first change of a variable or element is kept: after 5 is set to 7 and then to 9,
    // the list still holds 5.
    for (const SChangedConfigVar& changed : ChangedConfigVars())
        if (changed.sSection == section && changed.sKey == key && changed.iIndex == index)
            return;
    SChangedConfigVar old{section, key, index, var.GetKind(), 0, 0.0f, std::string()};
    if (index >= 0)
        old.iInt = var.GetIntArray()[index];
    else if (old.uKind == CONFIG_KIND_FLOAT)
        old.fFloat = var.GetFloat();
    else if (old.uKind == CONFIG_KIND_STRING)
        var.GetString(old.sText);
    else
        old.iInt = var.GetInt();
    ChangedConfigVars().push_back(std::move(old));
}

int SetConfigVar(lua_State* L)
{
    const CScriptArgs args(L);
    const std::string section = args.Text(1, SCRIPT_KEY_MAX);
    const std::string key = args.Text(2, SCRIPT_KEY_MAX);
    const int32_t value = args.Int(3);
    // The section is tested first, so one outside the list is turned away before anything is
    // looked up or traced.
    if (!IsScriptConfigSection(section.c_str()) || Refused("Game.SetConfigVar"))
        return 0;
    CConfigVar* var = CConfigManager::GetInstance()->FindVar(section.c_str(), key.c_str());
    if (!var)
        return 0;
    // The fourth parameter picks the form: absent, the whole variable is set; present, one element
    // of an integer array.
    if (!args.Present(4))
    {
        if (var->GetKind() == CONFIG_KIND_INT_ARRAY)
            return 0;
        // Must come before the write, or the changed value would be kept as the old one.
        RememberConfigVar(section, key, -1, *var);
        var->SetInt(value);
        return 0;
    }
    const int32_t index = args.Int(4);
    if (var->GetKind() != CONFIG_KIND_INT_ARRAY || index < 0 || index >= var->GetCount() || !var->GetIntArray())
        return 0;
    RememberConfigVar(section, key, index, *var);
    var->GetIntArray()[index] = value;
    return 0;
}

// The rows whose world parts are not built answer nothing, said once.
int NotBuilt(lua_State*)
{
    // One trace object serves every NotBuilt row, so the first call to any of them uses up the
    // message.
    static CTraceOnce s_Trace("script: a Game function whose world part is not built was called; it does nothing");
    s_Trace();
    return 0;
}

// Script names and their natives. The null row ends the table: RegisterFunctionTable walks until
// it meets one.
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
    {"SetConfigVar", SetConfigVar},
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

bool IsScriptConfigSection(const char* section)
{
    static constexpr const char* SECTIONS[] = {"Logic", "TransportPriority", "BuildingSupplyPriority"};
    for (const char* allowed : SECTIONS)
        if (std::strcmp(section, allowed) == 0)
            return true;
    // Seven characters are compared, so ANIMAL_X passes and ANIMAL does not; case matters.
    return std::strncmp(section, "ANIMAL_", 7) == 0;
}

void RestoreConfigVars()
{
    std::vector<SChangedConfigVar>& changed = ChangedConfigVars();
    // Latest first, though each is kept once.
    for (auto it = changed.rbegin(); it != changed.rend(); ++it)
    {
        CConfigVar* var = CConfigManager::GetInstance()->FindVar(it->sSection.c_str(), it->sKey.c_str());
        // A variable that is gone or has changed its kind since is left alone, as the kept value
        // would no longer fit it.
        if (!var || var->GetKind() != it->uKind)
            continue;
        if (it->iIndex >= 0)
        {
            // The array is looked at again, since it may be absent or shorter than when the
            // element was kept.
            if (var->GetIntArray() && it->iIndex < var->GetCount())
                var->GetIntArray()[it->iIndex] = it->iInt;
        }
        else if (it->uKind == CONFIG_KIND_FLOAT)
            var->SetFloat(it->fFloat);
        else if (it->uKind == CONFIG_KIND_STRING)
            var->SetString(it->sText);
        else
            var->SetInt(it->iInt);
    }
    // Emptied so that the next change of a variable is remembered afresh, with the value it has
    // then.
    changed.clear();
}

int GetTextIdByName(const char* key)
{
    if (!key || !*key)
        return NO_TEXT;
    // The rows are searched in order and the first match wins; rows without a key are skipped.
    for (const STextKey& text : GetTextKeys())
        if (text.m_pszKey && std::strcmp(text.m_pszKey, key) == 0)
            return text.m_iNumber;
    return NO_TEXT;
}

// Ticks become whole seconds first, then whole minutes, both rounded down: 845 ticks give 59.995,
// so 59 and 0; 846 give 60.066, so 60 and 1.
int GameMinutes(unsigned tick) { return int(truncf(float(tick) * 0.071f)) / 60; }

void RegisterGameTable(CLuaState& state) { state.RegisterFunctionTable("Game", GAME_TABLE); }
