#pragma once
// The alliance table of the running game: every player's team, fixed at
// game set-up. Players are entered with a team 1..8, or 9 for a team of
// their own; closing the registration gives each of those the lowest team
// number nobody has, in player order, and builds the member lists and the
// allied and hostile masks. Closing also fills the alliance tables that
// the world and path finding read.

#include <cstdint>

struct STeamTable
{
    static constexpr int MAX_PLAYERS = 8;
    static constexpr int OWN_TEAM = 9;

    int32_t m_aiTeam[MAX_PLAYERS + 1] = {};  // per player; 0 = not taking part
    int32_t m_iPlayerCount = 0;
    int32_t m_iHighestPlayer = 0;
    int32_t m_iTeamCount = 0;
    int32_t m_iHighestTeam = 0;
    uint32_t m_uAllPlayers = 0;
    int32_t m_aiMemberCount[MAX_PLAYERS + 1] = {};           // per team 1..8
    uint8_t m_aabyMembers[MAX_PLAYERS + 1][MAX_PLAYERS + 1] = {};  // 0-terminated
    uint8_t m_aabyOthers[MAX_PLAYERS + 1][MAX_PLAYERS + 1] = {};
    int32_t m_aiOtherCount[MAX_PLAYERS + 1] = {};
    uint32_t m_auAllies[MAX_PLAYERS + 1] = {};   // bit q - 1 for player q, itself included
    uint32_t m_auHostile[MAX_PLAYERS + 1] = {};
    bool m_bOpen = false;
    bool m_bClosed = false;
};

extern STeamTable g_TeamTable;

// Clears the table and opens it.
void OpenTeamRegistration();
// False when the table is not open or closed, the player is outside 1..8,
// the team outside 1..9 or the player has a team already.
bool AddPlayerToTeam(int player, int team);
// False when not open or already closed.
bool CloseTeamRegistration();
// Clears the table and leaves it closed.
void ResetTeams();
