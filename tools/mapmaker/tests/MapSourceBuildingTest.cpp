/*
 * Checks that building lines turn into 20-byte records in source order and that a value outside
 * its range is refused at its own line.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/mapmaker/MapSource.h"
#include "tools/mapmaker/tests/MapSourceRefusal.h"

TEST(MapSourceBuildingTest, BuildingsBecomeTwentyByteRecords)
{
    const CMapSource map = CMapSource::Parse("size 32\nbuilding 20 2 3 1\n"
                                             "building 31 31 46 8 manned 1 0 2 0 0 0 0 0 255\n");
    ASSERT_EQ(map.GetBuildingCount(), 2u);
    const auto chunk = map.GetBuildingChunk();
    ASSERT_EQ(chunk.size(), 40u);
    const uint8_t first[20] = {20, 0, 2, 0, 3, 1, 0};
    // Bytes 0 to 3 are x and y in 16 bits each, then come type and player. Byte 6 is 1 for manned,
    // bytes 7 to 15 take the nine numbers after that word, and the last four stay zero.
    const uint8_t second[20] = {31, 0, 31, 0, 46, 8, 1, 1, 0, 2, 0, 0, 0, 0, 0, 255};
    EXPECT_TRUE(std::equal(first, first + 20, chunk.begin()));
    EXPECT_TRUE(std::equal(second, second + 20, chunk.begin() + 20));
}

TEST(MapSourceBuildingTest, BuildingValuesOutsideTheirRangesNameTheirLine)
{
    // The type must be 1 to 79 and the player 1 to 8. After manned exactly nine numbers of at most
    // 255 must follow, so three, ten or a 256 are refused.
    const char* cases[] = {
        "size 16\nbuilding 16 0 3 1\n",        "size 16\nbuilding 0 16 3 1\n",
        "size 16\nbuilding 0 0 0 1\n",         "size 16\nbuilding 0 0 80 1\n",
        "size 16\nbuilding 0 0 3 0\n",         "size 16\nbuilding 0 0 3 9\n",
        "size 16\nbuilding 0 0 3\n",           "size 16\nbuilding 0 0 3 1 soldiers\n",
        "size 16\nbuilding 0 0 46 1 manned 1 2 3\n",
        "size 16\nbuilding 0 0 46 1 manned 1 0 0 0 0 0 0 0 256\n",
        "size 16\nbuilding 0 0 46 1 manned 1 0 0 0 0 0 0 0 0 0\n",
    };
    for (const char* text : cases)
        ExpectRefusedAtLine(text, 2);
    EXPECT_EQ(CMapSource::Parse("size 16\nbuilding 15 15 79 8\nbuilding 0 0 1 1\n").GetBuildingCount(), 2u);
}
