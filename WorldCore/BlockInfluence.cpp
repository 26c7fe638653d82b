/*
 * Keeps per-block strength counters by spreading a player's signed strength over a block and its
 * neighbours. A reset zeroes the shared array and marks it active, and updates then add to it.
 * Repeating an update with the opposite strength undoes it as long as the player's team is
 * unchanged.
 */
#include "WorldCore/BlockInfluence.h"

#include "WorldCore/PlayerTables.h"

SBlockInfluence g_aBlockInfluence[BLOCK_ROWS][BLOCK_COLUMNS];
int32_t g_iBlockInfluenceActive = 0;

namespace
{
void AddToBlock(int bx, int row, int team, int16_t amount)
{
    int16_t* counters = g_aBlockInfluence[row][bx].m_asCounter;
    counters[0] = static_cast<int16_t>(counters[0] + amount);
    counters[team] = static_cast<int16_t>(counters[team] + amount);
}

void AddToColumn(int bx, int row, int team, int16_t amount)
{
    for (int r = row - 1; r <= row + 1; ++r)
        AddToBlock(bx, r, team, amount);
}
}  // namespace

void ResetBlockInfluence()
{
    for (auto& row : g_aBlockInfluence)
        for (SBlockInfluence& block : row)
            block = SBlockInfluence{};
    g_iBlockInfluenceActive = 1;
}

void DisableBlockInfluence()
{
    g_iBlockInfluenceActive = 0;
}

void UpdateBlockInfluence(int bx, int by, int player, int strength)
{
    // Rows are stored shifted by one, so by = 63 touches rows 63 to 65 and the spread needs no
    // further row check.
    if (bx < 0 || bx >= BLOCK_COLUMNS || by < 0 || by >= BLOCK_ROWS - 2)
        return;
    int team = GetPlayerTeam(player);
    if (team < 0 || team >= BLOCK_INFLUENCE_COUNTERS)
        team = 0;
    const int16_t s = static_cast<int16_t>(strength);
    // Strength 3 puts 24 at the centre; 1 and -1 stay as they are.
    const int16_t centre = (s > 1 || s < -1) ? static_cast<int16_t>(8 * s) : s;
    const int row = by + 1;
    AddToBlock(bx, row, team, centre);
    AddToBlock(bx, row - 1, team, s);
    AddToBlock(bx, row + 1, team, s);
    if (bx > 0)
        AddToColumn(bx - 1, row, team, s);
    if (bx <= BLOCK_COLUMNS - 2)
        AddToColumn(bx + 1, row, team, s);
}
