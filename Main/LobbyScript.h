#pragma once
// The lobby script of the headless network game: what a player does in the
// lobby, one command a line, run in order.
//
//   search                      look for games (at the --net-search addresses)
//   join <n>                    join the found game at list position n (0-19)
//   chat "<text>"               send a chat line (printable, at most 95 bytes)
//   slot <setting> <up|down> [<slot>]
//                               step a setting of the own slot, or of the
//                               slot given (0-7; only the host may)
//   kick <slot>                 the host removes the player of slot 1-7
//   start                       the host starts the game
//   wait <ms>                   let the lobby run (0-600000 ms)
//   leave                       leave the lobby
//
// A setting is colour, people, team, fourth or status, or its number (0,
// 1, 2, 4, 5). Blank lines and lines starting with "#" are skipped; words
// are separated by blanks. A line that is not one of the above refuses the
// whole script, naming the line, so that nothing runs on half a script.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SLobbyCommand
{
    enum class EKind
    {
        SEARCH,
        JOIN,
        CHAT,
        SLOT,
        KICK,
        START,
        WAIT,
        LEAVE,
    };
    static constexpr int32_t OWN_SLOT = -1;

    EKind m_eKind = EKind::SEARCH;
    int32_t m_iNumber = 0;    // join: position; kick: slot; wait: ms
    std::string m_Text;       // chat
    int32_t m_iSetting = 0;   // slot: the slot-change record's setting number
    bool m_bUp = true;        // slot
    int32_t m_iSlot = OWN_SLOT;  // slot

    bool operator==(const SLobbyCommand&) const = default;
};

class CLobbyScript
{
public:
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr size_t MAX_CHAT_BYTES = 95;
    static constexpr int32_t MAX_FOUND_GAMES = 20;
    static constexpr int32_t MAX_WAIT_MS = 600000;

    // The commands of a text; false with `problem` "line <n>: <what>" and
    // `commands` untouched.
    static bool Parse(std::string_view text, std::vector<SLobbyCommand>& commands, std::string& problem);
    // Parse on a file's contents; the problem names the file.
    static bool Read(const std::string& path, std::vector<SLobbyCommand>& commands, std::string& problem);
    // One line per command, which Parse reads back unchanged.
    static std::string Write(const std::vector<SLobbyCommand>& commands);
    // The setting's name as the script writes it.
    static const char* SettingName(int32_t setting);
};
