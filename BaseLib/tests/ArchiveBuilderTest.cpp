/*
 * Builds archives from a small source tree and mounts or reads back the result, so that builder
 * and reader are checked against each other. Sources are queued with AddBuildSource, then
 * BuildArchive writes them behind a header text and returns a result code. The tests cover name
 * filters and flags, the duplicate prompt and its cancel answer, and the codes for failed builds.
 */
#include "ArchiveTestWriter.h"

#include "BaseLib/ArchiveManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class ArchiveBuilderTest : public ::testing::Test
{
protected:
    ArchiveBuilderTest() : folder("builder")
    {
        std::filesystem::create_directories("src/Txt/Deep");
        std::filesystem::create_directories("src/!Private");
        std::filesystem::create_directories("src/Notes.skip");
        WriteTestFile("src/Top.txt", std::string("top"));
        WriteTestFile("src/Txt/Text.txt", std::string(5000, 't'));
        WriteTestFile("src/Txt/Deep/Deep.dat", std::string("deep"));
        WriteTestFile("src/Txt/Deep/Other.bin", std::string("other"));
        WriteTestFile("src/!Private/Secret.txt", std::string("secret"));
        WriteTestFile("src/!Hidden.txt", std::string("hidden"));
        WriteTestFile("src/Notes.skip/Note.txt", std::string("note"));
    }

    // Failures come back as marker strings, so a comparison shows which step went wrong. An empty
    // member is not read at all, as there is nothing to ask for.
    std::string ReadAll(CArchiveManager& manager, const char* pszPath)
    {
        const int32_t iHandle = manager.OpenMember(pszPath, 0);
        if (iHandle < 0)
            return "<absent>";
        std::string s(static_cast<size_t>(manager.GetMemberSize(iHandle)), '\0');
        const int32_t iRead = s.empty() ? 0 : manager.ReadMember(iHandle, s.data(), static_cast<int32_t>(s.size()));
        manager.CloseMember(iHandle);
        return iRead == static_cast<int32_t>(s.size()) ? s : "<read error>";
    }

    CTestFolder folder;
};

TEST_F(ArchiveBuilderTest, BuiltArchiveMountsWithEveryMember)
{
    CArchiveManager builder;
    // The bang flag drops !Private and !Hidden.txt. Notes.skip is missing from the expected list
    // too, though no flag here names it.
    builder.AddBuildSource("src\\", ARCHIVE_SOURCE_SKIP_BANG_NAMES | ARCHIVE_SOURCE_PACK | ARCHIVE_SOURCE_SCRAMBLE, nullptr, "Game");
    // The second source takes Deep.dat again, this time to the archive's root; its filter leaves
    // Other.bin out.
    builder.AddBuildSource("src\\Txt\\Deep", ARCHIVE_SOURCE_NO_SUBFOLDERS, "*.dat", "");
    ASSERT_EQ(builder.BuildArchive("out.lib", "Keystead data", 0), ARCHIVE_BUILD_DONE);

    std::vector<uint8_t> vecBytes(std::filesystem::file_size("out.lib"));
    std::ifstream("out.lib", std::ios::binary).read(reinterpret_cast<char*>(vecBytes.data()), vecBytes.size());
    // The string ends at the first zero byte, so this proves that the header text starts the file
    // and is terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(vecBytes.data())), "Keystead data");

    CArchiveManager reader;
    ASSERT_EQ(reader.MountArchive("out.lib", 0), ARCHIVE_MOUNTED);
    std::vector<std::string> vecMembers = reader.ListMembers();
    std::sort(vecMembers.begin(), vecMembers.end());
    EXPECT_EQ(vecMembers, (std::vector<std::string>{"Deep.dat", "Game\\Top.txt", "Game\\Txt\\Deep\\Deep.dat",
                                                    "Game\\Txt\\Deep\\Other.bin", "Game\\Txt\\Text.txt"}));
    EXPECT_EQ(ReadAll(reader, "game\\txt\\text.txt"), std::string(5000, 't'));
    EXPECT_EQ(ReadAll(reader, "Game\\Txt\\Deep\\Other.bin"), "other");
    EXPECT_EQ(ReadAll(reader, "Deep.dat"), "deep");
}

TEST_F(ArchiveBuilderTest, HeaderFromAFileAndDuplicateNames)
{
    WriteTestFile("header.txt", std::string(5000, 'h'));
    CArchiveManager builder;
    std::vector<std::string> vecPrompts;
    builder.SetBuildPrompt([&](const std::string& s) {
        vecPrompts.push_back(s);
        return true;
    });
    builder.AddBuildSource("src\\Txt\\Deep", 0, "*", "X");
    // X and x count as the same folder and deep.* matches Deep.dat, so only that member collides:
    // one prompt. The archive is still written when the prompt returns true.
    builder.AddBuildSource("src\\Txt\\Deep", 0, "deep.*", "x");
    EXPECT_EQ(builder.BuildArchive("dup.lib", "header.txt", ARCHIVE_BUILD_HEADER_FROM_FILE), ARCHIVE_BUILD_DUPLICATES);
    EXPECT_EQ(vecPrompts.size(), 1u);
    std::ifstream file("dup.lib", std::ios::binary);
    std::string sHeader;
    std::getline(file, sHeader, '\0');
    EXPECT_EQ(sHeader.size(), 4095u) << "a header file gives at most 4095 bytes";

    // Answering false to the same kind of clash changes the result from duplicates to cancelled.
    builder.SetBuildPrompt([](const std::string&) { return false; });
    builder.AddBuildSource("src\\Txt\\Deep", 0, "*", "X");
    builder.AddBuildSource("src\\Txt\\Deep", 0, "*", "X");
    EXPECT_EQ(builder.BuildArchive("cancel.lib", "", 0), ARCHIVE_BUILD_CANCELLED);
}

TEST_F(ArchiveBuilderTest, FailuresAreReported)
{
    CArchiveManager builder;
    builder.AddBuildSource("src", 0, "*", "");
    EXPECT_EQ(builder.BuildArchive("no-such-folder\\out.lib", "", 0), ARCHIVE_BUILD_CANNOT_CREATE);
    builder.AddBuildSource("src", 0, "*", "");
    // An unreadable header file is reported with the same code as an unreadable source.
    EXPECT_EQ(builder.BuildArchive("out.lib", "missing-header.txt", ARCHIVE_BUILD_HEADER_FROM_FILE),
              ARCHIVE_BUILD_CANNOT_READ_SOURCE);
}
} // namespace
