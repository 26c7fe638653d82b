// The script tables Settlers and Buildings: creating, counting and
// removing units. One machine's view never drives the shared game: the
// selection and production-menu rows answer 0 outside a tutorial.

#include "Script/GameNatives.h"
#include "Script/LuaState.h"
#include "Script/ScriptArgs.h"
#include "Script/ScriptBudget.h"
#include "Script/VictoryChecks.h"
#include "BaseLib/TraceOnce.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "logic/TeamTable.h"

namespace
{
// Each native reads its arguments through CScriptArgs, checks them against the map, the team table
// and the limits here, and only then calls the settler, building or map object manager. A failed
// check is no script error: queries answer 0 and actions do nothing. Natives that change the world
// also ask IsRefusedAtLoadedStart, and those that create units charge the script budget before
// creating. RegisterSettlersTables hands both row tables to the state.
constexpr int LAST_SETTLER_TYPE = 60;
constexpr int MOST_ADDED = 1000;
constexpr int LAST_BUILDING_TYPE = 79;
constexpr int LAST_ID = 65535;
// A building that is being crushed already.
constexpr uint32_t FLAG_CRUSHED = 0x4000000;
// AddBuilding's spiral; AddBuildingEx asks for the manager's default.
constexpr int ADD_RADIUS = 4;
constexpr int DEFAULT_RADIUS = -1;

int PushNumber(lua_State* L, double value)
{
    lua_pushnumber(L, value);
    return 1;
}

// Without a game record the size is 0, so no point is on the map. With size 256, coordinates 0 to
// 255 pass.
bool IsOnMap(int x, int y)
{
    const int size = g_pGameInfoRecord ? g_pGameInfoRecord->m_iMapSize : 0;
    return x >= 0 && y >= 0 && x < size && y < size;
}

// Tests only the number against the player count; VictoryChecks::IsValidPlayer also requires a
// team.
bool IsPlayerInRange(int player) { return player >= 1 && player <= g_TeamTable.m_iPlayerCount; }

// Returns null for an id out of range, an empty id or an entity of another kind. The kind test is
// what makes the static_cast valid. A result that is not null also proves that g_pMapObjectMgr is
// set, which Delete relies on.
CBuilding* BuildingOf(int id)
{
    if (id < 1 || id > LAST_ID || !g_pMapObjectMgr)
        return nullptr;
    IEntity* entity = g_pMapObjectMgr->GetEntity(id);
    if (!entity || entity->GetKind() != EntityKind::BUILDING)
        return nullptr;
    return static_cast<CBuilding*>(entity);
}

int SettlersAmount(lua_State* L)
{
    const CScriptArgs args(L);
    const int player = args.Int(1);
    const int type = args.Int(2);
    // Type 0 is passed on to the manager here, while AddSettlers starts at 1.
    if (!IsPlayerInRange(player) || type < 0 || type > LAST_SETTLER_TYPE || !g_pSettlerMgr)
        return PushNumber(L, 0);
    return PushNumber(L, g_pSettlerMgr->GetSettlerCount(player, type));
}

int AddSettlers(lua_State* L)
{
    const CScriptArgs args(L);
    const int x = args.Int(1);
    const int y = args.Int(2);
    const int player = args.Int(3);
    const int type = args.Int(4);
    const int count = args.Int(5);
    // IsRefusedAtLoadedStart comes last, so it is asked only about a call that would otherwise
    // take effect.
    if (!IsOnMap(x, y) || !VictoryChecks::IsValidPlayer(player) || type < 1 || type > LAST_SETTLER_TYPE ||
        count < 1 || count > MOST_ADDED || !g_pSettlerMgr || IsRefusedAtLoadedStart("Settlers.AddSettlers"))
        return 0;
    // Charged before anything is made, so a charge that ends the script leaves no settlers behind.
    // The cost follows the count asked for, even if fewer are made; count is widened first so that
    // the product is computed in 64 bits.
    CScriptBudget::Of(L).Charge(L, uint64_t(count) * SCRIPT_COST_CREATED_OBJECT);
    // With the entity table full it makes fewer or none; each made whole.
    g_pSettlerMgr->CreateSettlersAround(x, y, player, type, count, 1);
    return 0;
}

int Kill(lua_State* L)
{
    const int id = CScriptArgs(L).Int(1);
    // The entity is looked up first, so an id that holds nothing is ignored and never reaches
    // KillEntity.
    if (id < 1 || id >= LAST_ID || !g_pMapObjectMgr || !g_pMapObjectMgr->GetEntity(id) ||
        IsRefusedAtLoadedStart("Settlers.Kill"))
        return 0;
    g_pMapObjectMgr->KillEntity(id, 0);
    return 0;
}

// What this machine selected or its menu shows: never for a shared game.
int ViewOnly(lua_State* L) { return PushNumber(L, 0); }

// Returns no value at all, so a script that reads the result gets nil, not the number 0 that
// ViewOnly gives.
int NotBuilt(lua_State*)
{
    // One static object serves every row that points here, which is why the text names no single
    // function.
    static CTraceOnce s_Trace("script: a Settlers or Buildings function whose world part is not built was called; "
                              "it does nothing");
    s_Trace();
    return 0;
}

// Both add functions end here and differ in the radius and in the name given to
// IsRefusedAtLoadedStart. A refused call answers 0 and is not charged; otherwise the script gets
// the manager's answer.
int AddBuildingWithin(lua_State* L, int radius, const char* name)
{
    const CScriptArgs args(L);
    const int x = args.Int(1);
    const int y = args.Int(2);
    const int player = args.Int(3);
    const int type = args.Int(4);
    if (!IsOnMap(x, y) || !VictoryChecks::IsValidPlayer(player) || type < 1 || type > LAST_BUILDING_TYPE ||
        IsRefusedAtLoadedStart(name))
        return PushNumber(L, 0);
    CScriptBudget::Of(L).Charge(L, SCRIPT_COST_CREATED_OBJECT);
    return PushNumber(L, GetBuildingMgr().AddBuildingNear(x, y, player, type, radius));
}

int AddBuilding(lua_State* L) { return AddBuildingWithin(L, ADD_RADIUS, "Buildings.AddBuilding"); }

int AddBuildingEx(lua_State* L) { return AddBuildingWithin(L, DEFAULT_RADIUS, "Buildings.AddBuildingEx"); }

int BuildingsAmount(lua_State* L)
{
    const CScriptArgs args(L);
    const int player = args.Int(1);
    const int type = args.Int(2);
    const int kind = args.Int(3);
    // The kind is limited to 0, 1 or 2 and handed to the manager unchanged.
    if (!VictoryChecks::IsValidPlayer(player) || type < 1 || type > LAST_BUILDING_TYPE || kind < 0 || kind > 2)
        return PushNumber(L, 0);
    return PushNumber(L, GetBuildingMgr().GetBuildingAmount(player, type, kind));
}

int GetFirstBuilding(lua_State* L)
{
    const CScriptArgs args(L);
    const int player = args.Int(1);
    const int type = args.Int(2);
    // Player 0 and type 0 pass here, and a player needs no team, unlike in BuildingsAmount.
    if (player < 0 || player > STeamTable::MAX_PLAYERS || type < 0 || type > LAST_BUILDING_TYPE)
        return PushNumber(L, 0);
    return PushNumber(L, GetBuildingMgr().GetFirstBuildingId(player, type));
}

int CrushBuilding(lua_State* L)
{
    CBuilding* building = BuildingOf(CScriptArgs(L).Int(1));
    // The flag test keeps a building that is already being crushed from being crushed a second
    // time.
    if (building && !building->HasStateFlags(FLAG_CRUSHED) && !IsRefusedAtLoadedStart("Buildings.CrushBuilding"))
        building->Crush();
    return 0;
}

// Mode 0 kills through the manager, mode 1 crushes as CrushBuilding does, and mode 2 destroys the
// building directly. Any other mode does nothing.
int Delete(lua_State* L)
{
    const CScriptArgs args(L);
    const int id = args.Int(1);
    const int mode = args.Int(2);
    CBuilding* building = BuildingOf(id);
    if (!building || mode < 0 || mode > 2 || IsRefusedAtLoadedStart("Buildings.Delete"))
        return 0;
    if (mode == 0)
        // Through the manager, so that the building goes and a later kill
        // finds nothing to run its hook again.
        g_pMapObjectMgr->KillEntity(id, 0);
    else if (mode == 1)
    {
        if (!building->HasStateFlags(FLAG_CRUSHED))
            building->Crush();
    }
    else
        building->Destroy(0);
    return 0;
}

// Names without a working native still have a row, so a script calling them goes on running
// instead of failing on a nil value.
constexpr SScriptFunctionEntry SETTLERS_TABLE[] = {
    {"Amount", SettlersAmount},
    {"AmountInSector", NotBuilt},
    {"AmountInArea", NotBuilt},
    {"AddSettlers", AddSettlers},
    {"Kill", Kill},
    {"ProductionAmount", ViewOnly},
    {"IsSelected", ViewOnly},
    {"SetHealthInArea", NotBuilt},
    {nullptr, nullptr},
};

// Amount and IsSelected appear in both tables without a clash, because each table is registered
// under its own name.
constexpr SScriptFunctionEntry BUILDINGS_TABLE[] = {
    {"AddBuilding", AddBuilding},
    {"AddBuildingEx", AddBuildingEx},
    {"Amount", BuildingsAmount},
    {"CrushBuilding", CrushBuilding},
    {"ExistsBuildingInArea", NotBuilt},
    {"ExistsNearPt", NotBuilt},
    {"IsWorkingArea", NotBuilt},
    {"WaNearPt", NotBuilt},
    {"IsSelected", ViewOnly},
    {"CheckBuildingInhabitants", NotBuilt},
    {"GetInhabitantAmount", NotBuilt},
    {"GetFirstBuilding", GetFirstBuilding},
    {"GetTarget", NotBuilt},
    {"Delete", Delete},
    {nullptr, nullptr},
};
}  // namespace

void RegisterSettlersTables(CLuaState& state)
{
    state.RegisterFunctionTable("Settlers", SETTLERS_TABLE);
    state.RegisterFunctionTable("Buildings", BUILDINGS_TABLE);
}
