/*
 * Turns the text of a map source into a CMapSource and packs its cells and start records into
 * chunk payloads. ParseFile checks and loads the bytes, Parse hands the text to a
 * CMapSourceParser, and its Run takes one command line at a time through a CLineReader, which cuts
 * it into checked words, numbers and quoted texts. Commands write straight into the map being
 * built, so a later line paints over an earlier one, and a legend must stand above the grid that
 * uses it. A fault in the source is thrown as a CMapSourceError, so the caller gets no half-read
 * map. Parsing does not run CheckGameRules; that is a separate call on the finished map.
 */
#include "tools/mapmaker/MapSource.h"

#include "platform/os/File.h"

#include "BaseLib/LittleEndian.h"
#include "BaseLib/MapFile.h"
#include "Units/Building/BuildingInfo.h"
#include "WorldCore/GridGeometry.h"
#include "platform/os/FileProblem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace
{
// The order must match ELayer: CLineReader::Layer casts the index of the matching name to the
// enum, so "landflags" at index 2 becomes LANDFLAGS.
const char* const LAYER_NAMES[CMapSource::LAYER_COUNT] = {"height", "ground", "landflags", "object",
                                                          "owner", "cellflags", "resource"};

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    // The buffer grows first and data() is taken afterwards, since resize may move the storage.
    out.resize(out.size() + 4);
    LittleEndian::Store32(out.data() + out.size() - 4, v);
}

// Reads one line from left to right; each call takes up the text it returns. A failed check throws
// with the line number given at construction.
class CLineReader
{
public:
    CLineReader(int line, const std::string& text) : m_iLine(line), m_Stream(text) {}

    std::string Word(const char* what)
    {
        std::string word;
        if (!(m_Stream >> word))
            throw CMapSourceError(m_iLine, std::string("missing ") + what);
        return word;
    }

    // Decimal, or hexadecimal after 0x; a leading zero is no octal mark.
    long Number(const char* what, long min, long max)
    {
        const std::string word = Word(what);
        // Steps over a sign so that the 0x test sees the digits: "-0x10" has digitsAt 1 and is
        // read as hexadecimal, giving -16.
        const size_t digitsAt = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
        const bool hex = word.size() > digitsAt + 1 && word[digitsAt] == '0' && (word[digitsAt + 1] == 'x' || word[digitsAt + 1] == 'X');
        char* end = nullptr;
        errno = 0;
        // The base is given outright, because base 0 would make strtol read "010" as octal 8; here
        // it is 10.
        const long value = std::strtol(word.c_str(), &end, hex ? 16 : 10);
        // Refuses a word without digits, a word with something behind the number ("12a" stops at
        // the a) and a bare "0x", whether strtol stops before or behind the x.
        if (end == word.c_str() || *end != '\0' || (hex && end == word.c_str() + digitsAt + 2))
            throw CMapSourceError(m_iLine, std::string("not a number for ") + what + ": " + word);
        // The range alone is not enough: on overflow strtol returns the largest long, which equals
        // the upper limit 0x7FFFFFFF of flags and options where long has 32 bits. Only errno,
        // cleared above, tells the two apart.
        if (errno == ERANGE || value < min || value > max)
            throw CMapSourceError(m_iLine, std::string(what) + " out of range: " + word);
        return value;
    }

    CMapSource::ELayer Layer()
    {
        const std::string word = Word("layer");
        for (int i = 0; i < CMapSource::LAYER_COUNT; ++i)
            if (word == LAYER_NAMES[i])
                return CMapSource::ELayer(i);
        throw CMapSourceError(m_iLine, "unknown layer: " + word);
    }

    // The next word when there is one.
    bool TryWord(std::string& word) { return bool(m_Stream >> word); }

