/*
 * Checks the 16-bit CRC against known values, against entries of its table, and against itself in
 * its two forms. The form that takes one byte serves as the reference for the form that takes a
 * block.
 */
#include "BaseLib/Crc16.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

TEST(Crc16Test, KnownValues)
{
    struct SCase
    {
        std::string text;
        uint16_t crc;
    };
    const SCase cases[] = {
        {"", 0x0000},
        {"abc", 0x9738},
        {"123456789", 0xBB3D},  // the check value of CRC-16/ARC
    };
    for (const SCase& c : cases)
    {
        CCrc16 crc;
        for (char ch : c.text)
            crc.Update(static_cast<uint8_t>(ch));
        EXPECT_EQ(crc.GetValue(), c.crc) << c.text;
        CCrc16 whole;
        whole.Update(c.text.data(), c.text.size());
        EXPECT_EQ(whole.GetValue(), c.crc) << c.text;
    }
    // The CRC of abc with its two bytes swapped: 0x9738 becomes 0x3897.
    EXPECT_EQ(ComputeContainerChecksum("abc", 3), 0x3897u);
    EXPECT_EQ(ComputeContainerChecksum("", 0), 0u);
}

TEST(Crc16Test, TableIsTheReflectedPolynomial)
{
    const uint16_t* table = CCrc16::Table();
    EXPECT_EQ(table[0], 0x0000);
    EXPECT_EQ(table[1], 0xC0C1);
    // Index 128 has only its top bit set: seven right shifts bring it to 1, and the eighth step
    // leaves the polynomial itself.
    EXPECT_EQ(table[128], 0xA001);
    EXPECT_EQ(table[255], 0x4040);
}

// The block form takes eight bytes a step; it must give the byte-at-a-time
// value for every length, start alignment and register carried in.
TEST(Crc16Test, BlockFormMatchesByteForm)
{
    std::mt19937 rng(16);
    // The 16 spare bytes cover the offset: at most 15 + 4095 = 4110 bytes are reached.
    std::vector<uint8_t> bytes(4096 + 16);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(rng());
    for (int trial = 0; trial < 2000; ++trial)
    {
        const size_t offset = rng() % 16;
        // The first 64 trials take each length from 0 to 63 once, where the leftover bytes after
        // whole steps matter most.
        const size_t length = trial < 64 ? size_t(trial) : rng() % 4096;
        // The split may be 0 or the full length, so either part can be empty. The second part
        // starts with the register the first one left.
        const size_t split = length == 0 ? 0 : rng() % (length + 1);
        CCrc16 single;
        for (size_t i = 0; i < length; ++i)
            single.Update(bytes[offset + i]);
        CCrc16 blocks;
        blocks.Update(&bytes[offset], split);
        blocks.Update(&bytes[offset + split], length - split);
        ASSERT_EQ(blocks.GetValue(), single.GetValue()) << "offset " << offset << ", length " << length;
    }
}
