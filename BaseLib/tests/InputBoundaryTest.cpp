// Bounds and checks on outside input of the base library, each tried just
// inside and just outside its limit, and on input damaged in that one
// respect only, so that a dropped or shifted check shows.

#include "ArchiveTestWriter.h"
#include "BitText.h"

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ConfigNumber.h"
#include "BaseLib/PackCodec.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/Persistence.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using TBytes = std::vector<uint8_t>;

// A stream that reads A A B B B with the initial code, then asks for a code
// rebuild whose fourth group width is reached by `zeros` increments; the
// rest of the stream is the one a width of 8 makes valid, and long enough
// that a decoder accepting a wider group would go on reading.
TBytes RebuildWithFourthWidth(int zeros)
{
    const std::string widths = "1 1 1 " + std::string(size_t(zeros), '0') + "1 111111111111";
    return FromBits("01101110 01101110 01101111 01101111 01101111 111111100 " + widths + " 0010 " + widths +
                    " 0001 0010 0011 00000000" + std::string(64, '1'));
}

TEST(PackDecoderBoundaryTest, GroupWidthEightIsReadAndNineIsRefused)
{
    struct SCase
    {
        int zeros;
        bool accepted;
    };
    for (const SCase c : {SCase{8, true}, SCase{9, false}})
    {
        const TBytes packed = RebuildWithFourthWidth(c.zeros);
        TPackDecoderPtr decoder(CreatePackDecoder());
        TBytes output(16, 0);
        uint32_t outLeft = 16;
        uint32_t inLeft = static_cast<uint32_t>(packed.size());
        EXPECT_EQ(UnpackBlocks(decoder.get(), output.data(), outLeft, packed.data(), inLeft), c.accepted) << c.zeros;
        if (c.accepted)
        {
            EXPECT_EQ(std::string(output.begin(), output.begin() + (16 - outLeft)), "AABBBBA");
        }
        else
        {
            EXPECT_EQ(outLeft, 16u) << "a refused block hands out nothing";
            EXPECT_EQ(inLeft, packed.size());
        }
    }
}

TEST(ConfigBoundaryTest, ArrayCountIsClampedToItsSlots)
{
    struct SCase
    {
        int count;
        int kept;
    };
    for (const SCase c : {SCase{254, 254}, SCase{255, 255}, SCase{256, 255}, SCase{300, 255}})
    {
        std::string text = "[S]\r\n{\r\nA[" + std::to_string(c.count) + "] =";
        for (int i = 1; i <= c.count; ++i)
            text += " " + std::to_string(i) + ",";
        text += "\r\nB = 7\r\n}\r\n";
        CConfigManager manager;
        manager.ParseText(text.data(), text.size());
        CConfigVar* var = manager.FindVar("S", "A");
        ASSERT_NE(var, nullptr) << c.count;
        ASSERT_NE(var->GetIntArray(), nullptr) << c.count;
        ASSERT_EQ(var->GetCount(), c.kept) << c.count;
        EXPECT_EQ(var->GetIntArray()[0], 1) << c.count;
        EXPECT_EQ(var->GetIntArray()[c.kept - 1], c.kept) << c.count;
        EXPECT_EQ(manager.PeekInt("S", "B", 0), 7) << "the line after the array is still a key of its own";
    }
}

