/*
 * Builds once, on first use, a table of cell offsets ordered ring by ring around the centre, each
 * with its ring number and the direction pointing towards it. The bounds hold the first and last
 * entry of each ring, both inclusive.
 */
#include "MapObjects/SpiralTable.h"

namespace
{
const int STEP_DX[6] = {1, 1, 0, -1, -1, 0};
const int STEP_DY[6] = {0, 1, 1, 0, -1, -1};

// Nearest of the six directions to a delta (same rule as the walkers use).
uint8_t DirectionTowards(int a, int b)
{
    static const uint8_t TABLE[8] = {0, 1, 2, 2, 5, 3, 4, 3};
    // Three comparisons form a number from 0 to 7. For (1, 1) only the last one holds, giving
    // index 1 and direction 1; for (-1, 0) all three hold, giving index 7 and direction 3.
    int index = 4 * (a < -b) + 2 * (2 * a <= b) + (a <= 2 * b);
    return TABLE[index];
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
            // The last side is one step short because it would end on the corner already stored.
            // Ring 1 thus has 1 + 5 = 6 cells and ring 2 has 1 + 10 + 1 = 12.
            const int steps = side == 5 ? ring - 1 : ring;
            for (int s = 0; s < steps && n < ENTRY_COUNT; ++s)
            {
                x += STEP_DX[RING_DIRECTIONS[side]];
                y += STEP_DY[RING_DIRECTIONS[side]];
                m_aEntries[n++] = {int8_t(x), int8_t(y), uint8_t(ring), DirectionTowards(x, y)};
            }
        }
        m_auRingBounds[ring][1] = uint16_t(n - 1);
    }
}
