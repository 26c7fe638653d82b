/*
 * Checks the hex grid's arithmetic against values worked out by hand: distance and direction of a
 * cell delta, steps on a packed position, and the table that lists cells ring by ring. One table
 * of deltas feeds both the whole-number and the float functions. Later tests tie the tables to
 * those functions: a direction's step must give that direction again, and a spiral entry's ring
 * must be its distance.
 */
#include "WorldCore/GridGeometry.h"

#include <gtest/gtest.h>

namespace
{
struct SDeltaCase
{
    int dx, dy;
    int distance;
    // The rules differ in where one sector ends: (3, 1) counts as direction 0, the step (1, 0),
    // but as directionEx 1, the step (1, 1).
    int direction;
    int directionEx;
};

// The six steps, the sector borders where the two direction rules part, and
// deltas whose signs agree, differ or have a zero component.
const SDeltaCase kDeltaCases[] = {
    {1, 0, 1, 0, 0},     {1, 1, 1, 1, 1},      {0, 1, 1, 2, 2},    {-1, 0, 1, 3, 3},
    {-1, -1, 1, 4, 4},   {0, -1, 1, 5, 5},     {0, 0, 0, 2, 2},    {3, -2, 5, 0, 0},
    {3, 2, 3, 1, 1},     {-3, -2, 3, 4, 4},    {0, -4, 4, 5, 5},   {2, 1, 2, 1, 1},
    {1, -1, 2, 0, 0},    {1, 2, 2, 2, 1},      {-1, 1, 2, 2, 3},   {3, 1, 3, 0, 1},
    {-2, -1, 2, 3, 4},   {5, 10, 10, 2, 1},    {-7, 7, 14, 2, 3},  {100, -1, 101, 0, 0},
};

TEST(GridGeometryTest, DistanceAndDirectionsOfDeltas)
{
    for (const SDeltaCase& c : kDeltaCases)
    {
        SCOPED_TRACE(testing::Message() << "delta (" << c.dx << ", " << c.dy << ")");
        EXPECT_EQ(GetHexDistance(c.dx, c.dy), c.distance);
        EXPECT_EQ(GetDirection(c.dx, c.dy), c.direction);
        EXPECT_EQ(GetDirectionEx(c.dx, c.dy), c.directionEx);
        EXPECT_EQ(GetHexDistanceF(float(c.dx), float(c.dy)), float(c.distance));
        EXPECT_EQ(GetDirectionF(float(c.dx), float(c.dy)), c.direction);
        EXPECT_EQ(GetDirectionExF(float(c.dx), float(c.dy)), c.directionEx);
    }
}

TEST(GridGeometryTest, FloatDistanceTestsSignsOnTruncatedValues)
{
    // -0.5 truncates to 0, so the signs count as equal: the larger magnitude.
    EXPECT_FLOAT_EQ(GetHexDistanceF(2.0f, -0.5f), 2.0f);
    // -1.5 truncates to -1, so the signs differ and the untruncated magnitudes add up: 2 + 1.5.
    EXPECT_FLOAT_EQ(GetHexDistanceF(2.0f, -1.5f), 3.5f);
}

TEST(GridGeometryTest, DirectionStepsAreOppositePairsAndPackedSteps)
{
    for (int d = 0; d < DIRECTION_COUNT; ++d)
    {
        const int o = OppositeDirection(d);
        EXPECT_EQ(g_acDirDx[d], -g_acDirDx[o]);
        EXPECT_EQ(g_acDirDy[d], -g_acDirDy[o]);
        // A packed step moves one cell from a position away from the edges.
        const uint32_t moved = PackMapPos(100, 200) + g_auDirPackedStep[d];
        EXPECT_EQ(MapPosX(moved), 100 + g_acDirDx[d]);
        EXPECT_EQ(MapPosY(moved), 200 + g_acDirDy[d]);
        EXPECT_EQ(GetDirection(g_acDirDx[d], g_acDirDy[d]), d);
    }
    // Step 4 is (-1, -1). Adding 0xFFFF to a non-zero x carries one into the upper half, so that
    // half holds -2, not -1; at x = 0 the carry is missing.
    EXPECT_EQ(g_auDirPackedStep[4], 0xFFFEFFFFu);
    EXPECT_EQ(g_auDirPackedStep[5], 0xFFFF0000u);
}

TEST(GridGeometryTest, PackedPositionBlocks)
{
    // Blocks are 16 cells wide: 1023 / 16 is 63 and 47 / 16 is 2, rounded down.
    const uint32_t pos = PackMapPos(1023, 47);
    EXPECT_EQ(MapPosBlockX(pos), 63);
    EXPECT_EQ(MapPosBlockY(pos), 2);
    EXPECT_EQ(MapPosBlockX(PackMapPos(15, 0)), 0);
    EXPECT_EQ(MapPosBlockX(PackMapPos(16, 0)), 1);
}

TEST(GridGeometryTest, NeighbourOffsetsRepeatTheSixDirections)
{
    SNeighbourOffsets offsets;
    BuildNeighbourOffsets(offsets, 256);
    const int32_t expected[6] = {1, 257, 256, -1, -257, -256};
    // The second round lets a reader start at direction 5 and go on six entries without wrapping
    // the index.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(offsets.m_aiOffset[i], expected[i % 6]) << i;
}

TEST(GridGeometryTest, ShortSpiralKnownEntries)
{
    struct SEntryCase { int index, dx, dy; };
    const SEntryCase cases[] = {{0, 0, 0}, {1, 1, 0}, {6, 0, -1}, {7, 2, 0}, {18, 1, -1}, {720, 14, -1}};
    for (const SEntryCase& c : cases)
    {
        EXPECT_EQ(g_aShortSpiral[c.index].m_cDx, c.dx) << c.index;
        EXPECT_EQ(g_aShortSpiral[c.index].m_cDy, c.dy) << c.index;
    }
}

TEST(GridGeometryTest, ShortSpiralRingsStartAtRAndEndOneStepBefore)
{
    for (int ring = 1; ring <= SHORT_SPIRAL_RINGS; ++ring)
    {
        SCOPED_TRACE(ring);
        const int first = ShortSpiralRingStart(ring);
        const int last = first + 6 * ring - 1;
        // Ring k has 6 * k cells and the centre takes index 0, so ring 3 starts at 1 + 6 + 12 =
        // 19.
        EXPECT_EQ(first, 1 + 3 * ring * (ring - 1));
        EXPECT_EQ(g_aShortSpiral[first].m_cDx, ring);
        EXPECT_EQ(g_aShortSpiral[first].m_cDy, 0);
        // The ring's last cell lies one direction-1 step before its start.
        EXPECT_EQ(g_aShortSpiral[last].m_cDx, ring - 1);
        EXPECT_EQ(g_aShortSpiral[last].m_cDy, -1);
    }
    EXPECT_EQ(ShortSpiralRingStart(SHORT_SPIRAL_RINGS) + 6 * SHORT_SPIRAL_RINGS, SHORT_SPIRAL_SIZE);
}

TEST(GridGeometryTest, ShortSpiralListsEveryCellWithinFifteenOnce)
{
    bool seen[31][31] = {};
    for (int i = 0; i < SHORT_SPIRAL_SIZE; ++i)
    {
        const SShortSpiralEntry& e = g_aShortSpiral[i];
        EXPECT_EQ(e.m_cRing, GetHexDistance(e.m_cDx, e.m_cDy)) << i;
        EXPECT_EQ(e.m_cUnused, 0);
        // Tested before the cell is marked, so a cell listed twice fails here. The + 15 moves
        // -15..15 to 0..30.
        EXPECT_FALSE(seen[e.m_cDx + 15][e.m_cDy + 15]) << i;
        seen[e.m_cDx + 15][e.m_cDy + 15] = true;
    }
    // The other way round: no cell within 15 is missing, and corners such as (15, -15), at
    // distance 30, stay unmarked.
    for (int dx = -15; dx <= 15; ++dx)
        for (int dy = -15; dy <= 15; ++dy)
            EXPECT_EQ(seen[dx + 15][dy + 15], GetHexDistance(dx, dy) <= 15) << dx << "," << dy;
}

TEST(GridGeometryTest, SpiralOffsetsFollowTheTable)
{
    int32_t offsets[SHORT_SPIRAL_SIZE];
    BuildSpiralOffsets(offsets, 128);
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[6], -128);
    // Entry 720 is (14, -1): one row of 128 back, 14 cells on.
    EXPECT_EQ(offsets[720], 14 - 128);
}
}  // namespace
