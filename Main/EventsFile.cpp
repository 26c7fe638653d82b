/*
 * Turns the text of an events file into SEventLine records and back. Read checks the file and
 * hands its text to Parse, which has a CLineReader split each line into words and ReadLine check
 * them and fill the record. A broken rule is thrown as SLineError and caught in Parse, which puts
 * the line number before it. The caller's lines and info change only when the whole text was good.
 * Format writes a record in the form ReadLine takes. The origin functions handle the first line of
 * a record, which is otherwise just a comment to the parser.
 */
#include "Main/EventsFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "logic/LogicRingBuffer.h"

namespace
{
constexpr uint32_t FIRST_INTERFACE_EVENT = 401;
constexpr uint32_t LAST_INTERFACE_EVENT = 485;
constexpr uint32_t FIRST_COMMAND = 5001;
constexpr uint32_t LAST_COMMAND = 5050;
constexpr int MAX_PLAYER = 8;

// A problem of the line being read; its text says what is wrong.
struct SLineError
{
    std::string m_What;
};

// Splits one line into words at spaces and tabs and hands them out front to back. The words are
// views into the line, so its text must outlive the reader. Each value method takes the next word
// and throws SLineError if there is none or it does not fit; the argument what names the value in
// the message.
class CLineReader
{
public:
    explicit CLineReader(std::string_view line)
    {
        size_t at = 0;
        while (at < line.size())
        {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
                ++at;
            size_t end = at;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t')
                ++end;
            if (end > at)
                m_Words.push_back(line.substr(at, end - at));
            at = end;
        }
    }

    bool IsEmpty() const { return m_Words.empty(); }
    bool AtEnd() const { return m_uNext == m_Words.size(); }
    size_t Remaining() const { return m_Words.size() - m_uNext; }

    std::string_view Next(const char* what)
    {
        if (AtEnd())
            throw SLineError{std::string("the line ends where ") + what + " should follow"};
        return m_Words[m_uNext++];
    }

    // A decimal number from lowest to highest.
    uint32_t Count(const char* what, uint32_t lowest, uint32_t highest)
    {
        const std::string_view word = Next(what);
        uint64_t value = 0;
        if (!ReadDigits(word, highest, value) || value < lowest)
            throw SLineError{std::string(what) + " wants a whole number from " + std::to_string(lowest) + " to " +
                             std::to_string(highest) + ", not \"" + std::string(word) + "\""};
        return uint32_t(value);
    }

    // A parameter: a decimal number of 32 bits (signed, or above 2^31 as
    // its bit pattern), 0x and up to eight hex digits, or a map cell x,y
    // (x + y * 65536).
    int32_t Parameter(const char* what)
    {
        const std::string_view word = Next(what);
        int32_t value = 0;
        if (!ReadParameter(word, value))
            throw SLineError{std::string(what) +
                             " wants a number of 32 bits (decimal or 0x hexadecimal) or a map cell x,y, not \"" +
                             std::string(word) + "\""};
        return value;
    }

    // A map cell x,y; both 0..65535.
    void Cell(const char* what, int32_t& x, int32_t& y)
    {
        const std::string_view word = Next(what);
        uint32_t cx = 0, cy = 0;
        if (!ReadCell(word, cx, cy))
            throw SLineError{std::string(what) + " wants a map cell x,y (each 0 to 65535), not \"" +
                             std::string(word) + "\""};
        x = int32_t(cx);
        y = int32_t(cy);
    }

private:
    // Takes 1 to 10 digits, enough for 4294967295. The largest such number, 9999999999, fits 64
    // bits, so the sum cannot overflow before it is compared with limit. Leading zeros count
    // towards the 10. After a refusal value may hold part of a number.
    static bool ReadDigits(std::string_view word, uint64_t limit, uint64_t& value)
    {
        if (word.empty() || word.size() > 10)
            return false;
        value = 0;
        for (const char c : word)
        {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + uint64_t(c - '0');
        }
        return value <= limit;
    }

    static bool ReadCell(std::string_view word, uint32_t& x, uint32_t& y)
    {
        const size_t comma = word.find(',');
        uint64_t cx = 0, cy = 0;
        // Splits at the first comma. A second comma lands in the y part and fails there as a
        // non-digit, and a missing x or y fails as an empty word.
        if (comma == std::string_view::npos || !ReadDigits(word.substr(0, comma), 0xFFFF, cx) ||
            !ReadDigits(word.substr(comma + 1), 0xFFFF, cy))
            return false;
        x = uint32_t(cx);
        y = uint32_t(cy);
        return true;
    }

