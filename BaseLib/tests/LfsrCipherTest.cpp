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
