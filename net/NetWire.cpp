#include "net/NetWire.h"

#include <algorithm>

namespace NetWire
{
namespace
{
// Reads fields in order from a span whose length the caller has checked.
class CReader
{
public:
    explicit CReader(std::span<const uint8_t> data) : m_Data(data) {}

    uint8_t U8() { return m_Data[m_uAt++]; }
    uint16_t U16()
    {
        const uint16_t value = uint16_t(m_Data[m_uAt] | m_Data[m_uAt + 1] << 8);
        m_uAt += 2;
        return value;
    }
    uint32_t U32()
    {
        const uint32_t value = uint32_t(m_Data[m_uAt]) | uint32_t(m_Data[m_uAt + 1]) << 8 |
                               uint32_t(m_Data[m_uAt + 2]) << 16 | uint32_t(m_Data[m_uAt + 3]) << 24;
        m_uAt += 4;
        return value;
    }
    int32_t I32() { return int32_t(U32()); }
    // False when the field holds no terminating zero.
    bool WideText(size_t units, std::u16string& text)
    {
        text.clear();
        bool terminated = false;
        for (size_t unit = 0; unit < units; ++unit)
        {
            const char16_t c = char16_t(U16());
            if (c == 0)
                terminated = true;
            if (!terminated)
                text.push_back(c);
        }
        return terminated;
    }
    bool NarrowText(size_t bytes, std::string& text)
    {
        const auto field = m_Data.subspan(m_uAt, bytes);
        m_uAt += bytes;
        const auto zero = std::find(field.begin(), field.end(), uint8_t(0));
        if (zero == field.end())
            return false;
        text.assign(field.begin(), zero);
        return true;
    }
    bool Zeros(size_t bytes)
    {
        const auto field = m_Data.subspan(m_uAt, bytes);
        m_uAt += bytes;
        return std::all_of(field.begin(), field.end(), [](uint8_t b) { return b == 0; });
    }
    void Bytes(uint8_t* out, size_t bytes)
    {
        std::copy_n(m_Data.begin() + std::ptrdiff_t(m_uAt), bytes, out);
        m_uAt += bytes;
    }
    size_t Left() const { return m_Data.size() - m_uAt; }

private:
    std::span<const uint8_t> m_Data;
    size_t m_uAt = 0;
};

class CWriter
{
public:
    CWriter(std::vector<uint8_t>& out, uint16_t id) : m_Out(out) { U16(id); }