    // Three spellings are told apart in this order: a comma makes a cell, a 0x prefix a
    // hexadecimal number, the rest must be decimal. value is set only when the word is accepted.
    static bool ReadParameter(std::string_view word, int32_t& value)
    {
        if (word.find(',') != std::string_view::npos)
        {
            uint32_t x = 0, y = 0;
            if (!ReadCell(word, x, y))
                return false;
            // x goes into the low half and y into the high half: 3,5 gives 5 * 65536 + 3 = 327683.
            // From y = 32768 on the result is negative.
            value = int32_t(y << 16 | x);
            return true;
        }
        // A bare 0x is too short for this branch and is refused below, at its x.
        if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
        {
            const std::string_view digits = word.substr(2);
            if (digits.size() > 8)
                return false;
            uint32_t bits = 0;
            for (const char c : digits)
            {
                const int digit = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
                if (digit < 0)
                    return false;
                // Each digit moves the earlier ones up by four bits; eight digits fill the 32 bits
                // exactly, so 0xffffffff becomes -1.
                bits = bits << 4 | uint32_t(digit);
            }
            value = int32_t(bits);
            return true;
        }
        const bool negative = !word.empty() && word[0] == '-';
        uint64_t magnitude = 0;
        // The limit depends on the sign: -2147483648 is the lowest value, while without a sign
        // 4294967295 is still taken and becomes -1. A lone minus leaves an empty word, which
        // ReadDigits refuses.
        if (!ReadDigits(negative ? word.substr(1) : word, negative ? 0x80000000u : 0xFFFFFFFFu, magnitude))
            return false;
        // Negated in 64 bits, because 2147483648 does not fit a positive int32_t.
        value = negative ? int32_t(-int64_t(magnitude)) : int32_t(uint32_t(magnitude));
        return true;
    }

