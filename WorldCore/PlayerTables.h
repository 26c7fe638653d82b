#pragma once
// The players of the running game: one record per player 1 to 8, the local
// player, and the alliance tables (alliance number, allies mask, hostile
// mask per player 0 to 8; entry 0 stands for a cell without owner).

#include <cstdint>

constexpr int MAX_PLAYERS = 8;
constexpr int PLAYER_TABLE_SIZE = MAX_PLAYERS + 1;

struct SPlayerRecord
{
    int32_t m_iRace = 0;    // 0 Roman, 1 Viking, 2 Maya, 3 Dark Tribe
    int32_t m_iColour = 0;  // colour number
};

struct SPlayerAllianceTables
{
    // Players with equal numbers are allies; 1..8 also index the block
    // influence counters.
    int32_t m_aiAlliance[PLAYER_TABLE_SIZE];
    // Bit p - 1 for every allied player p, the player itself included.
    uint32_t m_auAlliesMask[PLAYER_TABLE_SIZE];
    // Bit p - 1 for every hostile player p.
    uint32_t m_auHostileMask[PLAYER_TABLE_SIZE];
};

// Index 0 unused; players 1..8.
extern SPlayerRecord g_aPlayerRecords[PLAYER_TABLE_SIZE];
extern int LocalPlayer;
extern SPlayerAllianceTables PlayerAllianceTables;

// Clears every player record and alliance entry and the local player.
void ResetPlayerTables();

// Sets each player's alliance number and derives both masks: players with
// equal numbers are allies, all other players 1..8 are hostile.
void SetPlayerAlliances(const int32_t (&alliance)[PLAYER_TABLE_SIZE]);

// The player's people (0 Roman, 1 Viking, 2 Maya, 3 Dark Tribe); -1 for no
// such player.
inline int GetPlayerPeople(int player)
{
    return player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace : -1;
}

// Alliance number of a player, 0 for a number outside 0..8.
inline int GetPlayerTeam(int player)
{
    return player >= 0 && player < PLAYER_TABLE_SIZE ? PlayerAllianceTables.m_aiAlliance[player] : 0;
}
