#pragma once
// The geometry the whole program shares on the six-neighbour cell grid:
// packed positions, the six directions and their steps, the grid distance,
// the direction towards a cell, neighbour and short-spiral offset tables.
// Everything here is a free function over plain data.

#include <array>
#include <cstdint>

// Largest map side in cells; maps are square.
constexpr int MAX_MAP_WIDTH = 1024;

// Block grid: 16 by 16 cells per block, 64 columns, 66 rows (row 0 and row
// 65 are margin rows around the 64 rows of a largest map).
constexpr int BLOCK_SHIFT = 4;
constexpr int BLOCK_COLUMNS = 64;
constexpr int BLOCK_ROWS = 66;

// Direction value meaning "no step".
constexpr int DIRECTION_NONE = 8;
constexpr int DIRECTION_COUNT = 6;

// A packed map position: x in the low 16 bits, y in the high 16 bits.
inline uint32_t PackMapPos(int x, int y)
{
    return (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xffffu);
}
inline int MapPosX(uint32_t pos) { return static_cast<int>(pos & 0xffffu); }
inline int MapPosY(uint32_t pos) { return static_cast<int>(pos >> 16); }
inline int MapPosBlockX(uint32_t pos) { return static_cast<int>((pos >> BLOCK_SHIFT) & 0xfffu); }
inline int MapPosBlockY(uint32_t pos) { return static_cast<int>(pos >> 20); }

// Neighbour steps of directions 0..5, in the fixed order every part relies on.
extern const int8_t g_acDirDx[DIRECTION_COUNT];
extern const int8_t g_acDirDy[DIRECTION_COUNT];
// The same steps as packed-position increments (two's complement, so
// direction 4 is 0xFFFEFFFF and direction 5 is 0xFFFF0000).
extern const uint32_t g_auDirPackedStep[DIRECTION_COUNT];

inline int OppositeDirection(int dir) { return (dir + 3) % DIRECTION_COUNT; }

// Grid distance of a delta: |dx| + |dy| when the signs differ, else the
// larger magnitude.
inline int GetHexDistance(int dx, int dy)
{
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    if ((dx ^ dy) < 0)
        return ax + ay;
    return ax > ay ? ax : ay;
}

// Direction 0..5 nearest to the delta; 2 for a zero delta.
int GetDirection(int dx, int dy);
// Direction 0..5 on the rotated axes (dx + dy, dx - dy); differs from
// GetDirection on some sector borders.
int GetDirectionEx(int dx, int dy);

// Single-precision forms with the same rules. The distance decides whether
// the signs differ on the values truncated to integers.
float GetHexDistanceF(float dx, float dy);
int GetDirectionF(float dx, float dy);
int GetDirectionExF(float dx, float dy);

// Twelve cell-index offsets for one map width: directions 0..5 and then the
// same six again, so direction d + k (d, k in 0..5) is read at index d + k.
struct SNeighbourOffsets
{
    int32_t m_aiOffset[2 * DIRECTION_COUNT];
};
void BuildNeighbourOffsets(SNeighbourOffsets& offsets, int width);

// The short spiral: every cell within grid distance 15 of a centre, ring by
// ring. Ring r (1..15) has 6r entries starting at index 1 + 3r(r - 1).
constexpr int SHORT_SPIRAL_RINGS = 15;
constexpr int SHORT_SPIRAL_SIZE = 721;

struct SShortSpiralEntry
{
    int8_t m_cDx;
    int8_t m_cDy;
    int8_t m_cRing;     // ring number = grid distance from the centre
    int8_t m_cUnused;   // always 0
};

namespace GridGeometryDetail
{
// Ring r starts at (r, 0) and walks r steps each in directions 2, 3, 4, 5, 0
// and r - 1 steps in direction 1: 6r cells in all.
constexpr std::array<SShortSpiralEntry, SHORT_SPIRAL_SIZE> BuildShortSpiral()
{
    constexpr int8_t dx[DIRECTION_COUNT] = {1, 1, 0, -1, -1, 0};
    constexpr int8_t dy[DIRECTION_COUNT] = {0, 1, 1, 0, -1, -1};
    constexpr int legs[DIRECTION_COUNT] = {2, 3, 4, 5, 0, 1};
    std::array<SShortSpiralEntry, SHORT_SPIRAL_SIZE> table{};
    int n = 1;
    for (int ring = 1; ring <= SHORT_SPIRAL_RINGS; ++ring)
    {
        int x = ring;
        int y = 0;
        table[n++] = {static_cast<int8_t>(x), 0, static_cast<int8_t>(ring), 0};
        for (int leg = 0; leg < DIRECTION_COUNT; ++leg)
        {
            const int steps = leg == DIRECTION_COUNT - 1 ? ring - 1 : ring;
            for (int s = 0; s < steps; ++s)
            {
                x += dx[legs[leg]];
                y += dy[legs[leg]];
                table[n++] = {static_cast<int8_t>(x), static_cast<int8_t>(y), static_cast<int8_t>(ring), 0};
            }
        }
    }
    return table;
}
}  // namespace GridGeometryDetail

inline constexpr std::array<SShortSpiralEntry, SHORT_SPIRAL_SIZE> g_aShortSpiral =
    GridGeometryDetail::BuildShortSpiral();

inline int ShortSpiralRingStart(int ring) { return ring == 0 ? 0 : 1 + 3 * ring * (ring - 1); }

// Fills the 721 cell-index offsets dx + dy * width of the short spiral.
void BuildSpiralOffsets(int32_t (&offsets)[SHORT_SPIRAL_SIZE], int width);
