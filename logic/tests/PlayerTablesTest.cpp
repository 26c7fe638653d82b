/*
 * Checks that a team list becomes one allied and one hostile bit mask per player.
 */
#include "WorldCore/PlayerTables.h"

#include <gtest/gtest.h>

namespace
{
TEST(PlayerTablesTest, AlliancesGiveAlliedAndHostileMasks)
{
    ResetPlayerTables();
    // Indexed by player, with player p at bit p - 1. Players 1 and 3 share team 1, giving bits 0
    // and 2; the hostile mask holds the other six.
    const int32_t teams[PLAYER_TABLE_SIZE] = {5, 1, 2, 1, 3, 3, 4, 4, 2};
    SetPlayerAlliances(teams);
    EXPECT_EQ(GetPlayerTeam(0), 0);  // a cell without owner has no team
    EXPECT_EQ(GetPlayerTeam(3), 1);
    EXPECT_EQ(GetPlayerTeam(9), 0);
    EXPECT_EQ(PlayerAllianceTables.m_auAlliesMask[1], 0b00000101u);   // players 1 and 3
    EXPECT_EQ(PlayerAllianceTables.m_auHostileMask[1], 0b11111010u);
    EXPECT_EQ(PlayerAllianceTables.m_auAlliesMask[8], 0b10000010u);   // players 2 and 8
    ResetPlayerTables();
    EXPECT_EQ(PlayerAllianceTables.m_auAlliesMask[1], 0u);
}
}  // namespace
