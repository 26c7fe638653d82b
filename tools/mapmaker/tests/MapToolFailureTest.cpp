// kzmap as a hostile or unlucky user meets it: numbers as the README gives
// them, sources that are no files or too large, writes that fail part-way,
// and the usage.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/WriteChannel.h"
#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"
#include "tools/tests/ToolRunFixture.h"

namespace
{
namespace fs = std::filesystem;

// Hands RunMapTool to the shared fixture, so the tests call the tool within their own process. Run
// returns the exit code; m_strOut and m_strErr then hold what that run printed.
class MapToolFailureTest : public CToolRunFixture
{
protected:
    MapToolFailureTest() : CToolRunFixture("kzmap", RunMapTool) {}

    void SetUp() override
    {
        CToolRunFixture::SetUp();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test reads it. The source must stay valid: tests that fail with it blame the target or
        // the disk.
        std::ofstream(Path("good.txt")) << "size 16\nplayers 1\nfill ground 5\n";
    }
};
}  // namespace

TEST(MapSourceNumbers, AreDecimalOrHexadecimalNeverOctal)
{
    // Read as octal, "010" would give 8 and "08" would be no number at all. The range ends at 255,
    // so "0xff" passes while "256" and "0x100" are refused. The twenty-digit value exceeds 64 bits
    // and must be refused, not wrapped into range.
    const struct
    {
        const char* m_pszValue;
        int m_iExpected;  // -1: refused
    } cases[] = {
        {"010", 10}, {"08", 8}, {"0", 0}, {"0x1f", 31}, {"0X10", 16}, {"255", 255}, {"0xff", 255},
        {"256", -1}, {"0x100", -1}, {"0x", -1}, {"1e3", -1}, {"-1", -1}, {"99999999999999999999", -1},
    };
    for (const auto& c : cases)
    {
        const std::string text = std::string("size 16\ncell height 1 1 ") + c.m_pszValue + "\n";
        if (c.m_iExpected < 0)
        {
            EXPECT_THROW(CMapSource::Parse(text), CMapSourceError) << c.m_pszValue;
            continue;
        }
        EXPECT_EQ(CMapSource::Parse(text).Get(CMapSource::HEIGHT, 1, 1), c.m_iExpected) << c.m_pszValue;
    }
    // The size line follows the same rule: as octal, 0016 would be 14.
    EXPECT_EQ(CMapSource::Parse("size 0016\n").GetSize(), 16);
}

TEST_F(MapToolFailureTest, HelpGoesToStandardOutputAndUsageErrorsExitTwo)
{
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(m_strOut.find("usage: kzmap build"), std::string::npos);
    EXPECT_EQ(m_strErr, "");
    // The first list spells out its type so that the element type can be deduced for the bare
    // braces after it. "build" takes exactly two operands, so one too few and one too many are
    // both tried.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"build"}, {"build", "a"}, {"build", "a", "b", "c"}, {"frob", "x"}, {"list"}})
    {
        EXPECT_EQ(Run(args), 2) << args.size();
        EXPECT_EQ(m_strOut, "");
        EXPECT_NE(m_strErr.find("usage: kzmap build"), std::string::npos);
    }
}

