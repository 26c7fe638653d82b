/*
 * Answers questions about types and cells by lookup: the role kind is read from the Roman record
 * whichever people is meant, and the cell queries forward to the tiling and the world.
 */
#include "Units/Building/BuildingTypes.h"

#include "Units/Building/BuildingInfo.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"

bool IsMineBuildingType(int type)
{
    return BuildingInfoTable::Get().GetInfo(People::ROMAN, type).m_byKind == HouseKind::MINE;
}

bool IsMilitaryBuildingType(int type)
{
    const int kind = BuildingInfoTable::Get().GetInfo(People::ROMAN, type).m_byKind;
    return kind == HouseKind::MILITARY || kind == HouseKind::CASTLE;
}

int GetCellEcoSector(int cell) { return g_Tiling.GetEcoSector(cell); }

int GetCellTerritoryOwner(int cell) { return g_WorldManager.GetCellOwner(cell); }
