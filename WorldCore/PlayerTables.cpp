/*
 * Holds the player records, the local player and the alliance tables, and derives the ally and
 * hostile masks from alliance numbers.
 */
#include "WorldCore/PlayerTables.h"

SPlayerRecord g_aPlayerRecords[PLAYER_TABLE_SIZE];
int LocalPlayer = 0;
SPlayerAllianceTables PlayerAllianceTables{};

void ResetPlayerTables()
{
    for (SPlayerRecord& record : g_aPlayerRecords)
        record = SPlayerRecord{};
    PlayerAllianceTables = SPlayerAllianceTables{};
    LocalPlayer = 0;
}

void SetPlayerAlliances(const int32_t (&alliance)[PLAYER_TABLE_SIZE])
{
    PlayerAllianceTables = SPlayerAllianceTables{};
    for (int p = 0; p < PLAYER_TABLE_SIZE; ++p)
        PlayerAllianceTables.m_aiAlliance[p] = alliance[p];
    // Slot 0 is no player here: its number is cleared and its masks stay empty.
    PlayerAllianceTables.m_aiAlliance[0] = 0;
    for (int p = 1; p < PLAYER_TABLE_SIZE; ++p)
    {
        for (int q = 1; q < PLAYER_TABLE_SIZE; ++q)
        {
            // Player q has bit q - 1. If players 1 and 3 alone share a number, both get ally mask
            // 5, their own bit included.
            const uint32_t bit = 1u << (q - 1);
            if (alliance[p] == alliance[q])
                PlayerAllianceTables.m_auAlliesMask[p] |= bit;
            else
                PlayerAllianceTables.m_auHostileMask[p] |= bit;
        }
    }
}
