#pragma once
// A breadth-first walk over the 16 x 16-cell blocks of an economy sector:
// from the first block of the sector, through 4-neighbour blocks that carry
// the owner's bit, each block once.

#include <array>
#include <cstdint>

class IPlacementWorld;

struct SSectorBlockWalker
{
    static constexpr int32_t QUEUE_SIZE = 1024;

    void Init(IPlacementWorld& world);
    bool AtEnd() const { return m_nRead == m_nWrite; }
    // The next block (x + y * 256), or -1 at the end or when the sector
    // is gone.
    int32_t Next(IPlacementWorld& world);

    uint16_t m_nStartBlock = 0;
    uint8_t m_nBlocksWide = 0;
    uint8_t m_nBlocksHigh = 0;
    std::array<uint8_t, 512> m_aVisited{};  // bit (x & 7) of byte x / 8 + y * 8
    int32_t m_nRead = 0;
    int32_t m_nWrite = 0;
    std::array<uint16_t, QUEUE_SIZE> m_aQueue{};

private:
    bool IsVisited(int32_t nX, int32_t nY) const;
    void MarkVisited(int32_t nX, int32_t nY);
    void Push(uint16_t nBlock);
};