    // A text in double quotes; the text ends at the last quote of the line.
    std::string Quoted(const char* what, size_t maxBytes)
    {
        // Takes the whole rest of the line, because >> would split the text at its blanks.
        std::string rest;
        std::getline(m_Stream, rest);
        const size_t open = rest.find('"');
        // Searching from the end lets the text hold quotes itself: "a "b" c" gives a "b" c. With a
        // single quote on the line, open and close are the same place, which is refused below.
        const size_t close = rest.rfind('"');
        if (open == std::string::npos || close == open)
            throw CMapSourceError(m_iLine, std::string("missing quoted ") + what);
        if (rest.find_first_not_of(" \t") != open)
            throw CMapSourceError(m_iLine, std::string("unexpected text before ") + what);
        std::string text = rest.substr(open + 1, close - open - 1);
        if (text.size() > maxBytes)
            throw CMapSourceError(m_iLine, std::string(what) + " too long: at most " + std::to_string(maxBytes) + " bytes");
        // getline ran to the end of the stream and set its end flag, which str() does not reset.
        // Without clear() the slots behind a setup's name could not be read.
        m_Stream.clear();
        m_Stream.str(rest.substr(close + 1));
        return text;
    }

    void End()
    {
        // Run calls this after every command. Grid and Script also call it before they read the
        // lines below, so stray text on the command line is reported first; the second call then
        // finds nothing and passes.
        std::string rest;
        if (m_Stream >> rest)
            throw CMapSourceError(m_iLine, "unexpected text: " + rest);
    }

private:
    // A copy of the parser's count, so it still names the command's line while Grid or Script
    // count on through their rows.
    int m_iLine;
    std::istringstream m_Stream;
};
}  // namespace

// Reads a source line by line; each command paints into the map or sets a
// header field, a grid command also reads the rows below it.
class CMapSourceParser
{
public:
    explicit CMapSourceParser(const std::string& text) : m_In(text) {}

    // Good for one call: it uses up the input and moves the map out of the parser.
    CMapSource Run()
    {
        std::string line;
        while (NextLine(line))
        {
            CLineReader reader(m_iLine, line);
            const std::string command = reader.Word("command");
            // Without a size the layers are empty and Last() is -1, so no coordinate would be in
            // range.
            if (command != "size" && m_Map.m_iSize == 0)
                throw CMapSourceError(m_iLine, "the size must come first");
            Command(command, reader);
            reader.End();
        }
        // Reached only by a source without any command, since a first command other than size has
        // already thrown.
        if (m_Map.m_iSize == 0)
            throw CMapSourceError(m_iLine, "no size given");
        // Waits until the whole source is read, because the players line may stand below the
        // player and setup lines it is checked against.
        CheckPlayers();
        return std::move(m_Map);
    }

private:
    using ELayer = CMapSource::ELayer;

    // The next line that holds a command, without its comment.
    bool NextLine(std::string& line)
    {
        std::string raw;
        while (std::getline(m_In, raw))
        {
            // Blank and comment lines count too, so that errors name the line as a text editor
            // shows it.
            ++m_iLine;
            // The cut is made before quotes are looked at, so a quoted text cannot hold a #.
            // Without a # find gives npos and substr keeps the whole line.
            line = raw.substr(0, raw.find('#'));
            // A second stream does the probing, so the line is handed on whole. A carriage return
            // at its end counts as white space for >> and needs no step of its own.
            std::istringstream probe(line);
            std::string word;
            if (probe >> word)
                return true;
        }
        return false;
    }

    // The highest valid x or y: 63 on a map of size 64.
    long Last() const { return m_Map.m_iSize - 1; }

