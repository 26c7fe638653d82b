/*
 * Checks how configuration text becomes typed variables, and how those are queried, bound,
 * overwritten, saved and loaded again. The fixture tests work on a manager of their own, fed by
 * Parse, LoadFile or ReadCommandLine and read back with the Peek calls, which leave no key behind.
 * The static variable tests use the process-wide manager instead, because such variables bind
 * there; their section names must therefore stay unique to them. The archive test also goes
 * through the shared archive manager and has to unmount what it mounted.
 */
#include "ArchiveTestWriter.h"

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/StaticConfigIntArray.h"
#include "BaseLib/StaticConfigVarInt.h"
#include "BaseLib/SymbolTables.h"

#include "libs/support/VHFileException.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// The framework builds a new fixture for each test, so keys and defines from one test do not reach
// the next.
class ConfigManagerTest : public ::testing::Test
{
protected:
    void Parse(const std::string& sText) { manager.ParseText(sText.data(), sText.size()); }
    // The fallback text tells a missing key from a key whose string is empty.
    std::string String(const char* pszSection, const char* pszKey)
    {
        std::string s;
        return manager.PeekString(s, pszSection, pszKey, "<missing>");
    }
    // Gives an empty vector both for a missing key and for a variable that is not an array;
    // otherwise copies GetCount() numbers.
    std::vector<int> Array(const char* pszSection, const char* pszKey)
    {
        CConfigVar* pVar = manager.FindVar(pszSection, pszKey);
        if (!pVar || !pVar->GetIntArray())
            return {};
        return std::vector<int>(pVar->GetIntArray(), pVar->GetIntArray() + pVar->GetCount());
    }

    CConfigManager manager;
};

