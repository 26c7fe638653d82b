/*
 * Drives RunKScript in process through the shared tool fixture and checks exit codes and printed
 * text. One test runs a folder of hostile scripts against recorded results, the next two cover
 * command-line errors, a normal run and the translation. The last checks the native tables twice:
 * through a script, and by comparing their names directly with the define and constant tables.
 */
#include "tools/kscript/KScript.h"

#include "tools/kscript/KScriptNatives.h"

#include "Script/ScriptConstants.h"

#include "tools/tests/ToolRunFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
class KScriptTest : public CToolRunFixture
{
protected:
    KScriptTest() : CToolRunFixture("kscript", RunKScript) {}

    // Binary mode keeps the bytes as given, so sizes and line ends are exact. The returned path
    // can go straight into Run.
    std::string Write(const char* name, const std::string& text)
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
};

// A file that cannot be opened gives an empty string, not an error, which is why the caller first
// asserts that it exists.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every hostile script ends with the closing line its .expected file holds,
// instruction count included, and leaves no file behind.
TEST_F(KScriptTest, TheHostileSetEndsAlikeEverywhere)
{
    // Counted so that an empty or wrong folder fails the test at the end instead of passing
    // without a single script.
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KS_HOSTILE_DIR))
    {
        if (entry.path().extension() != ".lua")
            continue;
        ++cases;
        std::filesystem::path expected = entry.path();
        expected.replace_extension(".expected");
        ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
        // Run from a folder that holds the script alone, by its own name.
        const std::string name = entry.path().filename().string();
        std::filesystem::copy_file(entry.path(), m_Folder / name);
        // The path given becomes the chunk name and may show up in error texts, so a bare name
        // keeps the output the same on every machine. The working folder belongs to the whole
        // process and is put back right after the run, before any check.
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder);
        const int code = Run({name});
        std::filesystem::current_path(before);
        // The .expected file starts with a line such as "exit 1", followed by the complete
        // standard output.
        EXPECT_EQ("exit " + std::to_string(code) + "\n" + m_strOut, ReadFile(expected)) << entry.path();
        // With the script itself removed, anything left in the folder was written by the run. The
        // next script also needs the folder empty for its own check.
        std::filesystem::remove(m_Folder / name);
        EXPECT_TRUE(std::filesystem::is_empty(m_Folder)) << entry.path();
    }
    EXPECT_GE(cases, 9);
}

TEST_F(KScriptTest, CommandLineAndFileErrors)
{
    EXPECT_EQ(Run({}), 2);
    EXPECT_NE(m_strErr.find("usage: kscript"), std::string::npos);
    EXPECT_EQ(Run({"--frob", "x.lua"}), 2);
    EXPECT_NE(m_strErr.find("unknown option --frob"), std::string::npos);
    // Refused while parsing, so it does not matter that neither file exists.
    EXPECT_EQ(Run({"a.lua", "b.lua"}), 2);
    EXPECT_EQ(Run({Path("missing.lua")}), 2);
    EXPECT_NE(m_strErr.find("cannot be read: does not exist"), std::string::npos);
    EXPECT_EQ(Run({m_Folder.string()}), 2);
    EXPECT_NE(m_strErr.find("is a directory"), std::string::npos);
    // 1048577 spaces, one byte more than 1 MiB. Blank text leaves the length as the reason for the
    // refusal.
    const std::string big = Write("big.lua", std::string((1 << 20) + 1, ' '));
    EXPECT_EQ(Run({big}), 2);
    EXPECT_NE(m_strErr.find("longer than"), std::string::npos);
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_EQ(m_strOut.rfind("usage: kscript", 0), 0u);
}

TEST_F(KScriptTest, RunsTheGameEntriesAndTranslates)
{
    // The chunk's own print comes last in the text but first in the output, since the functions
    // run after the chunk. For the same reason tick is defined by the time register_functions
    // passes it on.
    const std::string script = Write("map.lua",
                                     "function register_functions() reg_func(tick) print('registered') end\n"
                                     "function new_game() print('new game', Goods.GUNPOWDER, Events.TICK) end\n"
                                     "function tick() end\n"
                                     "print(%x, 1 .. 2)\n");
    EXPECT_EQ(Run({script}), 0);
    // The unset x prints as nil, 1 .. 2 joins to 12, and print puts tabs between its values.
    EXPECT_EQ(m_strOut, "nil\t12\nregistered\nnew game\t17\t4\nscript ended\n");
    EXPECT_EQ(Run({"--translate", script}), 0);
    EXPECT_NE(m_strOut.find("print(x, 1 .. 2)"), std::string::npos);
    // The same fault is reported in two ways, each with exit code 1: --translate writes it to the
    // error stream, while a run puts it into the closing line on standard output.
    const std::string power = Write("power.lua", "x = 1\ny = 2^10\n");
    EXPECT_EQ(Run({"--translate", power}), 1);
    EXPECT_NE(m_strErr.find("line 2: the power operator"), std::string::npos);
    EXPECT_EQ(Run({power}), 1);
    EXPECT_EQ(m_strOut.rfind("script stopped after ", 0), 0u);
    EXPECT_NE(m_strOut.find(" instructions: error: line 2: the power operator '^' is not available\n"), std::string::npos);
}
TEST_F(KScriptTest, GameNativesAnswerZeroAndNeverShareAKeyWithATable)
{
    // The first line calls natives of four tables, with and without arguments. The second reads
    // constants from tables that hold natives too, and a key nobody defined, which must be nil and
    // not 0.
    const std::string script = Write("natives.lua",
                                     "print(Game.Time(), Tutorial.ShowText(1), Settlers.Amount(1, 1), dbg.aion())\n"
                                     "print(Settlers.ANY_SETTLER, Buildings.READY, Game.Nowhere)\n");
    EXPECT_EQ(Run({script}), 0);
    EXPECT_EQ(m_strOut, "0\t0\t0\t0\n1088\t1\tnil\nscript ended\n");
    // No native takes the key of a define or constant row of its table.
    for (const SKScriptNativeTable& natives : g_aKScriptNativeTables)
        for (int n = 0; natives.pRows[n].pszName; ++n)
        {
            // Held as std::string so that the comparisons below compare text and not pointers.
            const std::string name = natives.pRows[n].pszName;
            for (const SScriptDefineTable& defines : g_aScriptDefineTables)
            {
                if (std::string(defines.pszTable) != natives.pszTable)
                    continue;
                // Scripts see a define without its prefix, so the key starts strlen(pszPrefix)
                // characters into the name: with a prefix of five characters, at the sixth. The
                // loop goes by iCount, as this list is not ended by a null row here.
                for (int i = 0; i < defines.iCount; ++i)
                    EXPECT_NE(defines.pList[i].pszName + std::strlen(defines.pszPrefix), name) << natives.pszTable;
            }
            // Constant rows carry no prefix and end at a null name, so they are compared whole.
            for (const SScriptConstantTable& constants : g_aScriptConstantTables)
            {
                if (std::string(constants.pszTable) != natives.pszTable)
                    continue;
                for (int i = 0; constants.pRows[i].pszName; ++i)
                    EXPECT_NE(constants.pRows[i].pszName, name) << natives.pszTable;
            }
        }
}
}  // namespace