    // The reader stands behind the command word. Each branch reads just its own arguments, and
    // what is left over is refused by End in Run. Settings without a repeat check, such as players
    // or preview, keep the value of their last line.
    void Command(const std::string& command, CLineReader& reader)
    {
        if (command == "size")
            Size(reader);
        else if (command == "players")
        {
            // 0 passes here; CheckPlayers refuses it only when there are setups, CheckGameRules in
            // every case.
            m_Map.m_uPlayers = uint32_t(reader.Number("players", 0, 8));
            m_Map.m_iPlayersLine = m_iLine;
        }
        else if (command == "resources")
            m_Map.m_uResources = uint32_t(reader.Number("resources", 1, 3));
        else if (command == "flags")
            m_Map.m_uMapFlags = uint32_t(reader.Number("flags", 0, 0x7FFFFFFF));
        else if (command == "options")
            m_Map.m_uOptions = uint32_t(reader.Number("options", 0, 0x7FFFFFFF));
        else if (command == "fill")
            Fill(reader);
        else if (command == "rect")
            Rect(reader);
        else if (command == "disc")
            Disc(reader);
        else if (command == "cell")
            Cell(reader);
        else if (command == "pile")
            Pile(reader);
        else if (command == "building")
            Building(reader);
        else if (command == "settler")
            Settler(reader);
        else if (command == "legend")
            Legend(reader);
        else if (command == "grid")
            Grid(reader);
        else if (command == "player")
            Player(reader);
        else if (command == "setup")
            Setup(reader);
        else if (command == "text")
        {
            const long index = reader.Number("text index", 0, 3);
            m_Map.m_aTexts[size_t(index)] = reader.Quoted("text", CMapSource::MAX_TEXT_BYTES);
        }
        else if (command == "checksums")
        {
            // Object first, then building: GetDataChecksumChunk stores them by index at bytes 2
            // and 4.
            const uint16_t object = uint16_t(reader.Number("object data checksum", 0, 0xFFFF));
            const uint16_t building = uint16_t(reader.Number("building data checksum", 0, 0xFFFF));
            m_Map.m_DataChecksums = std::array<uint16_t, 2>{object, building};
        }
        else if (command == "preview")
            m_Map.m_iPreviewEdge = int(reader.Number("preview edge", 128, 1024));
        else if (command == "script")
            Script(reader);
        else if (command == "editor")
            m_Map.m_bEditorMap = true;
        else if (command == "campaign")
            m_Map.m_bCampaignMap = true;
        else
            throw CMapSourceError(m_iLine, "unknown command: " + command);
    }

    // A second line for the same number would silently replace the first.
    void RefuseRepeat(const std::map<int, int>& lines, int number, const char* what)
    {
        const auto first = lines.find(number);
        if (first != lines.end())
            throw CMapSourceError(m_iLine, std::string(what) + " " + std::to_string(number) + " given twice, first on line " +
                                               std::to_string(first->second));
    }

    void Player(CLineReader& reader)
    {
        const int number = int(reader.Number("player", 1, 8));
        RefuseRepeat(m_PlayerLines, number, "player");
        CMapSource::SPlayer player;
        const std::string people = reader.Word("people");
        static const std::map<std::string, uint32_t> PEOPLES = {
            {"roman", 0}, {"viking", 1}, {"maya", 2}, {"dark", 3}, {"random", CMapSource::RANDOM_PEOPLE}};
        const auto it = PEOPLES.find(people);
        if (it == PEOPLES.end())
            throw CMapSourceError(m_iLine, "unknown people: " + people);
        player.m_uPeople = it->second;
        player.m_uStartX = uint32_t(reader.Number("start x", 0, Last()));
        player.m_uStartY = uint32_t(reader.Number("start y", 0, Last()));
        // The limit of 32 bytes leaves room for the terminating zero in the 33-byte name field.
        player.m_Name = reader.Quoted("player name", CMapSource::NAME_BYTES - 1);
        m_Map.m_Players[number] = player;
        m_PlayerLines[number] = m_iLine;
    }

    void Setup(CLineReader& reader)
    {
        const int index = int(reader.Number("setup", 0, 9));
        RefuseRepeat(m_SetupLines, index, "setup");
        CMapSource::SSetup setup;
        setup.m_Name = reader.Quoted("setup name", CMapSource::NAME_BYTES - 1);
        std::string slot;
        // Takes slots up to the end of the line. Their number is compared with the player count
        // only in CheckPlayers, when that count is final.
        while (reader.TryWord(slot))
            setup.m_Slots.push_back(ParseSlot(slot));
        m_Map.m_Setups[index] = setup;
        m_SetupLines[index] = m_iLine;
    }

