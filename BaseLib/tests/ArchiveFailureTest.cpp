// Archives and archive builds that a hostile or unlucky user makes: member
// names leading outside the installation, members sharing bytes, sources
// that are missing, unreadable, looping or hold the archive itself.

#include "ArchiveTestWriter.h"
#include "TraceCapture.h"

#include "BaseLib/ArchiveManager.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace
{
namespace fs = std::filesystem;

TEST(ArchiveMemberNames, OnlyNamesInsideTheInstallationAreAccepted)
{
    // A rejected name has an empty part, a part that is exactly \"..\", a leading separator, a
    // drive colon, or a backslash in the member name itself. Dots inside a longer name, as in
    // \"..x\", are harmless.
    const struct
    {
        const char* m_pszDirectory;
        const char* m_pszMember;
        bool m_bInside;
    } cases[] = {
        {"", "Top.txt", true},        {"Sub", "A.txt", true},        {"Sub\\Deep", "A.txt", true},
        {"..x", "x..", true},         {"", "", false},               {"Sub", "", false},
        {"", "..", false},            {"..", "x", false},            {"..\\..", "x", false},
        {"Sub\\..\\..", "x", false},  {"\\Abs", "x", false},         {"/abs", "x", false},
        {"Sub\\", "x", false},        {"Sub\\\\Deep", "x", false},   {"C:", "x", false},
        {"C:\\Games", "x", false},    {"", "a\\b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInstallationMemberPath(c.m_pszDirectory, c.m_pszMember), c.m_bInside)
            << "\"" << c.m_pszDirectory << "\" \"" << c.m_pszMember << "\"";
}

TEST(ArchiveReading, MembersOutsideTheInstallationAreSkippedWithATrace)
{
    CTestFolder folder("badnames");
    fs::create_directories("inside");
    fs::current_path("inside");
    // A real file stands where the climbing name points, one level above the current folder, and
    // the lookup must still not report it as a member.
    WriteTestFile("../x", std::string("outside"));
    const STestArchive archive = MakeTestArchive({{"", "", "empty name"},
                                                  {"..", "x", "climbs out"},
                                                  {"\\Abs", "y", "absolute"},
                                                  {"Sub", "Ok.txt", "kept"},
                                                  {"", "Top.txt", "kept too"}});
    WriteTestFile("names.lib", archive.vecBytes);
    const CTraceCapture trace;
    CArchiveManager manager;
    // Bad names cost only their own members: the mount succeeds and two of the five remain.
    ASSERT_EQ(manager.MountArchive("names.lib", 0), ARCHIVE_MOUNTED);
    std::vector<std::string> vecMembers = manager.ListMembers();
    std::sort(vecMembers.begin(), vecMembers.end());
    EXPECT_EQ(vecMembers, (std::vector<std::string>{"Sub\\Ok.txt", "Top.txt"}));
    EXPECT_FALSE(manager.MemberExists("..\\x"));
    EXPECT_EQ(manager.GetMemberSizeByPath(""), -1);
    const std::string text = trace.GetText();
    EXPECT_NE(text.find("Archive names.lib: member \"\" of folder \"\" skipped: not a name inside the installation"),
              std::string::npos) << text;
    EXPECT_NE(text.find("member \"x\" of folder \"..\" skipped"), std::string::npos) << text;
    EXPECT_NE(text.find("member \"y\" of folder \"\\Abs\" skipped"), std::string::npos) << text;
    // Steps back out of the inner folder before the test folder object is destroyed.
    fs::current_path("..");
}

TEST(ArchiveReading, MembersSharingStoredBytesAreReadAndTraced)
{
    CTestFolder folder("overlap");
    STestArchive archive = MakeTestArchive({{"", "First.txt", "shared bytes"}, {"", "Second.txt", "other bytes!"}});
    // The second entry (the last 24 bytes before the final word) points at the first member's bytes.
    const size_t iSecondEntry = archive.vecBytes.size() - 4 - ARCHIVE_ENTRY_SIZE;
    // An entry begins with its member's data offset, low byte first. Only those four bytes change,
    // so the second entry keeps its own size.
    for (int i = 0; i < 4; ++i)
        archive.vecBytes[iSecondEntry + i] = static_cast<uint8_t>(archive.vecOffsets[0] >> (8 * i));
    WriteTestFile("overlap.lib", archive.vecBytes);
    WriteTestFile("apart.lib", MakeTestArchive({{"", "First.txt", "a"}, {"", "Second.txt", "b"}}).vecBytes);
    const CTraceCapture trace;
    CArchiveManager manager;
    // The archive without overlap goes first, while the trace can still be checked for the absence
    // of the message; both mounts write to the same capture.
    ASSERT_EQ(manager.MountArchive("apart.lib", 0), ARCHIVE_MOUNTED);
    EXPECT_EQ(trace.GetText().find("share stored bytes"), std::string::npos);
    ASSERT_EQ(manager.MountArchive("overlap.lib", 0), ARCHIVE_MOUNTED);
    // Both archives hold Second.txt, and the later mount supplies it: 12 bytes, not 1. Both texts
    // in the overlapping archive are 12 bytes long, so the read gives exactly the first member's
    // text.
    EXPECT_EQ(manager.GetMemberSizeByPath("Second.txt"), 12);
    char buffer[12];
    const int32_t iHandle = manager.OpenMember("Second.txt", 0);
    ASSERT_EQ(manager.ReadMember(iHandle, buffer, sizeof buffer), 12);
    EXPECT_EQ(std::string(buffer, sizeof buffer), "shared bytes");
    EXPECT_NE(trace.GetText().find("Archive overlap.lib: members \"First.txt\" and \"Second.txt\" share stored bytes"),
              std::string::npos) << trace.GetText();
}

class ArchiveBuildFailureTest : public ::testing::Test
{
protected:
    ArchiveBuildFailureTest() : folder("buildfail")
    {
        fs::create_directories("src/Sub");
        WriteTestFile("src/A.txt", std::string("a"));
        WriteTestFile("src/Sub/B.txt", std::string("b"));
    }

    // Each call uses a new manager, so no source from an earlier build carries over into the next.
    int Build(const char* pszFolder, const char* pszArchiveFolder = "", int iFlags = 0, const char* pszArchive = "out.lib")
    {
        CArchiveManager builder;
        builder.AddBuildSource(pszFolder, iFlags, "*", pszArchiveFolder);
        return builder.BuildArchive(pszArchive, "", 0);
    }

    CTestFolder folder;
};

TEST_F(ArchiveBuildFailureTest, SourcesThatCannotBeScannedFailAndWriteNothing)
{
    // A link target is relative to the folder holding the link, so Up leads from src/Sub back to
    // src, and Back leads from loop/Inner to loop. Following either would never end.
    fs::create_directory_symlink("..", "src/Sub/Up");
    fs::create_directories("loop/Inner");
    fs::create_directory_symlink("..", "loop/Inner/Back");
    const struct
    {
        const char* m_pszFolder;
        const char* m_pszArchiveFolder;
        int m_iFlags;
    } cases[] = {
        {"missing", "", 0},            // a named folder that does not exist
        {"src\\A.txt", "", 0},         // a file where a folder belongs
        {"loop", "", 0},               // a link back up the tree
        {"src", "..\\..\\x", 0},       // a folder name outside the installation
        {"src", "\\Abs", 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Build(c.m_pszFolder, c.m_pszArchiveFolder, c.m_iFlags), ARCHIVE_BUILD_CANNOT_READ_SOURCE) << c.m_pszFolder;
        // The refusal must also leave no archive behind, not even a partial one.
        EXPECT_FALSE(fs::exists("out.lib")) << c.m_pszFolder;
    }
    // The same link is harmless where sub-folders are not scanned.
    fs::remove("src/Sub/Up");
    EXPECT_EQ(Build("loop", "", ARCHIVE_SOURCE_NO_SUBFOLDERS), ARCHIVE_BUILD_DONE);
    // With the link removed, src can be scanned to its end, and a nested archive folder is an
    // accepted name.
    EXPECT_EQ(Build("src", "Game\\Data"), ARCHIVE_BUILD_DONE);
}

TEST_F(ArchiveBuildFailureTest, ArchiveInsideASourceFolderIsRefused)
{
    // The output would lie in a folder that is being scanned, so the build could pack its own
    // archive. What counts is whether the scan reaches it: the same path is accepted below once
    // sub-folders are left out.
    EXPECT_EQ(Build("src", "", 0, "src\\Sub\\out.lib"), ARCHIVE_BUILD_CANNOT_READ_SOURCE);
    EXPECT_FALSE(fs::exists("src/Sub/out.lib"));
    EXPECT_EQ(Build("src", "", ARCHIVE_SOURCE_NO_SUBFOLDERS, "src\\Sub\\out.lib"), ARCHIVE_BUILD_DONE);
    // Here the archive lies above the source folder. The out.lib left in src/Sub by the previous
    // build is now an ordinary source file.
    EXPECT_EQ(Build("src\\Sub", "", 0, "src\\out.lib"), ARCHIVE_BUILD_DONE);
}

TEST_F(ArchiveBuildFailureTest, NoSourcesAtAllIsAnEmptyArchive)
{
    CArchiveManager builder;
    // A build without sources is a success, and its result must be mountable, not just an empty
    // file.
    ASSERT_EQ(builder.BuildArchive("empty.lib", "", 0), ARCHIVE_BUILD_DONE);
    CArchiveManager reader;
    ASSERT_EQ(reader.MountArchive("empty.lib", 0), ARCHIVE_MOUNTED);
    EXPECT_TRUE(reader.ListMembers().empty());
}

// Builds in a child process that may not read what the test made
// unreadable (as an unprivileged user when the tests run as root).
int BuildAsUnprivilegedUser(const char* pszFolder)
{
    // The privileges are dropped in a child because the test process could not take them back.
    // Root ignores permission bits, so without this the unreadable files would be read after all.
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The group must change first: once the user id is dropped, the right to change the group
        // is gone. Exit code 100 tells a failed drop apart from the build results expected here.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        CArchiveManager builder;
        builder.AddBuildSource(pszFolder, 0, "*", "");
        ::_exit(builder.BuildArchive("out.lib", "", 0));
    }
    // The build result travels as the exit status, which keeps only its low 8 bits. A child killed
    // by a signal gives -1.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ArchiveBuildFailureTest, UnreadableFoldersAndFilesFailTheBuild)
{
    // The child runs as another user and must be able to enter the test folder and create out.lib
    // there.
    fs::permissions(fs::current_path(), fs::perms::all);
    fs::permissions("src", fs::perms::all);
    fs::permissions("src/Sub", fs::perms::none);
    EXPECT_EQ(BuildAsUnprivilegedUser("src"), ARCHIVE_BUILD_CANNOT_READ_SOURCE);
    EXPECT_FALSE(fs::exists("out.lib"));
    fs::permissions("src/Sub", fs::perms::all);
    // Now the folder can be listed and only the file's content is closed, so the failure comes
    // from reading a file, not from the scan.
    fs::permissions("src/Sub/B.txt", fs::perms::none);
    EXPECT_EQ(BuildAsUnprivilegedUser("src"), ARCHIVE_BUILD_CANNOT_READ_SOURCE);
    fs::permissions("src/Sub/B.txt", fs::perms::all);
    // Clears whatever the failed build may have left, which could belong to another user; removing
    // a missing file is no error.
    fs::remove("out.lib");
    EXPECT_EQ(BuildAsUnprivilegedUser("src"), ARCHIVE_BUILD_DONE);
}
} // namespace
