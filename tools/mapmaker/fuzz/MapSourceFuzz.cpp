// Arbitrary map sources through the parser, the game's rules and every
// chunk payload: a source is either refused with a line inside the text
// or gives payloads of exactly the sizes its map size and records call for.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/mapmaker/MapSource.h"

namespace
{
int LineCount(const std::string& text)
{
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try
    {
        CMapSource map = CMapSource::Parse(text);
        const size_t cells = size_t(map.GetSize()) * size_t(map.GetSize());
        Require(map.GetInfoChunk().size() == 24);
        Require(map.GetLandscapeChunk().size() == 4 * cells);
        Require(map.GetObjectChunk().size() == 4 * cells);
        Require(map.GetPileChunk().size() == map.GetPileCount() * size_t(CMapSource::PILE_RECORD_SIZE));
        Require(map.GetBuildingChunk().size() == map.GetBuildingCount() * size_t(CMapSource::BUILDING_RECORD_SIZE));
        Require(map.GetSettlerChunk().size() == map.GetSettlerCount() * size_t(CMapSource::SETTLER_RECORD_SIZE));
        Require(map.GetPlayersChunk().size() == 45 * size_t(map.m_uPlayers));
        for (const auto& setup : map.m_Setups)
            Require(map.GetSetupChunk(setup.first).size() == CMapSource::NAME_BYTES + 2 * size_t(map.m_uPlayers));
        for (int y = 0; y < map.GetSize(); ++y)
            for (int x = 0; x < map.GetSize(); ++x)
                Require(map.Get(CMapSource::OWNER, x, y) <= 8);
        map.CheckGameRules();
    }
    catch (const CMapSourceError& e)
    {
        Require(e.GetLine() >= 0 && e.GetLine() <= LineCount(text));
    }
    return 0;
}
