/*
 * Checks that game paths, with either slash and in any letter case, resolve to the names really on
 * disk, and that the lookup cache does not hide later changes to a folder.
 */
#include "ArchiveTestWriter.h"

#include "BaseLib/HostPath.h"

#include <gtest/gtest.h>

namespace
{
TEST(HostPathTest, ComponentsMatchWithoutRegardToCase)
{
    CTestFolder folder("hostpath");
    std::filesystem::create_directories("Config/Sub");
    WriteTestFile("Config/Sub/GameSettings.cfg", std::string("x"));
    const struct
    {
        const char* pszGamePath;
        const char* pszHostPath;
    } cases[] = {
        {"Config\\Sub\\GameSettings.cfg", "Config/Sub/GameSettings.cfg"},
        {"config\\SUB\\gamesettings.CFG", "Config/Sub/GameSettings.cfg"},
        {"CONFIG/sub\\GameSettings.cfg", "Config/Sub/GameSettings.cfg"},
        {"config\\sub\\New.cfg", "Config/Sub/New.cfg"}, // a new file keeps its name
        {"Missing\\Sub\\x.cfg", "Missing/Sub/x.cfg"},
        {"config\\\\sub\\", "Config/Sub"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveGamePath(c.pszGamePath), c.pszHostPath) << c.pszGamePath;
    EXPECT_TRUE(GameFileExists("CONFIG\\SUB\\GAMESETTINGS.CFG"));
    // A path that resolves to a folder does not count as an existing file.
    EXPECT_FALSE(GameFileExists("Config\\Sub"));
    const std::string sAbsolute = (folder.Path() / "CONFIG" / "sub").string();
    EXPECT_EQ(ResolveGamePath(sAbsolute.c_str()), (folder.Path() / "Config" / "Sub").string());
}

TEST(HostPathTest, FilesCreatedLaterAreFoundDespiteTheCache)
{
    CTestFolder folder("hostcache");
    std::filesystem::create_directories("Data");
    // This failed lookup comes first on purpose: it gives the cache a chance to remember the
    // folder without the file.
    EXPECT_FALSE(GameFileExists("data\\later.txt"));
    WriteTestFile("Data/Later.TXT", std::string("x"));
    EXPECT_TRUE(GameFileExists("data\\later.txt"));
    // Swapping the file for one that differs only in case shows that a remembered spelling is not
    // returned once it is out of date.
    std::filesystem::remove("Data/Later.TXT");
    WriteTestFile("Data/LATER.txt", std::string("x"));
    EXPECT_EQ(ResolveGamePath("data\\later.txt"), "Data/LATER.txt");
}
} // namespace