    void U8(uint8_t value) { m_Out.push_back(value); }
    void U16(uint16_t value)
    {
        m_Out.push_back(uint8_t(value));
        m_Out.push_back(uint8_t(value >> 8));
    }
    void U32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_Out.push_back(uint8_t(value >> shift));
    }
    void I32(int32_t value) { U32(uint32_t(value)); }
    // Cut so that the zero fits; the rest of the field is zeros.
    void WideText(const std::u16string& text, size_t units)
    {
        const size_t kept = std::min(text.size(), units - 1);
        for (size_t unit = 0; unit < units; ++unit)
            U16(unit < kept ? uint16_t(text[unit]) : 0);
    }
    void NarrowText(const std::string& text, size_t bytes)
    {
        const size_t kept = std::min(text.size(), bytes - 1);
        for (size_t at = 0; at < bytes; ++at)
            U8(at < kept ? uint8_t(text[at]) : 0);
    }
    void Zeros(size_t bytes) { m_Out.insert(m_Out.end(), bytes, 0); }
    void Bytes(const uint8_t* data, size_t bytes) { m_Out.insert(m_Out.end(), data, data + bytes); }

private:
    std::vector<uint8_t>& m_Out;
};

bool IsFlag(uint8_t value) { return value <= 1; }

// A text a writer would cut: a zero inside it would end it early on the
// other machine, so it is refused instead.
bool HasZero(const std::u16string& text) { return text.find(char16_t(0)) != std::u16string::npos; }
bool HasZero(const std::string& text) { return text.find('\0') != std::string::npos; }

void WriteChecks(CWriter& w, const SProgramChecks& checks)
{
    w.U32(checks.m_uVersionHigh);
    w.U32(checks.m_uVersionLow);
    w.U32(checks.m_uConfigChecksum);
    w.U32(checks.m_uStartResourcesChecksum);
    w.U32(checks.m_uGraphicsChecksum);
}

SProgramChecks ReadChecks(CReader& r)
{
    SProgramChecks checks;
    checks.m_uVersionHigh = r.U32();
    checks.m_uVersionLow = r.U32();
    checks.m_uConfigChecksum = r.U32();
    checks.m_uStartResourcesChecksum = r.U32();
    checks.m_uGraphicsChecksum = r.U32();
    return checks;
}

// The 32-byte event record; false when its id size is odd or above 200.
// In a tick record the size alone says whether ids follow.
struct SEventHead
{
    SWireEvent m_Event;
    bool m_bIdsFollow = false;
    uint16_t m_uIdBytes = 0;
};

SEventHead ReadEventHead(CReader& r)
{
    SEventHead head;
    SWireEvent& e = head.m_Event;
    r.U32();  // without meaning
    e.m_uType = r.U32();
    e.m_iParam1 = r.I32();
    e.m_iParam2 = r.I32();
    e.m_uTimeStamp = r.U32();
    e.m_byFlag = r.U8();
    for (uint8_t& b : e.m_abyMoreFlags)
        b = r.U8();
    head.m_bIdsFollow = r.U32() != 0;
    head.m_uIdBytes = r.U16();
    e.m_byPlayer = r.U8();
    r.U8();
    return head;
}

void WriteEventHead(CWriter& w, const SWireEvent& e, uint8_t flag, const std::array<uint8_t, 3>& more, uint8_t player)
{
    w.U32(0);
    w.U32(e.m_uType);
    w.I32(e.m_iParam1);
    w.I32(e.m_iParam2);
    w.U32(e.m_uTimeStamp);
    w.U8(flag);
    for (uint8_t b : more)
        w.U8(b);
    w.U32(e.m_Ids.empty() ? 0 : 1);
    w.U16(uint16_t(e.m_Ids.size() * 2));
    w.U8(player);
    w.U8(0);  // the byte after the player never travels
}

bool IdSizeIsGood(uint16_t bytes) { return bytes % 2 == 0 && bytes <= MAX_ID_BYTES; }

void ReadIds(CReader& r, uint16_t bytes, std::vector<uint16_t>& ids)
{
    ids.resize(bytes / 2);
    for (uint16_t& id : ids)
        id = r.U16();
}

void WriteIds(CWriter& w, const std::vector<uint16_t>& ids)
{
    for (uint16_t id : ids)
        w.U16(id);
}

template <class T>
TWireResult<T> Refuse(const char* reason)
{
    return TWireResult<T>::Refused(reason);
}
}  // namespace

TWireResult<SMessage> ReadMessage(std::span<const uint8_t> payload)
{
    if (payload.size() < 2)
        return Refuse<SMessage>("a message shorter than its id");
    SMessage message;
    message.m_uId = uint16_t(payload[0] | payload[1] << 8);
    message.m_Data = payload.subspan(2);
    return message;
}

TWireResult<SGameRecord> ReadGameRecord(std::span<const uint8_t> data)
{
    using R = SGameRecord;
    if (data.size() != GAME_RECORD_BYTES)
        return Refuse<R>("a game record is 351 bytes");
    CReader r(data);
    R g;
    if (!r.WideText(NAME_UNITS, g.m_GameName))
        return Refuse<R>("the game name has no terminating zero");
    if (!r.NarrowText(MAP_NAME_BYTES, g.m_MapFileName))
        return Refuse<R>("the map file name has no terminating zero");
    g.m_uMapCheck = r.U32();
    g.m_uMapFileSize = r.U32();
    g.m_byDescriptionByte = r.U8();
    g.m_iPlayers = r.I32();
    g.m_iJoinedPlayers = r.I32();
    g.m_byFlag = r.U8();
    g.m_uChannelGame = r.U32();
    g.m_uDescriptionValue = r.U32();
    g.m_bySavedGame = r.U8();
    g.m_uStartTick = r.U32();
    if (g.m_iPlayers < 1 || g.m_iPlayers > MAX_PLAYERS)
        return Refuse<R>("the number of players is not 1 to 8");
    if (g.m_iJoinedPlayers < 0 || g.m_iJoinedPlayers > g.m_iPlayers)
        return Refuse<R>("more players joined than the game has");
    if (!IsFlag(g.m_byFlag) || !IsFlag(g.m_bySavedGame))
        return Refuse<R>("a flag byte is neither 0 nor 1");
    return g;
}

