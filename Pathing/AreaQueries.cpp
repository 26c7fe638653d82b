#include "Pathing/AreaQueries.h"

#include "MapObjects/GridGeometry.h"
#include "MapObjects/SpiralTable.h"
#include "MapObjects/WorldManager.h"
#include "Pathing/Tiling.h"

namespace
{
constexpr int SECTOR_SEARCH_RADIUS = 50;
constexpr int TERRITORY_REACH = 4;
constexpr int LAST_FULL_RING = CSpiralTable::RING_COUNT - 2;

int LastEntry(int radius)
{
    if (radius < 0)
        radius = 0;
    if (radius > LAST_FULL_RING)
        radius = LAST_FULL_RING;
    return CSpiralTable::Get().GetRingLast(radius);
}

// Calls `test` for every map cell within the radius in spiral order until it
// returns false; gives whether all calls returned true.
template <typename F>
bool AllCellsWithin(int x, int y, int radius, F&& test)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int last = LastEntry(radius);
    for (int i = 0; i <= last; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (g_WorldManager.IsInside(cx, cy) && !test(g_WorldManager.GetCellIndex(cx, cy), cx, cy))
            return false;
    }
    return true;
}
}  // namespace

bool IsAreaOwned(int x, int y, int radius, int player)
{
    return AllCellsWithin(x, y, radius, [player](int cell, int, int) { return g_Tiling.GetCellOwner(cell) == player; });
}

bool IsAreaGreen(int x, int y, int radius)
{
    return AllCellsWithin(x, y, radius, [](int cell, int, int) { return !g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND); });
}

bool IsAreaDarkLand(int x, int y, int radius)
{
    return AllCellsWithin(x, y, radius, [](int cell, int, int) { return g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND); });
}

bool FindCellOfSectorAndOwnerNear(int owner, int& x, int& y)
{
    if (!g_WorldManager.IsInside(x, y))
        return false;
    const uint16_t sector = g_Tiling.GetWalkSector(g_WorldManager.GetCellIndex(x, y));
    if (sector == 0)
        return false;
    int foundX = 0, foundY = 0;
    const bool none = AllCellsWithin(x, y, SECTOR_SEARCH_RADIUS, [&](int cell, int cx, int cy) {
        if (g_Tiling.GetWalkSector(cell) != sector || g_Tiling.GetCellOwner(cell) != owner)
            return true;
        foundX = cx;
        foundY = cy;
        return false;
    });
    if (none)
        return false;
    x = foundX;
    y = foundY;
    return true;
}

int FindTerritoryOfPlayerNear(int player, int x, int y)
{
    if (!g_WorldManager.IsInside(x, y) || player < 1 || player > 8)
        return -1;
    if (g_Tiling.GetCellOwner(g_WorldManager.GetCellIndex(x, y)) == player)
        return 0;
    const int block = CTilesEx::BlockIndex(PackMapPos(x, y));
    const uint8_t bit = uint8_t(1u << (player - 1));
    if (!(g_Tiling.GetBlockOwnersAround(block) & bit))
        return -1;
    const int inX = x & 15, inY = y & 15;
    if (!(g_Tiling.GetBlockOwners(block) & bit) && inX >= 4 && inX <= 11 && inY >= 4 && inY <= 11)
        return -1;
    for (int d = 0; d < DIRECTION_COUNT; ++d)
    {
        for (int step = 1; step <= TERRITORY_REACH; ++step)
        {
            const int cx = x + step * g_acDirDx[d];
            const int cy = y + step * g_acDirDy[d];
            if (!g_WorldManager.IsInside(cx, cy))
                break;
            if (g_Tiling.GetCellOwner(g_WorldManager.GetCellIndex(cx, cy)) == player)
                return step;
        }
    }
    return -1;
}
