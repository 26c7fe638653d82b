/*
 * Keeps the cell width, map size and view origin, and finds the cell nearest a screen point by
 * testing one candidate in each of two rows.
 */
#include "platform/Lumenforge/ViewProjection.h"

#include <algorithm>

namespace
{
// Division rounding toward minus infinity.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

void CViewProjection::SetCellWidth(int widthPixels)
{
    // Clearing the lowest bit keeps half a cell a whole number of pixels: 25 becomes 24, and 1
    // becomes 0, then 2.
    m_iCellWidth = std::max(widthPixels & ~1, MIN_CELL_WIDTH);
}

void CViewProjection::SetMapSize(int width, int height)
{
    m_iMapWidth = std::max(width, 0);
    m_iMapHeight = std::max(height, 0);
}

void CViewProjection::SetView(int worldX, int worldY)
{
    m_iViewX = worldX;
    m_iViewY = worldY;
}

void CViewProjection::SetViewToCell(int x, int y) { SetView(WorldX(x, y), WorldY(y)); }

uint32_t CViewProjection::GetClosestMapPoint(int screenX, int screenY) const
{
    const int worldX = screenX + m_iViewX;
    const int worldY = screenY + m_iViewY;
    const int w = m_iCellWidth, h = m_iCellWidth / 2;
    // The points form a lattice; the nearest lies in one of the two rows
    // around the point, and in each row at the column nearest it.
    const int rowAbove = FloorDiv(worldY, h);
    long long best = -1;
    int bestX = 0, bestY = 0;
    for (const int y : {rowAbove, rowAbove + 1})
    {
        // Undoes the row's half-cell shift and rounds to the nearest column. With w 32 and world
        // point (20, 20), row 1 gives column 1 at squared distance 32, row 2 gives column 2 at
        // 288, so (1, 1) wins.
        const int x = FloorDiv(worldX + y * (w / 2) + w / 2, w);
        const long long dx = worldX - (x * w - y * (w / 2));
        const long long dy = worldY - y * h;
        const long long distance = dx * dx + dy * dy;
        // On a tie the upper row stays.
        if (best < 0 || distance < best)
        {
            best = distance;
            bestX = x;
            bestY = y;
        }
    }
    if (m_iMapWidth > 0)
        bestX = std::clamp(bestX, 0, m_iMapWidth - 1);
    if (m_iMapHeight > 0)
        bestY = std::clamp(bestY, 0, m_iMapHeight - 1);
    bestX = std::max(bestX, 0);
    bestY = std::max(bestY, 0);
    return uint32_t(bestY) << 16 | uint32_t(bestX);
}