    std::vector<std::string_view> m_Words;
    size_t m_uNext = 0;
};

// Reads the tick, the kind and then the values of that kind, in the order in which Format writes
// them. Fields a kind does not use keep their defaults, so two lines with the same content compare
// equal.
SEventLine ReadLine(CLineReader& reader)
{
    SEventLine line;
    line.m_uTick = reader.Count("the tick", 0, UINT32_MAX);
    const std::string_view kind = reader.Next("the kind of line");
    if (line.m_uTick == 0 && kind != "gui")
        throw SLineError{"tick 0 comes before the first tick: only what the game said while it was made (gui) "
                         "stands there"};
    if (kind == "event")
    {
        line.m_eKind = SEventLine::EVENT;
        line.m_uType = reader.Count("an interface event", FIRST_INTERFACE_EVENT, LAST_INTERFACE_EVENT);
        line.m_iFirst = reader.Parameter("the first parameter");
        line.m_iSecond = reader.Parameter("the second parameter");
        // Only a box may have one word more; an add after another event is caught by the check for
        // leftover words at the end.
        if (line.m_uType == CEventsFile::BOX_EVENT && !reader.AtEnd())
        {
            if (reader.Next("add") != "add")
                throw SLineError{"a box (478) may end with \"add\", nothing else"};
            line.m_bAddToSelection = true;
        }
    }
    else if (kind == "command")
    {
        line.m_eKind = SEventLine::COMMAND;
        line.m_byPlayer = uint8_t(reader.Count("the player", 1, MAX_PLAYER));
        line.m_uType = reader.Count("a player command", FIRST_COMMAND, LAST_COMMAND);
        line.m_iFirst = reader.Parameter("the first parameter");
        line.m_iSecond = reader.Parameter("the second parameter");
        if (reader.Remaining() > CEventsFile::MAX_IDS)
            throw SLineError{"a command takes at most " + std::to_string(CEventsFile::MAX_IDS) + " entity ids, not " +
                             std::to_string(reader.Remaining())};
        while (!reader.AtEnd())
            line.m_Ids.push_back(uint16_t(reader.Count("an entity id", 0, 65535)));
    }
    else if (kind == "gui")
    {
        line.m_eKind = SEventLine::GUI;
        line.m_uType = reader.Count("a GUI event", 0, UINT32_MAX);
        if (CLogicRingBuffer::IsLogicEvent(line.m_uType))
            throw SLineError{"a gui line names what the game said, not an interface event or command (" +
                             std::to_string(line.m_uType) + ")"};
        line.m_iFirst = reader.Parameter("the first parameter");
        line.m_iSecond = reader.Parameter("the second parameter");
    }
    else if (kind == "mouse" || kind == "view")
    {
        line.m_eKind = kind == "mouse" ? SEventLine::MOUSE : SEventLine::VIEW;
        reader.Cell("the cell", line.m_iFirst, line.m_iSecond);
    }
    else
    {
        std::string kinds;
        const size_t count = std::size(CEventsFile::LINE_KINDS);
        for (size_t i = 0; i < count; ++i)
            kinds += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + CEventsFile::LINE_KINDS[i];
        throw SLineError{"unknown kind of line \"" + std::string(kind) + "\": " + kinds};
    }
    if (!reader.AtEnd())
        throw SLineError{"the line goes on after its last value: \"" + std::string(reader.Next("")) + "\""};
    return line;
}

constexpr std::string_view ORIGIN_START = "# Keystead record: map \"";
constexpr std::string_view ORIGIN_CHECKSUM = "\" checksum ";
constexpr std::string_view UNKNOWN_CHECKSUM = "unknown";

// The origin a first line names; unknown for any other line.
SEventsOrigin ReadOrigin(std::string_view line)
{
    SEventsOrigin origin;
    if (line.substr(0, ORIGIN_START.size()) != ORIGIN_START)
        return origin;
    line.remove_prefix(ORIGIN_START.size());
    // The name ends at the first quote that is followed by the checksum word, so it may hold other
    // quotes. An empty name leaves the origin unknown.
    const size_t quote = line.find(ORIGIN_CHECKSUM);
    if (quote == std::string_view::npos || quote == 0)
        return origin;
    const std::string_view checksum = line.substr(quote + ORIGIN_CHECKSUM.size());
    if (checksum.substr(0, UNKNOWN_CHECKSUM.size()) != UNKNOWN_CHECKSUM)
    {
        // Needs 0x and eight digits; what follows them, such as the rest that Line adds, is not
        // looked at.
        if (checksum.size() < 10 || checksum.substr(0, 2) != "0x")
            return origin;
        for (const char c : checksum.substr(2, 8))
        {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return origin;
            origin.m_uChecksum = origin.m_uChecksum << 4 | uint32_t(digit);
        }
        origin.m_bChecksum = true;
    }
    // Set last, so that each early return above leaves the origin unknown.
    origin.m_bKnown = true;
    origin.m_Map = std::string(line.substr(0, quote));
    return origin;
}

std::string Hex(uint32_t value)
{
    char hex[11];
    std::snprintf(hex, sizeof hex, "0x%08x", value);
    return hex;
}
}  // namespace

std::string SEventsOrigin::Line(const SEventsOrigin& origin, const std::string& rest)
{
    return std::string(ORIGIN_START) + origin.m_Map + std::string(ORIGIN_CHECKSUM) +
           (origin.m_bChecksum ? Hex(origin.m_uChecksum) : std::string(UNKNOWN_CHECKSUM)) + ", " + rest;
}

std::string SEventsOrigin::Describe() const
{
    return "\"" + m_Map + "\"" + (m_bChecksum ? " (checksum " + Hex(m_uChecksum) + ")" : std::string());
}

bool SEventsOrigin::IsSameMap(const SEventsOrigin& other) const
{
    // With both checksums at hand the names do not matter: a renamed map is still the same, and a
    // changed one under its old name is not. If either side lacks a checksum, the names decide.
    return m_bChecksum && other.m_bChecksum ? m_uChecksum == other.m_uChecksum : m_Map == other.m_Map;
}

