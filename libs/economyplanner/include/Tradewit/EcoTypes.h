// Plain records that travel between the game and the economy planner
// library. Only fixed-width integers and fixed-size arrays: no standard
// library type, no pointer to game objects, so both sides may be built
// apart and still agree on every byte.
#pragma once

#include <cstdint>

// One AI event as the game queues it for a sector (type and three values).
struct SEcoEvent {
    int32_t nType;
    int32_t nA;
    int32_t nB;
    int32_t nC;
};
static_assert(sizeof(SEcoEvent) == 16);

// One block of a block list (the resource and terrain list operations).
struct SEcoBlockEntry {
    int32_t nValue;      // the resource kind or terrain index asked for
    uint16_t nAmount;    // the block's amount or count
    uint16_t nBlockX;
    uint16_t nBlockY;
    uint8_t nOwnSector;  // 1 for the sector lists, 0 for the foreign ones
    uint8_t nUnused;
};
static_assert(sizeof(SEcoBlockEntry) == 12);

// Capacities of the caller-owned out lists; an operation that would pass
// one stops at it and answers the count it reached.
inline constexpr int32_t ECO_MAX_IDS = 1024;
inline constexpr int32_t ECO_MAX_BLOCKS = 4096;  // 64 x 64 blocks
inline constexpr int32_t ECO_MAX_POSITIONS = 256;
inline constexpr int32_t ECO_MAX_CANDIDATES = 32;

struct SEcoIdList {
    int32_t nCount;
    int32_t aIds[ECO_MAX_IDS];
};

struct SEcoBlockList {
    int32_t nCount;
    SEcoBlockEntry aEntries[ECO_MAX_BLOCKS];
};

// Packed blocks or positions (x in the low 16 bits, y in the high 16 bits).
struct SEcoPackedList {
    int32_t nCount;
    uint32_t aValues[ECO_MAX_BLOCKS];
};

// A sampled cell of a level-16 candidate: packed position and a word whose
// low byte is the placement rating.
struct SEcoRatedPosition {
    uint32_t nPosition;
    uint32_t nRating;
};

// One node of a placement search, handed out by value.
struct SPlacementCandidate {
    int32_t nNodeX;
    int32_t nNodeY;
    int32_t nBuildingType;
    int32_t nLevel;  // 16, 32 or 64 cells
    uint16_t aAreaAmounts[8];
    uint8_t aTerrainCounts[7];
    uint8_t nGroundFlags;
    uint8_t nAreaGroundFlags;
    uint16_t aOwnAmounts[8];
    int32_t nPositionCount;
    SEcoRatedPosition aPositions[ECO_MAX_POSITIONS];
};

struct SPlacementCandidateList {
    int32_t nCount;
    SPlacementCandidate aItems[ECO_MAX_CANDIDATES];
};
