/*
 * Mounts archives made by the test writer and checks the reading side of the archive manager:
 * lookup by path, handles, seeks, reads and whole-member images. A path is opened to a handle, the
 * handle is read or seeked, then closed; negative results report failure. Other tests damage the
 * archive bytes before mounting, let a loose file or a later archive compete for a name, and count
 * the archive files held open.
 */
#include "ArchiveTestWriter.h"

#include "BaseLib/ArchiveManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
const std::string PLAIN_TEXT = "plain member text";
const std::string PACKED_TEXT = std::string(300, 'a') + "packed member with a long run";
const std::string SCRAMBLED_TEXT = "scrambled and packed member, scrambled and packed member";

// The order is relied on: the damage tests take index 2 as Packed.bin and count four directory
// entries back from the end of the file. The two flags ask for packing and scrambling.
std::vector<STestMember> StandardMembers()
{
    return {
        {"", "Root.txt", "root", false, false},
        {"Sub", "Data.txt", PLAIN_TEXT, false, false},
        {"Sub\\Deeper", "Packed.bin", PACKED_TEXT, true, false},
        {"Sub\\Deeper", "Scrambled.bin", SCRAMBLED_TEXT, true, true},
    };
}

class ArchiveManagerTest : public ::testing::Test
{
protected:
    ArchiveManagerTest() : folder("archive") {}

    // A failed or short read puts its return value into the result, so a failing comparison shows
    // the code.
    std::string ReadAll(const char* pszPath)
    {
        const int32_t iHandle = manager.OpenMember(pszPath, 0);
        if (iHandle < 0)
            return "<absent>";
        std::string s(static_cast<size_t>(manager.GetMemberSize(iHandle)), '\0');
        const int32_t iRead = manager.ReadMember(iHandle, s.data(), static_cast<int32_t>(s.size()));
        manager.CloseMember(iHandle);
        return iRead == static_cast<int32_t>(s.size()) ? s : "<read " + std::to_string(iRead) + ">";
    }

    // Members are destroyed in reverse order, so the manager goes before the folder that holds its
    // archives.
    CTestFolder folder;
    CArchiveManager manager;
};

TEST_F(ArchiveManagerTest, MembersAreFoundIgnoringCaseAndALeadingBackslash)
{
    WriteTestFile("test.lib", MakeTestArchive(StandardMembers()).vecBytes);
    ASSERT_EQ(manager.MountArchive("test.lib", 0), ARCHIVE_MOUNTED);
    const char* apszFound[] = {"Sub\\Data.txt", "sub\\DATA.TXT", "\\Sub\\Data.txt", "Root.txt", "ROOT.TXT",
                               "sub\\deeper\\packed.bin"};
    for (const char* pszPath : apszFound)
        EXPECT_TRUE(manager.MemberExists(pszPath)) << pszPath;
    // Names must match as whole paths with backslashes: a forward slash, a folder alone, a bare
    // file name or the wrong folder finds nothing.
    const char* apszAbsent[] = {"Sub/Data.txt", "Sub\\", "Data.txt", "Sub\\Deeper", "Other\\Root.txt"};
    for (const char* pszPath : apszAbsent)
        EXPECT_FALSE(manager.MemberExists(pszPath)) << pszPath;
    EXPECT_EQ(ReadAll("sub\\data.txt"), PLAIN_TEXT);
    EXPECT_EQ(ReadAll("Sub\\Deeper\\Packed.bin"), PACKED_TEXT);
    EXPECT_EQ(ReadAll("Sub\\Deeper\\Scrambled.bin"), SCRAMBLED_TEXT);
    EXPECT_EQ(manager.GetMemberSizeByPath("Sub\\Deeper\\Packed.bin"), static_cast<int32_t>(PACKED_TEXT.size()));
    EXPECT_EQ(manager.GetMemberSizeByPath("Nothing"), -1);
}

