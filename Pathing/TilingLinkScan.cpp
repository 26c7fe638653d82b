#include "Pathing/TilingLinkScan.h"

#include <bit>
#include <cstring>

namespace
{
// Four map entries as the 16-bit lanes of one word, lane i the entry at
// cells[i].
static_assert(std::endian::native == std::endian::little, "lane i of a loaded word is the entry at i");
inline uint64_t Load4(const uint16_t* cells)
{
    uint64_t word;
    std::memcpy(&word, cells, sizeof word);
    return word;
}

constexpr uint64_t LANE_ONES = 0x0001000100010001;
constexpr uint64_t LANE_HIGH = 0x8000 * LANE_ONES;
constexpr uint64_t LANE_LOW = 0x7FFF * LANE_ONES;

// The high bit of each lane where a and b differ.
inline uint64_t DifferentLanes(uint64_t a, uint64_t b)
{
    const uint64_t v = a ^ b;
    return (((v & LANE_LOW) + LANE_LOW) | v) & LANE_HIGH;
}

// The high bit of each lane that holds an id from `first` to `highest`
// (below 0x8000). Each difference keeps within its lane: the minuend has
// the lane's high bit set and the subtrahend is below 0x8000.
inline uint64_t LanesInRange(uint64_t v, uint64_t first, uint64_t highest)
{
    const uint64_t low = v & LANE_LOW;
    const uint64_t atLeastFirst = (low | LANE_HIGH) - first * LANE_ONES;
    const uint64_t atMostHighest = (highest * LANE_ONES | LANE_HIGH) - low;
    return atLeastFirst & atMostHighest & ~v & LANE_HIGH;
}
}  // namespace

void CTilingLinkScan::CollectPairs(const uint16_t* map, int width, uint16_t first, uint16_t highest,
                                   std::vector<uint32_t>& pairs)
{
    const auto isTile = [first, highest](uint16_t id) { return id >= first && id <= highest; };
    // A vertical border meets its pair again on every row.
    m_awLastPartner.assign(size_t(highest) + 1, 0);
    uint16_t* lastPartner = m_awLastPartner.data();
    for (int y = 0; y < width - 1; ++y)
    {
        uint32_t recent[3] = {0, 0, 0};  // cells along a border repeat their pair
        const uint16_t* row = map + size_t(y) * size_t(width);
        const uint16_t* below = row + width;
        const uint16_t* above = row - width;  // read from the second row on
        // The pairs of a cell that holds a tile.
        auto scanCell = [&](int x) __attribute__((always_inline)) {
            const uint16_t a = row[x];
            for (const uint16_t b : {row[x + 1], below[x + 1], below[x]})
            {
                if (b == a || !isTile(b))
                    continue;
                const uint32_t pair = uint32_t(a) << 16 | b;
                if (pair == recent[0] || pair == recent[1] || pair == recent[2] || lastPartner[a] == b)
                    continue;
                recent[2] = recent[1];
                recent[1] = recent[0];
                recent[0] = pair;
                lastPartner[a] = b;
                pairs.push_back(pair);
                pairs.push_back(uint32_t(b) << 16 | a);
            }
        };
        // Cells 0 .. width - 2, four at a time while four remain: only a
        // cell that holds a tile and differs from one of its three
        // neighbours can add a pair. Most of the map is runs inside tiles,
        // open water or other non-tiles, whose words show no such lane.
        int x = 0;
        for (; x + 4 <= width - 1; x += 4)
        {
            const uint64_t here = Load4(row + x);
            const uint64_t right = Load4(row + x + 1), lowerRight = Load4(below + x + 1), lower = Load4(below + x);
            if (here == right && here == lowerRight && here == lower)
                continue;
            const uint64_t newRight = DifferentLanes(here, right);
            const uint64_t newLower = DifferentLanes(here, lower);
            uint64_t work = (newRight | DifferentLanes(here, lowerRight) | newLower) & LanesInRange(here, first, highest);
            if (!work)
                continue;
            // Along a border a cell adds nothing new. Its right neighbour
            // and its left one hold its tile, and its lower neighbours the
            // same tile: its left neighbour met that one to the lower right.
            // Or it holds the tile above it, and so does its lower
            // neighbour, and its right neighbours the same tile: the cell
            // above met that one to the lower right. Before the row, 0 (no
            // tile) stands in for the left neighbour.
            const uint64_t left = x > 0 ? Load4(row + x - 1) : here << 16;
            work &= DifferentLanes(here, left) | newRight | DifferentLanes(lowerRight, lower);
            if (y > 0)
                work &= DifferentLanes(here, Load4(above + x)) | DifferentLanes(lowerRight, right) | newLower;
            for (; work; work &= work - 1)
                scanCell(x + std::countr_zero(work) / 16);
        }
        for (; x < width - 1; ++x)
            if (isTile(row[x]))
                scanCell(x);
    }
}