    CMapSource::SSlot ParseSlot(const std::string& word)
    {
        // Splits at the first colon: "computer:2" gives kind 2 and team 2. In "computer:2:3" the
        // team is "2:3", which Number refuses, and in "human:" it is empty and reported as
        // missing.
        const size_t colon = word.find(':');
        if (colon == std::string::npos)
            throw CMapSourceError(m_iLine, "a slot is <kind>:<team>: " + word);
        static const std::map<std::string, uint8_t> KINDS = {{"open", 0}, {"human", 1}, {"computer", 2}};
        const auto kind = KINDS.find(word.substr(0, colon));
        if (kind == KINDS.end())
            throw CMapSourceError(m_iLine, "unknown slot kind: " + word.substr(0, colon));
        const std::string team = word.substr(colon + 1);
        CMapSource::SSlot slot;
        slot.m_byKind = kind->second;
        // "none" is the only way to write NO_TEAM: its value 255 lies just above the range for a
        // team number.
        if (team == "none")
            slot.m_byTeam = CMapSource::NO_TEAM;
        else
            slot.m_byTeam = uint8_t(CLineReader(m_iLine, team).Number("team", 0, 254));
        return slot;
    }

    void Script(CLineReader& reader)
    {
        reader.End();
        // Kept because m_iLine moves on with the script; CheckGameRules reports a bad script at
        // its opening line.
        const int scriptLine = m_iLine;
        std::string text;
        std::string raw;
        while (std::getline(m_In, raw))
        {
            ++m_iLine;
            // Lets "end script" match in a source with CR LF line ends and gives the stored script
            // plain \n ends.
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            // The match is exact, so an indented "end script" is script text. Lines are taken raw
            // here: a # and blank lines stay in the script.
            if (raw == "end script")
            {
                m_Map.m_Script = text;
                m_Map.m_iScriptLine = scriptLine;
                return;
            }
            text += raw + "\n";
        }
        throw CMapSourceError(m_iLine, "script without end script");
    }

    // Player records and setups must match the player count.
    void CheckPlayers()
    {
        // Only numbers above the count are refused. A player without a line is fine, as
        // GetPlayersChunk fills in the defaults.
        for (const auto& [number, line] : m_PlayerLines)
            if (uint32_t(number) > m_Map.m_uPlayers)
                throw CMapSourceError(line, "player " + std::to_string(number) + " beyond the player count");

        for (const auto& [index, line] : m_SetupLines)
            if (m_Map.m_Setups[index].m_Slots.size() != m_Map.m_uPlayers)
                throw CMapSourceError(line, "a setup needs one slot for each of the " +
                                                std::to_string(m_Map.m_uPlayers) + " players");
        // With 0 players a setup that has slots has already failed above; this catches setups with
        // no slots, where 0 equals 0.
        if (!m_Map.m_Setups.empty() && m_Map.m_uPlayers == 0)
            throw CMapSourceError(m_SetupLines.begin()->second, "setups need players");
    }

    void Size(CLineReader& reader)
    {
        // A second size would set every cell painted so far back to zero.
        if (m_Map.m_iSize)
            throw CMapSourceError(m_iLine, "size given twice");
        const long size = reader.Number("size", 16, 1024);
        // For example 100 leaves 4 and is refused, while 96 and 112 pass.
        if (size % 16)
            throw CMapSourceError(m_iLine, "size must be a multiple of 16");
        m_Map.Resize(int(size));
    }

    // A layer value; the owner layer names map players, which the game
    // knows only as 1..8 (0 for no owner).
    static uint8_t Value(CLineReader& reader, ELayer layer)
    {
        if (layer == CMapSource::OWNER)
            return uint8_t(reader.Number("owner (a map player 1..8, or 0)", 0, 8));
        return uint8_t(reader.Number("value", 0, 255));
    }

