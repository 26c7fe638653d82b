#pragma once
// The internet-game description file: a small text file that the channel
// program writes before it starts the game, naming the map, the settings,
// every player's address, name and channel identity, and the channel
// session to enter.
//
// The file is not parsed by lines: each key is found at its first plain
// occurrence, searched from the start of the file, except that
// "IsClanGame=" is searched from the start of the map name's value,
// "IsLadderGame=" from the "IsClanGame=" key and "ProductID=" from the
// "IsLadderGame=" key when there is one, else from "IsClanGame=". A text
// value runs from after the "=" to the next line feed, which must exist (a
// carriage return just before it is not part of the value); a number is a
// decimal integer that ends at a line end, a blank or the end of the file.
//
// Every value is bounded and checked; the first one that fails refuses
// the whole file, naming its key. The channel session id is a secret: no
// message of this reader carries it, and its holder forgets it once the
// channel has taken it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace GameDescription
{
constexpr int MAX_PLAYERS = 8;
constexpr size_t MAX_FILE_BYTES = 64 * 1024;
// The game's name is registered with the channel in at most this many
// characters; the other texts are names, short and one line.
constexpr size_t MAX_GAME_NAME_BYTES = 1024;
constexpr size_t MAX_TEXT_BYTES = 255;

// What the channel program's file names as "failed to read", exactly.
extern const char* const OPEN_ERROR_TEXT;

struct SPlayer
{
    uint32_t m_uAddress = 0;  // network byte order, as the transport keeps it
    std::string m_Name;
    int32_t m_iChannelId = 0;
    std::string m_ClanShortcut;  // read in a clan game only
};

struct SDescription
{
    int32_t m_iGameId = 0;
    std::string m_GameName;  // 8-bit, as the file holds it
    uint8_t m_bySavedGame = 0;
    std::string m_MapName;  // a map file name, or a saved game's name
    uint8_t m_byClanGame = 0;
    uint8_t m_byLadderGame = 0;  // 1 when the key holds 1
    int32_t m_iProductId = 0;
    int32_t m_iGameMode = 1;   // 1 to 5
    int32_t m_iResources = 1;  // the file's 0 to 2, plus 1
    int32_t m_iTeams = 2;      // 2 to 8, read in every mode
    int32_t m_iPlayers = 2;    // 2 to 8
    std::array<SPlayer, MAX_PLAYERS> m_aPlayers{};
    std::string m_SessionId;
    std::string m_ProcedureServer;
    uint16_t m_uProcedurePort = 0;

    // Game mode 2 keeps the map's own teams: the value read is not stored.
    bool StoresTeams() const { return m_iGameMode != 2; }
    // Whether the map's slots can seat every player listed.
    bool FitsMap(int mapSlots) const { return m_iPlayers <= mapSlots; }
    // Overwrites the session id and empties it.
    void ForgetSessionId();
};

enum class ERefusal
{
    NONE,
    BAD_FILE_NAME,   // not a plain file name
    CANNOT_OPEN,
    TOO_LARGE,
    MISSING_KEY,
    NO_LINE_FEED,    // a text value that runs to the end of the file
    TEXT_TOO_LONG,
    BAD_NUMBER,
    OUT_OF_RANGE,
    BAD_ADDRESS,     // not a dotted IPv4 address
    OTHER_PRODUCT,
};

struct SReadResult
{
    ERefusal m_eRefusal = ERefusal::NONE;
    std::string m_Key;  // the key that refused, when there is one
    SDescription m_Description;

    bool Ok() const { return m_eRefusal == ERefusal::NONE; }
    // One line for the trace and the message: what failed and at which
    // key, never a value read from the file.
    std::string Message() const;
};

// Reads the description from the file's whole text. productId is this
// program's product number; the file's value must match it in its low byte.
SReadResult ParseDescription(std::string_view text, uint8_t productId);

// Reads the file called name in folder. name must be a plain file name
// (no folder part, neither "." nor ".."); a missing or unreadable file
// refuses with CANNOT_OPEN, one over MAX_FILE_BYTES with TOO_LARGE.
SReadResult ReadDescriptionFile(const std::string& folder, const std::string& name, uint8_t productId);

// The file's text for a description, in the order the reader reads it.
std::string WriteDescription(const SDescription& description);

// Strict dotted IPv4: four decimal parts of 0-255, one to three digits each.
bool ParseDottedAddress(std::string_view text, uint32_t& address);
std::string DottedAddress(uint32_t address);
}  // namespace GameDescription
