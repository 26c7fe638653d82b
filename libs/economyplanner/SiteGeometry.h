// Cells, blocks and packed positions as the planner reckons them.
#pragma once

#include <cstdint>

namespace SiteGeometry {

inline constexpr int32_t BLOCK_CELLS = 16;

inline constexpr int32_t XOf(uint32_t nPacked) { return static_cast<int32_t>(nPacked & 0xFFFF); }
inline constexpr int32_t YOf(uint32_t nPacked) { return static_cast<int32_t>(nPacked >> 16); }
inline constexpr uint32_t Pack(int32_t nX, int32_t nY) {
    return static_cast<uint32_t>(nX & 0xFFFF) | (static_cast<uint32_t>(nY & 0xFFFF) << 16);
}

// A block in the block lists: X + Y * 65536, wrapping as an unsigned word.
inline constexpr uint32_t PackBlock(int32_t nBlockX, int32_t nBlockY) {
    return static_cast<uint32_t>(nBlockX) + static_cast<uint32_t>(nBlockY) * 65536u;
}

// Steps between two cells of the six-neighbour grid: a move along both axes
// in the same direction is one step.
inline constexpr int32_t GridDistance(int32_t nX1, int32_t nY1, int32_t nX2, int32_t nY2) {
    const int32_t nDX = nX2 - nX1;
    const int32_t nDY = nY2 - nY1;
    const int32_t nAX = nDX < 0 ? -nDX : nDX;
    const int32_t nAY = nDY < 0 ? -nDY : nDY;
    if ((nDX < 0 && nDY > 0) || (nDX > 0 && nDY < 0)) return nAX + nAY;
    return nAX > nAY ? nAX : nAY;
}

inline constexpr int32_t GridDistance(uint32_t nA, uint32_t nB) {
    return GridDistance(XOf(nA), YOf(nA), XOf(nB), YOf(nB));
}

}  // namespace SiteGeometry