    void Fill(CLineReader& reader)
    {
        const ELayer layer = reader.Layer();
        const uint8_t value = Value(reader, layer);
        reader.End();
        // Assigning the layer's own size keeps its size * size cells, which Get and Interleave
        // index without a check.
        m_Map.Layer(layer).assign(m_Map.Layer(layer).size(), value);
    }

    void Rect(CLineReader& reader)
    {
        const ELayer layer = reader.Layer();
        // Declarators in one statement are evaluated from left to right, so x0 is read before y0.
        // Two Number calls as arguments of one function call could run in either order.
        const long x0 = reader.Number("x0", 0, Last()), y0 = reader.Number("y0", 0, Last());
        // Starting the range at x0 and y0 refuses swapped corners. Equal corners paint one cell.
        const long x1 = reader.Number("x1", x0, Last()), y1 = reader.Number("y1", y0, Last());
        const uint8_t value = Value(reader, layer);
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x)
                m_Map.Set(layer, int(x), int(y), value);
    }

    void Disc(CLineReader& reader)
    {
        const ELayer layer = reader.Layer();
        const long cx = reader.Number("x", 0, Last()), cy = reader.Number("y", 0, Last());
        const long radius = reader.Number("radius", 0, 1024);
        const uint8_t value = Value(reader, layer);
        // Tests every cell of the map, so a disc that reaches over the edge needs no clipping. On
        // a map of 1024 each disc costs 1,048,576 distance calls.
        for (int y = 0; y < m_Map.m_iSize; ++y)
            for (int x = 0; x < m_Map.m_iSize; ++x)
                if (GetHexDistance(int(x - cx), int(y - cy)) <= radius)
                    m_Map.Set(layer, x, y, value);
    }

    void Cell(CLineReader& reader)
    {
        const ELayer layer = reader.Layer();
        const long x = reader.Number("x", 0, Last()), y = reader.Number("y", 0, Last());
        m_Map.Set(layer, int(x), int(y), Value(reader, layer));
    }

    void Pile(CLineReader& reader)
    {
        const long x = reader.Number("x", 0, Last()), y = reader.Number("y", 0, Last());
        const long good = reader.Number("good", 1, 37), amount = reader.Number("amount", 1, 8);
        const std::string kind = reader.Word("kind");
        if (kind != "anywhere" && kind != "storage")
            throw CMapSourceError(m_iLine, "a pile is anywhere or storage");
        m_Map.AddPile(int(x), int(y), int(good), int(amount), kind == "anywhere");
    }

    void Building(CLineReader& reader)
    {
        const long x = reader.Number("x", 0, Last()), y = reader.Number("y", 0, Last());
        const long type = reader.Number("type", 1, 79), player = reader.Number("player", 1, 8);
        // CheckGameRules goes by this list, not by the packed records, so it does not see what is
        // added through AddBuilding or AddSettler alone.
        m_Map.m_Placed.push_back({int(x), int(y), int(player), m_iLine, true});
        uint8_t soldiers[CMapSource::SOLDIER_KINDS] = {};
        std::string word;
        const bool manned = reader.TryWord(word);
        if (manned && word != "manned")
            throw CMapSourceError(m_iLine, "a building is followed by nothing or by manned");
        // After manned all nine counts must follow; a missing one throws. Without manned the loop
        // does not run and the counts stay zero.
        for (int k = 0; manned && k < CMapSource::SOLDIER_KINDS; ++k)
            soldiers[k] = uint8_t(reader.Number("soldiers", 0, 255));
        m_Map.AddBuilding(int(x), int(y), int(type), int(player), manned, soldiers);
        // Keeps entry i of the lines in step with record i: records added without a line get 0
        // first. For a third building the count is 3, so the list is brought to 2 entries before
        // its line is appended.
        m_Map.m_BuildingLines.resize(m_Map.GetBuildingCount() - 1, 0);
        m_Map.m_BuildingLines.push_back(m_iLine);
    }

    void Settler(CLineReader& reader)
    {
        const long x = reader.Number("x", 0, Last()), y = reader.Number("y", 0, Last());
        const long type = reader.Number("type", 1, 205), player = reader.Number("player", 1, 8);
        // Both ranges are read as one number, and this cuts out the gap: 60 and 201 pass, 61 and
        // 200 do not.
        if (type > 60 && type < 201)
            throw CMapSourceError(m_iLine, "a settler type is 1..60, a vehicle 201..205");
        m_Map.m_Placed.push_back({int(x), int(y), int(player), m_iLine, false});
        m_Map.AddSettler(int(x), int(y), int(type), int(player));
    }

    void Legend(CLineReader& reader)
    {
        const ELayer layer = reader.Layer();
        const std::string symbol = reader.Word("character");
        // Counts bytes, so a character that takes several bytes in UTF-8 is refused.
        if (symbol.size() != 1)
            throw CMapSourceError(m_iLine, "a legend names one character");
        // Legends belong to one layer, so a character can stand for different values in different
        // layers. A later legend changes only the grids below it.
        m_Legends[layer][symbol[0]] = Value(reader, layer);
    }

    void Grid(CLineReader& reader)
    {
        const ELayer layer = reader.Layer();
        const long x0 = reader.Number("x", 0, Last());
        long y = reader.Number("y", 0, Last());
        reader.End();
        std::string raw;
        // Rows come straight from the input, past NextLine: a # is an ordinary character here, and
        // an empty line is a row that paints nothing but still moves y down.
        while (std::getline(m_In, raw))
        {
            ++m_iLine;
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            if (raw == "end")
                return;
            // Tested after "end", so a grid may fill the last row. On a map of 16 a grid from y 14
            // takes rows 14 and 15, and a third row throws.
            if (y > Last())
                throw CMapSourceError(m_iLine, "grid runs past the last row");
            GridRow(layer, x0, y, raw);
            ++y;
        }
        throw CMapSourceError(m_iLine, "grid without end");
    }

    void GridRow(ELayer layer, long x0, long y, const std::string& row)
    {
        for (size_t i = 0; i < row.size(); ++i)
        {
            const char c = row[i];
            if (c == '\r')
                continue;
            // find is used because [] would enter an unknown character with value 0 and paint it
            // without an error.
            const auto it = m_Legends[layer].find(c);
            if (it == m_Legends[layer].end())
                throw CMapSourceError(m_iLine, std::string("no legend for '") + c + "'");
            // Needed because Set ignores cells off the map without a word. With x0 10 on a map of
            // 16 six characters fit; the seventh would land on x 16 and throws.
            if (x0 + long(i) > Last())
                throw CMapSourceError(m_iLine, "grid runs past the last column");
            m_Map.Set(layer, int(x0 + long(i)), int(y), it->second);
        }
    }

    CMapSource m_Map;
    std::map<int, int> m_PlayerLines;  // player number to its line
    std::map<int, int> m_SetupLines;
    std::map<char, uint8_t> m_Legends[CMapSource::LAYER_COUNT];
    // Shared by NextLine, Grid and Script. Whoever takes a line from it must also raise m_iLine,
    // or later errors name the wrong line.
    std::istringstream m_In;
    int m_iLine = 0;
};