TEST_F(ConfigManagerTest, FixtureFileCoversTheParserCases)
{
    // Registered before loading so that symbol names used as values can be turned into numbers.
    manager.AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
    ASSERT_TRUE(manager.LoadFile("data/ConfigCases.cfg"));

    EXPECT_EQ(manager.GetKeyCount("NOBLOCK"), 0) << "key lines without a block opener store nothing";
    EXPECT_EQ(manager.PeekInt("CASES", "Plain", 0), 42);
    EXPECT_EQ(manager.PeekInt("CASES", "Negative", 0), -7);
    EXPECT_EQ(manager.PeekInt("CASES", "Named", 0), 22);
    // -1 is the value the manager gives for a name in none of its tables.
    EXPECT_EQ(manager.PeekInt("CASES", "Unknown", 0), -1);
    EXPECT_EQ(manager.PeekInt("CASES", "Huge", 0), INT_MAX) << "an overflowing number saturates";
    EXPECT_FLOAT_EQ(manager.PeekFloat("CASES", "Float", 0.0f), 1.5f);
    EXPECT_EQ(manager.FindVar("CASES", "Float")->GetKind(), CONFIG_KIND_FLOAT);
    EXPECT_EQ(manager.FindVar("CASES", "NotANumber")->GetKind(), CONFIG_KIND_FLOAT);
    // The text is no number, yet the variable exists with 0.0, so the fallback 9.0 is not used.
    EXPECT_FLOAT_EQ(manager.PeekFloat("CASES", "NotANumber", 9.0f), 0.0f);
    EXPECT_EQ(String("CASES", "Text"), "  spaced text  ");
    EXPECT_EQ(String("CASES", "LoneQuote"), "") << "a lone quote is the empty string";
    EXPECT_EQ(manager.FindVar("CASES", "LoneQuote")->GetKind(), CONFIG_KIND_STRING);
    EXPECT_EQ(manager.PeekInt("CASES", "Key", 0), 5) << "the key ends at its first blank";
    EXPECT_EQ(Array("CASES", "Three"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Array("CASES", "Split"), (std::vector<int>{10, 20, 40}))
        << "text after the last comma is ignored; the rest comes from the next non-empty line";
    EXPECT_EQ(Array("CASES", "NamedArray"), (std::vector<int>{37, 0}));
    EXPECT_FALSE(manager.Exists("CASES", "Empty")) << "a count of 0 ignores the line";
    EXPECT_EQ(manager.PeekInt("CASES", ";", 0), 9) << "a comment marker after a blank starts a key line";
    EXPECT_FALSE(manager.Exists("CASES", "Skipped"));
    EXPECT_EQ(manager.PeekInt("SECOND", "Plain", 0), 2);
    // The fourteen keys read above, the one named by a semicolon included. Empty and Skipped add
    // none, and neither do the queries.
    EXPECT_EQ(manager.GetKeyCount("CASES"), 14);
}

TEST_F(ConfigManagerTest, EveryLineEndReadsAndNothingReadsPastTheText)
{
    struct SCase
    {
        const char* pszName;
        std::string sText;
    };
    const SCase cases[] = {
        {"CR LF", "[S]\r\n{\r\nA = 1\r\nB = 2\r\n}\r\n"},
        {"LF", "[S]\n{\nA = 1\nB = 2\n}\n"},
        {"CR", "[S]\r{\rA = 1\rB = 2\r}\r"},
        {"mixed", "[S]\n{\r\nA = 1\rB = 2\n}"},
        {"no closer, last line without end", "[S]\r\n{\r\nA = 1\r\nB = 2"},
    };
    for (const SCase& c : cases)
    {
        // A manager per case, so a value left by an earlier case cannot hide a failed parse.
        CConfigManager fresh;
        // The text is handed over without a terminator, in a buffer of its exact size.
        std::vector<char> vecExact(c.sText.begin(), c.sText.end());
        // The vector ends with the last character, so a parser that looks for a terminator would
        // read outside the allocation.
        fresh.ParseText(vecExact.data(), vecExact.size());
        EXPECT_EQ(fresh.PeekInt("S", "A", 0), 1) << c.pszName;
        EXPECT_EQ(fresh.PeekInt("S", "B", 0), 2) << c.pszName;
        EXPECT_EQ(fresh.GetKeyCount("S"), 2) << c.pszName;
    }
}

TEST_F(ConfigManagerTest, SectionEndsAtTheNextSectionBeforeItsBlock)
{
    // A has no block of its own; the block after B must not be credited to it.
    Parse("[A]\r\n[B]\r\n{\r\nX = 1\r\n}\r\n");
    EXPECT_EQ(manager.GetKeyCount("A"), 0);
    EXPECT_EQ(manager.PeekInt("B", "X", 0), 1);
}

// Sections are found by their exact name, however many there are: a query
// for an unknown name adds it once, and names differing in case are two.
TEST_F(ConfigManagerTest, ManySectionsAreFoundByExactNameAndAddedOnce)
{
    std::string sText;
    for (int i = 0; i < 3000; ++i)
        sText += "[S" + std::to_string(i) + "]\r\n{\r\nValue = " + std::to_string(i) + "\r\n}\r\n";
    // A second block for S7 adds to the section from the loop, which is why it holds two keys
    // below, Value and Other.
    sText += "[S7]\r\n{\r\nOther = 1\r\n}\r\n";
    Parse(sText);
    EXPECT_EQ(manager.PeekInt("S0", "Value", -1), 0);
    EXPECT_EQ(manager.PeekInt("S2999", "Value", -1), 2999);
    EXPECT_EQ(manager.GetKeyCount("S7"), 2);
    EXPECT_EQ(manager.PeekInt("s7", "Value", -1), -1);
    CConfigSection* pAdded = manager.FindOrAddSection("NEW");
    EXPECT_EQ(manager.FindOrAddSection("NEW"), pAdded);
    // The two names have equal characters at different addresses, so a lookup by pointer would
    // fail here.
    EXPECT_EQ(manager.FindOrAddSection("S42"), manager.FindOrAddSection(std::string("S42").c_str()));
    EXPECT_NE(manager.FindOrAddSection(""), pAdded);
    // A null name means the same section as the empty name.
    EXPECT_EQ(manager.FindOrAddSection(nullptr), manager.FindOrAddSection(""));
}

TEST_F(ConfigManagerTest, CommandLineArgumentsBecomeKeysOfTheirSectionOnly)
{
    // The program path comes first, as in argv, and is part of the count of 9, but it yields no
    // key. The arguments with line ends would close the block and open another section if they
    // were parsed as plain text. The lone brace and the lone section name must not do so either:
    // Sizes follows them and still lands in COMMANDLINE.
    const char* const apszArgs[] = {
        "/usr/games/keystead",
        "Speed=3",
        "Name=\"Zelvarin\"",
        "Ratio=0.25",
        "Evil=1\r\n}\r\n[GAMESETTINGS]\r\n{\r\nVolume=0",
        "Trick=1\n[OTHER]",
        "}",
        "[GAMESETTINGS]",
        "Sizes[2]=4,5,",
    };
    manager.ReadCommandLine("COMMANDLINE", 9, apszArgs);
    EXPECT_EQ(manager.PeekInt("COMMANDLINE", "Speed", 0), 3);
    EXPECT_EQ(String("COMMANDLINE", "Name"), "Zelvarin");
    EXPECT_FLOAT_EQ(manager.PeekFloat("COMMANDLINE", "Ratio", 0.0f), 0.25f);
    EXPECT_EQ(Array("COMMANDLINE", "Sizes"), (std::vector<int>{4, 5}));
    EXPECT_FALSE(manager.Exists("COMMANDLINE", "Evil")) << "an argument with a line end is refused";
    EXPECT_FALSE(manager.Exists("COMMANDLINE", "Trick"));
    // Speed, Name, Ratio and Sizes.
    EXPECT_EQ(manager.GetKeyCount("COMMANDLINE"), 4);
    EXPECT_EQ(manager.GetKeyCount("GAMESETTINGS"), 0);
    EXPECT_EQ(manager.GetKeyCount("OTHER"), 0);
}

TEST_F(ConfigManagerTest, GetBindsDefaultsAndPeekDoesNot)
{
    EXPECT_EQ(manager.PeekInt("S", "Missing", 7), 7);
    // The Peek above answered with its fallback and stored nothing.
    EXPECT_EQ(manager.GetKeyCount("S"), 0);
    EXPECT_EQ(manager.GetInt("S", "Missing", 7), 7);
    EXPECT_EQ(manager.GetKeyCount("S"), 1);
    EXPECT_EQ(manager.GetInt("S", "Missing", 8), 7) << "the bound default answers from then on";
    std::string s;
    // The variable exists, so neither its number as text nor the fallback x is returned.
    EXPECT_EQ(manager.GetString(s, "S", "Missing", "x"), "") << "an int variable asked for a string is empty";
    EXPECT_TRUE(manager.Exists("S", nullptr));
    EXPECT_EQ(manager.FindVar("S", "Nothing"), nullptr);
}

TEST_F(ConfigManagerTest, TypeMismatchesAreSilent)
{
    Parse("[S]\r\n{\r\nI = 1\r\nF = 2.5\r\nT = \"t\"\r\nA[2] = 1, 2,\r\n}\r\n");
    // Parsed into the same manager, so these lines meet variables that already have a kind. The
    // first line of a key fixes the kind, and later lines are converted to it or ignored.
    Parse("[S]\r\n{\r\nI = 3.9\r\nF = 4\r\nT = 5\r\nA[3] = 7, 8, 9,\r\nI2 = \"x\"\r\n}\r\n");
    EXPECT_EQ(manager.PeekInt("S", "I", 0), 3) << "a float line truncates into an int variable";
    EXPECT_FLOAT_EQ(manager.PeekFloat("S", "F", 0.0f), 4.0f);
    EXPECT_EQ(String("S", "T"), "t") << "an int line leaves a string variable";
    EXPECT_EQ(Array("S", "A"), (std::vector<int>{1, 2})) << "an array of another count changes nothing";
}

TEST_F(ConfigManagerTest, DefinesLaterTablesOverwriteAndBadNamesGiveMinusOne)
{
    EXPECT_EQ(manager.GetDefineValue("GOOD_LOG"), -1);
    manager.AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
    EXPECT_EQ(manager.GetDefineValue("GOOD_LOG"), 22);
    // A table with a name that is already known; the newer value replaces 22.
    const SDefinePair override[] = {{99, "GOOD_LOG"}};
    manager.AddDefines(override, 1);
    EXPECT_EQ(manager.GetDefineValue("GOOD_LOG"), 99);
    // A null table is ignored even with a count above 0, and a table with count 0 adds nothing.
    manager.AddDefines(nullptr, 5);
    manager.AddDefines(override, 0);
    EXPECT_EQ(manager.GetDefineValue(""), -1);
    EXPECT_EQ(manager.GetDefineValue(nullptr), -1);
    EXPECT_EQ(manager.GetDefineValue("good_log"), -1) << "names are case-sensitive";
}

TEST_F(ConfigManagerTest, SavedSectionLoadsBackToTheSameValues)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ks_config_save_test.cfg";
    // The Get calls serve as setters here: on an empty manager each one binds its default, which
    // SaveSection then writes.
    manager.GetInt("SAVE", "Int", -12345);
    manager.GetFloat("SAVE", "Float", 0.1f);
    manager.GetFloat("SAVE", "Whole", 3.0f);
    manager.GetFloat("SAVE", "Large", 1e20f);
    std::string s;
    // Holds the characters the parser itself gives a meaning, so the saved form must keep them
    // apart from the syntax.
    manager.GetString(s, "SAVE", "String", "with = and [markers] and \"quotes\"");
    const int aiValues[3] = {5, -6, 7};
    manager.FindOrAddSection("SAVE")->SetIntArray("Array", aiValues, 3);
    // Saved after the array on purpose. An array line that lacks numbers continues on the next
    // line, as Split shows in the fixture file, so a badly written array would eat this key.
    manager.GetInt("SAVE", "After", 1);
    ASSERT_TRUE(manager.SaveSection("SAVE", path.c_str()));

    CConfigManager loaded;
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    EXPECT_EQ(loaded.PeekInt("SAVE", "Int", 0), -12345);
    // Compared exactly, not within a tolerance: the saved text must carry enough digits to give
    // back the same float.
    EXPECT_EQ(loaded.PeekFloat("SAVE", "Float", 0.0f), 0.1f);
    EXPECT_EQ(loaded.PeekFloat("SAVE", "Whole", 0.0f), 3.0f);
    // A 3.0 written as plain 3 would come back as an int variable.
    EXPECT_EQ(loaded.FindVar("SAVE", "Whole")->GetKind(), CONFIG_KIND_FLOAT);
    EXPECT_EQ(loaded.PeekFloat("SAVE", "Large", 0.0f), 1e20f);
    EXPECT_EQ(loaded.PeekString(s, "SAVE", "String", ""), "with = and [markers] and \"quotes\"");
    CConfigVar* pArray = loaded.FindVar("SAVE", "Array");
    // Stops the test before the pointer is used; the count is asserted next because three numbers
    // are copied below.
    ASSERT_NE(pArray, nullptr);
    ASSERT_EQ(pArray->GetCount(), 3);
    EXPECT_EQ(std::vector<int>(pArray->GetIntArray(), pArray->GetIntArray() + 3), (std::vector<int>{5, -6, 7}));
    EXPECT_EQ(loaded.PeekInt("SAVE", "After", 0), 1) << "the array line must not swallow the next key";
    EXPECT_EQ(loaded.GetKeyCount("SAVE"), 7);
    std::filesystem::remove(path);
}

