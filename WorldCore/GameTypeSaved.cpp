// The game description of a saved game, from its general information.
#include "WorldCore/GameType.h"

#include <algorithm>
#include <cstring>

#include "WorldCore/GameChunkGeneral.h"

namespace
{
constexpr uint32_t LOCAL_HOST = 0x0100007Fu;  // 127.0.0.1
constexpr int32_t HUMAN = 1;

// Joins byte pairs, low byte first, and stops at a zero unit or the field's end, so a full 64-byte
// field without terminator gives 32 characters.
std::u16string NameOf(const uint8_t* bytes, size_t size)
{
    std::u16string name;
    for (size_t i = 0; i + 1 < size; i += 2)
    {
        const char16_t c = char16_t(bytes[i] | bytes[i + 1] << 8);
        if (c == 0)
            break;
        name.push_back(c);
    }
    return name;
}

// The bounded length matters for a field filled to its last byte, which has no terminator.
std::string TextOf(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }
}  // namespace

// Writes over the present description without calling Reset, so slots past the record's players
// and fields not assigned here keep their values.
void CGameType::SetFromSavedGameInfo(const std::string& savedGameName, const CGameChunkGeneral& record)
{
    m_SavedGameName = savedGameName;
    m_byLoadSavedGame = 1;
    m_GameName = NameOf(record.m_abyGameName.data(), record.m_abyGameName.size());
    int32_t highestTeam = -1;
    // The count comes from the record, so the second test keeps the index inside its eight
    // players.
    for (uint32_t i = 0; i < record.m_uPlayerCount && i < CGameChunkGeneral::SLOTS; ++i)
    {
        const CGameChunkGeneral::SPlayer& p = record.m_Players[i];
        m_aPlayerNames[i] = NameOf(p.m_abyName.data(), p.m_abyName.size());
        m_aiSlotKind[i] = p.m_iSlotKind;
        m_auSlotAddress[i] = p.m_iSlotKind == HUMAN ? LOCAL_HOST : 0;
        m_aiStartX[i] = p.m_iStartX;
        m_aiStartY[i] = p.m_iStartY;
        m_aiMapPlayer[i] = p.m_iMapPlayer;
        m_aiSlotTeam[i] = p.m_byTeam;
        m_abySlotNotInUse[i] = p.m_iSlotKind == 0 ? 1 : 0;
        // NO_TEAM is 255; counting it as a team would make m_iTeams 256.
        if (p.m_byTeam != NO_TEAM)
            highestTeam = std::max<int32_t>(highestTeam, p.m_byTeam);
    }
    if (record.m_iResult != -1)
    {
        m_byResultFlag = 1;
        m_iResultValue = record.m_iResult;
    }
    m_iGameMode = record.m_byGameMode;
    std::memcpy(m_abyStatisticCategories, record.m_abyCategories.data(), sizeof m_abyStatisticCategories);
    m_iGameKind = record.m_iGameKind;
    m_MapPath = TextOf(record.m_acMapPath.data(), record.m_acMapPath.size());
    m_byLocalGame = record.m_iGameKind != KIND_MULTI ? 1 : 0;
    m_iStartingTick = record.m_iSavedTick;
    m_iMapSize = record.m_iLandscape;
    m_uHostAddress = LOCAL_HOST;
    m_iPlayerCount = int32_t(record.m_uPlayerCount);
    m_iMapPlayers = int32_t(record.m_uSlotCount);
    // Highest team plus one, not the number of different teams: teams 0 and 2 give 3, and no team
    // at all gives 0.
    m_iTeams = highestTeam + 1;
    // A record without a mode gets one from its teams: any team above 0 means conflict, while team
    // 0 alone or no team gives MODE_THIRD.
    if (m_iGameMode == 0)
        m_iGameMode = highestTeam > 0 ? MODE_CONFLICT : MODE_THIRD;
    // A local slot chosen earlier wins over the saved one.
    if (m_byLocalSlot == NO_LOCAL_SLOT)
        m_byLocalSlot = record.m_byLocalSlot == NO_LOCAL_SLOT ? 0 : record.m_byLocalSlot;
    m_byClanGame = record.m_byClanGame;
}