TEST_F(ArchiveManagerTest, ShortReadsOfPlainAndPackedMembers)
{
    WriteTestFile("test.lib", MakeTestArchive(StandardMembers()).vecBytes);
    ASSERT_EQ(manager.MountArchive("test.lib", 0), ARCHIVE_MOUNTED);
    char acBuffer[16];

    const int32_t iPlain = manager.OpenMember("Sub\\Data.txt", 0);
    const int32_t iPlainSize = static_cast<int32_t>(PLAIN_TEXT.size());
    // The last argument is the origin: 0 the start, 1 the current position, 2 the end. The text
    // has 17 bytes, so this goes to 13; asking for 10 then gives the 4 that are left, and the next
    // read gives -2 for the end.
    EXPECT_EQ(manager.SeekMember(iPlain, iPlainSize - 4, 0), iPlainSize - 4);
    EXPECT_EQ(manager.ReadMember(iPlain, acBuffer, 10), 4);
    EXPECT_EQ(std::string(acBuffer, 4), PLAIN_TEXT.substr(PLAIN_TEXT.size() - 4));
    EXPECT_EQ(manager.ReadMember(iPlain, acBuffer, 10), -2);

    const int32_t iPacked = manager.OpenMember("Sub\\Deeper\\Packed.bin", 0);
    const int32_t iPackedSize = static_cast<int32_t>(PACKED_TEXT.size());
    EXPECT_EQ(manager.SeekMember(iPacked, 0, 2), iPackedSize) << "the end of a packed member is its unpacked size";
    // The unpacked size is 329, so this goes to 325. The refused read of 10 must not move the
    // position, or the following read of 4 would not succeed.
    EXPECT_EQ(manager.SeekMember(iPacked, -4, 1), iPackedSize - 4);
    EXPECT_EQ(manager.ReadMember(iPacked, acBuffer, 10), -1) << "no partial reads of packed members";
    EXPECT_EQ(manager.ReadMember(iPacked, acBuffer, 4), 4);
    EXPECT_EQ(manager.ReadMember(iPacked, acBuffer, 4), -2);
    EXPECT_EQ(manager.SeekMember(iPacked, -1000, 1), 0) << "seeks are clamped to the member";
    EXPECT_EQ(manager.SeekMember(iPacked, 1000000, 0), iPackedSize);

    manager.CloseMember(iPlain);
    // A closed handle gives -1, distinct from the -2 for a read at the end. Closing it a second
    // time must do no harm.
    EXPECT_EQ(manager.ReadMember(iPlain, acBuffer, 1), -1);
    EXPECT_EQ(manager.GetMemberSize(iPlain), -1);
    EXPECT_EQ(manager.SeekMember(iPlain, 0, 0), -1);
    manager.CloseMember(iPlain);
}

TEST_F(ArchiveManagerTest, DamagedPackedMemberFailsEveryRead)
{
    STestArchive archive = MakeTestArchive(StandardMembers());
    // Flips one bit inside the packed data of Packed.bin. The directory stays intact, so the mount
    // succeeds and the damage shows only on reading.
    archive.vecBytes[archive.vecOffsets[2] + 3] ^= 0x40;
    WriteTestFile("test.lib", archive.vecBytes);
    ASSERT_EQ(manager.MountArchive("test.lib", 0), ARCHIVE_MOUNTED);
    const int32_t iHandle = manager.OpenMember("Sub\\Deeper\\Packed.bin", 0);
    char acBuffer[4];
    EXPECT_EQ(manager.ReadMember(iHandle, acBuffer, 4), -1);
    // The second try must fail as well: a failed unpacking may not leave bytes that a later read
    // takes for content.
    EXPECT_EQ(manager.ReadMember(iHandle, acBuffer, 4), -1);
    EXPECT_EQ(manager.GetMemberImage(iHandle), nullptr);
    EXPECT_EQ(ReadAll("Sub\\Deeper\\Scrambled.bin"), SCRAMBLED_TEXT) << "other members are unharmed";
}

