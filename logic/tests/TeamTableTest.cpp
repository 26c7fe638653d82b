#include "logic/TeamTable.h"

#include "WorldCore/PlayerTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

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

// The free teams, the lists and the masks in the corners: a player with a
// team of its own after a shared team, two of them after a team 1, a
// player never entered, and all eight in one team.
TEST(TeamTableTest, FreeTeamsListsAndMasks)
{
    struct SCase
    {
        const char* m_pWhat;
        std::vector<std::pair<int, int>> m_Entries;  // player, team
        std::vector<int> m_Teams;                    // players 1..8
        int m_iTeamCount;
        std::vector<uint32_t> m_Enemies;             // players 1..8
    };
    const SCase cases[] = {
        {"players 1 and 2 in team 1, player 3 on its own",
         {{1, 1}, {2, 1}, {3, 9}},
         {1, 1, 2, 0, 0, 0, 0, 0},
         2,
         {0x4, 0x4, 0x3, 0, 0, 0, 0, 0}},
        {"a team 1 first, then two on their own",
         {{1, 1}, {2, 9}, {3, 9}},
         {1, 2, 3, 0, 0, 0, 0, 0},
         3,
         {0x6, 0x5, 0x3, 0, 0, 0, 0, 0}},
        {"player 4 never entered",
         {{1, 1}, {5, 2}},
         {1, 0, 0, 0, 2, 0, 0, 0},
         2,
         {0x10, 0, 0, 0, 0x1, 0, 0, 0}},
        {"all eight in one team",
         {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}},
         {3, 3, 3, 3, 3, 3, 3, 3},
         1,
         {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        OpenTeamRegistration();
        for (const auto& [player, team] : c.m_Entries)
            ASSERT_TRUE(AddPlayerToTeam(player, team));
        ASSERT_TRUE(CloseTeamRegistration());
        const STeamTable& t = g_TeamTable;
        EXPECT_EQ(t.m_iTeamCount, c.m_iTeamCount);
        for (int p = 1; p <= 8; ++p)
        {
            EXPECT_EQ(t.m_aiTeam[p], c.m_Teams[size_t(p - 1)]) << "player " << p;
            EXPECT_EQ(t.m_auHostile[p], c.m_Enemies[size_t(p - 1)]) << "player " << p;
            // A player without a team is in no list and no mask.
            bool listed = false;
            for (int team = 1; team <= 8; ++team)
                for (int i = 0; i < 8; ++i)
                    listed = listed || t.m_aabyMembers[team][i] == p;
            EXPECT_EQ(listed, c.m_Teams[size_t(p - 1)] != 0) << "player " << p;
            EXPECT_EQ((t.m_uAllPlayers >> (p - 1) & 1) != 0, c.m_Teams[size_t(p - 1)] != 0) << "player " << p;
        }
    }
    // All eight in team 3: the member list fills its eight places.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g_TeamTable.m_aabyMembers[3][i], i + 1);
    EXPECT_EQ(g_TeamTable.m_aiOtherCount[3], 0);
    ResetTeams();
}
