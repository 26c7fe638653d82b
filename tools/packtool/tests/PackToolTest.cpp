// packtool as a newcomer and an unlucky user meet it: help and usage,
// failed builds that keep the previous archive and leave no partial file,
// names that collide in letter case, and listings that say what is wrong.

#include "tools/packtool/PackTool.h"

#include "BaseLib/ArchiveManager.h"
#include "platform/os/WriteChannel.h"
#include "tools/tests/ToolRunFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// Gives each test a fresh source tree: src/A.txt with 3000 bytes and src/Sub/B.txt with one. The
// listing test expects exactly these sizes and paths.
class PackToolTest : public CToolRunFixture
{
protected:
    PackToolTest() : CToolRunFixture("packtool", RunPackTool) {}

    void SetUp() override
    {
        CToolRunFixture::SetUp();
        fs::create_directories(m_Folder / "src/Sub");
        std::ofstream(m_Folder / "src/A.txt") << std::string(3000, 'a');
        std::ofstream(m_Folder / "src/Sub/B.txt") << "b";
        // The unreadable-member test may build under another user id, which must be able to create
        // files in this folder.
        fs::permissions(m_Folder, fs::perms::all);
    }

    // Returns the exit code of a build of the whole tree into out.lib. Tests compare its output
    // byte for byte, so an unchanged tree must give the same archive each time.
    int BuildGood() { return Run({"build", Path("out.lib"), "header", Path("src") + "=Game:p"}); }
};

TEST_F(PackToolTest, HelpGoesToStandardOutputAndUsageErrorsExitTwo)
{
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(m_strOut.find("usage: packtool build"), std::string::npos);
    EXPECT_EQ(m_strErr, "");
    // The last two lists have enough arguments and fail in the source text instead: "nofolder" has
    // no '=' and 'q' is no flag letter. Sources are parsed before the target is examined, so x.lib
    // is never created in the working directory.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"build", "x.lib"}, {"list"},
                                                 {"list", "a", "b"}, {"frob"}, {"build", "x.lib", "h", "nofolder"},
                                                 {"build", "x.lib", "h", "src=:q"}})
    {
        EXPECT_EQ(Run(args), 2) << args.size();
        EXPECT_EQ(m_strOut, "");
        EXPECT_NE(m_strErr.find("usage: packtool build"), std::string::npos);
    }
}

TEST_F(PackToolTest, FailedBuildsKeepThePreviousArchiveAndLeaveNothingBehind)
{
    ASSERT_EQ(BuildGood(), 0) << m_strErr;
    const std::string good = ReadBytes(Path("out.lib"));
    const std::vector<std::string> before = Names();
    // The link's target is relative to src/Sub, so Up leads back to src, and a scan that followed
    // it would go round through Sub/Up without end.
    fs::create_directory_symlink("..", m_Folder / "src/Sub/Up");
    const struct
    {
        std::string m_strSource;
        const char* m_pszSaid;
    } cases[] = {
        {Path("missing") + "=Game", "not written: a source cannot be read"},
        {Path("src/A.txt") + "=Game", "not written: a source cannot be read"},
        {Path("src") + "=Game", "not written: a source cannot be read"},  // the loop
        {Path("src") + "=..\\..\\x", "not written: a source cannot be read"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run({"build", Path("out.lib"), "header", c.m_strSource}), 1) << c.m_strSource;
        // The whole error text is compared, so a second line from the tool would fail the test
        // too.
        EXPECT_EQ(m_strErr, "packtool: " + Path("out.lib") + " " + c.m_pszSaid + "\n");
        EXPECT_EQ(ReadBytes(Path("out.lib")), good);
        EXPECT_EQ(Names(), before);
    }
    // With the link gone the tree is good again, and the next failure can come only from the full
    // disk.
    fs::remove(m_Folder / "src/Sub/Up");
    {
        ksos::CFullDiskChannel disk(20);
        EXPECT_EQ(BuildGood(), 1);
    }
    EXPECT_EQ(m_strErr, "packtool: " + Path("out.lib") + " not written: the archive could not be written in full (is the disk full?)\n");
    EXPECT_EQ(ReadBytes(Path("out.lib")), good);
    EXPECT_EQ(Names(), before);
}

// Links are not followed: one to a secret file or to a whole folder of the
// host fails the build, named, as does a FIFO or another special file.
TEST_F(PackToolTest, LinksAndSpecialFilesFailTheBuildAndAreNamed)
{
    ASSERT_EQ(BuildGood(), 0) << m_strErr;
    const std::string good = ReadBytes(Path("out.lib"));
    // These lie beside src, not in it, so a build could reach them only by following a link.
    std::ofstream(m_Folder / "secret") << "secret";
    fs::create_directories(m_Folder / "outside/Deep");
    std::ofstream(m_Folder / "outside/Deep/C.txt") << "c";
    const struct
    {
        const char* m_pszPath;
        const char* m_pszKind;
    } cases[] = {
        {"src/Sub/Shadow", "a symbolic link"},
        {"src/Etc", "a symbolic link"},
        {"src/Sub/Dangling", "a symbolic link"},
        {"src/Pipe", "a FIFO"},
    };
    // One odd entry exists at a time, so each failure belongs to the entry just made. The dangling
    // link must be reported as a link, not as a missing file.
    for (const auto& c : cases)
    {
        const fs::path path = m_Folder / c.m_pszPath;
        const std::string name = path.filename().string();
        if (name == "Shadow")
            fs::create_symlink(m_Folder / "secret", path);
        else if (name == "Etc")
            fs::create_directory_symlink(m_Folder / "outside", path);
        else if (name == "Dangling")
            fs::create_symlink(m_Folder / "nowhere", path);
        else
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        // The line that names the entry goes to the process's own stderr, not to the stream handed
        // to the tool. It has to be captured separately, while m_strErr holds only the closing
        // line.
        testing::internal::CaptureStderr();
        EXPECT_EQ(BuildGood(), 1) << c.m_pszPath;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(path.string() + " is " + c.m_pszKind + ", not a file or folder"), std::string::npos)
            << said;
        EXPECT_EQ(m_strErr, "packtool: " + Path("out.lib") + " not written: a source cannot be read\n");
        EXPECT_EQ(ReadBytes(Path("out.lib")), good) << c.m_pszPath;
        fs::remove(path);
    }
    // After the last entry is removed the build works again and gives the same bytes, so the
    // failures came from the entries alone.
    EXPECT_EQ(BuildGood(), 0) << m_strErr;
    EXPECT_EQ(ReadBytes(Path("out.lib")), good);
}

