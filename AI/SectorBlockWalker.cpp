/*
 * Walks connected blocks breadth-first through a ring queue and a visited bitmap. Init must run
 * first, as it clears both and queues the start block; each Next then takes one block and queues
 * its unvisited neighbours. Coordinates travel packed, x in the low byte and y in the high one.
 */
#include "AI/SectorBlockWalker.h"

#include "AI/IPlacementWorld.h"

void SSectorBlockWalker::Init(IPlacementWorld& world)
{
    m_nBlocksWide = static_cast<uint8_t>(world.GetBlocksWide());
    m_nBlocksHigh = static_cast<uint8_t>(world.GetBlocksHigh());
    m_nStartBlock = 0;
    bool bFound = false;
    // Scans column by column; without a match block 0 stays the start and is still queued.
    for (int32_t x = 0; x < m_nBlocksWide && !bFound; ++x)
        for (int32_t y = 0; y < m_nBlocksHigh && !bFound; ++y)
            if (world.BlockHasOwnerBit(x, y) && world.BlockHoldsSector(x, y))
            {
                m_nStartBlock = static_cast<uint16_t>(x + y * 256);
                bFound = true;
            }
    m_aVisited.fill(0);
    m_nRead = m_nWrite = 0;
    Push(m_nStartBlock);
    MarkVisited(m_nStartBlock & 0xFF, m_nStartBlock >> 8);
}

bool SSectorBlockWalker::IsVisited(int32_t nX, int32_t nY) const
{
    // Eight bytes per row cover 64 columns: (13, 2) is bit 5 of byte 17.
    return (m_aVisited[nX / 8 + nY * 8] >> (nX & 7)) & 1;
}

void SSectorBlockWalker::MarkVisited(int32_t nX, int32_t nY)
{
    m_aVisited[nX / 8 + nY * 8] |= static_cast<uint8_t>(1 << (nX & 7));
}

void SSectorBlockWalker::Push(uint16_t nBlock)
{
    // Each block enters once, so the ring holds the walk's frontier only,
    // far below its size on a 64 x 64 map.
    const int32_t nNext = (m_nWrite + 1) % QUEUE_SIZE;
    // One slot stays free, since equal indices mean an empty ring.
    if (nNext == m_nRead)
        return;
    m_aQueue[m_nWrite] = nBlock;
    m_nWrite = nNext;
}

int32_t SSectorBlockWalker::Next(IPlacementWorld& world)
{
    if (AtEnd())
        return -1;
    if (!world.SectorExists())
    {
        // Emptying the queue makes AtEnd true as well.
        m_nRead = m_nWrite;
        return -1;
    }
    const uint16_t nBlock = m_aQueue[m_nRead];
    m_nRead = (m_nRead + 1) % QUEUE_SIZE;
    const int32_t nX = nBlock & 0xFF;
    const int32_t nY = nBlock >> 8;
    const int32_t aNeighbours[4][2] = {{nX + 1, nY}, {nX - 1, nY}, {nX, nY + 1}, {nX, nY - 1}};
    for (const auto& neighbour : aNeighbours)
    {
        const int32_t nNX = neighbour[0];
        const int32_t nNY = neighbour[1];
        if (nNX < 0 || nNY < 0 || nNX >= m_nBlocksWide || nNY >= m_nBlocksHigh || IsVisited(nNX, nNY))
            continue;
        if (world.BlockHasOwnerBit(nNX, nNY))
            Push(static_cast<uint16_t>(nNX + nNY * 256));
        // Marking at queueing time stops a second neighbour from queueing the block again; blocks
        // without the owner's bit are marked too and tested once.
        MarkVisited(nNX, nNY);
    }
    return nBlock;
}
