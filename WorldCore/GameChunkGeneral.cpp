/*
 * Saves and loads the general description of a game: kind, map, players, settings and checksum.
 * Save writes the newest layout, while Load accepts older versions and reads the later sections
 * only when the version has them. Tags between the sections tie the two methods together, so a
 * field added to one must be added to the other at the same place. The checksum is a separate
 * step: Save writes the stored value and Load reads it without comparing.
 */
#include "WorldCore/GameChunkGeneral.h"

#include "BaseLib/Crc16.h"
#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"

namespace
{
constexpr uint32_t TAG_BEGIN = 0x2D642B9B;
constexpr uint32_t TAG_DESCRIPTION = 0x2D642B9C;
constexpr uint32_t TAG_TEXT_BEGIN = 0x7D642B9B;
constexpr uint32_t TAG_TEXT_END = 0x8D642B9C;
constexpr uint32_t TAG_MODE_BEGIN = 0x0D642B9B;
constexpr uint32_t TAG_MODE_END = 0x1D642B9B;
constexpr uint32_t TAG_SLOT_END = 0x1D642B9D;
constexpr uint32_t TAG_CLAN_END = 0x1D642B9E;
constexpr uint32_t PLAYER_RECORD_VERSION = 1;
constexpr uint32_t FIRST_KIND = 1;
constexpr uint32_t LAST_KIND = 4;
constexpr uint32_t LAST_SLOT_KIND = 3;
constexpr uint32_t LAST_GAME_MODE = 3;
constexpr uint8_t LAST_SETTING = 9;
constexpr uint8_t NO_TEAM = 255;
constexpr int32_t MIN_LANDSCAPE = 16;
constexpr int32_t MAX_LANDSCAPE = 1024;

// Rejects a value out of range with the exception for invalid maps; members read before it keep
// their new values.
void Expect(bool condition)
{
    if (!condition)
        throw CKZInvalidMapException();
}

void WriteByte(IKZChunk& chunk, uint8_t value) { chunk.Write(&value, 1); }

uint8_t ReadByte(IKZChunk& chunk)
{
    uint8_t value = 0;
    chunk.Read(&value, 1);
    return value;
}

// Undoes the unsigned cast made when saving: -1 is written as 0xFFFFFFFF and comes back as -1.
int32_t ReadSigned(IKZChunk& chunk) { return static_cast<int32_t>(chunk.ReadInt()); }

// A text field of another machine ends within its bytes.
template <size_t N>
void ReadText(IKZChunk& chunk, std::array<char, N>& text)
{
    chunk.Read(text.data(), N);
    // Overwrites the last byte, so a field filled to the end loses one character but still
    // terminates.
    text[N - 1] = 0;
}

template <size_t N>
void ReadName(IKZChunk& chunk, std::array<uint8_t, N>& name)
{
    chunk.Read(name.data(), N);
    // Ends the name with two zero bytes, enough to terminate it for 16-bit characters as well.
    name[N - 2] = 0;
    name[N - 1] = 0;
}

// Feeds the low byte first, whatever the byte order of the machine: 0x12345678 goes in as 78, 56,
// 34, 12.
void FeedWord(CCrc16& crc, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        crc.Update(uint8_t(value >> (8 * i)));
}
}  // namespace

