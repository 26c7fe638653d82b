/*
 * Turns the game's network messages into little-endian bytes and back. ReadMessage splits a
 * payload into its id and data, and the reader for that record then gives either the record or the
 * reason it was refused. Records of a fixed size go through ReadFixed and WriteChecked; tick
 * events, tick marks and logic events are walked by hand, because they vary in length or pack
 * bits. Writers append the id and then the record, and a writer that returns false leaves the
 * output as it was. No state outlives a call.
 */
#include "net/NetWire.h"

#include <algorithm>

// Each record lists its fields once, in one function that a reading and a
// writing pass both walk, and its rules once, in a check that both the
// reader (on what arrived) and the writer (on what it is asked to send)
// apply.

namespace NetWire
{
namespace
{
// Reads fields in order from a span whose length the caller has checked;
// the first field that breaks its rule names the problem.
class CReadPass
{
public:
    // The pass tests no bounds of its own, so a caller compares the span's size, or Left(), with
    // what it is about to read.
    explicit CReadPass(std::span<const uint8_t> data) : m_Data(data) {}

    void U8(uint8_t& value) { value = m_Data[m_uAt++]; }
    void U16(uint16_t& value)
    {
        // Low byte first: the bytes 34 12 (hex) give 0x1234.
        value = uint16_t(m_Data[m_uAt] | m_Data[m_uAt + 1] << 8);
        m_uAt += 2;
    }
    void U32(uint32_t& value)
    {
        // Each byte is widened to 32 unsigned bits before its shift, so a top byte of 0x80 or more
        // never meets a signed int.
        value = uint32_t(m_Data[m_uAt]) | uint32_t(m_Data[m_uAt + 1]) << 8 | uint32_t(m_Data[m_uAt + 2]) << 16 |
                uint32_t(m_Data[m_uAt + 3]) << 24;
        m_uAt += 4;
    }
    void I32(int32_t& value)
    {
        // Goes through the unsigned reader so that the bit pattern is kept: FF FF FF FF becomes
        // -1.
        uint32_t raw = 0;
        U32(raw);
        value = int32_t(raw);
    }
    // A field of units with a terminating zero; the units after it are ignored.
    void WideText(std::u16string& text, size_t units, const char* problem)
    {
        text.clear();
        bool terminated = false;
        for (size_t unit = 0; unit < units; ++unit)
        {
            // Every unit is consumed, even after the zero, so that the next field starts at its
            // fixed place whatever the length of the text.
            uint16_t c = 0;
            U16(c);
            terminated |= c == 0;
            if (!terminated)
                text.push_back(char16_t(c));
        }
        Require(terminated, problem);
    }
    void NarrowText(std::string& text, size_t bytes, const char* problem)
    {
        // The whole field is taken and stepped over first; the search for the zero then cannot run
        // into the next field or change where that one starts.
        const auto field = m_Data.subspan(m_uAt, bytes);
        m_uAt += bytes;
        const auto zero = std::find(field.begin(), field.end(), uint8_t(0));
        text.assign(field.begin(), zero);
        Require(zero != field.end(), problem);
    }
    // Bytes that hold this value and nothing else.
    void Fixed(uint8_t value, size_t bytes, const char* problem)
    {
        const auto field = m_Data.subspan(m_uAt, bytes);
        m_uAt += bytes;
        Require(std::all_of(field.begin(), field.end(), [value](uint8_t b) { return b == value; }), problem);
    }
    void Bytes(uint8_t* out, size_t bytes)
    {
        // The target must have room for the full count; nothing here knows its size.
        std::copy_n(m_Data.begin() + std::ptrdiff_t(m_uAt), bytes, out);
        m_uAt += bytes;
    }

    // Cannot wrap below zero as long as callers check sizes before they read. The readers of
    // variable records use it to test each further part and to find leftover bytes.
    size_t Left() const { return m_Data.size() - m_uAt; }
    const char* Problem() const { return m_pProblem; }

private:
    void Require(bool holds, const char* problem)
    {
        // Only the first problem is kept. Reading goes on after it, which is harmless because the
        // length was checked beforehand; the caller asks Problem() once at the end.
        if (!holds && !m_pProblem)
            m_pProblem = problem;
    }

    std::span<const uint8_t> m_Data;
    size_t m_uAt = 0;
    const char* m_pProblem = nullptr;
};

// Appends fields; a text that would not read back (a zero inside it) names
// the problem.
class CWritePass
{
public:
    // Appends straight to the caller's vector and cannot take anything back, so refusals must come
    // before the first field, or the pass must fill a scratch vector as in WriteChecked.
    explicit CWritePass(std::vector<uint8_t>& out) : m_Out(out) {}

