#pragma once
// What an economy manager's placement search reads of the world beyond the
// manager's own operations: the sector's blocks and their owner bits, the
// building shapes of the player's race and the building manager's
// placement test. The economy manager answers it over the game's world;
// the search never changes what it reads.

#include <cstdint>

struct SPlacementCandidate;

class IPlacementWorld
{
public:
    virtual int32_t GetBlocksWide() = 0;
    virtual int32_t GetBlocksHigh() = 0;
    virtual bool SectorExists() = 0;
    // The block's player mask holds the bit of the sector's owner.
    virtual bool BlockHasOwnerBit(int32_t nBlockX, int32_t nBlockY) = 0;
    // Walking the block's tiles: false at the first tile of flag 0x8000000,
    // true at the first tile of this sector.
    virtual bool BlockHoldsSector(int32_t nBlockX, int32_t nBlockY) = 0;
    // A tile of this sector in the block has a neighbour of flag 0x4000000.
    virtual bool IsShoreBlock(int32_t nBlockX, int32_t nBlockY) = 0;
    virtual int32_t GetRace() = 0;
    // The building shape table of the player's race.
    virtual int32_t GetFootprintCount(int32_t nType) = 0;
    virtual int32_t GetBoundingMinX(int32_t nType) = 0;
    virtual int32_t GetBoundingMaxX(int32_t nType) = 0;
    // The building manager's placement test in test mode, with the
    // manager's own scratch: the rating, 0 when the type cannot stand.
    virtual int32_t TestPlacement(int32_t nX, int32_t nY, int32_t nType) = 0;
    // Copies the resource map's block record (amounts, terrain counts,
    // ground flags) into a level-16 record.
    virtual void FillBlockRecord(int32_t nBlockX, int32_t nBlockY, SPlacementCandidate& record) = 0;

protected:
    ~IPlacementWorld() = default;
};