void CGameChunkGeneral::Save(IKZChunk& chunk)
{
    chunk.WriteTag(TAG_BEGIN);
    // The constant goes out, not the version that was loaded, so an older description is saved
    // again in the newest layout.
    chunk.WriteInt(VERSION);
    chunk.WriteInt(m_uFormatVersion);
    chunk.WriteInt(uint32_t(m_iGameKind));
    for (const uint32_t word : m_auProgramVersion)
        chunk.WriteInt(word);
    chunk.WriteInt(uint32_t(m_iLandscape));
    chunk.Write(m_abyGameName.data(), NAME_BYTES);
    chunk.Write(m_acMapPath.data(), MAP_PATH_BYTES);
    chunk.Write(m_acDate.data(), DATE_BYTES);
    chunk.WriteInt(m_uSlotCount);
    chunk.WriteInt(m_uPlayerCount);
    // Writes a record for each slot, used or not; the player count does not shorten the section.
    for (const SPlayer& p : m_Players)
    {
        chunk.WriteInt(PLAYER_RECORD_VERSION);
        chunk.WriteInt(uint32_t(p.m_iSlotKind));
        chunk.Write(p.m_abyName.data(), NAME_BYTES);
        chunk.WriteInt(uint32_t(p.m_iMapPlayer));
        chunk.WriteInt(uint32_t(p.m_iStartX));
        chunk.WriteInt(uint32_t(p.m_iStartY));
        WriteByte(chunk, p.m_byTeam);
    }
    chunk.WriteInt(uint32_t(m_iIdentifier));
    chunk.WriteInt(uint32_t(m_iResult));
    chunk.WriteInt(uint32_t(m_iSavedTick));
    chunk.WriteInt(uint32_t(m_iFurtherValue));
    WriteByte(chunk, m_byFirstSetting);
    chunk.WriteInt(uint32_t(m_iSecondSetting));
    chunk.WriteTag(TAG_DESCRIPTION);
    chunk.WriteTag(TAG_TEXT_BEGIN);
    chunk.Write(m_acDescription.data(), DESCRIPTION_BYTES);
    chunk.WriteTag(TAG_TEXT_END);
    chunk.WriteTag(TAG_MODE_BEGIN);
    WriteByte(chunk, m_byGameMode);
    // Writes the full table size as the count, not the count that was loaded, to match the bytes
    // that follow.
    WriteByte(chunk, uint8_t(CATEGORIES));
    chunk.Write(m_abyCategories.data(), CATEGORIES);
    chunk.WriteTag(TAG_MODE_END);
    WriteByte(chunk, m_byLocalSlot);
    WriteByte(chunk, m_bySlotFlag);
    chunk.WriteInt(m_uChecksum);
    chunk.WriteTag(TAG_SLOT_END);
    WriteByte(chunk, m_byClanGame);
    chunk.WriteTag(TAG_CLAN_END);
}

// Resets what the later sections supply, so a description from an older version does not keep
// values of the one loaded before.
void CGameChunkGeneral::ClearBeforeLoad()
{
    m_acDescription.fill(0);
    m_byGameMode = 0;
    m_byCategoryCount = 0;
    m_abyCategories.fill(0);
    m_bySlotFlag = 0;
    m_byClanGame = 0;
    m_uChecksum = 0;
    m_byLocalSlot = NO_LOCAL_SLOT;
}

void CGameChunkGeneral::Load(IKZChunk& chunk)
{
    ClearBeforeLoad();
    chunk.ReadTag(TAG_BEGIN);
    m_uVersion = chunk.ReadIntInRange(1, VERSION);
    // Versions 1 and 2 end here: the fields not reset above keep their earlier values.
    if (m_uVersion < 3)
        return;
    m_uFormatVersion = chunk.ReadInt();
    m_iGameKind = int32_t(chunk.ReadIntInRange(FIRST_KIND, LAST_KIND));
    for (uint32_t& word : m_auProgramVersion)
        word = chunk.ReadInt();
    m_iLandscape = ReadSigned(chunk);
    // A side length must be a multiple of 16 from 16 to 1024: 640 passes, while 650 leaves a
    // remainder of 10 and is rejected.
    Expect(m_iLandscape >= MIN_LANDSCAPE && m_iLandscape <= MAX_LANDSCAPE && m_iLandscape % 16 == 0);
    ReadName(chunk, m_abyGameName);
    ReadText(chunk, m_acMapPath);
    ReadText(chunk, m_acDate);
    m_uSlotCount = chunk.ReadIntInRange(0, SLOTS);
    m_uPlayerCount = chunk.ReadIntInRange(0, SLOTS);
    LoadPlayers(chunk);
    m_iIdentifier = ReadSigned(chunk);
    m_iResult = ReadSigned(chunk);
    m_iSavedTick = ReadSigned(chunk);
    Expect(m_iSavedTick >= 0);
    m_iFurtherValue = ReadSigned(chunk);
    m_byFirstSetting = ReadByte(chunk);
    // An unknown setting falls back to 0 instead of rejecting the game.
    if (m_byFirstSetting > LAST_SETTING)
        m_byFirstSetting = 0;
    m_iSecondSetting = ReadSigned(chunk);
    chunk.ReadTag(TAG_DESCRIPTION);
    // From here the sections build on each other. A version 5 stream delivers the text and the
    // game mode but stops before the slot section, so the local slot stays NO_LOCAL_SLOT and the
    // checksum 0.
    if (m_uVersion >= 4)
    {
        chunk.ReadTag(TAG_TEXT_BEGIN);
        ReadText(chunk, m_acDescription);
        chunk.ReadTag(TAG_TEXT_END);
    }
    if (m_uVersion >= 5)
    {
        chunk.ReadTag(TAG_MODE_BEGIN);
        m_byGameMode = ReadByte(chunk);
        Expect(m_byGameMode <= LAST_GAME_MODE);
        m_byCategoryCount = ReadByte(chunk);
        Expect(m_byCategoryCount <= CATEGORIES);
        // The whole table is in the stream whatever the count says, so it is read in full to reach
        // the closing tag.
        chunk.Read(m_abyCategories.data(), CATEGORIES);
        chunk.ReadTag(TAG_MODE_END);
    }
    if (m_uVersion >= 6)
    {
        m_byLocalSlot = ReadByte(chunk);
        Expect(m_byLocalSlot < SLOTS || m_byLocalSlot == NO_LOCAL_SLOT);
        m_bySlotFlag = ReadByte(chunk);
        m_uChecksum = chunk.ReadInt();
        chunk.ReadTag(TAG_SLOT_END);
    }
    if (m_uVersion >= 7)
    {
        m_byClanGame = ReadByte(chunk);
        chunk.ReadTag(TAG_CLAN_END);
    }
}

