#pragma once
// The adaptive symbol code shared by the block compressor and decoder:
// symbol counts, the rank order of the 274 symbols and the 16 code groups.
// Both sides run the same rebuild from their own counts, so only the group
// widths travel in the stream.

#include <array>
#include <cstdint>

namespace PackFormat
{
constexpr int SYMBOL_COUNT = 274;
constexpr int FIRST_LENGTH_SYMBOL = 256;   // 256..271: match-length classes
constexpr int SYMBOL_REBUILD = 272;        // the new group widths follow
constexpr int SYMBOL_END_OF_BLOCK = 273;
constexpr int GROUP_COUNT = 16;
constexpr int GROUP_BITS = 4;              // a code starts with its group number
constexpr int MAX_GROUP_WIDTH = 8;
constexpr int REBUILD_INTERVAL = 4096;     // symbols between two rebuilds
constexpr int MIN_MATCH = 4;
constexpr int MAX_MATCH = 521;
constexpr uint32_t MAX_DISTANCE = 65535;
constexpr uint32_t WINDOW_SIZE = 65536;
constexpr uint32_t WINDOW_MASK = WINDOW_SIZE - 1;
constexpr int DISTANCE_CLASS_BITS = 3;
constexpr int DISTANCE_LOW_BITS = 9;

// Number of extra bits of match-length class symbol 256 + c.
constexpr int LengthExtraBits(int c) { return c < 8 ? 0 : c - 7; }
// Smallest match length of length class symbol 256 + c.
constexpr int LengthBase(int c) { return c < 8 ? MIN_MATCH + c : 10 + (1 << (c - 7)); }
}  // namespace PackFormat

class CPackSymbolModel
{
public:
    using TWidths = std::array<uint8_t, PackFormat::GROUP_COUNT>;
    // Counts of the symbols in their new rank order, as they were before halving.
    using TRankCounts = std::array<int32_t, PackFormat::SYMBOL_COUNT>;

    CPackSymbolModel();

    // Adds one to a symbol's counter (16-bit, wrapping like the stored format's).
    void Count(int symbol) { m_aCounts[symbol] = static_cast<int16_t>(m_aCounts[symbol] + 1); }

    // Sorts the symbols by count (descending, then by symbol descending) into
    // the new rank order, halves every count, and returns the counts before
    // halving in rank order.
    TRankCounts RankAndHalve();

    // Lays the groups out from rank 0 with the given ascending widths.
    void SetWidths(const TWidths& widths);

    int GetSymbolAtRank(int rank) const { return m_aRankToSymbol[rank]; }
    int GetWidth(int group) const { return m_aWidths[group]; }
    int GetFirstRank(int group) const { return m_aFirstRank[group]; }

private:
    std::array<int16_t, PackFormat::SYMBOL_COUNT> m_aCounts{};
    std::array<uint16_t, PackFormat::SYMBOL_COUNT> m_aRankToSymbol{};
    TWidths m_aWidths{};
    std::array<uint16_t, PackFormat::GROUP_COUNT> m_aFirstRank{};
};