TEST_F(ArchiveManagerTest, DamagedDirectoriesMountNothing)
{
    struct SCase
    {
        const char* pszName;
        int iExpected;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    auto put32 = [](std::vector<uint8_t>& v, size_t iAt, uint32_t u) {
        for (int i = 0; i < 4; ++i)
            v[iAt + i] = static_cast<uint8_t>(u >> (8 * i));
    };
    // The last four bytes of an archive hold the offset of its header, low byte first.
    auto headerAt = [](const std::vector<uint8_t>& v) {
        const size_t i = v.size() - 4;
        return static_cast<size_t>(v[i] | v[i + 1] << 8 | v[i + 2] << 16 | v[i + 3] << 24);
    };
    // The damaged header fields lie at 4 (format mark), 12 (name count), 16 (name block) and 20
    // (member count). The 24-byte entries end just before the final word, so going back 4 + 4 * 24
    // bytes reaches the first of the four; byte 12 of an entry is its directory index. Only a
    // wrong format mark has its own code.
    const std::vector<SCase> cases = {
        {"format mark", ARCHIVE_BAD_FORMAT, [&](auto& v) { put32(v, headerAt(v) + 4, 4097); }},
        {"header offset past the end", ARCHIVE_CANNOT_READ, [&](auto& v) { put32(v, v.size() - 4, 0x7FFFFFF0); }},
        {"member count beyond the file", ARCHIVE_CANNOT_READ, [&](auto& v) { put32(v, headerAt(v) + 20, 100000); }},
        {"name block beyond the file", ARCHIVE_CANNOT_READ, [&](auto& v) { put32(v, headerAt(v) + 16, 0xFFFFFFF0); }},
        {"name count mismatch", ARCHIVE_CANNOT_READ, [&](auto& v) { put32(v, headerAt(v) + 12, 3); }},
        {"member offset beyond the file", ARCHIVE_CANNOT_READ,
         [&](auto& v) { put32(v, v.size() - 4 - 4 * 24, 0xFFFFFF00); }},
        {"directory index out of range", ARCHIVE_CANNOT_READ,
         [&](auto& v) { v[v.size() - 4 - 24 + 12] = 9; }},
        {"truncated", ARCHIVE_CANNOT_READ, [&](auto& v) { v.resize(10); }},
    };
    for (const SCase& c : cases)
    {
        // Each case damages a new copy and mounts it in a new manager, so nothing carries over
        // from the case before.
        std::vector<uint8_t> vecBytes = MakeTestArchive(StandardMembers()).vecBytes;
        c.damage(vecBytes);
        WriteTestFile("damaged.lib", vecBytes);
        CArchiveManager fresh;
        EXPECT_EQ(fresh.MountArchive("damaged.lib", 0), c.iExpected) << c.pszName;
        EXPECT_FALSE(fresh.MemberExists("Root.txt")) << c.pszName;
    }
    CArchiveManager fresh;
    EXPECT_EQ(fresh.MountArchive("missing.lib", 0), ARCHIVE_CANNOT_READ);
}

TEST_F(ArchiveManagerTest, LooseFileHidesTheMember)
{
    std::filesystem::create_directories("sub");
    // The file on disk differs from the member's name in case, yet it still hides it, even where
    // the file system itself tells case apart.
    WriteTestFile("sub/DATA.txt", std::string("loose"));
    WriteTestFile("test.lib", MakeTestArchive(StandardMembers()).vecBytes);
    ASSERT_EQ(manager.MountArchive("test.lib", 0), ARCHIVE_MOUNTED);
    EXPECT_EQ(manager.OpenMember("Sub\\Data.txt", 0), -1);
    EXPECT_FALSE(manager.MemberExists("Sub\\Data.txt"));
    EXPECT_TRUE(manager.MemberExists("Root.txt"));
}

TEST_F(ArchiveManagerTest, LaterArchiveWinsUnlessAskedToKeep)
{
    WriteTestFile("a.lib", MakeTestArchive({{"", "Same.txt", "first"}}).vecBytes);
    WriteTestFile("b.lib", MakeTestArchive({{"", "SAME.TXT", "second"}}).vecBytes);
    WriteTestFile("c.lib", MakeTestArchive({{"", "same.txt", "third"}}).vecBytes);
    ASSERT_EQ(manager.MountArchive("a.lib", 0), ARCHIVE_MOUNTED);
    ASSERT_EQ(manager.MountArchive("b.lib", 0), ARCHIVE_MOUNTED);
    EXPECT_EQ(ReadAll("Same.txt"), "second");
    // The 1 asks to keep names already mounted, so the third archive adds nothing under this name.
    ASSERT_EQ(manager.MountArchive("c.lib", 1), ARCHIVE_MOUNTED);
    EXPECT_EQ(ReadAll("Same.txt"), "second");
}

TEST_F(ArchiveManagerTest, FiveArchivesKeepFourFilesOpen)
{
    for (int i = 0; i < 5; ++i)
    {
        const std::string sName = "a" + std::to_string(i) + ".lib";
        WriteTestFile(sName, MakeTestArchive({{"", "m" + std::to_string(i) + ".txt", "content " + std::to_string(i)}}).vecBytes);
        ASSERT_EQ(manager.MountArchive(sName.c_str(), 0), ARCHIVE_MOUNTED);
    }
    EXPECT_EQ(manager.GetOpenArchiveFileCount(), 0) << "mounting closes the file again";
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(ReadAll(("m" + std::to_string(i) + ".txt").c_str()), "content " + std::to_string(i));
        // The count grows with each archive first read and stops at four: reading from the fifth
        // must close one of the others.
        EXPECT_EQ(manager.GetOpenArchiveFileCount(), std::min(i + 1, 4));
    }
    EXPECT_EQ(ReadAll("m0.txt"), "content 0") << "the first archive is reopened on demand";
    EXPECT_EQ(manager.GetOpenArchiveFileCount(), 4);
}

