/*
 * Measures each candidate block by its cell nearest to (x, y), so a kept block can still hold
 * cells beyond the radius.
 */
#include "Pathing/BlockList.h"

#include "WorldCore/WorldManager.h"
#include "Pathing/PathServices.h"

namespace
{
constexpr int BLOCK = 16;
// Blocks further out begin at least 33 cells away along an axis, so the list is complete for a
// radius up to 32.
constexpr int REACH = 2;

// Distance along one axis from a cell to the nearest cell of the block k
// blocks to the side.
int BlockDelta(int k, int offset)
{
    if (k == 0)
        return 0;
    // An offset of 5 gives 11 for block 1 (16 - 5) and -6 for block -1 (-16 + 15 - 5).
    return BLOCK * k + (k < 0 ? BLOCK - 1 : 0) - offset;
}
}  // namespace

void SBlockList::CollectBlocksInRadius(int x, int y, int radius)
{
    m_iCount = 0;
    const int blocks = g_WorldManager.GetWidth() / BLOCK;
    const int bx = x >> 4;
    const int by = y >> 4;
    for (int row = -REACH; row <= REACH; ++row)
    {
        const int r = by + row;
        if (r < 0 || r >= blocks)
            continue;
        const int dy = BlockDelta(row, y & (BLOCK - 1));
        for (int column = -REACH; column <= REACH; ++column)
        {
            const int c = bx + column;
            if (c < 0 || c >= blocks)
                continue;
            if (GetHexDistance(BlockDelta(column, x & (BLOCK - 1)), dy) > radius)
                continue;
            m_aBlocks[m_iCount++] = SBlock{c, r};
        }
    }
    m_aBlocks[m_iCount] = SBlock{-1, -1};
}