bool WriteGameRecord(const SGameRecord& g, std::vector<uint8_t>& out)
{
    if (g.m_iPlayers < 1 || g.m_iPlayers > MAX_PLAYERS || g.m_iJoinedPlayers < 0 ||
        g.m_iJoinedPlayers > g.m_iPlayers || !IsFlag(g.m_byFlag) || !IsFlag(g.m_bySavedGame) ||
        HasZero(g.m_GameName) || HasZero(g.m_MapFileName))
        return false;
    CWriter w(out, GAME_INFO);
    w.WideText(g.m_GameName, NAME_UNITS);
    w.NarrowText(g.m_MapFileName, MAP_NAME_BYTES);
    w.U32(g.m_uMapCheck);
    w.U32(g.m_uMapFileSize);
    w.U8(g.m_byDescriptionByte);
    w.I32(g.m_iPlayers);
    w.I32(g.m_iJoinedPlayers);
    w.U8(g.m_byFlag);
    w.U32(g.m_uChannelGame);
    w.U32(g.m_uDescriptionValue);
    w.U8(g.m_bySavedGame);
    w.U32(g.m_uStartTick);
    return true;
}

TWireResult<SJoinRecord> ReadJoinRecord(std::span<const uint8_t> data)
{
    using R = SJoinRecord;
    if (data.size() != JOIN_RECORD_BYTES)
        return Refuse<R>("a join record is 100 bytes");
    CReader r(data);
    R j;
    if (!r.WideText(NAME_UNITS, j.m_PlayerName))
        return Refuse<R>("the player name has no terminating zero");
    j.m_byHasMap = r.U8();
    j.m_uLocalAddress = r.U32();
    j.m_Checks = ReadChecks(r);
    j.m_uChannelGame = r.U32();
    j.m_byInternetGame = r.U8();
    j.m_bySavedGame = r.U8();
    j.m_uDescriptionValue = r.U32();
    j.m_bySavedGameSlot = r.U8();
    if (!IsFlag(j.m_byHasMap) || !IsFlag(j.m_byInternetGame) || !IsFlag(j.m_bySavedGame))
        return Refuse<R>("a flag byte is neither 0 nor 1");
    return j;
}

bool WriteJoinRecord(const SJoinRecord& j, std::vector<uint8_t>& out)
{
    if (!IsFlag(j.m_byHasMap) || !IsFlag(j.m_byInternetGame) || !IsFlag(j.m_bySavedGame) || HasZero(j.m_PlayerName))
        return false;
    CWriter w(out, JOIN_REQUEST);
    w.WideText(j.m_PlayerName, NAME_UNITS);
    w.U8(j.m_byHasMap);
    w.U32(j.m_uLocalAddress);
    WriteChecks(w, j.m_Checks);
    w.U32(j.m_uChannelGame);
    w.U8(j.m_byInternetGame);
    w.U8(j.m_bySavedGame);
    w.U32(j.m_uDescriptionValue);
    w.U8(j.m_bySavedGameSlot);
    return true;
}

TWireResult<SJoinGameRecord> ReadJoinGameRecord(std::span<const uint8_t> data)
{
    using R = SJoinGameRecord;
    if (data.size() != JOIN_GAME_RECORD_BYTES)
        return Refuse<R>("a join-game record is 100 bytes");
    CReader r(data);
    R j;
    if (!r.WideText(NAME_UNITS, j.m_PlayerName))
        return Refuse<R>("the player name has no terminating zero");
    if (r.U8() != 1)
        return Refuse<R>("the byte after the name is not 1");
    j.m_uLocalAddress = r.U32();
    j.m_Checks = ReadChecks(r);
    if (!r.Zeros(4))
        return Refuse<R>("the four bytes after the checksums are not zero");
    j.m_byInternetGame = r.U8();
    if (!r.Zeros(6))
        return Refuse<R>("the six closing bytes are not zero");
    if (!IsFlag(j.m_byInternetGame))
        return Refuse<R>("a flag byte is neither 0 nor 1");
    return j;
}

