#pragma once
// The session messages as bytes: one reader and one writer per record.
// Every byte a reader sees comes from another machine, so a reader takes
// the message's data (the bytes after its 16-bit id), checks every length,
// every text's terminating zero, every count and every spare bit, and
// answers a validated record or the reason it refused. Fields are read and
// written one by one, little-endian; addresses stay in network byte order.
//
// A writer appends the whole message, id first, to its output; it refuses
// (answers false, output unchanged) a record no reader would take.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace NetWire
{
enum EMessageId : uint16_t
{
    PING = 3,
    PONG = 4,
    SEARCH_GAMES = 1000,
    TICK_MARK = 1005,
    JOIN_GAME = 1013,
    GAME_STARTING = 1017,
    CLIENT_LOADED = 1018,
    START_GAME = 1019,
    LOGIC_EVENT_SINGLE = 1021,
    GAME_INFO = 1022,
    JOIN_REQUEST = 1023,
    JOIN_ACCEPTED = 1025,
    LOBBY_SLOT = 1026,
    FINAL_SLOT = 1032,
    JOIN_CONFIRMED = 1033,
    PING_ENTRY = 1034,
    CHAT = 1036,
    JOIN_REFUSED = 1038,
    LOGIC_EVENT = 1039,
    WAITING = 1040,
    STILL_HERE = 1041,
    MAP_REQUEST = 1042,
    MAP_CHUNK = 1043,
    LEAVE = 1047,
    VERSION_MISMATCH = 1048,
    SLOT_CHANGE = 1052,
    KICK = 1053,
    TICK_EVENTS = 1054,
    EMPTY_TICK = 1055,
};

constexpr int MAX_PLAYERS = 8;
constexpr size_t NAME_UNITS = 32;
constexpr size_t CHAT_LINE_UNITS = 96;
constexpr size_t MAP_NAME_BYTES = 256;
constexpr size_t MAP_CHUNK_DATA_BYTES = 768;
constexpr size_t EVENT_RECORD_BYTES = 32;
constexpr uint16_t MAX_ID_BYTES = 200;
constexpr size_t MAX_TICK_EVENTS = 15;
// The tick record from its repeated id to its last event.
constexpr size_t MAX_TICK_RECORD_BYTES = 960;
constexpr size_t TICK_RECORD_HEAD_BYTES = 11;

// A reader's answer: the record, or why there is none.
template <class T>
class TWireResult
{
public:
    TWireResult(T value) : m_Value(std::move(value)) {}
    static TWireResult Refused(const char* reason)
    {
        TWireResult result{T{}};
        result.m_pReason = reason;
        return result;
    }
    bool Ok() const { return m_pReason == nullptr; }
    explicit operator bool() const { return Ok(); }
    const char* Reason() const { return m_pReason ? m_pReason : ""; }
    const T& Value() const { return m_Value; }
    T& Value() { return m_Value; }

private:
    T m_Value;
    const char* m_pReason = nullptr;
};

// A message split into its id and data.
struct SMessage
{
    uint16_t m_uId = 0;
    std::span<const uint8_t> m_Data;
};
TWireResult<SMessage> ReadMessage(std::span<const uint8_t> payload);

// Texts hold the units before the terminating zero; a writer cuts a longer
// text so that the zero fits.
struct SGameRecord  // 1022, 351 bytes
{
    std::u16string m_GameName;
    std::string m_MapFileName;
    uint32_t m_uMapCheck = 0;
    uint32_t m_uMapFileSize = 0;
    uint8_t m_byDescriptionByte = 0;  // carried as it is
    int32_t m_iPlayers = 0;           // 1 to 8
    int32_t m_iJoinedPlayers = 0;     // 0 to the players
    uint8_t m_byFlag = 0;             // 0 or 1
    uint32_t m_uChannelGame = 0;
    uint32_t m_uDescriptionValue = 0;  // carried as it is
    uint8_t m_bySavedGame = 0;         // 0 or 1
    uint32_t m_uStartTick = 0;
};
constexpr size_t GAME_RECORD_BYTES = 351;
TWireResult<SGameRecord> ReadGameRecord(std::span<const uint8_t> data);
bool WriteGameRecord(const SGameRecord& record, std::vector<uint8_t>& out);

// The five check values of a program, compared on joining.
struct SProgramChecks
{
    uint32_t m_uVersionHigh = 0;  // major << 16 | minor
    uint32_t m_uVersionLow = 0;
    uint32_t m_uConfigChecksum = 0;
    uint32_t m_uStartResourcesChecksum = 0;
    uint32_t m_uGraphicsChecksum = 0;
    bool operator==(const SProgramChecks&) const = default;
};

struct SJoinRecord  // 1023, 100 bytes
{
    std::u16string m_PlayerName;
    uint8_t m_byHasMap = 0;  // 0 or 1
    uint32_t m_uLocalAddress = 0;
    SProgramChecks m_Checks;
    uint32_t m_uChannelGame = 0;
    uint8_t m_byInternetGame = 0;  // 0 or 1
    uint8_t m_bySavedGame = 0;     // 0 or 1
    uint32_t m_uDescriptionValue = 0;
    uint8_t m_bySavedGameSlot = 0;  // carried as it is
};
constexpr size_t JOIN_RECORD_BYTES = 100;
TWireResult<SJoinRecord> ReadJoinRecord(std::span<const uint8_t> data);
bool WriteJoinRecord(const SJoinRecord& record, std::vector<uint8_t>& out);

struct SJoinGameRecord  // 1013, 100 bytes
{
    std::u16string m_PlayerName;
    uint32_t m_uLocalAddress = 0;
    SProgramChecks m_Checks;
    uint8_t m_byInternetGame = 0;  // 0 or 1
};
constexpr size_t JOIN_GAME_RECORD_BYTES = 100;
TWireResult<SJoinGameRecord> ReadJoinGameRecord(std::span<const uint8_t> data);
bool WriteJoinGameRecord(const SJoinGameRecord& record, std::vector<uint8_t>& out);

struct SSlotRecord  // 1026 and 1032, 95 bytes
{
    uint8_t m_byFinal = 0;           // 0 in 1026, 1 in 1032
    uint8_t m_byJoinedPlayers = 0;   // 0 to the players
    uint8_t m_byPlayers = 0;         // 1 to 8
    uint8_t m_bySlot = 0;            // below 8
    std::u16string m_PlayerName;
    uint32_t m_uAddress = 0;
    uint8_t m_byPeople = 0;
    uint8_t m_byColour = 0;
    uint8_t m_byFourthSetting = 0;
    uint8_t m_byTeam = 0;
    uint8_t m_byKind = 0;
    uint8_t m_bySlotOpen = 0;
    uint8_t m_byStatus = 0;
    uint8_t m_byResources = 0;
    uint8_t m_byGameMode = 0;
    uint32_t m_uSetting1 = 0;
    uint16_t m_uSetting2 = 0;
    uint8_t m_bySetting3 = 0;
    uint16_t m_uLeadTime = 0;  // ms
    uint32_t m_uChannelGame = 0;
};
constexpr size_t SLOT_RECORD_BYTES = 95;
// The final flag must match the message: 0 for 1026, 1 for 1032.
TWireResult<SSlotRecord> ReadSlotRecord(uint16_t id, std::span<const uint8_t> data);
bool WriteSlotRecord(const SSlotRecord& record, std::vector<uint8_t>& out);

struct SPingEntry  // 1034, 5 bytes
{
    uint8_t m_bySlot = 0;  // below 8
    uint32_t m_uPing = 0;
};
TWireResult<SPingEntry> ReadPingEntry(std::span<const uint8_t> data);
bool WritePingEntry(const SPingEntry& entry, std::vector<uint8_t>& out);

struct SChatRecord  // 1036, 256 bytes
{
    std::u16string m_SenderName;
    std::u16string m_Line;
};
constexpr size_t CHAT_RECORD_BYTES = 256;
TWireResult<SChatRecord> ReadChatRecord(std::span<const uint8_t> data);
bool WriteChatRecord(const SChatRecord& record, std::vector<uint8_t>& out);

struct SSlotChange  // 1052, 12 bytes
{
    enum : int32_t { COLOUR = 0, PEOPLE = 1, TEAM = 2, FOURTH = 4, STATUS = 5 };
    static constexpr int32_t DOWN = 6;
    int32_t m_iSlot = 0;     // below 8
    int32_t m_iSetting = 0;  // one of the five above
    int32_t m_iDirection = 0;
};
constexpr size_t SLOT_CHANGE_BYTES = 12;
TWireResult<SSlotChange> ReadSlotChange(std::span<const uint8_t> data);
bool WriteSlotChange(const SSlotChange& change, std::vector<uint8_t>& out);

struct SMapChunk  // 1043, 772 bytes
{
    int32_t m_iIndex = 0;  // not negative
    std::array<uint8_t, MAP_CHUNK_DATA_BYTES> m_abyBytes{};
};
constexpr size_t MAP_CHUNK_BYTES = 4 + MAP_CHUNK_DATA_BYTES;
TWireResult<SMapChunk> ReadMapChunk(std::span<const uint8_t> data);
bool WriteMapChunk(const SMapChunk& chunk, std::vector<uint8_t>& out);

// One command on the wire (the 32-byte event record and its ids).
struct SWireEvent
{
    uint32_t m_uType = 0;
    int32_t m_iParam1 = 0;
    int32_t m_iParam2 = 0;
    uint32_t m_uTimeStamp = 0;
    uint8_t m_byFlag = 0;
    std::array<uint8_t, 3> m_abyMoreFlags{};
    uint8_t m_byPlayer = 0;
    std::vector<uint16_t> m_Ids;  // at most 100
    bool operator==(const SWireEvent&) const = default;
};

struct STickEvents  // 1054
{
    uint8_t m_bySenderIndex = 0;  // below 8
    uint32_t m_uTick = 0;
    // Each stamped with the tick on reading; player 0 (the receiver fills
    // in the sender's).
    std::vector<SWireEvent> m_Events;  // at most 15
};
TWireResult<STickEvents> ReadTickEvents(std::span<const uint8_t> data);
// Clears the bytes a tick record leaves 0 (flags, player); refuses more
// than 15 events or a record above 960 bytes.
bool WriteTickEvents(const STickEvents& record, std::vector<uint8_t>& out);
// Whether one more event of idBytes bytes fits after the events so far.
bool TickEventFits(size_t recordBytes, uint16_t idBytes);

struct SEmptyTick  // 1055, 5 bytes
{
    uint32_t m_uTick = 0;
    uint8_t m_byPlayer = 0;  // 1 to 8
};
TWireResult<SEmptyTick> ReadEmptyTick(std::span<const uint8_t> data);
bool WriteEmptyTick(const SEmptyTick& record, std::vector<uint8_t>& out);

struct STickMark  // 1005, 8 bytes (only read)
{
    uint32_t m_uTick = 0;
    uint8_t m_byEventCount = 0;   // 0 to 15
    uint8_t m_byPlayerIndex = 0;  // below 8
};
TWireResult<STickMark> ReadTickMark(std::span<const uint8_t> data);
bool WriteTickMark(const STickMark& record, std::vector<uint8_t>& out);

// 1021 and 1039: one event record and its ids. In 1039 the player is 1 to 8.
TWireResult<SWireEvent> ReadLogicEvent(uint16_t id, std::span<const uint8_t> data);
bool WriteLogicEvent(uint16_t id, const SWireEvent& event, std::vector<uint8_t>& out);

struct STime  // 3 and 4, 4 bytes
{
    uint32_t m_uTime = 0;
};
TWireResult<STime> ReadPingTime(std::span<const uint8_t> data);
bool WritePingTime(uint16_t id, const STime& time, std::vector<uint8_t>& out);

struct SStillHere  // 1041, 1 byte
{
    uint8_t m_byPlayerIndex = 0;  // below 8
};
TWireResult<SStillHere> ReadStillHere(std::span<const uint8_t> data);
bool WriteStillHere(const SStillHere& record, std::vector<uint8_t>& out);

// A message without data (1000, 1025, 1033, 1040 …): exactly its id.
bool IsBareMessage(std::span<const uint8_t> data);
void WriteBareMessage(uint16_t id, std::vector<uint8_t>& out);
}  // namespace NetWire
