/*
 * Carries player commands to the economy sectors. The queries answer 0 where there is no cell or
 * building to ask. Most of the changes look the sector up in the manager first and do nothing when
 * it is not found, so a command that names a vanished sector has no effect. The object holds no
 * state of its own.
 */
#include "logic/SectorCommands.h"

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"

CSectorCommands& GetSectorCommands()
{
    static CSectorCommands s_Commands;
    return s_Commands;
}

int CSectorCommands::GetCellSector(int x, int y) const
{
    // The layers are tested first, so no cell index is formed before a world is there or for a
    // cell outside it.
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return 0;
    return g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(x, y));
}

int CSectorCommands::GetBuildingSector(int building) const
{
    const CBuilding* b = GetBuilding(building);
    return b ? b->GetEcoSectorId() : 0;
}

// The number goes to the manager unchecked, so the answer for an unknown sector is the manager's.
int CSectorCommands::GetSectorOwner(int sector) const { return g_ESMgr.GetOwner(sector); }

void CSectorCommands::ChangeSettlerProduction(int sector, int settlerType, int32_t delta)
{
    if (CEcoSector* s = g_ESMgr.GetSector(sector))
        s->ChangeSettlerProduction(settlerType, delta);
}

void CSectorCommands::ChangeBuildingSupplyPriority(int sector, int good, int buildingType, int16_t delta)
{
    if (CEcoSector* s = g_ESMgr.GetSector(sector))
        s->ChangeBuildingSupplyPriority(good, buildingType, delta);
}

void CSectorCommands::ChangeTransportPriority(int good, int16_t delta, int sector)
{
    // Unlike its neighbours this goes to the manager itself, without a sector lookup here, and
    // takes the sector as its last argument.
    g_ESMgr.ChangeTransportPriority(good, delta, sector);
}

void CSectorCommands::ChangeToolOrder(int sector, int good, int32_t delta)
{
    if (CEcoSector* s = g_ESMgr.GetSector(sector))
        s->ChangeToolOrder(good, delta);
}

void CSectorCommands::ChangeWeaponOrder(int sector, int good, int32_t delta)
{
    if (CEcoSector* s = g_ESMgr.GetSector(sector))
        s->ChangeWeaponOrder(good, delta);
}

void CSectorCommands::SetWeaponShares(int sector, int32_t shares)
{
    // The cast keeps all 32 bits, so a negative argument arrives as a large unsigned value: -1
    // becomes 0xFFFFFFFF.
    if (CEcoSector* s = g_ESMgr.GetSector(sector))
        s->SetWeaponShares(uint32_t(shares));
}

void CSectorCommands::SetShareProduction(int sector, bool on)
{
    if (CEcoSector* s = g_ESMgr.GetSector(sector))
        s->SetShareProduction(on ? 1 : 0);
}

void CSectorCommands::ChangeSpecialistOrder(int sector, int settlerType, int32_t delta)
{
    if (CEcoSector* s = g_ESMgr.GetSector(sector))
        s->ChangeSpecialistOrder(settlerType, delta);
}

void CSectorCommands::ChangeSoldierOrder(int sector, int settlerType, int32_t delta)
{
    if (CEcoSector* s = g_ESMgr.GetSector(sector))
        s->ChangeSoldierOrder(settlerType, delta);
}
