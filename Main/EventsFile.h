#pragma once
// The text form of events files and records (README, "Events files"):
// reading refuses a damaged file whole, with the line and what is wrong in
// it, so that nothing runs on half a script; writing gives one line per
// record that reading gives back unchanged.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "Main/EventLine.h"

// What a record says of the game that made it, in its first line:
//   # Keystead record: map "<name>" checksum 0x<8 hex digits>, <program and options>
// or "checksum unknown" for a game loaded from a saved game, which keeps
// its map's name only. A file without that line (older records, written
// scripts) says nothing.
struct SEventsOrigin
{
    bool m_bKnown = false;
    std::string m_Map;  // the map's name: its file name without folder and extension
    bool m_bChecksum = false;
    uint32_t m_uChecksum = 0;

    // The first line of a record made on that map; `rest` says the program
    // and the options that made the game.
    static std::string Line(const SEventsOrigin& origin, const std::string& rest);
    // The map as a message names it: "TwoIslands" (checksum 0x1234abcd).
    std::string Describe() const;
    // Whether a record of this origin was made on the other's map: the same
    // checksum where both know theirs, else the same name.
    bool IsSameMap(const SEventsOrigin& other) const;
};

// Beside the lines: where each stands in the file, and the origin.
struct SEventsFileInfo
{
    std::vector<size_t> m_LineNumbers;  // one per line read, from 1
    SEventsOrigin m_Origin;
};

class CEventsFile
{
public:
    static constexpr uint64_t MAX_FILE_BYTES = 64u << 20;
    // The ring takes at most this many events between two ticks.
    static constexpr size_t MAX_EVENTS_PER_TICK = 1023;
    static constexpr size_t MAX_IDS = 100;
    static constexpr uint32_t BOX_EVENT = 478;
    // The kinds of line, the word after the tick.
    static constexpr const char* LINE_KINDS[] = {"event", "command", "gui", "mouse", "view"};

    // The lines of a text; false with `problem` "line <n>: <what>" and
    // `lines` untouched.
    static bool Parse(std::string_view text, std::vector<SEventLine>& lines, std::string& problem,
                      SEventsFileInfo* info = nullptr);
    // Parse on a file's contents; the problem names the file.
    static bool Read(const std::string& path, std::vector<SEventLine>& lines, std::string& problem,
                     SEventsFileInfo* info = nullptr);

    // One line without its line end.
    static std::string Format(const SEventLine& line);
    static void Write(std::ostream& out, const std::vector<SEventLine>& lines);
};
