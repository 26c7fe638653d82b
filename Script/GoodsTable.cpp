// The script table Goods.

#include "Script/GameNatives.h"
#include "Script/LuaState.h"
#include "Script/ScriptArgs.h"
#include "Script/VictoryChecks.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
constexpr int LAST_GOOD = 37;
constexpr int MOST_DROPPED = 8;

int Amount(lua_State* L)
{
    const CScriptArgs args(L);
    lua_pushnumber(L, VictoryChecks::GetGoodAmount(args.Int(1), args.Int(2)));
    return 1;
}

int AddPileEx(lua_State* L)
{
    const CScriptArgs args(L);
    const int x = args.Int(1);
    const int y = args.Int(2);
    const int good = args.Int(3);
    const int amount = args.Int(4);
    // Without a game record the size is 0, so the position test below refuses everything.
    const int size = g_pGameInfoRecord ? g_pGameInfoRecord->m_iMapSize : 0;
    // Both coordinates are held against one size. The loaded start is asked last, because that
    // test traces its refusal. An amount of 8 passes, 9 does nothing.
    if (x < 0 || y < 0 || x >= size || y >= size || good < 1 || good > LAST_GOOD || amount < 1 ||
        amount > MOST_DROPPED || IsRefusedAtLoadedStart("Goods.AddPileEx"))
        return 0;
    g_cPileMgr.DropGoods(x, y, good, amount);
    return 0;
}

// The null row ends the walk in RegisterFunctionTable.
constexpr SScriptFunctionEntry GOODS_TABLE[] = {
    {"Amount", Amount},
    {"AddPileEx", AddPileEx},
    {nullptr, nullptr},
};
}  // namespace

void RegisterGoodsTable(CLuaState& state) { state.RegisterFunctionTable("Goods", GOODS_TABLE); }
