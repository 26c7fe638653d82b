#include "BaseLib/LfsrCipher.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<uint8_t> Keystream(std::string_view key, size_t n)
{
    std::vector<uint8_t> bytes(n, 0);
    CLfsrCipher cipher(key);
    cipher.Process(bytes.data(), bytes.size());
    return bytes;
}
}  // namespace

TEST(LfsrCipherTest, ProcessingTwiceRestoresTheData)
{
    std::vector<uint8_t> data(24);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37 + 1);
    const std::vector<uint8_t> original = data;
    CLfsrCipher first;
    first.Process(data.data(), data.size());
    EXPECT_NE(data, original);
    CLfsrCipher second;
    second.Process(data.data(), data.size());
    EXPECT_EQ(data, original);
}

TEST(LfsrCipherTest, KeySchedule)
{
    // A short key repeats itself up to 12 characters; characters past 12 do not count.
    EXPECT_EQ(Keystream("abc", 32), Keystream("abcabcabcabc", 32));
    EXPECT_EQ(Keystream("abcdefghijklXYZ", 32), Keystream("abcdefghijkl", 32));
    // The empty key is the fallback key.
    EXPECT_EQ(Keystream("", 32), Keystream(LfsrConstants::FALLBACK_KEY, 32));
    EXPECT_NE(Keystream("abc", 32), Keystream("abd", 32));
    // Keys whose register bytes are all zero still give a stream.
    const std::vector<uint8_t> zeroKey = Keystream(std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0", 12), 64);
    EXPECT_NE(zeroKey, std::vector<uint8_t>(64, 0));
}

TEST(LfsrCipherTest, KeystreamsAreFixed)
{
    // Every stored chunk header and scrambled archive member was made with
    // these streams; a change to the registers, masks, key schedule or bit
    // order makes all of them unreadable. The bytes were computed from the
    // register rules independently of this class.
    struct SCase
    {
        std::string_view key;
        std::vector<uint8_t> expected;
    };
    const SCase cases[] = {
        {LfsrConstants::CONTAINER_KEY, {0xf0, 0x22, 0x68, 0xe2, 0xd3, 0xcd, 0x20, 0xef, 0x11, 0xfb, 0x21, 0x2d,
                                        0x35, 0x3c, 0xde, 0x69, 0x98, 0xdc, 0x60, 0x16, 0xe7, 0x2d, 0xf8, 0xc6}},
        // A character above 127 counts as a negative 8-bit value in the key schedule.
        {"\xE4Zq", {0xe2, 0x61, 0x3e, 0xd3, 0x70, 0xba, 0x88, 0xe5, 0x01, 0x83, 0xee, 0xee,
                    0x7d, 0x13, 0x92, 0x06, 0x70, 0x3d, 0xa7, 0xea, 0x04, 0x1b, 0x97, 0xff}},
        {"", {0xef, 0xc2, 0x92, 0xe8, 0xc5, 0x8e, 0xc5, 0xe7, 0xff, 0x34, 0x17, 0x04,
              0x78, 0xd7, 0xe2, 0xc3, 0xcf, 0xb7, 0x1c, 0x6e, 0xc0, 0x99, 0x03, 0x0e}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Keystream(c.key, 24), c.expected) << "key of " << c.key.size() << " characters";
}

TEST(LfsrCipherTest, KeystreamIsNotTrivial)
{
    const std::vector<uint8_t> stream = Keystream(LfsrConstants::CONTAINER_KEY, 4096);
    int ones = 0;
    for (uint8_t b : stream)
        ones += __builtin_popcount(b);
    // A balanced stream has about half its bits set.
    EXPECT_GT(ones, 4096 * 8 * 45 / 100);
    EXPECT_LT(ones, 4096 * 8 * 55 / 100);
}
