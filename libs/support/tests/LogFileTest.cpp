#include "libs/support/TallowkitLogFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libs/support/tests/ProbeRunner.h"

namespace {

class LogFileTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return (m_folder.Path() / name).string(); }
    bool Exists(const char* name) const { return std::filesystem::exists(m_folder.Path() / name); }

    CProbeFolder m_folder;
};

TEST_F(LogFileTest, CreateModeOpensAtOnceAndReplacesAnOldFile) {
    m_folder.Touch("log.txt");
    CTallowkitLogFile log;
    log.SetFileModePathAndCreateOrDeleteIfDesired(1, PathOf("log.txt").c_str());
    ASSERT_TRUE(log.IsOpen());
    EXPECT_EQ(m_folder.Read("log.txt"), "");
    log.PrintNewLine();  // the flag is clear after opening: one line end
    log.PrintNewLine();  // at line start already: nothing
    log.Print("a");
    log.PrintF("%d-%s", 7, "b");
    log.Write("xyz", 2);
    log.Write(nullptr, 5);
    log.Write("ignored", 0);
    log.Print(nullptr);
    log.PrintNewLine();
    log.Flush();
    EXPECT_EQ(m_folder.Read("log.txt"), "\r\na7-bxy\r\n");
    log.Close();
    EXPECT_FALSE(log.IsOpen());
    log.Print("after close");
    EXPECT_EQ(m_folder.Read("log.txt"), "\r\na7-bxy\r\n");
}

// A log line reaches the file with the write that prints it, without a
// disk round trip per line: the log is not opened write-through.
TEST_F(LogFileTest, ALineIsInTheFileAtOnceWithoutWaitingForTheDisk) {
    CTallowkitLogFile log;
    log.SetFileModePathAndCreateOrDeleteIfDesired(1, PathOf("log.txt").c_str());
    ASSERT_TRUE(log.IsOpen());
    log.Print("a line");
    log.PrintNewLine();
    EXPECT_EQ(m_folder.Read("log.txt"), "a line\r\n");
    // The one descriptor open on the log file, and how it was opened.
    const std::filesystem::path file = std::filesystem::canonical(PathOf("log.txt"));
    int flags = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == file) {
            flags = ::fcntl(std::stoi(entry.path().filename().string()), F_GETFL);
        }
    }
    ASSERT_NE(flags, -1) << "the log's descriptor";
    EXPECT_EQ(flags & O_DSYNC, 0);
    EXPECT_EQ(flags & O_SYNC & ~O_DSYNC, 0);
}

TEST_F(LogFileTest, LazyModeDeletesAtOnceAndCreatesAtTheFirstWrite) {
    m_folder.Touch("lazy.txt");
    m_folder.Touch("never.txt");
    CTallowkitLogFile lazy;
    lazy.SetFileModePathAndCreateOrDeleteIfDesired(2, PathOf("lazy.txt").c_str());
    EXPECT_FALSE(Exists("lazy.txt"));
    EXPECT_FALSE(lazy.IsOpen());
    lazy.Print("first");
    EXPECT_TRUE(lazy.IsOpen());
    EXPECT_EQ(m_folder.Read("lazy.txt"), "first");
    {
        CTallowkitLogFile never;
        never.SetFileModePathAndCreateOrDeleteIfDesired(2, PathOf("never.txt").c_str());
    }
    EXPECT_FALSE(Exists("never.txt"));
}

TEST_F(LogFileTest, ModeZeroAndBadModesWriteNoFile) {
    for (int mode : {0, 3, -1}) {
        CTallowkitLogFile log;
        log.SetFileModePathAndCreateOrDeleteIfDesired(mode, PathOf("none.txt").c_str());
        log.Open();
        log.Print("text");
        EXPECT_FALSE(log.IsOpen()) << mode;
        char path[16] = "x";
        EXPECT_FALSE(log.GetFilePath(path, sizeof path));
        EXPECT_STREQ(path, "");
    }
    EXPECT_FALSE(Exists("none.txt"));
}

TEST_F(LogFileTest, ModeAndPathAreFixedOnceOpenedOrClosed) {
    CTallowkitLogFile log;
    log.SetFileModePathAndCreateOrDeleteIfDesired(1, PathOf("first.txt").c_str());
    log.SetFilePath(PathOf("second.txt").c_str());
    log.SetFileMode(0);
    log.Close();
    log.SetFilePath(PathOf("third.txt").c_str());
    log.Open();  // never reopens
    EXPECT_FALSE(log.IsOpen());
    char path[300];
    ASSERT_TRUE(log.GetFilePath(path, sizeof path));
    EXPECT_EQ(std::string(path), PathOf("first.txt"));
    EXPECT_FALSE(Exists("second.txt"));
}

TEST_F(LogFileTest, FailedCreationLeavesTheLogClosedForGood) {
    CTallowkitLogFile log;
    log.SetFileModePathAndCreateOrDeleteIfDesired(1, PathOf("missing/folder/log.txt").c_str());
    EXPECT_FALSE(log.IsOpen());
    log.Print("dropped");
    EXPECT_FALSE(log.OpenIfNecessary());
}

TEST_F(LogFileTest, PathIsCutTo275Characters) {
    CTallowkitLogFile log;
    const std::string longPath(300, 'p');
    log.SetFilePath(longPath.c_str());
    log.SetFileMode(2);
    char path[400];
    ASSERT_TRUE(log.GetFilePath(path, sizeof path));
    EXPECT_EQ(std::string(path), std::string(275, 'p'));
    char small[4];
    ASSERT_TRUE(log.GetFilePath(small, sizeof small));
    EXPECT_STREQ(small, "ppp");
    EXPECT_TRUE(log.GetFilePath(path, 0));
    log.SetFilePath(nullptr);
    EXPECT_FALSE(log.GetFilePath(path, sizeof path));
}

// A copy must not share the open file: destroying it must not close the
// original's file, and writes through the copy go nowhere.
TEST_F(LogFileTest, CopyOfAnOpenLogDoesNotShareItsFile) {
    CTallowkitLogFile original;
    original.SetFileModePathAndCreateOrDeleteIfDesired(1, PathOf("shared.txt").c_str());
    ASSERT_TRUE(original.IsOpen());
    {
        CTallowkitLogFile copy(original);
        EXPECT_FALSE(copy.IsOpen());
        copy.Print("through the copy");
        char path[300];
        ASSERT_TRUE(copy.GetFilePath(path, sizeof path));
        EXPECT_EQ(std::string(path), PathOf("shared.txt"));
        CTallowkitLogFile assigned;
        assigned.SetFileModePathAndCreateOrDeleteIfDesired(1, PathOf("assigned.txt").c_str());
        assigned = original;
        EXPECT_FALSE(assigned.IsOpen());
    }
    // If the copies had closed the descriptor, a new file could take its
    // number and receive the original's text.
    CTallowkitLogFile other;
    other.SetFileModePathAndCreateOrDeleteIfDesired(1, PathOf("other.txt").c_str());
    original.Print("still mine");
    original.Flush();
    EXPECT_EQ(m_folder.Read("shared.txt"), "still mine");
    EXPECT_EQ(m_folder.Read("other.txt"), "");
}

}  // namespace