void CGameChunkGeneral::LoadPlayers(IKZChunk& chunk)
{
    for (SPlayer& p : m_Players)
    {
        // Starts from defaults, so nothing of an earlier player survives in the slot. For an
        // unknown record version only the version word is consumed and the slot keeps its
        // defaults.
        p = SPlayer();
        p.m_uRecordVersion = chunk.ReadInt();
        if (p.m_uRecordVersion != PLAYER_RECORD_VERSION)
            continue;
        p.m_iSlotKind = int32_t(chunk.ReadIntInRange(0, LAST_SLOT_KIND));
        ReadName(chunk, p.m_abyName);
        p.m_iMapPlayer = int32_t(chunk.ReadIntInRange(0, SLOTS));
        p.m_iStartX = ReadSigned(chunk);
        p.m_iStartY = ReadSigned(chunk);
        p.m_byTeam = ReadByte(chunk);
        // A team indexes the description's tables of nine.
        Expect(p.m_byTeam <= SLOTS || p.m_byTeam == NO_TEAM);
    }
}

// Must run after the last change to a covered field and before saving. Map path, date, result,
// settings, description and start positions are not covered, so changing them leaves the value as
// it is. The order of the feeds is part of the result.
void CGameChunkGeneral::ComputeChecksum()
{
    CCrc16 crc;
    FeedWord(crc, m_uFormatVersion);
    FeedWord(crc, uint32_t(m_iGameKind));
    for (const uint32_t word : m_auProgramVersion)
        FeedWord(crc, word);
    FeedWord(crc, uint32_t(m_iLandscape));
    FeedWord(crc, uint32_t(m_iIdentifier));
    crc.Update(m_abyGameName.data(), NAME_BYTES);
    FeedWord(crc, m_uSlotCount);
    FeedWord(crc, m_uPlayerCount);
    FeedWord(crc, uint32_t(m_iSavedTick));
    FeedWord(crc, uint32_t(m_iFurtherValue));
    // Only the first slots up to the player count are covered; the second bound keeps a larger
    // count inside the table.
    for (uint32_t i = 0; i < m_uPlayerCount && i < SLOTS; ++i)
    {
        const SPlayer& p = m_Players[i];
        FeedWord(crc, uint32_t(p.m_iSlotKind));
        FeedWord(crc, uint32_t(p.m_iMapPlayer));
        crc.Update(p.m_byTeam);
        // The whole name field counts, so differing bytes after the terminator change the checksum
        // even if the names read the same.
        crc.Update(p.m_abyName.data(), NAME_BYTES);
    }
    m_uChecksum = crc.GetSwappedValue();
}
