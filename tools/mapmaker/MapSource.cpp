#include "tools/mapmaker/MapSource.h"

#include "Pathing/GridGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace
{
const char* const LAYER_NAMES[CMapSource::LAYER_COUNT] = {"height", "ground", "landflags", "object",
                                                          "owner", "cellflags", "resource"};

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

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

    long Number(const char* what, long min, long max)
    {
        const std::string word = Word(what);
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 0);
        if (end == word.c_str() || *end != '\0')
            throw CMapSourceError(m_iLine, std::string("not a number for ") + what + ": " + word);
        if (value < min || value > max)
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

    void End()
    {
        std::string rest;
        if (m_Stream >> rest)
            throw CMapSourceError(m_iLine, "unexpected text: " + rest);
    }

private:
    int m_iLine;
    std::istringstream m_Stream;
};
}  // namespace

CMapSourceError::CMapSourceError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), m_iLine(line)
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
    return m_aLayers[layer][size_t(x) + size_t(y) * size_t(m_iSize)];
}

void CMapSource::Set(ELayer layer, int x, int y, uint8_t value)
{
    if (x >= 0 && y >= 0 && x < m_iSize && y < m_iSize)
        m_aLayers[layer][size_t(x) + size_t(y) * size_t(m_iSize)] = value;
}

CMapSource CMapSource::ParseFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CMapSourceError(0, "cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

CMapSource CMapSource::Parse(const std::string& text)
{
    CMapSource map;
    std::map<char, uint8_t> legends[LAYER_COUNT];
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw))
    {
        ++lineNo;
        const std::string line = raw.substr(0, raw.find('#'));
        CLineReader reader(lineNo, line);
        std::string command;
        {
            std::istringstream probe(line);
            if (!(probe >> command))
                continue;
        }
        reader.Word("command");
        if (command != "size" && map.m_iSize == 0)
            throw CMapSourceError(lineNo, "the size must come first");
        const long last = map.m_iSize - 1;
        if (command == "size")
        {
            if (map.m_iSize)
                throw CMapSourceError(lineNo, "size given twice");
            const long size = reader.Number("size", 16, 1024);
            if (size % 16)
                throw CMapSourceError(lineNo, "size must be a multiple of 16");
            map.Resize(int(size));
        }
        else if (command == "players")
            map.m_uPlayers = uint32_t(reader.Number("players", 0, 8));
        else if (command == "resources")
            map.m_uResources = uint32_t(reader.Number("resources", 1, 3));
        else if (command == "flags")
            map.m_uMapFlags = uint32_t(reader.Number("flags", 0, 0x7FFFFFFF));
        else if (command == "options")
            map.m_uOptions = uint32_t(reader.Number("options", 0, 0x7FFFFFFF));
        else if (command == "fill")
        {
            const ELayer layer = reader.Layer();
            const uint8_t value = uint8_t(reader.Number("value", 0, 255));
            reader.End();
            map.Layer(layer).assign(map.Layer(layer).size(), value);
            continue;
        }
        else if (command == "rect")
        {
            const ELayer layer = reader.Layer();
            const long x0 = reader.Number("x0", 0, last), y0 = reader.Number("y0", 0, last);
            const long x1 = reader.Number("x1", x0, last), y1 = reader.Number("y1", y0, last);
            const uint8_t value = uint8_t(reader.Number("value", 0, 255));
            for (long y = y0; y <= y1; ++y)
                for (long x = x0; x <= x1; ++x)
                    map.Set(layer, int(x), int(y), value);
        }
        else if (command == "disc")
        {
            const ELayer layer = reader.Layer();
            const long cx = reader.Number("x", 0, last), cy = reader.Number("y", 0, last);
            const long radius = reader.Number("radius", 0, 1024);
            const uint8_t value = uint8_t(reader.Number("value", 0, 255));
            for (int y = 0; y < map.m_iSize; ++y)
                for (int x = 0; x < map.m_iSize; ++x)
                    if (GetHexDistance(int(x - cx), int(y - cy)) <= radius)
                        map.Set(layer, x, y, value);
        }
        else if (command == "cell")
        {
            const ELayer layer = reader.Layer();
            const long x = reader.Number("x", 0, last), y = reader.Number("y", 0, last);
            map.Set(layer, int(x), int(y), uint8_t(reader.Number("value", 0, 255)));
        }
        else if (command == "pile")
        {
            const long x = reader.Number("x", 0, last), y = reader.Number("y", 0, last);
            const long good = reader.Number("good", 1, 37), amount = reader.Number("amount", 1, 8);
            const std::string kind = reader.Word("kind");
            if (kind != "anywhere" && kind != "storage")
                throw CMapSourceError(lineNo, "a pile is anywhere or storage");
            map.AddPile(int(x), int(y), int(good), int(amount), kind == "anywhere");
        }
        else if (command == "legend")
        {
            const ELayer layer = reader.Layer();
            const std::string symbol = reader.Word("character");
            if (symbol.size() != 1)
                throw CMapSourceError(lineNo, "a legend names one character");
            legends[layer][symbol[0]] = uint8_t(reader.Number("value", 0, 255));
        }
        else if (command == "grid")
        {
            const ELayer layer = reader.Layer();
            const long x0 = reader.Number("x", 0, last), y0 = reader.Number("y", 0, last);
            reader.End();
            long y = y0;
            bool ended = false;
            while (std::getline(in, raw))
            {
                ++lineNo;
                if (!raw.empty() && raw.back() == '\r')
                    raw.pop_back();
                if (raw == "end")
                {
                    ended = true;
                    break;
                }
                if (y > last)
                    throw CMapSourceError(lineNo, "grid runs past the last row");
                for (size_t i = 0; i < raw.size(); ++i)
                {
                    const char c = raw[i];
                    if (c == '\r')
                        continue;
                    const auto it = legends[layer].find(c);
                    if (it == legends[layer].end())
                        throw CMapSourceError(lineNo, std::string("no legend for '") + c + "'");
                    if (x0 + long(i) > last)
                        throw CMapSourceError(lineNo, "grid runs past the last column");
                    map.Set(layer, int(x0 + long(i)), int(y), it->second);
                }
                ++y;
            }
            if (!ended)
                throw CMapSourceError(lineNo, "grid without end");
            continue;
        }
        else
            throw CMapSourceError(lineNo, "unknown command: " + command);
        reader.End();
    }
    if (map.m_iSize == 0)
        throw CMapSourceError(lineNo, "no size given");
    return map;
}

std::vector<uint8_t> CMapSource::GetInfoChunk() const
{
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
    return Interleave(OBJECT, OWNER, CELLFLAGS, RESOURCE);
}

void CMapSource::AddPile(int x, int y, int good, int amount, bool anywhere)
{
    const uint8_t record[PILE_RECORD_SIZE] = {uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8),
                                              uint8_t(good), uint8_t(amount), anywhere ? PILE_ANYWHERE : uint8_t(0), 0};
    m_Piles.insert(m_Piles.end(), std::begin(record), std::end(record));
}