bool WriteJoinGameRecord(const SJoinGameRecord& j, std::vector<uint8_t>& out)
{
    if (!IsFlag(j.m_byInternetGame) || HasZero(j.m_PlayerName))
        return false;
    CWriter w(out, JOIN_GAME);
    w.WideText(j.m_PlayerName, NAME_UNITS);
    w.U8(1);
    w.U32(j.m_uLocalAddress);
    WriteChecks(w, j.m_Checks);
    w.Zeros(4);
    w.U8(j.m_byInternetGame);
    w.Zeros(6);
    return true;
}

namespace
{
const char* CheckSlot(const SSlotRecord& s)
{
    if (s.m_byPlayers < 1 || s.m_byPlayers > MAX_PLAYERS)
        return "the number of players is not 1 to 8";
    if (s.m_byJoinedPlayers > s.m_byPlayers)
        return "more players joined than the game has";
    if (s.m_bySlot >= MAX_PLAYERS)
        return "the slot number is not below 8";
    if (!IsFlag(s.m_bySlotOpen))
        return "a flag byte is neither 0 nor 1";
    return nullptr;
}
}  // namespace

TWireResult<SSlotRecord> ReadSlotRecord(uint16_t id, std::span<const uint8_t> data)
{
    using R = SSlotRecord;
    if (data.size() != SLOT_RECORD_BYTES)
        return Refuse<R>("a slot record is 95 bytes");
    CReader r(data);
    R s;
    s.m_byFinal = r.U8();
    s.m_byJoinedPlayers = r.U8();
    s.m_byPlayers = r.U8();
    s.m_bySlot = r.U8();
    if (!r.Zeros(1))
        return Refuse<R>("the byte before the name is not zero");
    if (!r.WideText(NAME_UNITS, s.m_PlayerName))
        return Refuse<R>("the player name has no terminating zero");
    s.m_uAddress = r.U32();
    s.m_byPeople = r.U8();
    s.m_byColour = r.U8();
    s.m_byFourthSetting = r.U8();
    s.m_byTeam = r.U8();
    s.m_byKind = r.U8();
    s.m_bySlotOpen = r.U8();
    s.m_byStatus = r.U8();
    s.m_byResources = r.U8();
    s.m_byGameMode = r.U8();
    s.m_uSetting1 = r.U32();
    s.m_uSetting2 = r.U16();
    s.m_bySetting3 = r.U8();
    s.m_uLeadTime = r.U16();
    s.m_uChannelGame = r.U32();
    if (s.m_byFinal != (id == FINAL_SLOT ? 1 : 0) || (id != FINAL_SLOT && id != LOBBY_SLOT))
        return Refuse<R>("the final flag does not match the message");
    if (const char* problem = CheckSlot(s))
        return Refuse<R>(problem);
    return s;
}

bool WriteSlotRecord(const SSlotRecord& s, std::vector<uint8_t>& out)
{
    if (!IsFlag(s.m_byFinal) || CheckSlot(s) || HasZero(s.m_PlayerName))
        return false;
    CWriter w(out, s.m_byFinal ? FINAL_SLOT : LOBBY_SLOT);
    w.U8(s.m_byFinal);
    w.U8(s.m_byJoinedPlayers);
    w.U8(s.m_byPlayers);
    w.U8(s.m_bySlot);
    w.U8(0);
    w.WideText(s.m_PlayerName, NAME_UNITS);
    w.U32(s.m_uAddress);
    w.U8(s.m_byPeople);
    w.U8(s.m_byColour);
    w.U8(s.m_byFourthSetting);
    w.U8(s.m_byTeam);
    w.U8(s.m_byKind);
    w.U8(s.m_bySlotOpen);
    w.U8(s.m_byStatus);
    w.U8(s.m_byResources);
    w.U8(s.m_byGameMode);
    w.U32(s.m_uSetting1);
    w.U16(s.m_uSetting2);
    w.U8(s.m_bySetting3);
    w.U16(s.m_uLeadTime);
    w.U32(s.m_uChannelGame);
    return true;
}

