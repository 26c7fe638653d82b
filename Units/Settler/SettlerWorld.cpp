/*
 * Answers questions about a map cell from its packed position and turns bare ids into living
 * entities. The position queries go through one conversion to a cell index, which checks the map
 * first, so off the map they give 0 instead of reading the tiling out of range. The settler
 * look-up is the general one narrowed by kind and type.
 */
#include "Units/Settler/SettlerWorld.h"

#include "WorldCore/Entity.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/Settler.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"

namespace SettlerWorld
{
bool IsOnMap(int x, int y)
{
    return g_WorldManager.HasLayers() && g_WorldManager.IsInside(x, y);
}

int CellOf(int32_t position)
{
    const int x = MapPosX(uint32_t(position));
    const int y = MapPosY(uint32_t(position));
    // Cell index 0 is a real cell, hence -1 for none.
    return IsOnMap(x, y) ? g_WorldManager.GetCellIndex(x, y) : -1;
}

int GetCellOwner(int32_t position)
{
    const int cell = CellOf(position);
    return cell < 0 ? 0 : g_Tiling.GetCellOwner(cell);
}

int GetWalkSector(int32_t position)
{
    const int cell = CellOf(position);
    return cell < 0 ? 0 : g_Tiling.GetWalkSector(cell);
}

int GetEcoSector(int32_t position)
{
    const int cell = CellOf(position);
    return cell < 0 ? 0 : g_Tiling.GetEcoSector(cell);
}

int GetOwnSector(int32_t position, int player)
{
    const int cell = CellOf(position);
    if (cell < 0 || g_Tiling.GetCellOwner(cell) != player)
        return 0;
    return g_Tiling.GetEcoSector(cell);
}

IEntity* LookUp(int id, uint32_t kindMask)
{
    if (id <= 0 || id == NO_LINK || g_pMapObjectMgr == nullptr)
        return nullptr;
    IEntity* entity = g_pMapObjectMgr->GetEntity(id);
    // A killed entity can still be found by its id, so both marks of its death are tested.
    if (entity == nullptr || entity->IsKilled() || entity->HasStateFlags(EntityFlag::KILLED))
        return nullptr;
    return (entity->GetKind() & kindMask) != 0 ? entity : nullptr;
}

CSettler* LookUpSettler(int id)
{
    return dynamic_cast<CSettler*>(LookUp(id, EntityKind::SETTLER));
}
}  // namespace SettlerWorld
