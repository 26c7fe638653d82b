#pragma once
// The blocks of 16 by 16 cells that can hold an answer to an area query:
// at most the 5 by 5 blocks around a cell's block, keeping those on the map
// whose nearest cell lies within the radius, rows outer and columns inner.

#include <cstdint>

struct SBlockList
{
    static constexpr int MAX_BLOCKS = 25;

    struct SBlock
    {
        int32_t m_iColumn;
        int32_t m_iRow;
    };

    int32_t m_iCount = 0;
    SBlock m_aBlocks[MAX_BLOCKS + 1] = {};  // ended by (-1, -1)

    void CollectBlocksInRadius(int x, int y, int radius);
};
