/*
 * Checks that settler lines become 6-byte records in source order and that malformed or
 * out-of-range ones are refused at their line.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/mapmaker/MapSource.h"
#include "tools/mapmaker/tests/MapSourceRefusal.h"

TEST(MapSourceSettlerTest, SettlersBecomeSixByteRecords)
{
    const CMapSource map = CMapSource::Parse("size 32\nsettler 3 31 1 1\nsettler 31 0 203 8\n");
    ASSERT_EQ(map.GetSettlerCount(), 2u);
    const auto chunk = map.GetSettlerChunk();
    ASSERT_EQ(chunk.size(), 12u);
    // x and y take 16 bits each, low byte first, followed by one byte for the type and one for the
    // player.
    const uint8_t first[6] = {3, 0, 31, 0, 1, 1};
    const uint8_t second[6] = {31, 0, 0, 0, 203, 8};
    EXPECT_TRUE(std::equal(first, first + 6, chunk.begin()));
    EXPECT_TRUE(std::equal(second, second + 6, chunk.begin() + 6));
}

TEST(MapSourceSettlerTest, SettlerValuesOutsideTheirRangesNameTheirLine)
{
    const char* cases[] = {
        "size 16\nsettler 16 0 1 1\n",  "size 16\nsettler 0 16 1 1\n",   "size 16\nsettler 0 0 0 1\n",
        "size 16\nsettler 0 0 61 1\n",  "size 16\nsettler 0 0 200 1\n",  "size 16\nsettler 0 0 206 1\n",
        "size 16\nsettler 0 0 1 0\n",   "size 16\nsettler 0 0 1 9\n",    "size 16\nsettler 0 0 1\n",
        "size 16\nsettler 0 0 1 1 5\n",
    };
    for (const char* text : cases)
        ExpectRefusedAtLine(text, 2);
    // Valid types form two separate ranges, 1 to 60 and 201 to 205. This source uses both ends of
    // each, while 61, 200 and 206 above lie just outside.
    const CMapSource edges =
        CMapSource::Parse("size 16\nsettler 15 15 60 8\nsettler 0 0 1 1\nsettler 1 0 201 1\nsettler 2 0 205 8\n");
    EXPECT_EQ(edges.GetSettlerCount(), 4u);
}
