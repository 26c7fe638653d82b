/*
 * Checks Adler32 against a known value, against a slow reference that reduces after each byte, and
 * against itself when a buffer is summed in two parts. Start values matter throughout, because a
 * checksum is continued by passing the previous result back in.
 */
#include "BaseLib/Adler32.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
// The checksum by its definition, one byte and one reduction at a time.
uint32_t ReferenceAdler32(const std::vector<uint8_t>& vec, uint32_t uStart)
{
    uint64_t s1 = uStart & 0xFFFF;
    uint64_t s2 = uStart >> 16;
    for (uint8_t b : vec)
    {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    // The high half holds the sum of sums, the low half the byte sum.
    return static_cast<uint32_t>(s2 << 16 | s1);
}

TEST(Adler32Test, KnownValues)
{
    const std::string s = "Wikipedia";
    EXPECT_EQ(Adler32(s.data(), s.size(), 1), 0x11E60398u);
    EXPECT_EQ(Adler32(s.data(), 0, 0x12345678u), 0x12345678u) << "no bytes give the start value";
    EXPECT_EQ(Adler32(nullptr, 10, 7), 7u);
}

TEST(Adler32Test, MatchesTheDefinitionAcrossRunBoundaries)
{
    std::mt19937 random(42);
    // 5552 is the well-known longest run that 32-bit sums hold before a reduction; 0xFFF0 is
    // 65520, the largest reduced half.
    for (size_t iLength : {1u, 15u, 16u, 17u, 5551u, 5552u, 5553u, 11104u, 20000u})
        for (uint32_t uStart : {1u, 0u, 0xFFF0FFF0u, 0x0001ABCDu})
        {
            std::vector<uint8_t> vec(iLength);
            for (uint8_t& b : vec)
                b = static_cast<uint8_t>(random() | 0xF0); // many high bytes to push the sums
            EXPECT_EQ(Adler32(vec.data(), vec.size(), uStart), ReferenceAdler32(vec, uStart))
                << iLength << " from " << uStart;
        }
}

TEST(Adler32Test, ContinuesFromAStartValue)
{
    const std::vector<uint8_t> vec(10000, 0xAB);
    const uint32_t uFirst = Adler32(vec.data(), 3000, 1);
    EXPECT_EQ(Adler32(vec.data() + 3000, 7000, uFirst), Adler32(vec.data(), vec.size(), 1));
}
} // namespace