// Line numbers count from 1 and include blank and comment lines, so they match what an editor
// shows. m_LineNumbers gets one entry for each record, at the same index as in lines. An empty
// text succeeds and gives no lines.
bool CEventsFile::Parse(std::string_view text, std::vector<SEventLine>& lines, std::string& problem,
                        SEventsFileInfo* info)
{
    std::vector<SEventLine> read;
    SEventsFileInfo found;
    uint32_t lastTick = 0;
    size_t atTick = 0;  // ring events and commands at lastTick
    size_t number = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        // Must come before the text from # on is cut away, since the origin line starts with one.
        if (number == 1)
            found.m_Origin = ReadOrigin(content);
        content = content.substr(0, content.find('#'));
        if (content.find('\0') != std::string_view::npos)
        {
            problem = "line " + std::to_string(number) + ": a zero byte: no text";
            return false;
        }
        CLineReader reader(content);
        if (reader.IsEmpty())
            continue;
        try
        {
            SEventLine line = ReadLine(reader);
            if (line.m_uTick < lastTick)
                throw SLineError{"tick " + std::to_string(line.m_uTick) + " after tick " + std::to_string(lastTick) +
                                 ": the lines go in the order of their ticks"};
            // The count starts again at each new tick. Only events and commands add to it, as
            // these are the lines that go into the logic ring; gui, mouse and view lines are not
            // limited.
            if (line.m_uTick != lastTick)
                atTick = 0;
            lastTick = line.m_uTick;
            if ((line.m_eKind == SEventLine::EVENT || line.m_eKind == SEventLine::COMMAND) &&
                ++atTick > MAX_EVENTS_PER_TICK)
                throw SLineError{"more than " + std::to_string(MAX_EVENTS_PER_TICK) +
                                 " events and commands at tick " + std::to_string(line.m_uTick) +
                                 ", more than the game takes between two ticks"};
            read.push_back(std::move(line));
            found.m_LineNumbers.push_back(number);
        }
        catch (const SLineError& error)
        {
            problem = "line " + std::to_string(number) + ": " + error.m_What;
            return false;
        }
    }
    lines = std::move(read);
    if (info)
        *info = std::move(found);
    return true;
}

bool CEventsFile::Read(const std::string& path, std::vector<SEventLine>& lines, std::string& problem,
                       SEventsFileInfo* fileInfo)
{
    const std::string name = "the events file \"" + path + "\"";
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0)
    {
        problem = name + " does not exist";
        return false;
    }
    // A directory or a pipe is refused before it is opened; reading from a pipe could wait without
    // end.
    if (!S_ISREG(info.st_mode))
    {
        problem = name + " is not a plain file";
        return false;
    }
    if (uint64_t(info.st_size) > MAX_FILE_BYTES)
    {
        problem = name + " is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // The size is checked again because the file can grow between stat and the reading. An empty
    // file sets the fail bit of text, not of file, and so passes as a file with no lines.
    if (!file || text.str().size() > MAX_FILE_BYTES)
    {
        problem = name + " cannot be read";
        return false;
    }
    std::string where;
    // The views Parse makes point into this temporary string, which lives until the call has
    // returned.
    if (!Parse(text.str(), lines, where, fileInfo))
    {
        problem = name + ", " + where;
        return false;
    }
    return true;
}

std::string CEventsFile::Format(const SEventLine& line)
{
    std::string text = std::to_string(line.m_uTick);
    const auto add = [&text](long long value) { text += " " + std::to_string(value); };
    switch (line.m_eKind)
    {
    case SEventLine::EVENT:
        text += " event";
        add(line.m_uType);
        // Parameters come out as signed decimals, whatever their spelling was: 0x10 is written as
        // 16 and the cell 3,5 as 327683.
        add(line.m_iFirst);
        add(line.m_iSecond);
        if (line.m_bAddToSelection)
            text += " add";
        break;
    case SEventLine::COMMAND:
        text += " command";
        add(line.m_byPlayer);
        add(line.m_uType);
        add(line.m_iFirst);
        add(line.m_iSecond);
        for (const uint16_t id : line.m_Ids)
            add(id);
        break;
    case SEventLine::GUI:
        text += " gui";
        add(line.m_uType);
        add(line.m_iFirst);
        add(line.m_iSecond);
        break;
    case SEventLine::MOUSE:
    case SEventLine::VIEW:
        text += line.m_eKind == SEventLine::MOUSE ? " mouse " : " view ";
        text += std::to_string(line.m_iFirst) + "," + std::to_string(line.m_iSecond);
        break;
    }
    return text;
}

void CEventsFile::Write(std::ostream& out, const std::vector<SEventLine>& lines)
{
    for (const SEventLine& line : lines)
        out << Format(line) << '\n';
}