TEST(ConfigBoundaryTest, WholeNumbersSaturateAtBothEnds)
{
    struct SCase
    {
        const char* text;
        int value;
    };
    const SCase cases[] = {
        {"2147483647", INT_MAX},     {"2147483648", INT_MAX},   {"99999999999999999999", INT_MAX},
        {"-2147483647", -INT_MAX},   {"-2147483648", INT_MIN},  {"-2147483649", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ConfigAtoi(c.text), c.value) << c.text;
}

class ArchiveBoundaryTest : public ::testing::Test
{
protected:
    ArchiveBoundaryTest() : folder("archive_boundary") {}

    static std::vector<STestMember> Members()
    {
        return {
            {"", "Root.txt", "root", false, false},
            {"Sub", "Data.txt", "plain member text", false, false},
            {"Sub\\Deeper", "Packed.bin", std::string(300, 'a') + "packed member with a long run", true, false},
            {"Sub\\Deeper", "Last.txt", "last member", false, false},
        };
    }
    // Where entry i begins in an archive of the four members.
    static size_t EntryAt(const TBytes& bytes, size_t i) { return bytes.size() - 4 - 4 * 24 + i * 24; }

    CTestFolder folder;
};

TEST_F(ArchiveBoundaryTest, DirectoryIndexMustLieBelowTheDirectoryCount)
{
    // Two directories: index 1 is the last valid one, 2 the first past them.
    struct SCase
    {
        uint8_t index;
        int result;
        const char* found;
    };
    for (const SCase c : {SCase{1, ARCHIVE_MOUNTED, "Sub\\Deeper\\Last.txt"}, SCase{0, ARCHIVE_MOUNTED, "Sub\\Last.txt"},
                          SCase{2, ARCHIVE_CANNOT_READ, nullptr}})
    {
        TBytes bytes = MakeTestArchive(Members()).vecBytes;
        bytes[EntryAt(bytes, 3) + 12] = c.index;
        WriteTestFile("boundary.lib", bytes);
        CArchiveManager manager;
        EXPECT_EQ(manager.MountArchive("boundary.lib", 0), c.result) << int(c.index);
        EXPECT_EQ(manager.MemberExists("Root.txt"), c.found != nullptr) << int(c.index);
        if (c.found)
        {
            EXPECT_TRUE(manager.MemberExists(c.found)) << c.found;
        }
    }
}

TEST_F(ArchiveBoundaryTest, PackedMemberWithOnlyItsChecksumChangedIsRefused)
{
    const std::string packedText = Members()[2].sContent;
    for (const bool damaged : {false, true})
    {
        TBytes bytes = MakeTestArchive(Members()).vecBytes;
        if (damaged)
            bytes[EntryAt(bytes, 2) + 20] ^= 0x01;  // the stored bytes still decode
        WriteTestFile("checksum.lib", bytes);
        CArchiveManager manager;
        ASSERT_EQ(manager.MountArchive("checksum.lib", 0), ARCHIVE_MOUNTED);
        const int32_t handle = manager.OpenMember("Sub\\Deeper\\Packed.bin", 0);
        ASSERT_GE(handle, 0);
        std::string text(packedText.size(), '\0');
        const int32_t read = manager.ReadMember(handle, text.data(), static_cast<int32_t>(text.size()));
        if (damaged)
        {
            EXPECT_EQ(read, -1);
            EXPECT_EQ(manager.GetMemberImage(handle), nullptr);
        }
        else
        {
            EXPECT_EQ(read, static_cast<int32_t>(text.size()));
            EXPECT_EQ(text, packedText);
        }
        manager.CloseMember(handle);
    }
}

TEST(PersistEscapeBoundaryTest, BothDigitsOfAnEscapeMustBeHex)
{
    struct SCase
    {
        const char* text;
        const char* value;  // nullptr: the string is refused
    };
    // The characters just beside each range of hex digits, in either place.
    const SCase cases[] = {
        {"\"\\4f\"", "O"},   {"\"\\4F\"", "O"},  {"\"\\40\"", "@"}, {"\"\\49\"", "I"}, {"\"\\4a\"", "J"},
        {"\"\\4A\"", "J"},   {"\"\\f4\"", "\xf4"},
        {"\"\\4z\"", nullptr}, {"\"\\4g\"", nullptr}, {"\"\\4G\"", nullptr}, {"\"\\4/\"", nullptr},
        {"\"\\4:\"", nullptr}, {"\"\\4@\"", nullptr}, {"\"\\4`\"", nullptr}, {"\"\\z4\"", nullptr},
        {"\"\\g4\"", nullptr}, {"\"\\:4\"", nullptr},
    };
    for (const SCase& c : cases)
    {
        std::istringstream in(c.text);
        if (c.value)
            EXPECT_EQ(ReadQuotedString(in), c.value) << c.text;
        else
            EXPECT_THROW(ReadQuotedString(in), CPersistence::SerialError) << c.text;
    }
}
}  // namespace