    void U8(uint8_t value) { m_Out.push_back(value); }
    void U16(uint16_t value)
    {
        m_Out.push_back(uint8_t(value));
        m_Out.push_back(uint8_t(value >> 8));
    }
    void U32(uint32_t value)
    {
        // Low byte first, to match the reader: 0x01020304 goes out as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            m_Out.push_back(uint8_t(value >> shift));
    }
    void I32(int32_t value) { U32(uint32_t(value)); }
    // Cut so that the zero fits; the rest of the field is zeros.
    void WideText(const std::u16string& text, size_t units, const char* problem)
    {
        // The reader stops at the first zero, so a text with one inside would come back shorter.
        // It is refused even when the zero lies in the part that would be cut off.
        if (text.find(char16_t(0)) != std::u16string::npos && !m_pProblem)
            m_pProblem = problem;
        // The field must have at least one unit, or the subtraction wraps. With 4 units, a text of
        // 6 keeps 3 and a zero; a text of 2 is followed by two zeros.
        const size_t kept = std::min(text.size(), units - 1);
        for (size_t unit = 0; unit < units; ++unit)
            U16(unit < kept ? uint16_t(text[unit]) : 0);
    }
    void NarrowText(const std::string& text, size_t bytes, const char* problem)
    {
        if (text.find('\0') != std::string::npos && !m_pProblem)
            m_pProblem = problem;
        const size_t kept = std::min(text.size(), bytes - 1);
        for (size_t at = 0; at < bytes; ++at)
            U8(at < kept ? uint8_t(text[at]) : 0);
    }
    // Writing cannot break the rule, so the problem text goes unused; the parameter is there to
    // let one field function compile for both passes.
    void Fixed(uint8_t value, size_t bytes, const char*) { m_Out.insert(m_Out.end(), bytes, value); }
    void Bytes(const uint8_t* data, size_t bytes) { m_Out.insert(m_Out.end(), data, data + bytes); }

