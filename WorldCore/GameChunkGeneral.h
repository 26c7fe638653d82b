#pragma once
// Chunk 130 of a saved game: its general information, what the menus and
// the network session read to describe a saved game before it is loaded:
// the program version, the map, the date, the player slots, the saved tick
// and the texts, framed by guard tags. Versions 1 to 7 are read; a record
// from another machine is checked field by field.

#include <array>
#include <cstdint>
#include <string>

#include "BaseLib/IKZChunkObject.h"

class CGameChunkGeneral : public IKZChunkObject
{
public:
    static constexpr uint32_t VERSION = 7;
    static constexpr uint32_t FORMAT_VERSION = 7;
    static constexpr uint32_t SLOTS = 8;
    static constexpr size_t NAME_BYTES = 64;  // 32 UTF-16 characters
    static constexpr size_t MAP_PATH_BYTES = 256;
    static constexpr size_t DATE_BYTES = 26;
    static constexpr size_t DESCRIPTION_BYTES = 1024;
    static constexpr size_t CATEGORIES = 7;
    static constexpr uint8_t NO_LOCAL_SLOT = 255;

    struct SPlayer
    {
        uint32_t m_uRecordVersion = 1;
        int32_t m_iSlotKind = 0;  // 0 none, 1 human, 2 and 3 computer
        std::array<uint8_t, NAME_BYTES> m_abyName{};
        int32_t m_iMapPlayer = 0;
        int32_t m_iStartX = 0;
        int32_t m_iStartY = 0;
        uint8_t m_byTeam = 0;
    };

    void Save(IKZChunk& chunk) override;
    void Load(IKZChunk& chunk) override;
    // The multiplayer checksum over the fields that two machines compare.
    void ComputeChecksum();

    uint32_t m_uVersion = VERSION;  // as read
    uint32_t m_uFormatVersion = FORMAT_VERSION;
    int32_t m_iGameKind = 1;
    std::array<uint32_t, 3> m_auProgramVersion{};
    int32_t m_iLandscape = 0;
    std::array<uint8_t, NAME_BYTES> m_abyGameName{};
    std::array<char, MAP_PATH_BYTES> m_acMapPath{};
    std::array<char, DATE_BYTES> m_acDate{};
    uint32_t m_uSlotCount = 0;
    uint32_t m_uPlayerCount = 0;
    std::array<SPlayer, SLOTS> m_Players{};
    int32_t m_iIdentifier = -1;
    int32_t m_iResult = -1;
    int32_t m_iSavedTick = 0;
    int32_t m_iFurtherValue = 0;
    uint8_t m_byFirstSetting = 0;
    int32_t m_iSecondSetting = 0;
    std::array<char, DESCRIPTION_BYTES> m_acDescription{};
    uint8_t m_byGameMode = 0;
    uint8_t m_byCategoryCount = CATEGORIES;
    std::array<uint8_t, CATEGORIES> m_abyCategories{};
    uint8_t m_byLocalSlot = NO_LOCAL_SLOT;
    uint8_t m_bySlotFlag = 0;
    uint32_t m_uChecksum = 0;
    uint8_t m_byClanGame = 0;

private:
    void ClearBeforeLoad();
    void LoadPlayers(IKZChunk& chunk);
};
