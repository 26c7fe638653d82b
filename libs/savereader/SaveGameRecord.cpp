#include "libs/savereader/SaveGameRecord.h"

#include "BaseLib/LittleEndian.h"

#include <cstring>

namespace
{
constexpr uint32_t MARK_BEGIN = 0x2D642B9B;
constexpr uint32_t MARK_SETTINGS_END = 0x2D642B9C;
constexpr uint32_t MARK_TEXT_BEGIN = 0x7D642B9B;
constexpr uint32_t MARK_TEXT_END = 0x8D642B9C;
constexpr uint32_t MARK_MODE_BEGIN = 0x0D642B9B;
constexpr uint32_t MARK_MODE_END = 0x1D642B9B;
constexpr uint32_t MARK_CHECKSUM_END = 0x1D642B9D;
constexpr uint32_t MARK_CLAN_END = 0x1D642B9E;
constexpr uint32_t SLOT_PRESENT = 1;

constexpr size_t PROGRAM_VERSION_WORDS = 4;  // major, minor, build, then the landscape's width
constexpr size_t GAME_NAME_BYTES = 64;
constexpr size_t DATE_BYTES = 26;
constexpr size_t PLAYER_NAME_BYTES = 2 * SSaveGameRecord::PLAYER_NAME_CHARS;
constexpr size_t TEXT_BLOCK_BYTES = 1024;
constexpr size_t MODE_TAIL_BYTES = 1 + 7;  // the categories' count and the categories

// Reads little-endian fields front to back; the first read past the end
// fails this read and every later one.
class CRecordReader
{
public:
    CRecordReader(const uint8_t* pBytes, size_t length) : m_pBytes(pBytes), m_uLeft(length) {}

    bool Skip(size_t count)
    {
        if (!m_bOk || count > m_uLeft)
            return m_bOk = false;
        m_pBytes += count;
        m_uLeft -= count;
        return true;
    }
    bool Bytes(void* pOut, size_t count)
    {
        const uint8_t* from = m_pBytes;
        if (!Skip(count))
            return false;
        std::memcpy(pOut, from, count);
        return true;
    }
    bool Word(uint32_t& out)
    {
        const uint8_t* from = m_pBytes;
        if (!Skip(4))
            return false;
        out = LittleEndian::Load32(from);
        return true;
    }
    bool Byte(uint8_t& out) { return Bytes(&out, 1); }
    bool Marker(uint32_t expected)
    {
        uint32_t value = 0;
        return Word(value) && value == expected;
    }

private:
    const uint8_t* m_pBytes;
    size_t m_uLeft;
    bool m_bOk = true;
};

bool ReadSlot(CRecordReader& in, char16_t (&name)[SSaveGameRecord::PLAYER_NAME_CHARS])
{
    uint32_t present = 0;
    if (!in.Word(present))
        return false;
    if (present != SLOT_PRESENT)
        return true;
    uint8_t raw[PLAYER_NAME_BYTES];
    // The slot kind, then the name; the map player, the start cell and the
    // team behind it are not answered.
    if (!in.Skip(4) || !in.Bytes(raw, PLAYER_NAME_BYTES) || !in.Skip(3 * 4 + 1))
        return false;
    for (size_t i = 0; i + 1 < SSaveGameRecord::PLAYER_NAME_CHARS; ++i)
        name[i] = char16_t(LittleEndian::Load16(raw + 2 * i));
    return true;
}
}  // namespace

bool ParseSaveGameRecord(const uint8_t* pBytes, size_t length, SSaveGameRecord& record)
{
    record = SSaveGameRecord();
    CRecordReader in(pBytes, length);
    uint32_t version = 0;
    if (!in.Marker(MARK_BEGIN) || !in.Word(version) || version != SSaveGameRecord::VERSION)
        return false;
    // The record's own version field, then the game type.
    if (!in.Skip(4) || !in.Word(record.m_uGameType))
        return false;
    if (!in.Skip(PROGRAM_VERSION_WORDS * 4 + GAME_NAME_BYTES) || !in.Bytes(record.m_acMapName, SSaveGameRecord::MAP_NAME_BYTES))
        return false;
    record.m_acMapName[SSaveGameRecord::MAP_NAME_BYTES - 1] = 0;
    // The date text and the count of slots the game offered.
    if (!in.Skip(DATE_BYTES + 4) || !in.Word(record.m_uPlayerCount))
        return false;
    for (auto& name : record.m_aacPlayerNames)
        if (!ReadSlot(in, name))
            return false;
    if (!in.Word(record.m_uDatabaseId))
        return false;
    // The result, the saved tick, a further value, the campaign number and
    // a second setting of the running game.
    if (!in.Skip(3 * 4 + 1 + 4) || !in.Marker(MARK_SETTINGS_END))
        return false;
    if (!in.Marker(MARK_TEXT_BEGIN) || !in.Skip(TEXT_BLOCK_BYTES) || !in.Marker(MARK_TEXT_END))
        return false;
    if (!in.Marker(MARK_MODE_BEGIN) || !in.Byte(record.m_byGameMode) || !in.Skip(MODE_TAIL_BYTES) ||
        !in.Marker(MARK_MODE_END))
        return false;
    // The slot at this machine and a slot flag, then the checksum.
    if (!in.Skip(2) || !in.Word(record.m_uMultiplayerChecksum) || !in.Marker(MARK_CHECKSUM_END))
        return false;
    return in.Byte(record.m_byClanGame) && in.Marker(MARK_CLAN_END);
}
