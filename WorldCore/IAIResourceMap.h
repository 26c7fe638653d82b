#pragma once
// The computer players' coarse survey of the landscape as the world's
// objects read it: per block of 16 by 16 cells the amounts and ground
// classes that tell an animal where it may live, and the block tests of the
// survey. The computer-player layer implements it; the null knows no block,
// so every value is 0 and every test fails.

#include <cstdint>

// What the animals read of one block.
struct SAIResourceMapBlock
{
    uint16_t m_wFishValue = 0;  // own amount of resource kind 0: fish
    uint16_t m_wTreeCount = 0;  // own amount of resource kind 7: trees
    uint8_t m_byDarkLandValue = 0;  // unblocked dark-land cells (255 for all 256)
    uint8_t m_byLandValue = 0;      // unblocked grass cells (255 for all 256)
    uint8_t m_byTerrainFlags = 0;   // ground flags of the block's cells
};

class IAIResourceMap
{
public:
    // Block tests used by the world's objects.
    static constexpr int TEST_FEW_TREES = 2;
    static constexpr int TEST_HAS_WATER = 7;
    static constexpr int TEST_FLOWERS = 12;
    static constexpr int TEST_COAST = 13;

    virtual ~IAIResourceMap() = default;

    // The record of block (bx, by); a zero record outside 0..63.
    virtual SAIResourceMapBlock GetBlock(int bx, int by) const = 0;
    // False for a block outside 0..63.
    virtual bool TestBlock(int kind, int bx, int by) const = 0;

    static IAIResourceMap& Null();
};
