#include "BaseLib/PackSymbolModel.h"

#include <algorithm>
#include <functional>

using namespace PackFormat;

namespace
{
constexpr CPackSymbolModel::TWidths INITIAL_WIDTHS = {2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5};
}

CPackSymbolModel::CPackSymbolModel()
{
    // Initial order: the length classes, then the most frequent bytes of
    // game data (0, blank, '0', 255), the other bytes, the control symbols.
    int rank = 0;
    for (int s = FIRST_LENGTH_SYMBOL; s < SYMBOL_REBUILD; ++s)
        m_aRankToSymbol[rank++] = static_cast<uint16_t>(s);
    for (int s : {0, 32, 48, 255})
        m_aRankToSymbol[rank++] = static_cast<uint16_t>(s);
    for (int s = 1; s <= 254; ++s)
        if (s != 32 && s != 48)
            m_aRankToSymbol[rank++] = static_cast<uint16_t>(s);
    m_aRankToSymbol[rank++] = SYMBOL_REBUILD;
    m_aRankToSymbol[rank++] = SYMBOL_END_OF_BLOCK;
    SetWidths(INITIAL_WIDTHS);
}

CPackSymbolModel::TRankCounts CPackSymbolModel::RankAndHalve()
{
    // Ranks by count, then by symbol, both descending: the symbols in
    // descending order, sorted stably by count descending, a byte of the
    // (offset, unsigned) count at a time, the low byte first. A pass in
    // which every count shares its byte leaves the order as it is.
    std::array<uint16_t, SYMBOL_COUNT> order;
    std::array<uint16_t, SYMBOL_COUNT> sorted;
    std::array<uint16_t, SYMBOL_COUNT> key;
    for (int s = 0; s < SYMBOL_COUNT; ++s)
    {
        order[s] = static_cast<uint16_t>(SYMBOL_COUNT - 1 - s);
        key[s] = static_cast<uint16_t>(m_aCounts[s] + 32768);
    }
    for (int shift = 0; shift < 16; shift += 8)
    {
        std::array<int, 257> start{};  // start[255 - b]: first place of byte b
        for (int s = 0; s < SYMBOL_COUNT; ++s)
            ++start[256 - ((key[s] >> shift) & 0xFF)];
        if (std::find(start.begin(), start.end(), SYMBOL_COUNT) != start.end())
            continue;
        for (int b = 1; b < 257; ++b)
            start[b] += start[b - 1];
        for (const uint16_t s : order)
            sorted[start[255 - ((key[s] >> shift) & 0xFF)]++] = s;
        order = sorted;
    }
    TRankCounts counts;
    for (int r = 0; r < SYMBOL_COUNT; ++r)
    {
        m_aRankToSymbol[r] = order[r];
        counts[r] = static_cast<int32_t>(m_aCounts[order[r]]);
    }
    for (int16_t& c : m_aCounts)
        c = static_cast<int16_t>(c >> 1);
    return counts;
}

void CPackSymbolModel::SetWidths(const TWidths& widths)
{
    m_aWidths = widths;
    uint32_t first = 0;
    for (int g = 0; g < GROUP_COUNT; ++g)
    {
        m_aFirstRank[g] = static_cast<uint16_t>(std::min<uint32_t>(first, 0xFFFF));
        first += 1u << widths[g];
    }
}
