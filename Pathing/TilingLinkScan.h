#pragma once
// The neighbour scan of the full tiling build: every pair of different
// tiles that meet on a map of tile ids, read four cells at a time.

#include <cstdint>
#include <vector>

class CTilingLinkScan
{
public:
    // Appends a << 16 | b and b << 16 | a for the cells of tile a whose
    // neighbour to the right, lower right or below (directions 0, 1 and 2)
    // is another tile b; ids from `first` to `highest` (below 0x8000) are
    // tiles. A pair met again along a border, within a few cells of a row or
    // as the tile's last pair, is not appended again: a pair may appear more
    // than once, though not once per cell, and the caller drops repeats.
    void CollectPairs(const uint16_t* map, int width, uint16_t first, uint16_t highest, std::vector<uint32_t>& pairs);

private:
    std::vector<uint16_t> m_awLastPartner;  // by tile: the partner of its last pair, 0 for none
};