CMapSourceError::CMapSourceError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message), m_iLine(line)
{
}

void CMapSource::Resize(int size)
{
    m_iSize = size;
    for (auto& layer : m_aLayers)
        layer.assign(size_t(size) * size_t(size), 0);
}

uint8_t CMapSource::Get(ELayer layer, int x, int y) const
{
    // Cells lie row by row: x 3, y 2 on a map of 16 is index 35. Unlike Set this has no bounds
    // check, so the caller must keep x and y within 0 to size - 1.
    return m_aLayers[layer][size_t(x) + size_t(y) * size_t(m_iSize)];
}

void CMapSource::Set(ELayer layer, int x, int y, uint8_t value)
{
    if (x >= 0 && y >= 0 && x < m_iSize && y < m_iSize)
        m_aLayers[layer][size_t(x) + size_t(y) * size_t(m_iSize)] = value;
}

CMapSource CMapSource::ParseFile(const std::string& path)
{
    const std::string problem = ksos::DescribeReadProblem(path);
    if (!problem.empty())
        throw CMapSourceError(0, "cannot be read: " + problem);
    struct stat info {};
    // Folders, pipes and devices are turned away here, since the size check below relies on the
    // st_size of a regular file.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw CMapSourceError(0, "cannot be read: not a plain file");
    // Checked before reading, so an oversized file is not loaded into memory.
    if (uint64_t(info.st_size) > MAX_SOURCE_BYTES)
        throw CMapSourceError(0, "too large for a map source (" + std::to_string(info.st_size) + " bytes, at most " +
                                     std::to_string(MAX_SOURCE_BYTES) + ")");
    std::vector<uint8_t> bytes;
    if (!ksos::ReadWholeFile(path.c_str(), bytes))
        throw CMapSourceError(0, "cannot be read: read error");
    if (bytes.empty())
        throw CMapSourceError(0, "is empty: a map source has at least its size and players lines");
    // A text with a NUL byte is no source.
    if (const auto nul = std::find(bytes.begin(), bytes.end(), uint8_t(0)); nul != bytes.end())
        throw CMapSourceError(int(1 + std::count(bytes.begin(), nul, uint8_t('\n'))),
                              "holds a NUL byte: a map source is text");
    return Parse(std::string(bytes.begin(), bytes.end()));
}

