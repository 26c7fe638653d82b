#pragma once
// The walkers' search for a place to step aside to: the first map cell of
// the short spiral around a centre that fits.

#include <cstdint>

#include "WorldCore/GridGeometry.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

// Packed position of the first cell (from spiral entry `first` on) for
// which fits(cell index) holds, -1 for none.
template <typename F>
int32_t FindSpiralCell(int x, int y, int first, F&& fits)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = first; i < SHORT_SPIRAL_SIZE; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (g_WorldManager.IsInside(cx, cy) && fits(g_WorldManager.GetCellIndex(cx, cy)))
            return int32_t(PackMapPos(cx, cy));
    }
    return -1;
}
