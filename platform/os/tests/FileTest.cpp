#include "platform/os/File.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/os/FileProblem.h"
#include "platform/os/ReplaceOnCommit.h"
#include "platform/os/tests/TempFolder.h"

namespace {

void Touch(const std::filesystem::path& path, const std::string& text = "") {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream(path) << text;
}

TEST(ResolvePath, MatchesExistingComponentsWithoutRegardToCase) {
    CTempFolder folder;
    Touch("Config/GameSettings.cfg");
    struct SCase {
        const char* pGamePath;
        const char* pExpected;
    };
    const SCase cases[] = {
        {"config\\gamesettings.CFG", "Config/GameSettings.cfg"},
        {"CONFIG/GameSettings.cfg", "Config/GameSettings.cfg"},
        {"Config\\\\GameSettings.cfg", "Config/GameSettings.cfg"},
        {"config\\New.cfg", "Config/New.cfg"},          // missing leaf kept as written
        {"Missing\\Sub\\File.txt", "Missing/Sub/File.txt"},
        {"", ""},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ksos::ResolvePath(c.pGamePath), c.pExpected) << c.pGamePath;
    }
    EXPECT_EQ(ksos::ResolvePath(nullptr), "");
}

TEST(ResolvePath, KeepsAbsoluteHostPaths) {
    CTempFolder folder;
    Touch("Data/File.txt");
    const std::string absolute = (folder.Path() / "data" / "file.txt").string();
    EXPECT_EQ(ksos::ResolvePath(absolute.c_str()), (folder.Path() / "Data" / "File.txt").string());
}

TEST(Folders, CreateExistsAndDelete) {
    CTempFolder folder;
    EXPECT_FALSE(ksos::DirectoryExists("Log"));
    EXPECT_TRUE(ksos::CreateDirectory("Log"));
    EXPECT_TRUE(ksos::CreateDirectory("log"));  // exists already, under another case
    EXPECT_TRUE(ksos::DirectoryExists("LOG"));
    EXPECT_FALSE(ksos::FileExists("Log"));
    Touch("Log/a.txt");
    EXPECT_TRUE(ksos::FileExists("log\\A.TXT"));
    EXPECT_TRUE(ksos::RenameFile("log\\a.txt", "Log\\b.txt"));
    EXPECT_TRUE(ksos::FileExists("Log\\b.txt"));
    EXPECT_TRUE(ksos::DeleteFile("LOG\\B.txt"));
    EXPECT_FALSE(ksos::DeleteFile("Log\\b.txt"));
    EXPECT_TRUE(ksos::RemoveDirectory("log"));
    EXPECT_FALSE(ksos::DirectoryExists("Log"));
}

TEST(FindFiles, MatchesPatternCaseInsensitivelyAndOnlyFiles) {
    CTempFolder folder;
    for (const char* name : {"Trace001.txt", "trace002.TXT", "Trace12.txt", "TraceABC.txt", "Other.txt"}) {
        Touch(std::filesystem::path("Log") / name);
    }
    std::filesystem::create_directories("Log/Trace003.txt");  // a folder, not a file
    EXPECT_EQ(ksos::FindFiles("log\\Trace???.txt"),
              (std::vector<std::string>{"Trace001.txt", "TraceABC.txt", "trace002.TXT"}));
    EXPECT_EQ(ksos::FindFiles("Log\\*.txt").size(), 5u);
    EXPECT_EQ(ksos::FindFiles("Log\\T*1*.txt"), (std::vector<std::string>{"Trace001.txt", "Trace12.txt"}));
    EXPECT_TRUE(ksos::FindFiles("Nowhere\\*.txt").empty());
    Touch("Here.txt");
    EXPECT_EQ(ksos::FindFiles("here.*"), (std::vector<std::string>{"Here.txt"}));
}

TEST(CFile, WritesReadsSeeksAndReportsSize) {
    CTempFolder folder;
    ksos::CFile file;
    ASSERT_TRUE(file.Open("Out.bin", ksos::FILE_READ | ksos::FILE_WRITE | ksos::FILE_CREATE | ksos::FILE_TRUNCATE));
    EXPECT_EQ(file.Write("abcdef", 6), 6);
    EXPECT_EQ(file.Size(), 6);
    EXPECT_EQ(file.Seek(2, ksos::ESeekOrigin::Begin), 2);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "cdef");
    EXPECT_EQ(file.Seek(-1, ksos::ESeekOrigin::End), 5);
    EXPECT_TRUE(file.Flush());
    file.Close();
    EXPECT_EQ(file.Size(), -1);
    EXPECT_EQ(file.Read(buffer, 1), -1);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ksos::ReadWholeFile("out.BIN", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcdef");
    EXPECT_FALSE(ksos::ReadWholeFile("Missing.bin", bytes));
}

TEST(CFile, OpenFailsForMissingFileWithoutCreate) {
    CTempFolder folder;
    ksos::CFile file;
    EXPECT_FALSE(file.Open("Missing.bin", ksos::FILE_READ));
    EXPECT_FALSE(file.Open("", ksos::FILE_WRITE | ksos::FILE_CREATE));
    EXPECT_FALSE(file.IsOpen());
}

