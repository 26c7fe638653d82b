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

class CEventsFile
{
public:
    static constexpr uint64_t MAX_FILE_BYTES = 64u << 20;
    // The ring takes at most this many events between two ticks.
    static constexpr size_t MAX_EVENTS_PER_TICK = 1023;
    static constexpr size_t MAX_IDS = 100;
    static constexpr uint32_t BOX_EVENT = 478;

    // The lines of a text; false with `problem` "line <n>: <what>" and
    // `lines` untouched.
    static bool Parse(std::string_view text, std::vector<SEventLine>& lines, std::string& problem);
    // Parse on a file's contents; the problem names the file.
    static bool Read(const std::string& path, std::vector<SEventLine>& lines, std::string& problem);

    // One line without its line end.
    static std::string Format(const SEventLine& line);
    static void Write(std::ostream& out, const std::vector<SEventLine>& lines);
};
