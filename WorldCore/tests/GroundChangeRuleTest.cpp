#include "WorldCore/GroundChangeRule.h"

#include <gtest/gtest.h>

#include <vector>

#include "WorldCore/MapLayer.h"

namespace
{
constexpr int SIZE = 10;

// Grass with one water cell at (5, 5), rock at (2, 7), slow ground at (7, 2)
// and an undefined ground type at (7, 7).
std::vector<T_GFX_MAP_ELEMENT> Ground()
{
    std::vector<T_GFX_MAP_ELEMENT> cells(SIZE * SIZE);
    for (T_GFX_MAP_ELEMENT& c : cells)
        c.m_byGroundType = 16;
    cells[5 + 5 * SIZE].m_byGroundType = 5;
    cells[2 + 7 * SIZE].m_byGroundType = 80;
    cells[7 + 2 * SIZE].m_byGroundType = 17;
    cells[7 + 7 * SIZE].m_byGroundType = 19;
    return cells;
}
}  // namespace

TEST(GroundChangeRuleTest, WalkableLandTurnsIntoWalkableLandAwayFromTheEdgeAndTheShore)
{
    const std::vector<T_GFX_MAP_ELEMENT> cells = Ground();
    const struct
    {
        int x, y, type;
        bool allowed;
    } cases[] = {
        {3, 3, 28, true},   {3, 3, 29, true},   {3, 3, 16, true},  {3, 3, 17, true},  // land and slow land
        {3, 3, 5, false},   {3, 3, 80, false},  {3, 3, 19, false},                    // water, rock, undefined
        {3, 3, -1, false},  {3, 3, 256, false},                                       // no ground type
        {1, 3, 28, true},   {8, 3, 28, true},   {3, 1, 28, true},  {3, 8, 28, true},  // next to the edge
        {0, 3, 28, false},  {9, 3, 28, false},  {3, 0, 28, false}, {3, 9, 28, false}, // on the edge
        {-1, 3, 28, false}, {10, 3, 28, false}, {3, -1, 28, false},                   // off the map
        {2, 7, 28, false},  {7, 2, 28, true},   {7, 7, 28, false},                    // rock, slow, undefined now
        {5, 5, 28, false},                                                            // water itself
        {6, 5, 28, false},  {6, 6, 28, false},  {5, 6, 28, false},                    // the six shore cells
        {4, 5, 28, false},  {4, 4, 28, false},  {5, 4, 28, false},
        {6, 4, 28, true},   {4, 6, 28, true},   {7, 5, 28, true},                     // two steps from the water
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsGroundChangeAllowed(cells.data(), SIZE, SIZE, c.x, c.y, c.type), c.allowed)
            << c.x << "," << c.y << " to " << c.type;
    EXPECT_FALSE(IsGroundChangeAllowed(nullptr, SIZE, SIZE, 3, 3, 28));
}