TEST_F(PackToolTest, OutputInsideASourceFolderIsRefused)
{
    EXPECT_EQ(Run({"build", Path("src/Sub/out.lib"), "header", Path("src") + "=Game"}), 1);
    EXPECT_FALSE(fs::exists(Path("src/Sub/out.lib")));
    // The one entry left is B.txt: neither the archive nor a temporary file may remain in the
    // source folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Folder / "src/Sub"), fs::directory_iterator()), 1);
}

TEST_F(PackToolTest, NamesThatDifferOnlyInCaseFailAndAreNamed)
{
    ASSERT_EQ(BuildGood(), 0) << m_strErr;
    const std::string good = ReadBytes(Path("out.lib"));
    // Needs a file system that tells letter case apart; otherwise this would overwrite B.txt and
    // no collision would arise.
    std::ofstream(m_Folder / "src/Sub/b.TXT") << "other b";
    EXPECT_EQ(BuildGood(), 1);
    EXPECT_EQ(m_strErr, "packtool: The name b.TXT appears twice in folder \"Game\\Sub\".\n"
                        "packtool: " + Path("out.lib") + " not written: names differ only in letter case\n");
    EXPECT_EQ(ReadBytes(Path("out.lib")), good);
}

TEST_F(PackToolTest, NoSourcesBuildAnEmptyArchive)
{
    // Three arguments and the program name make an argc of 4, so Build's source loop does not run
    // once.
    EXPECT_EQ(Run({"build", Path("empty.lib"), "header"}), 0) << m_strErr;
    EXPECT_EQ(Run({"list", Path("empty.lib")}), 0);
    EXPECT_EQ(m_strOut, "");
}

TEST_F(PackToolTest, ListingsSayWhatIsWrongInWords)
{
    ASSERT_EQ(BuildGood(), 0) << m_strErr;
    EXPECT_EQ(Run({"list", Path("out.lib")}), 0);
    // The members were packed, yet the listing shows 3000 for A.txt: the size is that of the
    // source file.
    EXPECT_EQ(m_strOut, "      3000  Game\\A.txt\n         1  Game\\Sub\\B.txt\n");
    std::ofstream(Path("text.lib")) << "this is no archive at all, only some text";
    const struct
    {
        const char* m_pszFile;
        const char* m_pszSaid;
    } cases[] = {
        {"missing.lib", "does not exist"},
        {"src", "is a directory"},
        {"text.lib", "not an archive, or damaged"},
        // Nobody writes into the FIFO: a listing that waited would wait for
        // ever, and the timer would end the test.
        {"fifo.lib", "is not a regular file (a FIFO, a device or a socket)"},
    };
    ASSERT_EQ(::mkfifo(Path("fifo.lib").c_str(), 0600), 0);
    // SIGALRM ends the process by default, so the timer is cleared after each listing to keep it
    // from striking a later step.
    for (const auto& c : cases)
    {
        ::alarm(10);
        EXPECT_EQ(Run({"list", Path(c.m_pszFile)}), 1);
        ::alarm(0);
        EXPECT_EQ(m_strErr, "packtool: " + Path(c.m_pszFile) + " cannot be read: " + c.m_pszSaid + "\n");
    }
}

// A member that cannot be read fails the build after the archive was begun:
// the partial file must not stay nor replace the previous archive.
TEST_F(PackToolTest, UnreadableMemberLeavesThePreviousArchive)
{
    ASSERT_EQ(BuildGood(), 0) << m_strErr;
    const std::string good = ReadBytes(Path("out.lib"));
    // Anyone may now write the old archive, so if it survives, that is the tool's doing and not
    // the work of its permissions.
    fs::permissions(Path("out.lib"), fs::perms::all);
    fs::permissions(m_Folder / "src/Sub/B.txt", fs::perms::none);
    // Giving up root cannot be undone, so it happens in a child process. What the child's run
    // prints stays in the child's memory; the parent can judge only the exit status and the files.
    const pid_t child = ::fork();
    if (child == 0)
    {
        // Root reads files whatever their mode, so the child must become another user for B.txt to
        // be unreadable. The group goes first, because after setuid the right to change it is
        // gone. Exit code 100 keeps a failed switch apart from the tool's own 0 to 2.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(BuildGood());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code to read, so that is ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadBytes(Path("out.lib")), good);
    EXPECT_EQ(Names(), (std::vector<std::string>{"out.lib", "src"}));
}
} // namespace