TEST_F(MapToolFailureTest, UnreadableSourcesAreNamedInWords)
{
    fs::create_directory(Path("folder"));
    ::mkfifo(Path("pipe").c_str(), 0600);
    {
        std::ofstream huge(Path("huge.txt"));
        huge << "size 16\n";
        // Growing the file by resizing avoids writing 64 MiB. The eight bytes of text land at its
        // start, at the latest when the stream closes, and leave the length at one byte over the
        // limit.
        fs::resize_file(Path("huge.txt"), CMapSource::MAX_SOURCE_BYTES + 1);
    }
    {
        std::ofstream limit(Path("limit.txt"), std::ios::binary);
        const std::string head = "size 16\nplayers 1\n#";
        // The head is 19 bytes and the line end one, so 67108844 times 'x' brings the file to
        // exactly 67108864 bytes. The '#' puts the filler on a line of its own.
        limit << head << std::string(CMapSource::MAX_SOURCE_BYTES - head.size() - 1, 'x') << '\n';
    }
    const struct
    {
        const char* m_pszSource;
        const char* m_pszSaid;
    } cases[] = {
        {"missing.txt", ": cannot be read: does not exist\n"},
        {"folder", ": cannot be read: is a directory\n"},
        {"pipe", ": cannot be read: is not a regular file (a FIFO, a device or a socket)\n"},
        {"huge.txt", ": too large for a map source (67108865 bytes, at most 67108864)\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run({"build", Path(c.m_pszSource), Path("out.map")}), 2) << c.m_pszSource;
        EXPECT_EQ(m_strErr, Path(c.m_pszSource) + c.m_pszSaid);
        EXPECT_FALSE(fs::exists(Path("out.map")));
    }
    // Text that is empty or holds a NUL byte is no source, said with its line.
    std::ofstream(Path("empty.txt"));
    std::ofstream(Path("nul.txt"), std::ios::binary) << std::string("size 16\nplayers 1\nfill gro\0und 5\n", 30);
    EXPECT_EQ(Run({"build", Path("empty.txt"), Path("out.map")}), 2);
    EXPECT_EQ(m_strErr, Path("empty.txt") + ": is empty: a map source has at least its size and players lines\n");
    EXPECT_EQ(Run({"build", Path("nul.txt"), Path("out.map")}), 2);
    EXPECT_EQ(m_strErr, Path("nul.txt") + ": line 3: holds a NUL byte: a map source is text\n");
    EXPECT_FALSE(fs::exists(Path("out.map")));
    // A source of exactly the largest size is read.
    EXPECT_EQ(Run({"build", Path("limit.txt"), Path("out.map")}), 0) << m_strErr;
}

// The map file named as the source under any spelling, a link or a hard
// link to it is refused before anything is read or written.
TEST_F(MapToolFailureTest, AMapThatIsItsOwnSourceIsRefusedAndTheSourceKept)
{
    const std::string source = ReadBytes(Path("good.txt"));
    fs::create_symlink(Path("good.txt"), Path("link.txt"));
    fs::create_hard_link(Path("good.txt"), Path("hard.txt"));
    // Four names for one file: comparing the path texts would catch only the first. The message
    // must repeat the target as the user spelled it.
    for (const std::string& target : {Path("good.txt"), Path(".") + "/good.txt", Path("link.txt"), Path("hard.txt")})
    {
        SCOPED_TRACE(target);
        EXPECT_EQ(Run({"build", Path("good.txt"), target}), 2);
        EXPECT_EQ(m_strErr, target + ": is the source " + Path("good.txt") +
                                ": the map would replace what it is built from\n");
        EXPECT_EQ(ReadBytes(Path("good.txt")), source);
    }
    // The complete list of names also shows that no temporary file stayed behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"good.txt", "hard.txt", "link.txt"}));
    // Another file is built as before.
    EXPECT_EQ(Run({"build", Path("good.txt"), Path("out.map")}), 0) << m_strErr;
}

TEST_F(MapToolFailureTest, FailedWriteKeepsTheOldMapAndLeavesNoPartialFile)
{
    ASSERT_EQ(Run({"build", Path("good.txt"), Path("out.map")}), 0) << m_strErr;
    const std::string before = ReadBytes(Path("out.map"));
    // The new source differs in size and fill, so a map built from it cannot equal the old one by
    // chance.
    std::ofstream(Path("good.txt")) << "size 64\nplayers 1\nfill ground 7\n";
    {
        // The simulated full disk lasts only as long as this object; the block ends it before the
        // build further down that must succeed.
        ksos::CFullDiskChannel disk(100);
        EXPECT_EQ(Run({"build", Path("good.txt"), Path("out.map")}), 2);
    }
    EXPECT_EQ(m_strErr, Path("out.map") + ": cannot be written: writing failed: no space left on device\n");
    EXPECT_EQ(ReadBytes(Path("out.map")), before);
    EXPECT_EQ(Names(), (std::vector<std::string>{"good.txt", "out.map"}));

    // The same command now succeeds, so the failed attempt left nothing that blocks a later one.
    ASSERT_EQ(Run({"build", Path("good.txt"), Path("out.map")}), 0) << m_strErr;
    EXPECT_NE(ReadBytes(Path("out.map")), before);
    EXPECT_EQ(Names(), (std::vector<std::string>{"good.txt", "out.map"}));
}

TEST_F(MapToolFailureTest, TargetsThatCannotBeWrittenAreNamedInWords)
{
    fs::create_directory(Path("folder"));
    EXPECT_EQ(Run({"build", Path("good.txt"), Path("folder")}), 2);
    EXPECT_EQ(m_strErr, Path("folder") + ": cannot be written: is a directory\n");
    EXPECT_TRUE(fs::is_directory(Path("folder")));
    // The message names the missing folder as well as the target, so the user sees which part of
    // the path is wrong.
    EXPECT_EQ(Run({"build", Path("good.txt"), Path("nowhere/out.map")}), 2);
    EXPECT_EQ(m_strErr, Path("nowhere/out.map") + ": cannot be written: its folder " + Path("nowhere") + " does not exist\n");
}