TEST_F(ConfigManagerTest, SaveToAFolderThatDoesNotExistThrowsCause2)
{
    manager.GetInt("SAVE", "Int", 1);
    // Caught by hand because the cause and the file name inside the exception are checked, not
    // only its type.
    try
    {
        manager.SaveSection("SAVE", "/nonexistent-folder/x.cfg");
        FAIL() << "no exception";
    }
    catch (const CVHFileException& e)
    {
        EXPECT_EQ(e.Cause(), 2);
        EXPECT_STREQ(e.FileName(), "/nonexistent-folder/x.cfg");
    }
}

TEST_F(ConfigManagerTest, MissingFileLoadsAsFalse)
{
    EXPECT_FALSE(manager.LoadFile("data/NoSuchFile.cfg"));
}

TEST_F(ConfigManagerTest, FileInAMountedArchiveIsLoadedToo)
{
    // Makes the relative name game.lib refer to the temporary folder for both the write and the
    // mount.
    CTestFolder folder("configarchive");
    WriteTestFile("game.lib", MakeTestArchive({{"Config", "Packed.cfg", "[P]\r\n{\r\nA = 5\r\n}\r\n", true}}).vecBytes);
    ASSERT_EQ(CArchiveManager::GetInstance().MountArchive("game.lib", 0), ARCHIVE_MOUNTED);
    // The member was stored as Config and Packed.cfg; lower case and a backslash must still find
    // it.
    EXPECT_TRUE(manager.LoadFile("config\\packed.cfg"));
    // The archive manager is shared by the whole process, so the mount would otherwise outlast
    // this test and its folder.
    CArchiveManager::GetInstance().UnmountAll();
    // Read after the unmount: the loaded value no longer depends on the archive.
    EXPECT_EQ(manager.PeekInt("P", "A", 0), 5);
}

