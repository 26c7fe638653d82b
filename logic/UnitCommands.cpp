/*
 * Forwards the unit work of the player commands to the managers that hold the units, keeping no
 * state of its own, so the one shared object from GetUnitCommands serves each caller.
 */
#include "logic/UnitCommands.h"

#include "WorldObjects/Group/GroupMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/Settler.h"

void CUnitCommands::MoveUnits(int count, const uint16_t* ids, int x, int y, int32_t flags)
{
    g_cGroupMgr.CommandUnits(count, ids, x, y, flags);
}

void CUnitCommands::ClearGroup(int player, int group) { g_cGroupMgr.ClearGroup(player, group); }

void CUnitCommands::RemoveFromAllGroups(int id) { g_cGroupMgr.RemoveFromAllGroups(id); }

void CUnitCommands::AddToGroup(int player, int group, int id) { g_cGroupMgr.AddToGroup(player, group, id); }

void CUnitCommands::ChangeSettlerType(int settler, int type, bool restart, bool registerWorker)
{
    // No map object manager, or an entity that is no settler, leaves the cast null, and the
    // command does nothing.
    IEntity* entity = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(settler) : nullptr;
    if (auto* s = dynamic_cast<CSettler*>(entity))
        s->ChangeType(type, restart, registerWorker);
}

CUnitCommands& GetUnitCommands()
{
    static CUnitCommands s_Commands;
    return s_Commands;
}
