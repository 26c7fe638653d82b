/*
 * Holds the direction steps and turns cell deltas into directions, distances and index offsets.
 * The integer and float direction functions share one template each, so their rules cannot drift
 * apart. Offset tables depend on the map width and must be rebuilt when it changes.
 */
#include "WorldCore/GridGeometry.h"

#include <cmath>

const int8_t g_acDirDx[DIRECTION_COUNT] = {1, 1, 0, -1, -1, 0};
const int8_t g_acDirDy[DIRECTION_COUNT] = {0, 1, 1, 0, -1, -1};
// Adding a step wraps modulo 2 to the 32nd: 0x00020005 plus direction 3 gives 0x00020004.
const uint32_t g_auDirPackedStep[DIRECTION_COUNT] = {
    0x00001u, 0x10001u, 0x10000u, 0xFFFFFFFFu, 0xFFFEFFFFu, 0xFFFF0000u};

namespace
{
// Direction by the three half-plane tests of GetDirection.
constexpr uint8_t kDirectionBySector[8] = {0, 1, 2, 2, 5, 3, 4, 3};

// The direction rules on integers and on single-precision values alike.
template <typename T>
int DirectionOf(T dx, T dy)
{
    // Each test sets one index bit: (0, -1) passes only the first, giving index 4 and direction 5.
    const int index = 4 * (dx < -dy) + 2 * (2 * dx <= dy) + (dx <= 2 * dy);
    return kDirectionBySector[index];
}

template <typename T>
int DirectionExOf(T dx, T dy)
{
    T c = dx + dy;
    T d = dx - dy;
    // Folds the delta into one half-plane and adds 3 for the opposite half: (-1, 0) becomes c = 1,
    // d = 1 and yields 3.
    const bool flipped = c < 0 || (c == 0 && d < 0);
    if (flipped)
    {
        c = -c;
        d = -d;
    }
    return 3 * flipped + (2 * d <= -c) + (2 * d <= c);
}
}  // namespace

int GetDirection(int dx, int dy)
{
    return DirectionOf(dx, dy);
}

int GetDirectionEx(int dx, int dy)
{
    return DirectionExOf(dx, dy);
}

int GetDirectionF(float dx, float dy)
{
    return DirectionOf(dx, dy);
}

int GetDirectionExF(float dx, float dy)
{
    return DirectionExOf(dx, dy);
}

float GetHexDistanceF(float dx, float dy)
{
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    // 0.5 and -0.5 both truncate to 0, so the result is 0.5, not 1.
    if ((static_cast<int>(dx) ^ static_cast<int>(dy)) < 0)
        return ax + ay;
    return ax > ay ? ax : ay;
}

void BuildNeighbourOffsets(SNeighbourOffsets& offsets, int width)
{
    for (int i = 0; i < 2 * DIRECTION_COUNT; ++i)
    {
        const int dir = i % DIRECTION_COUNT;
        offsets.m_aiOffset[i] = g_acDirDx[dir] + g_acDirDy[dir] * width;
    }
}

void BuildSpiralOffsets(int32_t (&offsets)[SHORT_SPIRAL_SIZE], int width)
{
    for (int i = 0; i < SHORT_SPIRAL_SIZE; ++i)
        offsets[i] = g_aShortSpiral[i].m_cDx + g_aShortSpiral[i].m_cDy * width;
}