TWireResult<SPingEntry> ReadPingEntry(std::span<const uint8_t> data)
{
    using R = SPingEntry;
    if (data.size() != 5)
        return Refuse<R>("a ping entry is 5 bytes");
    CReader r(data);
    R p;
    p.m_bySlot = r.U8();
    p.m_uPing = r.U32();
    if (p.m_bySlot >= MAX_PLAYERS)
        return Refuse<R>("the slot number is not below 8");
    return p;
}

bool WritePingEntry(const SPingEntry& p, std::vector<uint8_t>& out)
{
    if (p.m_bySlot >= MAX_PLAYERS)
        return false;
    CWriter w(out, PING_ENTRY);
    w.U8(p.m_bySlot);
    w.U32(p.m_uPing);
    return true;
}

TWireResult<SChatRecord> ReadChatRecord(std::span<const uint8_t> data)
{
    using R = SChatRecord;
    if (data.size() != CHAT_RECORD_BYTES)
        return Refuse<R>("a chat record is 256 bytes");
    CReader r(data);
    R c;
    if (!r.WideText(NAME_UNITS, c.m_SenderName))
        return Refuse<R>("the sender's name has no terminating zero");
    if (!r.WideText(CHAT_LINE_UNITS, c.m_Line))
        return Refuse<R>("the chat line has no terminating zero");
    return c;
}

bool WriteChatRecord(const SChatRecord& c, std::vector<uint8_t>& out)
{
    if (HasZero(c.m_SenderName) || HasZero(c.m_Line))
        return false;
    CWriter w(out, CHAT);
    w.WideText(c.m_SenderName, NAME_UNITS);
    w.WideText(c.m_Line, CHAT_LINE_UNITS);
    return true;
}

namespace
{
bool IsSlotSetting(int32_t setting)
{
    return setting == SSlotChange::COLOUR || setting == SSlotChange::PEOPLE || setting == SSlotChange::TEAM ||
           setting == SSlotChange::FOURTH || setting == SSlotChange::STATUS;
}
}  // namespace

TWireResult<SSlotChange> ReadSlotChange(std::span<const uint8_t> data)
{
    using R = SSlotChange;
    if (data.size() != SLOT_CHANGE_BYTES)
        return Refuse<R>("a slot change is 12 bytes");
    CReader r(data);
    R c;
    c.m_iSlot = r.I32();
    c.m_iSetting = r.I32();
    c.m_iDirection = r.I32();
    if (c.m_iSlot < 0 || c.m_iSlot >= MAX_PLAYERS)
        return Refuse<R>("the slot number is not below 8");
    if (!IsSlotSetting(c.m_iSetting))
        return Refuse<R>("no slot setting has that number");
    return c;
}

bool WriteSlotChange(const SSlotChange& c, std::vector<uint8_t>& out)
{
    if (c.m_iSlot < 0 || c.m_iSlot >= MAX_PLAYERS || !IsSlotSetting(c.m_iSetting))
        return false;
    CWriter w(out, SLOT_CHANGE);
    w.I32(c.m_iSlot);
    w.I32(c.m_iSetting);
    w.I32(c.m_iDirection);
    return true;
}

TWireResult<SMapChunk> ReadMapChunk(std::span<const uint8_t> data)
{
    using R = SMapChunk;
    if (data.size() != MAP_CHUNK_BYTES)
        return Refuse<R>("a map piece is 772 bytes");
    CReader r(data);
    R c;
    c.m_iPiece = r.I32();
    r.Bytes(c.m_abyBytes.data(), MAP_PIECE_BYTES);
    if (c.m_iPiece < 0)
        return Refuse<R>("the piece number is negative");
    return c;
}

bool WriteMapChunk(const SMapChunk& c, std::vector<uint8_t>& out)
{
    if (c.m_iPiece < 0)
        return false;
    CWriter w(out, MAP_CHUNK);
    w.I32(c.m_iPiece);
    w.Bytes(c.m_abyBytes.data(), MAP_PIECE_BYTES);
    return true;
}

