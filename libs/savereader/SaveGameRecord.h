#pragma once
// The game description of a saved game (its chunk 130, record version 7):
// the fields the library answers, parsed from the unpacked chunk with every
// read checked against its length. Fields it passes over are skipped, not
// kept.

#include <cstddef>
#include <cstdint>

struct SSaveGameRecord
{
    static constexpr uint32_t VERSION = 7;
    static constexpr uint32_t SLOTS = 8;
    static constexpr size_t MAP_NAME_BYTES = 256;
    static constexpr size_t PLAYER_NAME_CHARS = 32;

    // Each text ends within its field: the last byte of the map name and
    // the last character of a player name are always zero.
    char m_acMapName[MAP_NAME_BYTES] = {};
    uint32_t m_uPlayerCount = 0;
    char16_t m_aacPlayerNames[SLOTS][PLAYER_NAME_CHARS] = {};
    uint32_t m_uGameType = 0;
    uint32_t m_uMultiplayerChecksum = 0;
    uint32_t m_uDatabaseId = 0;
    uint8_t m_byGameMode = 0;
    uint8_t m_byClanGame = 0;
};

// Fills the record from the bytes of the chunk; false (the record then
// holds nothing usable) when a guard marker differs, the version is not 7
// or the bytes end before the last field. A slot whose present flag is
// not 1 carries nothing and keeps an empty name.
bool ParseSaveGameRecord(const uint8_t* pBytes, size_t length, SSaveGameRecord& record);
