#include "BaseLib/Crc16.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(ComputeContainerChecksum("abc", 3), 0x3897u);
    EXPECT_EQ(ComputeContainerChecksum("", 0), 0u);
}

TEST(Crc16Test, TableIsTheReflectedPolynomial)
{
    const uint16_t* table = CCrc16::Table();
    EXPECT_EQ(table[0], 0x0000);
    EXPECT_EQ(table[1], 0xC0C1);
    EXPECT_EQ(table[128], 0xA001);
    EXPECT_EQ(table[255], 0x4040);
}
