// The script table Map.

#include "Script/GameNatives.h"
#include "Script/LuaState.h"
#include "Script/ScriptArgs.h"
#include "BaseLib/TraceOnce.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/Game.h"
#include "platform/Signalry/ISignalry.h"

namespace
{
// Interface event: move the view (y, x).
constexpr uint32_t EVENT_SET_SCREEN_POS = 19;

int MapSize(lua_State* L)
{
    lua_pushnumber(L, g_pGameInfoRecord ? g_pGameInfoRecord->m_iMapSize : 0);
    return 1;
}

int SetScreenPos(lua_State* L)
{
    const CScriptArgs args(L);
    CGame::PublishGuiEvent(CSgn_Event(EVENT_SET_SCREEN_POS, args.Int(2), args.Int(1)));
    return 0;
}

// What this machine's view shows must not drive a shared game: nil, as
// without a graphics library, until the view answers it in a tutorial.
int PointIsOnScreen(lua_State*) { return 0; }

int NotBuilt(lua_State*)
{
    static CTraceOnce s_Trace("script: Map.AddDecoObject is not built; it does nothing");
    s_Trace();
    return 0;
}

constexpr SScriptFunctionEntry MAP_TABLE[] = {
    {"AddDecoObject", NotBuilt},
    {"Height", MapSize},
    {"PointIsOnScreen", PointIsOnScreen},
    {"Width", MapSize},
    {"SetScreenPos", SetScreenPos},
    {nullptr, nullptr},
};
}  // namespace

void RegisterMapTable(CLuaState& state) { state.RegisterFunctionTable("Map", MAP_TABLE); }
