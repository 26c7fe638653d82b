#include "Pathing/AreaQueries.h"

#include "WorldCore/GridGeometry.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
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
// Whether a land tile of the sector and owner lies in a block that the
// square of cells within the radius touches. A tile never leaves the block
// of its representative cell, so the blocks' tile lists hold every tile that
// has a cell there; a false answer spares the walk over every cell.
bool BlocksMayHold(int x, int y, int radius, uint16_t sector, int owner)
{
    const int lastX = g_WorldManager.GetWidth() - 1;
    const int lastY = g_WorldManager.GetHeight() - 1;
    const int bx0 = (x - radius < 0 ? 0 : x - radius) >> 4;
    const int bx1 = (x + radius > lastX ? lastX : x + radius) >> 4;
    const int by0 = (y - radius < 0 ? 0 : y - radius) >> 4;
    const int by1 = (y + radius > lastY ? lastY : y + radius) >> 4;
    for (int by = by0; by <= by1; ++by)
    {
        for (int bx = bx0; bx <= bx1; ++bx)
        {
            for (uint16_t id = g_Tiling.GetBlockFirstTile(CTilesEx::BlockIndex(bx, by)); id != 0;
                 id = g_Tiling.GetTile(id).m_wNext)
            {
                const STile& tile = g_Tiling.GetTile(id);
                if (CTiles::WalkSector(tile.m_uSector) == sector && CTiles::GetOwner(tile.m_uKind) == owner)
                    return true;
            }
        }
    }
    return false;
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
    if (sector == 0 || !BlocksMayHold(x, y, SECTOR_SEARCH_RADIUS, sector, owner))
        return false;
    // Sector and owner are both properties of the cell's tile, and the
    // spiral meets the cells of one tile in runs: decide once per run.
    uint16_t lastTile = 0;
    bool lastMatch = false;
    int foundX = 0, foundY = 0;
    const bool none = AllCellsWithin(x, y, SECTOR_SEARCH_RADIUS, [&](int cell, int cx, int cy) {
        const uint16_t tile = g_Tiling.GetLandTile(cell);
        if (tile != lastTile)
        {
            lastTile = tile;
            lastMatch = g_Tiling.GetWalkSector(cell) == sector && g_Tiling.GetCellOwner(cell) == owner;
        }
        if (!lastMatch)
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