TEST(StaticConfigVarTest, StaticVariablesBindFirstComeAndTakeLoadedValues)
{
    CStaticConfigVarInt first("STATICTEST", "Value", 1);
    // Same key as the variable above, which is already bound, so this one keeps its own 2.
    CStaticConfigVarInt second("STATICTEST", "Value", 2);
    TStaticConfigIntArray<4> array("STATICTEST", "Four", {1, 2, 3, 4});
    // Its count of 3 differs from the 2 in the text, so the line leaves the array alone.
    TStaticConfigIntArray<3> wrongCount("STATICTEST", "Three", {7, 7, 7});
    const std::string sText = "[STATICTEST]\r\n{\r\nValue = 10\r\nFour[4] = 5, 6, 7, 8,\r\nThree[2] = 1, 1,\r\n}\r\n";
    // Parsed after the variables are bound, so the values are written into the objects above.
    CConfigManager::GetInstance()->ParseText(sText.data(), sText.size());
    EXPECT_EQ(static_cast<int>(first), 10);
    EXPECT_EQ(static_cast<int>(second), 2) << "the second variable of one key stays unbound";
    EXPECT_EQ(array[0], 5);
    EXPECT_EQ(array[3], 8);
    EXPECT_EQ(wrongCount[1], 7);
    EXPECT_EQ(CConfigManager::GetInstance()->FindVar("STATICTEST", "Value"), &first);
}

TEST(StaticConfigVarTest, DestroyedStaticVariableLeavesNoBinding)
{
    {
        // The inner block ends this object's life. Its destructor must remove the binding, or the
        // manager would keep a pointer to a dead object.
        CStaticConfigVarInt shortLived("STATICGONE", "Value", 1);
        EXPECT_EQ(CConfigManager::GetInstance()->FindVar("STATICGONE", "Value"), &shortLived);
    }
    EXPECT_EQ(CConfigManager::GetInstance()->FindVar("STATICGONE", "Value"), nullptr);
}
} // namespace
