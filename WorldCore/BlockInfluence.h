#pragma once
// The block influence counters: per block of 16 by 16 cells the military
// strength of all players (counter 0) and of each alliance team (counters
// 1..8) in and around the block. Path costs and enemy searches read them;
// the entity position grid keeps them up to date while it is active.

#include <cstdint>

#include "WorldCore/GridGeometry.h"

constexpr int BLOCK_INFLUENCE_COUNTERS = 9;

struct SBlockInfluence
{
    int16_t m_asCounter[BLOCK_INFLUENCE_COUNTERS];
};

// Storage: 66 rows of 64 blocks; block (bx, by) lives in row by + 1.
extern SBlockInfluence g_aBlockInfluence[BLOCK_ROWS][BLOCK_COLUMNS];
// Non-zero while the counters are maintained.
extern int32_t g_iBlockInfluenceActive;

// The counters of block (bx, by), by in -1..64.
inline const SBlockInfluence& GetBlockInfluence(int bx, int by) { return g_aBlockInfluence[by + 1][bx]; }

// Zeroes every counter and sets the active flag.
void ResetBlockInfluence();
// Clears the active flag.
void DisableBlockInfluence();
// Adds a signed strength of the player to the 3 by 3 blocks around block
// (bx, by): eight times the strength at the centre when |strength| > 1.
// Counters wrap as 16-bit values.
void UpdateBlockInfluence(int bx, int by, int player, int strength);
