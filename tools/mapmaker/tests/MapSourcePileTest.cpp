/*
 * Checks that pile lines become 8-byte records in source order and that malformed or out-of-range
 * ones are refused at their line.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/mapmaker/MapSource.h"
#include "tools/mapmaker/tests/MapSourceRefusal.h"

TEST(MapSourcePileTest, PilesBecomeEightByteRecords)
{
    const CMapSource map = CMapSource::Parse("size 16\npile 3 15 22 8 storage\npile 15 0 1 1 anywhere\n");
    ASSERT_EQ(map.GetPileCount(), 2u);
    const auto chunk = map.GetPileChunk();
    ASSERT_EQ(chunk.size(), 16u);
    const uint8_t first[8] = {3, 0, 15, 0, 22, 8, 0, 0};
    // The closing word of the line becomes byte 6: storage gives 0, as in the first record, and
    // anywhere gives 0xFE. Byte 7 is zero in both.
    const uint8_t second[8] = {15, 0, 0, 0, 1, 1, 0xFE, 0};
    EXPECT_TRUE(std::equal(first, first + 8, chunk.begin()));
    EXPECT_TRUE(std::equal(second, second + 8, chunk.begin() + 8));
}

TEST(MapSourcePileTest, PileValuesOutsideTheirRangesNameTheirLine)
{
    // The third number must be 1 to 37 and the fourth 1 to 8; an unknown closing word, a missing
    // one or extra text is refused as well.
    const char* cases[] = {
        "size 16\npile 16 0 22 1 storage\n", "size 16\npile 0 16 22 1 storage\n", "size 16\npile 0 0 0 1 storage\n",
        "size 16\npile 0 0 38 1 storage\n",  "size 16\npile 0 0 22 0 storage\n",  "size 16\npile 0 0 22 9 storage\n",
        "size 16\npile 0 0 22 1 heap\n",     "size 16\npile 0 0 22 1\n",          "size 16\npile 0 0 22 1 storage 5\n",
    };
    for (const char* text : cases)
        ExpectRefusedAtLine(text, 2);
    EXPECT_EQ(CMapSource::Parse("size 16\npile 15 15 37 8 anywhere\npile 0 0 1 1 storage\n").GetPileCount(), 2u);
}