bool TickEventFits(size_t recordBytes, uint16_t idBytes)
{
    return recordBytes + EVENT_RECORD_BYTES + idBytes <= MAX_TICK_RECORD_BYTES;
}

TWireResult<STickEvents> ReadTickEvents(std::span<const uint8_t> data)
{
    using R = STickEvents;
    if (data.size() < TICK_RECORD_HEAD_BYTES)
        return Refuse<R>("a tick record is at least 11 bytes");
    if (data.size() > MAX_TICK_RECORD_BYTES)
        return Refuse<R>("a tick record is at most 960 bytes");
    CReader r(data);
    R t;
    if (r.U16() != TICK_EVENTS)
        return Refuse<R>("the tick record does not repeat its id");
    const uint32_t countWord = r.U32();
    const uint8_t indexByte = r.U8();
    t.m_uTick = r.U32();
    if (countWord > 0x0F || indexByte > 0x0F)
        return Refuse<R>("a spare bit of the count or the player index is set");
    if (indexByte >= MAX_PLAYERS)
        return Refuse<R>("the player index is not below 8");
    t.m_bySenderIndex = indexByte;
    // At most 15: a count of 4 bits cannot say more.
    t.m_Events.resize(countWord);
    for (SWireEvent& event : t.m_Events)
    {
        if (r.Left() < EVENT_RECORD_BYTES)
            return Refuse<R>("the events end inside an event record");
        SEventHead head = ReadEventHead(r);
        if (!IdSizeIsGood(head.m_uIdBytes))
            return Refuse<R>("an id buffer size is odd or above 200 bytes");
        if (r.Left() < head.m_uIdBytes)
            return Refuse<R>("the events end inside an id buffer");
        event = std::move(head.m_Event);
        event.m_uTimeStamp = t.m_uTick;
        event.m_byPlayer = 0;
        ReadIds(r, head.m_uIdBytes, event.m_Ids);
    }
    if (r.Left() != 0)
        return Refuse<R>("bytes follow the last event");
    return t;
}

bool WriteTickEvents(const STickEvents& t, std::vector<uint8_t>& out)
{
    if (t.m_Events.size() > MAX_TICK_EVENTS || t.m_bySenderIndex >= MAX_PLAYERS)
        return false;
    size_t bytes = TICK_RECORD_HEAD_BYTES;
    for (const SWireEvent& e : t.m_Events)
    {
        if (e.m_Ids.size() * 2 > MAX_ID_BYTES || !TickEventFits(bytes, uint16_t(e.m_Ids.size() * 2)))
            return false;
        bytes += EVENT_RECORD_BYTES + e.m_Ids.size() * 2;
    }
    CWriter w(out, TICK_EVENTS);
    w.U16(TICK_EVENTS);
    w.U32(uint32_t(t.m_Events.size()));
    w.U8(t.m_bySenderIndex);
    w.U32(t.m_uTick);
    for (const SWireEvent& e : t.m_Events)
    {
        SWireEvent stamped = e;
        stamped.m_uTimeStamp = t.m_uTick;
        WriteEventHead(w, stamped, 0, {0, 0, 0}, 0);
        WriteIds(w, e.m_Ids);
    }
    return true;
}

TWireResult<SEmptyTick> ReadEmptyTick(std::span<const uint8_t> data)
{
    using R = SEmptyTick;
    if (data.size() != 5)
        return Refuse<R>("an empty tick is 5 bytes");
    CReader r(data);
    R t;
    t.m_uTick = r.U32();
    t.m_byPlayer = r.U8();
    if (t.m_byPlayer < 1 || t.m_byPlayer > MAX_PLAYERS)
        return Refuse<R>("the player number is not 1 to 8");
    return t;
}

bool WriteEmptyTick(const SEmptyTick& t, std::vector<uint8_t>& out)
{
    if (t.m_byPlayer < 1 || t.m_byPlayer > MAX_PLAYERS)
        return false;
    CWriter w(out, EMPTY_TICK);
    w.U32(t.m_uTick);
    w.U8(t.m_byPlayer);
    return true;
}

