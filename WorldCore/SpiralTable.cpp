/*
 * Builds the spiral once, on the first call of Get, and hands out the same constant table
 * afterwards. The constructor walks ring by ring and notes the first and last entry index of each,
 * both inclusive.
 */
#include "WorldCore/SpiralTable.h"

#include "WorldCore/GridGeometry.h"

namespace
{

uint8_t DirectionTowards(int dx, int dy)
{
    return uint8_t(GetDirection(dx, dy));
}
}  // namespace

const CSpiralTable& CSpiralTable::Get()
{
    static const CSpiralTable table;
    return table;
}

CSpiralTable::CSpiralTable() : m_aEntries{}, m_auRingBounds{}
{
    int n = 0;
    m_aEntries[n++] = {0, 0, 0, DirectionTowards(0, 0)};
    m_auRingBounds[0][0] = 0;
    m_auRingBounds[0][1] = 0;
    static const int RING_DIRECTIONS[6] = {2, 3, 4, 5, 0, 1};
    for (int ring = 1; ring < RING_COUNT; ++ring)
    {
        m_auRingBounds[ring][0] = uint16_t(n);
        int x = ring;
        int y = 0;
        if (n < ENTRY_COUNT)
            m_aEntries[n++] = {int8_t(x), int8_t(y), uint8_t(ring), DirectionTowards(x, y)};
        for (int side = 0; side < 6; ++side)
        {
            // The last side is one step short because its final step would land on the ring's
            // start again; ring 1 is thus the start plus five steps.
            const int steps = side == 5 ? ring - 1 : ring;
            for (int s = 0; s < steps && n < ENTRY_COUNT; ++s)
            {
                x += g_acDirDx[RING_DIRECTIONS[side]];
                y += g_acDirDy[RING_DIRECTIONS[side]];
                m_aEntries[n++] = {int8_t(x), int8_t(y), uint8_t(ring), DirectionTowards(x, y)};
            }
        }
        // Ring 82 is cut off by the entry limit, so its bounds are 19927 and 19999.
        m_auRingBounds[ring][1] = uint16_t(n - 1);
    }
}
