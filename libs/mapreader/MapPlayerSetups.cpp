/*
 * Turns player and setup chunks into fixed tables of players, setup names and slots. Reset must
 * run before each map, because the chunks overwrite only the entries they name. ReadPlayers has to
 * come before ReadSetup, whose payload layout depends on the player count.
 */
#include "libs/mapreader/MapPlayerSetups.h"

#include "BaseLib/LittleEndian.h"
#include "libs/mapreader/MapChunkReader.h"

#include <cstring>

void CMapPlayerSetups::Reset()
{
    std::memset(m_aszSetupNames, 0, sizeof(m_aszSetupNames));
    for (SPlayerRecord& record : m_aPlayers)
    {
        record.m_uPeople = 0;
        record.m_uStartX = 128;
        record.m_uStartY = 128;
        std::memset(record.m_szName, 0, sizeof(record.m_szName));
    }
    for (auto& setup : m_aSlots)
        for (SSlot& slot : setup)
            slot = SSlot{0, 1};
    // One player and one setup exist even when the map has neither chunk, so index checks against
    // the counts still admit the defaults.
    m_iPlayerCount = 1;
    m_iSetupCount = 1;
}

bool CMapPlayerSetups::ReadPlayers(CMapChunkReader& reader, const SMapChunkHeader& header, std::vector<uint8_t>& work,
                                   std::vector<uint8_t>& unpacked)
{
    // Eight records are all there is room for; a map announcing more is
    // damaged, not a map with fewer players.
    if (header.m_uElementCount < 1 || header.m_uElementCount > uint32_t(MAX_PLAYERS))
        return false;
    const uint32_t needed = header.m_uElementCount * PLAYER_RECORD_SIZE;
    if (header.m_uUnpackedLength < needed ||
        !reader.ReadPayload(header, work, unpacked.data(), uint32_t(unpacked.size())))
        return false;
    m_iPlayerCount = int32_t(header.m_uElementCount);
    for (int32_t i = 0; i < m_iPlayerCount; ++i)
    {
        const uint8_t* p = unpacked.data() + i * PLAYER_RECORD_SIZE;
        SPlayerRecord& record = m_aPlayers[i];
        record.m_uPeople = LittleEndian::Load32(p);
        record.m_uStartX = LittleEndian::Load32(p + 4);
        record.m_uStartY = LittleEndian::Load32(p + 8);
        std::memcpy(record.m_szName, p + 12, NAME_SIZE);
        // The stored name may fill all NAME_SIZE bytes without a zero; the extra byte ends it.
        record.m_szName[NAME_SIZE] = 0;
    }
    return true;
}

bool CMapPlayerSetups::ReadSetup(CMapChunkReader& reader, const SMapChunkHeader& header, std::vector<uint8_t>& work,
                                 std::vector<uint8_t>& unpacked)
{
    if (header.m_uSubId >= MAX_SETUPS)
        return false;
    // The name, then two bytes for each player: with 3 players the payload needs NAME_SIZE + 6
    // bytes, and the last pair starts at NAME_SIZE + 4.
    const uint32_t needed = NAME_SIZE + 2 * uint32_t(m_iPlayerCount);
    if (header.m_uUnpackedLength < needed ||
        !reader.ReadPayload(header, work, unpacked.data(), uint32_t(unpacked.size())))
        return false;
    const int setup = header.m_uSubId;
    std::memcpy(m_aszSetupNames[setup], unpacked.data(), NAME_SIZE);
    m_aszSetupNames[setup][NAME_SIZE] = 0;
    // The count follows the highest number seen: setups 0 and 3 alone give 4, and 1 and 2 keep
    // their values from Reset.
    if (setup + 1 > m_iSetupCount)
        m_iSetupCount = setup + 1;
    for (int32_t i = 0; i < m_iPlayerCount; ++i)
        m_aSlots[setup][i] = SSlot{unpacked[NAME_SIZE + 2 * i], unpacked[NAME_SIZE + 2 * i + 1]};
    return true;
}
