// gfxtool as a newcomer and an unlucky user meet it: help and usage,
// output folders that cannot be, and failed writes that keep the previous
// files and leave no partial one.

#include "tools/gfxtool/GfxTool.h"

#include "platform/os/WriteChannel.h"
#include "tools/tests/ToolRunFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

// The text ends in a newline, so that a test can append another anim line and get a valid longer
// source.
constexpr const char* EFFECTS = "set 36\nkind 7\nheader 33\ndirections 2\nanimations 4\nanim 1 SMOKE 3\n";

// Runs the tool through RunGfxTool inside the test process. Run returns the exit code, and
// m_strOut and m_strErr hold what the latest run printed, so a test reads them before its next
// Run.
class GfxToolTest : public CToolRunFixture
{
protected:
    GfxToolTest() : CToolRunFixture("gfxtool", RunGfxTool) {}

    // The base set-up goes first, because WriteSource writes into m_Folder, which belongs to the
    // base.
    void SetUp() override
    {
        CToolRunFixture::SetUp();
        WriteSource(EFFECTS);
    }

    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // tool reads it. A second call replaces the whole source.
    void WriteSource(const std::string& text) { std::ofstream(m_Folder / "36.txt") << text; }
    int Build(const std::string& folder) { return Run({"build", folder, Path("36.txt")}); }
};

TEST_F(GfxToolTest, HelpAndUsage)
{
    EXPECT_EQ(Run({"--help"}), 0);
    // rfind with position 0 can match at the very start alone, so this checks that the output
    // begins with the usage text.
    EXPECT_EQ(m_strOut.rfind("usage: gfxtool build", 0), 0u) << m_strOut;
    EXPECT_EQ(m_strErr, "");
    // No arguments, a command alone, a build without a source, and an unknown command with
    // otherwise complete arguments.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"build"}, {"build", Path("out")}, {"frob", Path("out"), Path("36.txt")}})
    {
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(m_strErr.find("usage: gfxtool"), std::string::npos);
        EXPECT_EQ(m_strOut, "");
    }
}

TEST_F(GfxToolTest, OutputFoldersThatCannotBeAreRefusedInWords)
{
    std::ofstream(m_Folder / "plain") << "x";
    // The expected texts are fragments, since the full message holds the test folder's path. The
    // last case relies on /proc, where the kernel lets nobody create a folder, whatever rights the
    // test runs with.
    const struct
    {
        std::string m_Folder;
        const char* m_pszError;
    } cases[] = {
        {"", "output folder \"\" an empty name is no folder"},
        {Path("plain"), "plain\" is not a folder"},
        {Path("plain") + "/sub", "plain/sub\" is not a folder"},
        {"/proc/nope", "output folder \"/proc/nope\" cannot be created"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Build(c.m_Folder), 2) << c.m_Folder;
        EXPECT_NE(m_strErr.find(c.m_pszError), std::string::npos) << m_strErr;
    }
    // Neither folder exists yet, so the build has to create the parent as well.
    EXPECT_EQ(Build(Path("new/deeper")), 0) << m_strErr;
    EXPECT_TRUE(fs::is_regular_file(m_Folder / "new/deeper/36.jil"));
}

TEST_F(GfxToolTest, FullDiskKeepsThePreviousFilesAndLeavesNoPartialOne)
{
    ASSERT_EQ(Build(Path("out")), 0) << m_strErr;
    // Kept in sorted order, because the sorted directory listing is compared with it below. The
    // position matters too: index 8 is 36.sil.
    const std::vector<std::string> names = {"36.dil", "36.gfx", "36.gil", "36.jil", "36.p15",
                                            "36.p16", "36.p44", "36.pi2", "36.sil"};
    std::vector<std::string> before;
    for (const std::string& name : names)
        before.push_back(ReadBytes(m_Folder / "out" / name));
    WriteSource(std::string(EFFECTS) + "anim 2 SPARK 4\n");
    // Building the changed source into a second folder tells the size of the new 36.gfx without
    // touching the files in out.
    ASSERT_EQ(Build(Path("probe")), 0) << m_strErr;
    {
        // Room for the first changed file (the graphics data) but not for the next.
        ksos::CFullDiskChannel disk(fs::file_size(m_Folder / "probe/36.gfx"));
        EXPECT_EQ(Build(Path("out")), 2);
    }
    EXPECT_NE(m_strErr.find("no space left on device; nothing was changed"), std::string::npos) << m_strErr;
    // Listing the folder, rather than asking for the known names, also finds a leftover temporary
    // file. The iterator has no fixed order, hence the sort.
    std::vector<std::string> present;
    for (const auto& entry : fs::directory_iterator(m_Folder / "out"))
        present.push_back(entry.path().filename().string());
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, names);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadBytes(m_Folder / "out" / names[i]), before[i]) << names[i];
    // With the disk object gone the same build succeeds, and the changed 36.sil shows that the
    // failed run did have something new to write.
    EXPECT_EQ(Build(Path("out")), 0) << m_strErr;
    EXPECT_NE(ReadBytes(m_Folder / "out/36.sil"), before[8]);
}

TEST_F(GfxToolTest, SourcesThatCannotBeRead)
{
    fs::create_directory(m_Folder / "folder");
    EXPECT_EQ(Run({"build", Path("out"), Path("folder")}), 2);
    EXPECT_NE(m_strErr.find("folder: cannot be read: is a directory"), std::string::npos) << m_strErr;
    EXPECT_EQ(Run({"build", Path("out"), Path("missing.txt")}), 2);
    EXPECT_NE(m_strErr.find("missing.txt: cannot be read: does not exist"), std::string::npos) << m_strErr;
    std::ofstream(m_Folder / "huge.txt").close();
    // 16777217 bytes, one more than 16 MiB, made by resizing so that the test need not write them.
    fs::resize_file(m_Folder / "huge.txt", (16u << 20) + 1);
    EXPECT_EQ(Run({"build", Path("out"), Path("huge.txt")}), 2);
    EXPECT_NE(m_strErr.find("too large for a graphics source"), std::string::npos) << m_strErr;
    // Both sources would build the same 36.gfx, which must be refused before the first one is
    // written.
    EXPECT_EQ(Run({"build", Path("out"), Path("36.txt"), Path("36.txt")}), 2);
    EXPECT_NE(m_strErr.find("36.gfx is built by an earlier source too"), std::string::npos) << m_strErr;
    // None of the refused runs may have created the output folder.
    EXPECT_FALSE(fs::exists(m_Folder / "out"));
}
}  // namespace