TEST(CFile, MoveHandsOverTheDescriptor) {
    CTempFolder folder;
    ksos::CFile first;
    ASSERT_TRUE(first.Open("Moved.txt", ksos::FILE_WRITE | ksos::FILE_CREATE));
    ksos::CFile second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(second.Write("x", 1), 1);
    first = std::move(second);
    EXPECT_TRUE(first.IsOpen());
    EXPECT_FALSE(second.IsOpen());
}

// How an open of the path with the flags ends, run in a child process
// that a timer ends after two seconds: the errno of a failed open, 0 for a
// success, -1 for an open that waited until the timer struck.
int OpenInChild(const std::string& path, unsigned flags, bool stream = false) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(2);
        if (stream) {
            std::FILE* file = ksos::OpenHostStream(path, (flags & ksos::FILE_READ) ? "rb" : "wb");
            ::_exit(file ? 0 : errno);
        }
        const int fd = ksos::OpenHostDescriptor(path, flags);
        ::_exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status) == SIGALRM ? -1 : -2;
    }
    return WEXITSTATUS(status);
}

// The one open of every file the programs read: a FIFO (nobody at its
// other end), a device or a folder in a file's place is refused at once,
// by the descriptor and by the C stream alike, and says what it is.
TEST(OpenHostDescriptor, RefusesEverythingButARegularFileAtOnce) {
    CTempFolder folder;
    Touch("plain.txt", "text");
    std::filesystem::create_directory("folder");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    struct SCase {
        const char* m_pPath;
        unsigned m_uFlags;
        int m_iResult;
    };
    const SCase cases[] = {
        {"plain.txt", ksos::FILE_READ, 0},
        {"plain.txt", ksos::FILE_READ | ksos::FILE_WRITE, 0},
        {"fifo", ksos::FILE_READ, ENODEV},
        {"fifo", ksos::FILE_READ | ksos::FILE_WRITE, ENODEV},
        // Nobody reads the FIFO: a writer does not wait for one.
        {"fifo", ksos::FILE_WRITE, ENXIO},
        {"/dev/zero", ksos::FILE_READ, ENODEV},
        {"folder", ksos::FILE_READ, EISDIR},
        {"folder", ksos::FILE_WRITE, EISDIR},
        // Output thrown away is still output.
        {"/dev/null", ksos::FILE_WRITE, 0},
    };
    for (const SCase& c : cases) {
        for (const bool stream : {false, true}) {
            SCOPED_TRACE(std::string(c.m_pPath) + " flags " + std::to_string(c.m_uFlags) + (stream ? " stream" : ""));
            if (stream && c.m_uFlags == (ksos::FILE_READ | ksos::FILE_WRITE)) {
                continue;
            }
            EXPECT_EQ(OpenInChild(c.m_pPath, c.m_uFlags, stream), c.m_iResult);
        }
    }
    // The game-path open, the whole-file read and the words for the user.
    ksos::CFile file;
    EXPECT_FALSE(file.Open("FIFO", ksos::FILE_READ));
    EXPECT_EQ(errno, ENODEV);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ksos::ReadWholeFile("fifo", bytes));
    EXPECT_EQ(ksos::DescribeReadProblem("fifo"), "is not a regular file (a FIFO, a device or a socket)");
    EXPECT_EQ(ksos::DescribeReadProblem("/dev/zero"), "is not a regular file (a FIFO, a device or a socket)");
}

// A link planted at a replacement's temporary name is removed, not
// written through: the file it points to stays as it was, and the target
// becomes a plain file.
TEST(ReplaceOnCommit, APlantedLinkAtTheTemporaryNameIsNeverFollowed) {
    CTempFolder folder;
    Touch("victim.txt", "keep me");
    ksos::CReplaceOnCommit probe("game.sav");
    const std::string temporary = probe.TemporaryPath();
    probe.Discard();
    std::filesystem::create_symlink("victim.txt", temporary);
    {
        ksos::CReplaceOnCommit writer("game.sav");
        ASSERT_TRUE(writer.IsCreated());
        ksos::CFile file;
        ASSERT_TRUE(file.Open(writer.TemporaryPath().c_str(), ksos::FILE_WRITE | ksos::FILE_TRUNCATE));
        EXPECT_EQ(file.Write("saved", 5), 5);
        file.Close();
        ASSERT_TRUE(writer.Commit());
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ksos::ReadWholeFile("victim.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink("game.sav"));
    ASSERT_TRUE(ksos::ReadWholeFile("game.sav", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "saved");
    // An open that refuses links refuses one at the name.
    std::filesystem::create_symlink("victim.txt", "link.txt");
    ksos::CFile linked;
    EXPECT_FALSE(linked.Open("link.txt", ksos::FILE_WRITE | ksos::FILE_NO_FOLLOW));
    EXPECT_EQ(errno, ELOOP);
}

}  // namespace
