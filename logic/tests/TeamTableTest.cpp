#include "logic/TeamTable.h"

#include "WorldCore/PlayerTables.h"

#include <gtest/gtest.h>

TEST(TeamTableTest, OwnTeamPlayersTakeTheLowestFreeNumbersInPlayerOrder)
{
    OpenTeamRegistration();
    EXPECT_TRUE(AddPlayerToTeam(1, 9));
    EXPECT_TRUE(AddPlayerToTeam(2, 1));
    EXPECT_TRUE(AddPlayerToTeam(3, 9));
    EXPECT_TRUE(AddPlayerToTeam(4, 3));
    EXPECT_TRUE(AddPlayerToTeam(5, 1));
    ASSERT_TRUE(CloseTeamRegistration());
    const STeamTable& t = g_TeamTable;
    EXPECT_EQ(t.m_aiTeam[1], 2);
    EXPECT_EQ(t.m_aiTeam[3], 4);
    EXPECT_EQ(t.m_iPlayerCount, 5);
    EXPECT_EQ(t.m_iHighestPlayer, 5);
    EXPECT_EQ(t.m_iTeamCount, 4);
    EXPECT_EQ(t.m_iHighestTeam, 4);
    EXPECT_EQ(t.m_uAllPlayers, 0x1Fu);
    EXPECT_EQ(t.m_aiMemberCount[1], 2);
    EXPECT_EQ(t.m_aabyMembers[1][0], 2);
    EXPECT_EQ(t.m_aabyMembers[1][1], 5);
    EXPECT_EQ(t.m_aabyMembers[1][2], 0);
    EXPECT_EQ(t.m_aiOtherCount[1], 3);
    EXPECT_EQ(t.m_auAllies[2], 0b10010u);
    EXPECT_EQ(t.m_auHostile[2], 0b01101u);  // only entered players are enemies
    EXPECT_EQ(t.m_auAllies[1], 0b00001u);
    // The world's alliance tables follow.
    EXPECT_EQ(GetPlayerTeam(5), 1);
    EXPECT_EQ(PlayerAllianceTables.m_auHostileMask[2], 0b01101u);
    EXPECT_EQ(GetPlayerTeam(6), 0);
    ResetTeams();
    EXPECT_EQ(GetPlayerTeam(5), 0);
}

TEST(TeamTableTest, EntriesOutsideTheirRangesAndOutsideRegistrationAreRefused)
{
    ResetTeams();
    EXPECT_FALSE(AddPlayerToTeam(1, 1));  // not open
    EXPECT_FALSE(CloseTeamRegistration());
    OpenTeamRegistration();
    EXPECT_FALSE(AddPlayerToTeam(0, 1));
    EXPECT_FALSE(AddPlayerToTeam(9, 1));
    EXPECT_FALSE(AddPlayerToTeam(1, 0));
    EXPECT_FALSE(AddPlayerToTeam(1, 10));
    EXPECT_TRUE(AddPlayerToTeam(8, 9));
    EXPECT_TRUE(AddPlayerToTeam(1, 8));
    EXPECT_FALSE(AddPlayerToTeam(1, 2));  // has a team already
    EXPECT_TRUE(CloseTeamRegistration());
    EXPECT_FALSE(AddPlayerToTeam(2, 1));
    EXPECT_FALSE(CloseTeamRegistration());
    EXPECT_EQ(g_TeamTable.m_aiTeam[8], 1);
    ResetTeams();
}
