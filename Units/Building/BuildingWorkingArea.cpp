// The working area's rings shown on the map and the check of a new centre.

#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/SparseMap.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

namespace
{
constexpr int MAX_CENTRE_DISTANCE = 60;
constexpr int CENTRE_SEARCH_RINGS = 4;
}  // namespace

// Draws three rings for a radius below 6 and four from 6 on, evenly spaced by integer division.
// Radius 5 gives distances 1, 3 and 5; radius 8 gives 2, 4, 6 and 8.
void CBuildingMgr::MarkWorkingArea(int buildingId, CHelperObjMap& layer)
{
    const CBuilding* b = GetBuilding(buildingId);
    if (!b || !g_WorldManager.HasLayers())
        return;
    const int r = BuildingInfoTable::Get().GetInfo(b->GetRace(), b->GetType()).m_iWorkingAreaRadius;
    if (r <= 0)
        return;
    static constexpr uint8_t SMALL[] = {10, 12, 15};
    static constexpr uint8_t LARGE[] = {10, 11, 13, 15};
    const int n = r < 6 ? 3 : 4;
    const uint8_t* marks = r < 6 ? SMALL : LARGE;
    const int cx = MapPosX(uint32_t(b->GetWorkAreaPos()));
    const int cy = MapPosY(uint32_t(b->GetWorkAreaPos()));
    const int sector = b->GetEcoSectorId();
    const CSpiralTable& spiral = CSpiralTable::Get();
    int previous = -1;
    for (int k = 1; k <= n; ++k)
    {
        const int distance = r * k / n;
        // Small radii can repeat a distance: radius 1 gives 0, 0 and 1, and the second 0 is
        // skipped. Starting from -1 lets distance 0 through.
        if (distance <= previous)
            continue;
        previous = distance;
        for (int i = spiral.GetRingFirst(distance); i <= spiral.GetRingLast(distance); ++i)
        {
            const int x = cx + spiral[i].m_cDx;
            const int y = cy + spiral[i].m_cDy;
            if (g_WorldManager.IsInside(x, y) && GetCellEcoSector(g_WorldManager.GetCellIndex(x, y)) == sector)
                layer.Insert(x, y, marks[k - 1]);
        }
    }
}

// x and y carry the wish in and the corrected centre out; they change only on success.
bool CBuildingMgr::CheckWorkingAreaPos(int buildingId, int& x, int& y) const
{
    const CBuilding* b = GetBuilding(buildingId);
    if (!b || !g_WorldManager.HasLayers())
        return false;
    const CSpiralTable& spiral = CSpiralTable::Get();
    int tx = x;
    int ty = y;
    // Takes the first cell in spiral order that has a sector. If that is a foreign sector, the
    // check below fails without searching on.
    for (int i = 0; i <= spiral.GetRingLast(CENTRE_SEARCH_RINGS); ++i)
    {
        tx = x + spiral[i].m_cDx;
        ty = y + spiral[i].m_cDy;
        if (g_WorldManager.IsInside(tx, ty) && GetCellEcoSector(g_WorldManager.GetCellIndex(tx, ty)) != 0)
            break;
    }
    // The search may run out on a cell outside the map, hence the second inside test before the
    // sector is read. The distance counts from the building, not from the old centre.
    if (!g_WorldManager.IsInside(tx, ty) || GetHexDistance(tx - b->GetX(), ty - b->GetY()) >= MAX_CENTRE_DISTANCE ||
        GetCellEcoSector(g_WorldManager.GetCellIndex(tx, ty)) != b->GetEcoSectorId())
        return false;
    x = tx;
    y = ty;
    return true;
}