    const char* Problem() const { return m_pProblem; }

private:
    std::vector<uint8_t>& m_Out;
    const char* m_pProblem = nullptr;
};

template <class T>
TWireResult<T> Refuse(const char* reason)
{
    // T cannot be deduced from the reason, so callers name it.
    return TWireResult<T>::Refused(reason);
}

// A record of a fixed size: its fields read, then its rules checked.
template <class T, class TFields, class TCheck>
TWireResult<T> ReadFixed(std::span<const uint8_t> data, size_t bytes, const char* sizeProblem, TFields fields,
                         TCheck check)
{
    // An exact match, neither shorter nor longer. This test is what allows the pass to index
    // without bounds checks, so the field function must consume no more than this many bytes.
    if (data.size() != bytes)
        return Refuse<T>(sizeProblem);
    CReadPass pass(data);
    T record;
    fields(pass, record);
    // Problems in the layout are reported before those in the values, so the check sees a record
    // only if its texts ended and its fixed bytes matched.
    if (pass.Problem())
        return Refuse<T>(pass.Problem());
    if (const char* problem = check(record))
        return Refuse<T>(problem);
    return record;
}

// The message id and the record's fields, appended only when the record
// keeps its rules.
template <class T, class TFields, class TCheck>
bool WriteChecked(uint16_t id, const T& record, std::vector<uint8_t>& out, TFields fields, TCheck check)
{
    // The same check as on reading: what this side would refuse to read, it also refuses to send.
    if (check(record))
        return false;
    // Built apart because a text problem shows only while the fields are being written; by then
    // part of the message exists, and it must not reach the output.
    std::vector<uint8_t> message;
    CWritePass pass(message);
    pass.U16(id);
    fields(pass, record);
    if (pass.Problem())
        return false;
    out.insert(out.end(), message.begin(), message.end());
    return true;
}

// Stands in as the check for records in which any value is allowed.
const char* NoRule(const auto&) { return nullptr; }

bool IsFlag(uint8_t value) { return value <= 1; }
constexpr const char* FLAG_PROBLEM = "a flag byte is neither 0 nor 1";
constexpr const char* NAME_PROBLEM = "the player name has no terminating zero";

// --- the records' fields, in their order on the wire --------------------

template <class TPass, class R>
void GameFields(TPass& p, R& g)
{
    // The order of these calls is the wire layout for both directions, so moving one changes the
    // protocol. The numbers take 31 bytes, which leaves 320 of the 351 for the two texts. When
    // reading, R is the plain record and the pass fills its fields; when writing, R is const and
    // the pass takes their values.
    p.WideText(g.m_GameName, NAME_UNITS, "the game name has no terminating zero");
    p.NarrowText(g.m_MapFileName, MAP_NAME_BYTES, "the map file name has no terminating zero");
    p.U32(g.m_uMapCheck);
    p.U32(g.m_uMapFileSize);
    p.U8(g.m_byDescriptionByte);
    p.I32(g.m_iPlayers);
    p.I32(g.m_iJoinedPlayers);
    p.U8(g.m_byFlag);
    p.U32(g.m_uChannelGame);
    p.U32(g.m_uDescriptionValue);
    p.U8(g.m_bySavedGame);
    p.U32(g.m_uStartTick);
}

const char* CheckGame(const SGameRecord& g)
{
    // The total is tested first because the joined count is measured against it. With 4 players, 0
    // to 4 joined pass and 5 is refused.
    if (g.m_iPlayers < 1 || g.m_iPlayers > MAX_PLAYERS)
        return "the number of players is not 1 to 8";
    if (g.m_iJoinedPlayers < 0 || g.m_iJoinedPlayers > g.m_iPlayers)
        return "more players joined than the game has";
    if (!IsFlag(g.m_byFlag) || !IsFlag(g.m_bySavedGame))
        return FLAG_PROBLEM;
    return nullptr;
}

template <class TPass, class R>
void ChecksFields(TPass& p, R& c)
{
    p.U32(c.m_uVersionHigh);
    p.U32(c.m_uVersionLow);
    p.U32(c.m_uConfigChecksum);
    p.U32(c.m_uStartResourcesChecksum);
    p.U32(c.m_uGraphicsChecksum);
}

template <class TPass, class R>
void JoinFields(TPass& p, R& j)
{
    p.WideText(j.m_PlayerName, NAME_UNITS, NAME_PROBLEM);
    p.U8(j.m_byHasMap);
    p.U32(j.m_uLocalAddress);
    ChecksFields(p, j.m_Checks);
    p.U32(j.m_uChannelGame);
    p.U8(j.m_byInternetGame);
    p.U8(j.m_bySavedGame);
    p.U32(j.m_uDescriptionValue);
    p.U8(j.m_bySavedGameSlot);
}

const char* CheckJoin(const SJoinRecord& j)
{
    // Only the three flags have a rule; the saved game slot, checksums and other numbers pass with
    // any value.
    return IsFlag(j.m_byHasMap) && IsFlag(j.m_byInternetGame) && IsFlag(j.m_bySavedGame) ? nullptr : FLAG_PROBLEM;
}

template <class TPass, class R>
void JoinGameFields(TPass& p, R& j)
{
    p.WideText(j.m_PlayerName, NAME_UNITS, NAME_PROBLEM);
    // Reading demands this byte and writing supplies it, so it needs no member in the record. The
    // same holds for the two runs of zeros below. Together they bring this record to 100 bytes,
    // the same size as a join record, so size alone cannot tell the two apart.
    p.Fixed(1, 1, "the byte after the name is not 1");
    p.U32(j.m_uLocalAddress);
    ChecksFields(p, j.m_Checks);
    p.Fixed(0, 4, "the four bytes after the checksums are not zero");
    p.U8(j.m_byInternetGame);
    p.Fixed(0, 6, "the six closing bytes are not zero");
}

const char* CheckJoinGame(const SJoinGameRecord& j) { return IsFlag(j.m_byInternetGame) ? nullptr : FLAG_PROBLEM; }

template <class TPass, class R>
void SlotFields(TPass& p, R& s)
{
    // Repeats what the message id already says; ReadSlotRecord compares the two and
    // WriteSlotRecord derives the id from it.
    p.U8(s.m_byFinal);
    p.U8(s.m_byJoinedPlayers);
    p.U8(s.m_byPlayers);
    p.U8(s.m_bySlot);
    p.Fixed(0, 1, "the byte before the name is not zero");
    p.WideText(s.m_PlayerName, NAME_UNITS, NAME_PROBLEM);
    p.U32(s.m_uAddress);
    p.U8(s.m_byPeople);
    p.U8(s.m_byColour);
    p.U8(s.m_byFourthSetting);
    p.U8(s.m_byTeam);
    p.U8(s.m_byKind);
    p.U8(s.m_bySlotOpen);
    p.U8(s.m_byStatus);
    p.U8(s.m_byResources);
    p.U8(s.m_byGameMode);
    p.U32(s.m_uSetting1);
    p.U16(s.m_uSetting2);
    p.U8(s.m_bySetting3);
    p.U16(s.m_uLeadTime);
    p.U32(s.m_uChannelGame);
}

const char* CheckSlot(const SSlotRecord& s)
{
    if (!IsFlag(s.m_byFinal))
        return FLAG_PROBLEM;
    if (s.m_byPlayers < 1 || s.m_byPlayers > MAX_PLAYERS)
        return "the number of players is not 1 to 8";
    // The counts are unsigned bytes, so unlike in a game record no test for negative values is
    // needed.
    if (s.m_byJoinedPlayers > s.m_byPlayers)
        return "more players joined than the game has";
    // Slots count from 0, so 7 is the last one.
    if (s.m_bySlot >= MAX_PLAYERS)
        return "the slot number is not below 8";
    if (!IsFlag(s.m_bySlotOpen))
        return FLAG_PROBLEM;
    return nullptr;
}

template <class TPass, class R>
void PingEntryFields(TPass& p, R& e)
{
    p.U8(e.m_bySlot);
    p.U32(e.m_uPing);
}

const char* CheckPingEntry(const SPingEntry& e) { return e.m_bySlot < MAX_PLAYERS ? nullptr : "the slot number is not below 8"; }

template <class TPass, class R>
void ChatFields(TPass& p, R& c)
{
    p.WideText(c.m_SenderName, NAME_UNITS, "the sender's name has no terminating zero");
    p.WideText(c.m_Line, CHAT_LINE_UNITS, "the chat line has no terminating zero");
}

template <class TPass, class R>
void SlotChangeFields(TPass& p, R& c)
{
    p.I32(c.m_iSlot);
    p.I32(c.m_iSetting);
    p.I32(c.m_iDirection);
}

const char* CheckSlotChange(const SSlotChange& c)
{
    // The slot travels as a signed 32-bit number, so both ends are tested.
    if (c.m_iSlot < 0 || c.m_iSlot >= MAX_PLAYERS)
        return "the slot number is not below 8";
    // Compared with each known setting rather than with a range, so a new setting must be added
    // here or both sides refuse it. The direction has no rule.
    const int32_t s = c.m_iSetting;
    if (s != SSlotChange::COLOUR && s != SSlotChange::PEOPLE && s != SSlotChange::TEAM && s != SSlotChange::FOURTH &&
        s != SSlotChange::STATUS)
        return "no slot setting has that number";
    return nullptr;
}

template <class TPass, class R>
void MapChunkFields(TPass& p, R& c)
{
    p.I32(c.m_iIndex);
    // The data has its full length in every chunk: 4 bytes of index and 768 of data make 772. The
    // record has no field for a shorter last chunk.
    p.Bytes(c.m_abyBytes.data(), MAP_CHUNK_DATA_BYTES);
}

// There is no upper limit here, since the record does not say how many chunks the map has.
const char* CheckMapChunk(const SMapChunk& c) { return c.m_iIndex >= 0 ? nullptr : "the chunk number is negative"; }

template <class TPass, class R>
void EmptyTickFields(TPass& p, R& t)
{
    p.U32(t.m_uTick);
    p.U8(t.m_byPlayer);
}

// Player numbers count from 1 and player indexes from 0: 8 is a good number but a bad index, and 0
// the reverse. Which one a message carries decides which check it needs.
const char* CheckPlayerNumber(uint8_t player)
{
    return player >= 1 && player <= MAX_PLAYERS ? nullptr : "the player number is not 1 to 8";
}

const char* CheckPlayerIndex(uint8_t index) { return index < MAX_PLAYERS ? nullptr : "the player index is not below 8"; }

// The 32-byte event record. Bytes 0-3 mean nothing; bytes 24-27 say
// whether ids follow; the byte after the player never travels.
struct SEventHead
{
    SWireEvent m_Event;
    // Decides only in a logic event message; ReadTickEvents goes by the size alone.
    uint32_t m_uIdsFollow = 0;
    // Counts bytes, not ids: three ids give 6.
    uint16_t m_uIdBytes = 0;
};

template <class TPass, class R>
void EventHeadFields(TPass& p, R& h)
{
    // Local, so that what arrives in these bytes is dropped and zeros are sent. The same goes for
    // afterPlayer.
    uint32_t meaningless = 0;
    uint8_t afterPlayer = 0;
    p.U32(meaningless);
    p.U32(h.m_Event.m_uType);
    p.I32(h.m_Event.m_iParam1);
    p.I32(h.m_Event.m_iParam2);
    p.U32(h.m_Event.m_uTimeStamp);
    p.U8(h.m_Event.m_byFlag);
    // These fill bytes 21 to 23, between the flag at 20 and the ids-follow word at 24. The array's
    // length is therefore part of the 32-byte layout.
    for (auto& b : h.m_Event.m_abyMoreFlags)
        p.U8(b);
    p.U32(h.m_uIdsFollow);
    p.U16(h.m_uIdBytes);
    p.U8(h.m_Event.m_byPlayer);
    p.U8(afterPlayer);
}

SEventHead HeadOf(const SWireEvent& e)
{
    // Callers must have passed the id size through IdSizeIsGood, or the cast to 16 bits could lose
    // the upper part. Three ids give a follow word of 1 and a size of 6; no ids give 0 and 0.
    SEventHead head{e, e.m_Ids.empty() ? 0u : 1u, uint16_t(e.m_Ids.size() * 2)};
    // The head covers only the 32 bytes; the ids are written afterwards from the original event.
    head.m_Event.m_Ids.clear();
    return head;
}

// Zero is good and means no ids. 200 bytes, which is 100 ids, is the most; 7 is odd and 202 too
// large.
bool IdSizeIsGood(size_t bytes) { return bytes % 2 == 0 && bytes <= MAX_ID_BYTES; }

void ReadIds(CReadPass& p, uint16_t bytes, std::vector<uint16_t>& ids)
{
    // The caller must have made sure that this many bytes are left and that the number is even.
    ids.resize(bytes / 2);
    for (uint16_t& id : ids)
        p.U16(id);
}

void WriteIds(CWritePass& p, const std::vector<uint16_t>& ids)
{
    // No count is written here; the reader learns it from the size in the head, which must go out
    // first.
    for (uint16_t id : ids)
        p.U16(id);
}
}  // namespace

TWireResult<SMessage> ReadMessage(std::span<const uint8_t> payload)
{
    // Two bytes are enough: the data is then empty, which is what IsBareMessage looks for. The id
    // itself is not compared with the known ones.
    if (payload.size() < 2)
        return Refuse<SMessage>("a message shorter than its id");
    SMessage message;
    message.m_uId = uint16_t(payload[0] | payload[1] << 8);
    message.m_Data = payload.subspan(2);
    return message;
}

TWireResult<SGameRecord> ReadGameRecord(std::span<const uint8_t> data)
{
    return ReadFixed<SGameRecord>(data, GAME_RECORD_BYTES, "a game record is 351 bytes",
                                  GameFields<CReadPass, SGameRecord>, CheckGame);
}

bool WriteGameRecord(const SGameRecord& g, std::vector<uint8_t>& out)
{
    return WriteChecked(GAME_INFO, g, out, GameFields<CWritePass, const SGameRecord>, CheckGame);
}

TWireResult<SJoinRecord> ReadJoinRecord(std::span<const uint8_t> data)
{
    return ReadFixed<SJoinRecord>(data, JOIN_RECORD_BYTES, "a join record is 100 bytes",
                                  JoinFields<CReadPass, SJoinRecord>, CheckJoin);
}

bool WriteJoinRecord(const SJoinRecord& j, std::vector<uint8_t>& out)
{
    return WriteChecked(JOIN_REQUEST, j, out, JoinFields<CWritePass, const SJoinRecord>, CheckJoin);
}

TWireResult<SJoinGameRecord> ReadJoinGameRecord(std::span<const uint8_t> data)
{
    return ReadFixed<SJoinGameRecord>(data, JOIN_GAME_RECORD_BYTES, "a join-game record is 100 bytes",
                                      JoinGameFields<CReadPass, SJoinGameRecord>, CheckJoinGame);
}

bool WriteJoinGameRecord(const SJoinGameRecord& j, std::vector<uint8_t>& out)
{
    return WriteChecked(JOIN_GAME, j, out, JoinGameFields<CWritePass, const SJoinGameRecord>, CheckJoinGame);
}

TWireResult<SSlotRecord> ReadSlotRecord(uint16_t id, std::span<const uint8_t> data)
{
    // The final flag must say which of the two messages it came in.
    return ReadFixed<SSlotRecord>(data, SLOT_RECORD_BYTES, "a slot record is 95 bytes",
                                  SlotFields<CReadPass, SSlotRecord>, [id](const SSlotRecord& s) {
                                      // A flag of 1 under LOBBY_SLOT is refused, and so is a flag
                                      // of 2 under either id. The remaining rules follow in
                                      // CheckSlot.
                                      if ((id != FINAL_SLOT && id != LOBBY_SLOT) ||
                                          s.m_byFinal != (id == FINAL_SLOT ? 1 : 0))
                                          return "the final flag does not match the message";
                                      return CheckSlot(s);
                                  });
}

bool WriteSlotRecord(const SSlotRecord& s, std::vector<uint8_t>& out)
{
    // The id comes from the flag, so the two agree in what is sent. A flag of 2 would pick
    // FINAL_SLOT here, but CheckSlot then refuses the record.
    return WriteChecked(s.m_byFinal ? FINAL_SLOT : LOBBY_SLOT, s, out, SlotFields<CWritePass, const SSlotRecord>,
                        CheckSlot);
}

TWireResult<SPingEntry> ReadPingEntry(std::span<const uint8_t> data)
{
    return ReadFixed<SPingEntry>(data, 5, "a ping entry is 5 bytes", PingEntryFields<CReadPass, SPingEntry>,
                                 CheckPingEntry);
}

bool WritePingEntry(const SPingEntry& e, std::vector<uint8_t>& out)
{
    return WriteChecked(PING_ENTRY, e, out, PingEntryFields<CWritePass, const SPingEntry>, CheckPingEntry);
}

TWireResult<SChatRecord> ReadChatRecord(std::span<const uint8_t> data)
{
    return ReadFixed<SChatRecord>(data, CHAT_RECORD_BYTES, "a chat record is 256 bytes",
                                  ChatFields<CReadPass, SChatRecord>, NoRule<SChatRecord>);
}

bool WriteChatRecord(const SChatRecord& c, std::vector<uint8_t>& out)
{
    // Fails only when a text has a zero inside it; a line that is too long is cut without notice.
    return WriteChecked(CHAT, c, out, ChatFields<CWritePass, const SChatRecord>, NoRule<SChatRecord>);
}

TWireResult<SSlotChange> ReadSlotChange(std::span<const uint8_t> data)
{
    return ReadFixed<SSlotChange>(data, SLOT_CHANGE_BYTES, "a slot change is 12 bytes",
                                  SlotChangeFields<CReadPass, SSlotChange>, CheckSlotChange);
}

bool WriteSlotChange(const SSlotChange& c, std::vector<uint8_t>& out)
{
    return WriteChecked(SLOT_CHANGE, c, out, SlotChangeFields<CWritePass, const SSlotChange>, CheckSlotChange);
}

TWireResult<SMapChunk> ReadMapChunk(std::span<const uint8_t> data)
{
    return ReadFixed<SMapChunk>(data, MAP_CHUNK_BYTES, "a map chunk is 772 bytes",
                                MapChunkFields<CReadPass, SMapChunk>, CheckMapChunk);
}

bool WriteMapChunk(const SMapChunk& c, std::vector<uint8_t>& out)
{
    return WriteChecked(MAP_CHUNK, c, out, MapChunkFields<CWritePass, const SMapChunk>, CheckMapChunk);
}

bool TickEventFits(size_t recordBytes, uint16_t idBytes)
{
    // recordBytes is the size so far, head included. With 200 bytes of ids an event takes 232:
    // four after the 11-byte head make 939 and fit in 960, a fifth does not. Exactly 960 is still
    // allowed.
    return recordBytes + EVENT_RECORD_BYTES + idBytes <= MAX_TICK_RECORD_BYTES;
}

TWireResult<STickEvents> ReadTickEvents(std::span<const uint8_t> data)
{
    using R = STickEvents;
    // The head is the repeated id, the count word, the index byte and the tick: 2 + 4 + 1 + 4. It
    // must be there before the first read.
    if (data.size() < TICK_RECORD_HEAD_BYTES)
        return Refuse<R>("a tick record is at least 11 bytes");
    if (data.size() > MAX_TICK_RECORD_BYTES)
        return Refuse<R>("a tick record is at most 960 bytes");
    CReadPass p(data);
    uint16_t repeatedId = 0;
    uint32_t countWord = 0;
    uint8_t indexByte = 0;
    R t;
    p.U16(repeatedId);
    p.U32(countWord);
    p.U8(indexByte);
    p.U32(t.m_uTick);
    if (repeatedId != TICK_EVENTS)
        return Refuse<R>("the tick record does not repeat its id");
    // Only the low 4 bits of each may be used. This bounds the resize below, so a count such as
    // 0x10 is refused before any event is made room for.
    if (countWord > 0x0F || indexByte > 0x0F)
        return Refuse<R>("a spare bit of the count or the player index is set");
    // Four bits can still say 8 to 15, which are no player indexes.
    if (const char* problem = CheckPlayerIndex(indexByte))
        return Refuse<R>(problem);
    t.m_bySenderIndex = indexByte;
    // At most 15: a count of 4 bits cannot say more.
    t.m_Events.resize(countWord);
    for (SWireEvent& event : t.m_Events)
    {
        // Tested anew for each event, since the ids of the one before decide where this one
        // starts.
        if (p.Left() < EVENT_RECORD_BYTES)
            return Refuse<R>("the events end inside an event record");
        SEventHead head;
        EventHeadFields(p, head);
        // In a tick record the size alone says whether ids follow.
        if (!IdSizeIsGood(head.m_uIdBytes))
            return Refuse<R>("an id buffer size is odd or above 200 bytes");
        if (p.Left() < head.m_uIdBytes)
            return Refuse<R>("the events end inside an id buffer");
        // Must come before ReadIds: the head's id list is empty, and moving it in later would wipe
        // the ids just read.
        event = std::move(head.m_Event);
        // Whatever the event's own stamp and player bytes said is replaced; the tick and the
        // sender's index of the whole record count instead.
        event.m_uTimeStamp = t.m_uTick;
        event.m_byPlayer = 0;
        ReadIds(p, head.m_uIdBytes, event.m_Ids);
    }
    if (p.Left() != 0)
        return Refuse<R>("bytes follow the last event");
    return t;
}

bool WriteTickEvents(const STickEvents& t, std::vector<uint8_t>& out)
{
    // This check and the loop below run before the first byte is written, because the pass appends
    // directly to the output.
    if (t.m_Events.size() > MAX_TICK_EVENTS || CheckPlayerIndex(t.m_bySenderIndex))
        return false;
    size_t bytes = TICK_RECORD_HEAD_BYTES;
    for (const SWireEvent& e : t.m_Events)
    {
        // The size rule is tested first, which keeps the cast exact: 35000 ids are 70000 bytes and
        // would shrink to 4464 in 16 bits.
        if (!IdSizeIsGood(e.m_Ids.size() * 2) || !TickEventFits(bytes, uint16_t(e.m_Ids.size() * 2)))
            return false;
        bytes += EVENT_RECORD_BYTES + e.m_Ids.size() * 2;
    }
    CWritePass p(out);
    // The first id is the message's and is not counted in the record's size; the second is the
    // start of the record, which ReadTickEvents compares.
    p.U16(TICK_EVENTS);
    p.U16(TICK_EVENTS);
    p.U32(uint32_t(t.m_Events.size()));
    p.U8(t.m_bySenderIndex);
    p.U32(t.m_uTick);
    for (const SWireEvent& e : t.m_Events)
    {
        // Stamped with the tick; flags, player and the bytes after the
        // flag are 0 in a tick record.
        SEventHead head = HeadOf(e);
        // HeadOf returned a copy, so these changes leave the caller's event alone.
        head.m_Event.m_uTimeStamp = t.m_uTick;
        head.m_Event.m_byFlag = 0;
        head.m_Event.m_abyMoreFlags = {};
        head.m_Event.m_byPlayer = 0;
        EventHeadFields(p, static_cast<const SEventHead&>(head));
        WriteIds(p, e.m_Ids);
    }
    return true;
}

TWireResult<SEmptyTick> ReadEmptyTick(std::span<const uint8_t> data)
{
    // The player is a number from 1 here, whereas a tick mark carries an index from 0.
    return ReadFixed<SEmptyTick>(data, 5, "an empty tick is 5 bytes", EmptyTickFields<CReadPass, SEmptyTick>,
                                 [](const SEmptyTick& t) { return CheckPlayerNumber(t.m_byPlayer); });
}

bool WriteEmptyTick(const SEmptyTick& t, std::vector<uint8_t>& out)
{
    return WriteChecked(EMPTY_TICK, t, out, EmptyTickFields<CWritePass, const SEmptyTick>,
                        [](const SEmptyTick& e) { return CheckPlayerNumber(e.m_byPlayer); });
}

TWireResult<STickMark> ReadTickMark(std::span<const uint8_t> data)
{
    using R = STickMark;
    if (data.size() != 8)
        return Refuse<R>("a tick mark is 8 bytes");
    CReadPass p(data);
    R t;
    uint32_t word = 0;
    p.U32(t.m_uTick);
    p.U32(word);
    // Bits 0-3 hold the event count and bits 4-7 the player index, so 0x52 means 2 events from
    // index 5. 0x92 passes this test but is refused below for its index 9.
    if (word > 0xFF)
        return Refuse<R>("a spare bit of the tick mark is set");
    t.m_byEventCount = uint8_t(word & 0x0F);
    t.m_byPlayerIndex = uint8_t(word >> 4);
    if (const char* problem = CheckPlayerIndex(t.m_byPlayerIndex))
        return Refuse<R>(problem);
    return t;
}

bool WriteTickMark(const STickMark& t, std::vector<uint8_t>& out)
{
    // Checked before packing, since a count above 15 would spill into the index bits: 3 events
    // from index 7 give 0x73.
    if (t.m_byEventCount > MAX_TICK_EVENTS || CheckPlayerIndex(t.m_byPlayerIndex))
        return false;
    CWritePass p(out);
    p.U16(TICK_MARK);
    p.U32(t.m_uTick);
    p.U32(uint32_t(t.m_byEventCount) | uint32_t(t.m_byPlayerIndex) << 4);
    return true;
}

TWireResult<SWireEvent> ReadLogicEvent(uint16_t id, std::span<const uint8_t> data)
{
    using R = SWireEvent;
    if (id != LOGIC_EVENT && id != LOGIC_EVENT_SINGLE)
        return Refuse<R>("no logic event message has that id");
    if (data.size() < EVENT_RECORD_BYTES)
        return Refuse<R>("an event record is 32 bytes");
    CReadPass p(data);
    SEventHead head;
    EventHeadFields(p, head);
    // Here bytes 24-27 say whether ids follow, and nothing else does.
    const uint16_t idBytes = head.m_uIdsFollow ? head.m_uIdBytes : 0;
    // Any follow word other than 0 counts as yes. When it is 0 the size field is ignored, so even
    // an odd size there is accepted.
    if (!IdSizeIsGood(idBytes))
        return Refuse<R>("the id buffer size is odd or above 200 bytes");
    // Must match exactly: this catches both a buffer that is cut short and bytes left over, and it
    // lets ReadIds run unchecked.
    if (p.Left() != idBytes)
        return Refuse<R>("the bytes after the event record are not its id buffer");
    // Under LOGIC_EVENT_SINGLE the player byte may hold anything and is passed on as it came.
    if (id == LOGIC_EVENT)
        if (const char* problem = CheckPlayerNumber(head.m_Event.m_byPlayer))
            return Refuse<R>(problem);
    ReadIds(p, idBytes, head.m_Event.m_Ids);
    // A member is not moved on return by itself; without std::move the id list would be copied.
    return std::move(head.m_Event);
}

bool WriteLogicEvent(uint16_t id, const SWireEvent& e, std::vector<uint8_t>& out)
{
    // The id size is settled here, before HeadOf narrows it to 16 bits and before the first byte
    // goes out.
    if ((id != LOGIC_EVENT && id != LOGIC_EVENT_SINGLE) || !IdSizeIsGood(e.m_Ids.size() * 2) ||
        (id == LOGIC_EVENT && CheckPlayerNumber(e.m_byPlayer)))
        return false;
    CWritePass p(out);
    p.U16(id);
    // The cast makes R const, which lets the temporary head bind to the function's reference; it
    // lives until the call ends.
    EventHeadFields(p, static_cast<const SEventHead&>(HeadOf(e)));
    WriteIds(p, e.m_Ids);
    return true;
}

TWireResult<STime> ReadPingTime(std::span<const uint8_t> data)
{
    return ReadFixed<STime>(data, 4, "a ping or pong is 4 bytes", [](CReadPass& p, STime& t) { p.U32(t.m_uTime); },
                            NoRule<STime>);
}

bool WritePingTime(uint16_t id, const STime& time, std::vector<uint8_t>& out)
{
    // Ping and pong share one layout, so the caller says which is meant, and other ids are
    // refused.
    if (id != PING && id != PONG)
        return false;
    return WriteChecked(id, time, out, [](CWritePass& p, const STime& t) { p.U32(t.m_uTime); }, NoRule<STime>);
}

TWireResult<SStillHere> ReadStillHere(std::span<const uint8_t> data)
{
    // Carries an index from 0, so 0 to 7 pass.
    return ReadFixed<SStillHere>(data, 1, "a still-here message is 1 byte",
                                 [](CReadPass& p, SStillHere& s) { p.U8(s.m_byPlayerIndex); },
                                 [](const SStillHere& s) { return CheckPlayerIndex(s.m_byPlayerIndex); });
}

bool WriteStillHere(const SStillHere& s, std::vector<uint8_t>& out)
{
    return WriteChecked(STILL_HERE, s, out, [](CWritePass& p, const SStillHere& r) { p.U8(r.m_byPlayerIndex); },
                        [](const SStillHere& r) { return CheckPlayerIndex(r.m_byPlayerIndex); });
}

// Takes the data after the id, not the whole payload; a message that should carry nothing is
// malformed if this is false.
bool IsBareMessage(std::span<const uint8_t> data) { return data.empty(); }

// Two bytes, the id alone. There is nothing to check, hence no result.
void WriteBareMessage(uint16_t id, std::vector<uint8_t>& out) { CWritePass(out).U16(id); }
}  // namespace NetWire
