#include "platform/os/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