TEST_F(ArchiveManagerTest, ImagesAreTheBytesAReadGives)
{
    WriteTestFile("test.lib", MakeTestArchive(StandardMembers()).vecBytes);
    ASSERT_EQ(manager.MountArchive("test.lib", 0), ARCHIVE_MOUNTED);
    const struct
    {
        const char* pszPath;
        const std::string& sContent;
    } cases[] = {{"Sub\\Data.txt", PLAIN_TEXT}, {"Sub\\Deeper\\Packed.bin", PACKED_TEXT},
                 {"Sub\\Deeper\\Scrambled.bin", SCRAMBLED_TEXT}};
    for (const auto& c : cases)
    {
        const int32_t iHandle = manager.OpenMember(c.pszPath, 0);
        const uint8_t* pImage = manager.GetMemberImage(iHandle);
        ASSERT_NE(pImage, nullptr) << c.pszPath;
        // The image comes as a bare pointer without a length, so the expected content sets how
        // many bytes are compared.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pImage), c.sContent.size()), c.sContent) << c.pszPath;
        manager.CloseMember(iHandle);
        // The release takes the pointer, not the handle, so it can follow the close; each image
        // obtained is given back here.
        manager.ReleaseMemberImage(pImage);
    }
}

TEST_F(ArchiveManagerTest, HandleNumbersSkipThoseInUse)
{
    WriteTestFile("test.lib", MakeTestArchive(StandardMembers()).vecBytes);
    ASSERT_EQ(manager.MountArchive("test.lib", 0), ARCHIVE_MOUNTED);
    const int32_t iFirst = manager.OpenMember("Root.txt", 0);
    // The first handle is still open, so the same member must get a second number; sharing one
    // would mix their positions.
    const int32_t iSecond = manager.OpenMember("Root.txt", 0);
    EXPECT_NE(iFirst, iSecond);
    EXPECT_EQ(manager.OpenMember("Missing.txt", 0), -1);
    EXPECT_EQ(manager.OpenMember(nullptr, 0), -1);
}
} // namespace
