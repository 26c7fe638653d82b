// What a building's presence does to the map layers.

#include "Pathing/Tiling.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldCore/WorldManager.h"

// Writes the building into the map layers and the tiling, and does nothing while no layers exist.
// The rows may overlap, so the order counts: flags and costs first, then the blocking, and the
// door cell last.
void CBuilding::PlaceFootprint()
{
    if (!g_WorldManager.HasLayers())
        return;
    const SBuildingInfo& r = GetInfo();
    const int x = GetX();
    const int y = GetY();
    CWalkCountMoveCostMap& costs = *g_WorldManager.GetWalkCountLayer();
    ForEachCell(r, r.m_RepealingPosLines, [&](int dx, int dy) {
        if (!g_WorldManager.IsInside(x + dx, y + dy))
            return;
        const int cell = g_WorldManager.GetCellIndex(x + dx, y + dy);
        costs.SetMoveCost(size_t(cell), MoveCost::OBJECT);
        g_WorldManager.SetFlag(cell, CellFlag::SINGLE_OBJECT);
    });
    const bool military = IsMilitaryBuildingType(m_byType);
    ForEachCell(r, r.m_BuildingPosLines, [&](int dx, int dy) {
        if (!g_WorldManager.IsInside(x + dx, y + dy))
            return;
        const int cell = g_WorldManager.GetCellIndex(x + dx, y + dy);
        g_WorldManager.SetFlag(cell, CellFlag::BUILDING);
        if (military)
        {
            // Only military types claim their own cells for the owner here; other buildings leave
            // cell ownership alone.
            g_WorldManager.SetFlag(cell, CellFlag::MILITARY);
                            g_Tiling.SetCellOwner(x + dx, y + dy, GetPlayer());
        }
    });
        {
        ForEachCell(r, r.m_BlockPosLines, [&](int dx, int dy) { g_Tiling.BlockCell(x + dx, y + dy); });
        ForEachCell(r, r.m_WaterAndBlockPosLines, [&](int dx, int dy) { g_Tiling.BlockWaterCell(x + dx, y + dy); });
    }
    // Has to follow the blocking, since the block rows would otherwise close the cell again.
    FixDoorCell();
}

void CBuilding::FixDoorCell()
{
        // The offsets count from the building's position: a big guard tower at (50, 60) opens cell
        // (48, 61), a castle there opens (48, 64).
        if (GetRace() == People::VIKING && m_byType == BuildingType::GUARDTOWERBIG)
        g_Tiling.UnblockCell(GetX() - 2, GetY() + 1);
    else if (GetRace() == People::MAYA && m_byType == BuildingType::CASTLE)
        g_Tiling.UnblockCell(GetX() - 2, GetY() + 4);
}

// Takes the building off the layers again, with costs and flags reset per building cell and the
// water rows treated separately.
void CBuilding::RemoveFootprint()
{
    if (!g_WorldManager.HasLayers())
        return;
    const SBuildingInfo& r = GetInfo();
    const int x = GetX();
    const int y = GetY();
    CWalkCountMoveCostMap& costs = *g_WorldManager.GetWalkCountLayer();
    constexpr uint8_t CLEARED = CellFlag::SINGLE_OBJECT | CellFlag::BUILDING | CellFlag::LEVELLING | CellFlag::RESERVED;
    ForEachCell(r, r.m_BuildingPosLines, [&](int dx, int dy) {
        if (!g_WorldManager.IsInside(x + dx, y + dy))
            return;
        const int cell = g_WorldManager.GetCellIndex(x + dx, y + dy);
        costs.SetWalkCount(size_t(cell), 10);
        costs.SetMoveCost(size_t(cell), MoveCost::NORMAL);
        g_WorldManager.ClearFlag(cell, CLEARED);
        // The reset has just wiped the object cost and flag, so a cell that holds a pile gets both
        // back; otherwise the pile would count as open ground.
        if (g_WorldManager.GetPileAt(cell) != 0)
        {
            costs.SetMoveCost(size_t(cell), MoveCost::OBJECT);
            g_WorldManager.SetFlag(cell, CellFlag::SINGLE_OBJECT);
        }
                    g_Tiling.UnblockCell(x + dx, y + dy);
    });
    ForEachCell(r, r.m_WaterAndBlockPosLines, [&](int dx, int dy) {
        if (!g_WorldManager.IsInside(x + dx, y + dy))
            return;
        const int cell = g_WorldManager.GetCellIndex(x + dx, y + dy);
        g_WorldManager.ClearFlag(cell, CellFlag::BUILDING);
                    g_Tiling.UnblockWaterCell(x + dx, y + dy);
    });
}
