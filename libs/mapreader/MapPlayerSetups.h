#pragma once
// The players and setups of the open map: up to eight players (people,
// start position, name) and up to ten named setups, each giving every
// player a slot kind (0 open, 1 human, 2 computer) and a team byte (255
// for no team). Filled from the players chunk (2) and the setup chunks (3)
// while a map is opened; the slot bytes a setup chunk carries follow the
// player count in force when it is read.

#include <cstdint>
#include <vector>

class CMapChunkReader;
struct SMapChunkHeader;

class CMapPlayerSetups
{
public:
    static constexpr int MAX_PLAYERS = 8;
    static constexpr int MAX_SETUPS = 10;
    static constexpr uint32_t PLAYER_RECORD_SIZE = 45;
    static constexpr uint32_t NAME_SIZE = 33;

    CMapPlayerSetups() { Reset(); }

    void Reset();
    // Both read the payload through reader into the work buffers; false
    // when the file read fails or the payload is damaged. ReadPlayers
    // refuses more than eight players; ReadSetup a sub-id above 9.
    bool ReadPlayers(CMapChunkReader& reader, const SMapChunkHeader& header, std::vector<uint8_t>& work,
                     std::vector<uint8_t>& unpacked);
    bool ReadSetup(CMapChunkReader& reader, const SMapChunkHeader& header, std::vector<uint8_t>& work,
                   std::vector<uint8_t>& unpacked);

    int32_t GetPlayerCount() const { return m_iPlayerCount; }
    int32_t GetSetupCount() const { return m_iSetupCount; }
    // player 1..player count, setup 0..setup count - 1 (callers check).
    uint32_t GetPeople(int player) const { return Record(player).m_uPeople; }
    uint32_t GetStartX(int player) const { return Record(player).m_uStartX; }
    uint32_t GetStartY(int player) const { return Record(player).m_uStartY; }
    const char* GetPlayerName(int player) const { return Record(player).m_szName; }
    const char* GetSetupName(int setup) const { return m_aszSetupNames[setup]; }
    uint8_t GetSlotKind(int setup, int player) const { return m_aSlots[setup][player - 1].m_byKind; }
    uint8_t GetSlotTeam(int setup, int player) const { return m_aSlots[setup][player - 1].m_byTeam; }

private:
    struct SPlayerRecord
    {
        uint32_t m_uPeople;
        uint32_t m_uStartX;
        uint32_t m_uStartY;
        char m_szName[NAME_SIZE + 1];  // one byte more keeps a name without its zero terminated
    };
    struct SSlot
    {
        uint8_t m_byTeam;
        uint8_t m_byKind;
    };

    const SPlayerRecord& Record(int player) const { return m_aPlayers[player - 1]; }

    char m_aszSetupNames[MAX_SETUPS][NAME_SIZE + 1];
    SPlayerRecord m_aPlayers[MAX_PLAYERS];
    SSlot m_aSlots[MAX_SETUPS][MAX_PLAYERS];
    int32_t m_iPlayerCount = 1;
    int32_t m_iSetupCount = 1;
};