CMapSource CMapSource::Parse(const std::string& text)
{
    return CMapSourceParser(text).Run();
}

void CMapSource::CheckGameRules() const
{
    // m_iPlayersLine is 0 when the source has no players line, which selects the second message
    // and leaves out the line number.
    if (m_uPlayers < 1 || m_uPlayers > 8)
        throw CMapSourceError(m_iPlayersLine, m_iPlayersLine ? "the game refuses a map without players: players 1..8"
                                                             : "no players line: the game refuses a map without players");
    for (const SPlaced& placed : m_Placed)
    {
        // The game leaves out what belongs to no player of the map, and a
        // start building some of whose cells would lie off the map.
        const char* what = placed.m_bBuilding ? "a building" : "a settler";
        // Can only be judged on the finished map, since the players line may come after the
        // buildings and settlers.
        if (uint32_t(placed.m_iPlayer) > m_uPlayers)
            throw CMapSourceError(placed.m_iLine, std::string(what) + " of player " + std::to_string(placed.m_iPlayer) +
                                                      " beyond the player count of " + std::to_string(m_uPlayers) +
                                                      ": the game leaves it out");
        const int margin = BuildingInfoTable::MAX_CELL_OFFSET;
        // The margin holds on both sides: with margin m on a map of 64, x and y may run from m to
        // 63 - m.
        const int last = m_iSize - 1 - margin;
        if (placed.m_bBuilding &&
            (placed.m_iX < margin || placed.m_iY < margin || placed.m_iX > last || placed.m_iY > last))
            throw CMapSourceError(placed.m_iLine, "a building within " + std::to_string(margin) +
                                                      " cells of the map's edge (x and y " + std::to_string(margin) +
                                                      " to " + std::to_string(last) + "): the game leaves it out");
    }
    if (!m_Script)
        return;
    // The size includes the \n that Script adds to each line: a single line "abc" has 4 bytes and
    // passes, "ab" has 3 and does not.
    if (m_Script->size() < MIN_SCRIPT_BYTES)
        throw CMapSourceError(m_iScriptLine, "the game takes a script shorter than " +
                                                 std::to_string(MIN_SCRIPT_BYTES) + " bytes for none");
    if (m_Script->size() > KZ::CMapFile::MAX_CHUNK_LENGTH)
        throw CMapSourceError(m_iScriptLine, "the script has " + std::to_string(m_Script->size()) +
                                                 " bytes, more than the " +
                                                 std::to_string(KZ::CMapFile::MAX_CHUNK_LENGTH) +
                                                 " a map chunk holds");
}

