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
    // One key per symbol, count above symbol: sorting the keys descending
    // orders by count, then by symbol, both descending. The order is
    // total, so any correct sort gives the same ranks.
    std::array<uint32_t, SYMBOL_COUNT> keys;
    for (int s = 0; s < SYMBOL_COUNT; ++s)
        keys[s] = static_cast<uint32_t>(m_aCounts[s] + 32768) << 16 | static_cast<uint32_t>(s);
    std::sort(keys.begin(), keys.end(), std::greater<uint32_t>());
    TRankCounts counts;
    for (int r = 0; r < SYMBOL_COUNT; ++r)
    {
        m_aRankToSymbol[r] = static_cast<uint16_t>(keys[r] & 0xFFFF);
        counts[r] = static_cast<int32_t>(keys[r] >> 16) - 32768;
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