TWireResult<STickMark> ReadTickMark(std::span<const uint8_t> data)
{
    using R = STickMark;
    if (data.size() != 8)
        return Refuse<R>("a tick mark is 8 bytes");
    CReader r(data);
    R t;
    t.m_uTick = r.U32();
    const uint32_t word = r.U32();
    if (word > 0xFF)
        return Refuse<R>("a spare bit of the tick mark is set");
    t.m_byEventCount = uint8_t(word & 0x0F);
    t.m_byPlayerIndex = uint8_t(word >> 4);
    if (t.m_byPlayerIndex >= MAX_PLAYERS)
        return Refuse<R>("the player index is not below 8");
    return t;
}

bool WriteTickMark(const STickMark& t, std::vector<uint8_t>& out)
{
    if (t.m_byEventCount > MAX_TICK_EVENTS || t.m_byPlayerIndex >= MAX_PLAYERS)
        return false;
    CWriter w(out, TICK_MARK);
    w.U32(t.m_uTick);
    w.U32(uint32_t(t.m_byEventCount) | uint32_t(t.m_byPlayerIndex) << 4);
    return true;
}

TWireResult<SWireEvent> ReadLogicEvent(uint16_t id, std::span<const uint8_t> data)
{
    using R = SWireEvent;
    if (id != LOGIC_EVENT && id != LOGIC_EVENT_SINGLE)
        return Refuse<R>("no logic event message has that id");
    if (data.size() < EVENT_RECORD_BYTES)
        return Refuse<R>("an event record is 32 bytes");
    CReader r(data);
    SEventHead head = ReadEventHead(r);
    const uint16_t idBytes = head.m_bIdsFollow ? head.m_uIdBytes : 0;
    if (!IdSizeIsGood(idBytes))
        return Refuse<R>("the id buffer size is odd or above 200 bytes");
    if (r.Left() != idBytes)
        return Refuse<R>("the bytes after the event record are not its id buffer");
    if (id == LOGIC_EVENT && (head.m_Event.m_byPlayer < 1 || head.m_Event.m_byPlayer > MAX_PLAYERS))
        return Refuse<R>("the player number is not 1 to 8");
    ReadIds(r, idBytes, head.m_Event.m_Ids);
    return std::move(head.m_Event);
}

bool WriteLogicEvent(uint16_t id, const SWireEvent& e, std::vector<uint8_t>& out)
{
    if ((id != LOGIC_EVENT && id != LOGIC_EVENT_SINGLE) || e.m_Ids.size() * 2 > MAX_ID_BYTES ||
        (id == LOGIC_EVENT && (e.m_byPlayer < 1 || e.m_byPlayer > MAX_PLAYERS)))
        return false;
    CWriter w(out, id);
    WriteEventHead(w, e, e.m_byFlag, e.m_abyMoreFlags, e.m_byPlayer);
    WriteIds(w, e.m_Ids);
    return true;
}

TWireResult<STime> ReadPingTime(std::span<const uint8_t> data)
{
    if (data.size() != 4)
        return Refuse<STime>("a ping or pong is 4 bytes");
    CReader r(data);
    return STime{r.U32()};
}

bool WritePingTime(uint16_t id, const STime& time, std::vector<uint8_t>& out)
{
    if (id != PING && id != PONG)
        return false;
    CWriter w(out, id);
    w.U32(time.m_uTime);
    return true;
}

TWireResult<SStillHere> ReadStillHere(std::span<const uint8_t> data)
{
    if (data.size() != 1)
        return Refuse<SStillHere>("a still-here message is 1 byte");
    if (data[0] >= MAX_PLAYERS)
        return Refuse<SStillHere>("the player index is not below 8");
    return SStillHere{data[0]};
}

bool WriteStillHere(const SStillHere& s, std::vector<uint8_t>& out)
{
    if (s.m_byPlayerIndex >= MAX_PLAYERS)
        return false;
    CWriter w(out, STILL_HERE);
    w.U8(s.m_byPlayerIndex);
    return true;
}

bool IsBareMessage(std::span<const uint8_t> data) { return data.empty(); }

void WriteBareMessage(uint16_t id, std::vector<uint8_t>& out) { CWriter w(out, id); }
}  // namespace NetWire