std::vector<uint8_t> CMapSource::GetInfoChunk() const
{
    // Six 32-bit values whose order is the format: map flags at byte 0, players at 4, resources at
    // 8, size at 12, a zero at 16 and options at 20.
    std::vector<uint8_t> out;
    PutU32(out, m_uMapFlags);
    PutU32(out, m_uPlayers);
    PutU32(out, m_uResources);
    PutU32(out, uint32_t(m_iSize));
    PutU32(out, 0);
    PutU32(out, m_uOptions);
    return out;
}

std::vector<uint8_t> CMapSource::Interleave(ELayer a, ELayer b, ELayer c, ELayer d) const
{
    std::vector<uint8_t> out;
    const size_t cells = size_t(m_iSize) * size_t(m_iSize);
    out.reserve(cells * 4);
    for (size_t i = 0; i < cells; ++i)
    {
        out.push_back(m_aLayers[a][i]);
        out.push_back(m_aLayers[b][i]);
        // The test keeps LAYER_COUNT from indexing past the last layer. Only c and d have it, so a
        // and b must be real layers.
        out.push_back(c < LAYER_COUNT ? m_aLayers[c][i] : 0);
        out.push_back(d < LAYER_COUNT ? m_aLayers[d][i] : 0);
    }
    return out;
}

std::vector<uint8_t> CMapSource::GetLandscapeChunk() const
{
    return Interleave(HEIGHT, GROUND, LANDFLAGS, LAYER_COUNT);  // byte 3 belongs to the display
}

std::vector<uint8_t> CMapSource::GetObjectChunk() const
{
    // Cell 35, for instance, takes bytes 140 to 143: object, owner, cell flags and resource.
    return Interleave(OBJECT, OWNER, CELLFLAGS, RESOURCE);
}

void CMapSource::AddBuilding(int x, int y, int type, int player, bool manned,
                             const uint8_t (&soldiers)[SOLDIER_KINDS])
{
    // Each coordinate is split low byte first: x 300 becomes 44 and 1. Nothing is checked here, so
    // a type or player above 255 would lose its upper bits. Bytes the initialiser does not name
    // are zero, which gives the last four their value.
    uint8_t record[BUILDING_RECORD_SIZE] = {uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8),
                                            uint8_t(type), uint8_t(player), uint8_t(manned ? 1 : 0)};
    // The nine counts fill bytes 7 to 15, right behind the manned flag at byte 6.
    std::copy(std::begin(soldiers), std::end(soldiers), record + 7);
    m_Buildings.insert(m_Buildings.end(), std::begin(record), std::end(record));
}

void CMapSource::AddSettler(int x, int y, int type, int player)
{
    const uint8_t record[SETTLER_RECORD_SIZE] = {uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8),
                                                 uint8_t(type), uint8_t(player)};
    // Appends whole records only, because GetSettlerCount divides the byte count by the record
    // size.
    m_Settlers.insert(m_Settlers.end(), std::begin(record), std::end(record));
}

void CMapSource::AddPile(int x, int y, int good, int amount, bool anywhere)
{
    // A pile of 8 of good 2 at 300/5 with kind anywhere gives the bytes 44, 1, 5, 0, 2, 8, 254, 0;
    // with kind storage the seventh byte is 0.
    const uint8_t record[PILE_RECORD_SIZE] = {uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8),
                                              uint8_t(good), uint8_t(amount), anywhere ? PILE_ANYWHERE : uint8_t(0), 0};
    m_Piles.insert(m_Piles.end(), std::begin(record), std::end(record));
}
