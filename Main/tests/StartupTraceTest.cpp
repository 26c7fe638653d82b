#include "Main/StartupTrace.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

TEST(Banner, NamesProductVersionAndDateWhenKnown) {
    char banner[Keystead::BANNER_SIZE];
    Keystead::BuildBanner(banner, sizeof banner, 1, 0, 17, "12/31 09:07");
    EXPECT_STREQ(banner, "Vantorra 1.0.17 Production 12/31 09:07");
    Keystead::BuildBanner(banner, sizeof banner, 2, 3, 4, "");
    EXPECT_STREQ(banner, "Vantorra 2.3.4");
    Keystead::BuildBanner(banner, sizeof banner, 2, 3, 4, nullptr);
    EXPECT_STREQ(banner, "Vantorra 2.3.4");
}

TEST(DateText, FormatsTheModuleStampInUtcOrStaysEmpty) {
    char date[Keystead::DATE_TEXT_SIZE];
    // A PE image whose link stamp is 2001-06-15 00:40:15 UTC.
    alignas(4) uint8_t image[256] = {'M', 'Z'};
    const int32_t headerOffset = 128;
    const uint32_t stamp = 992565615;
    std::memcpy(image + 60, &headerOffset, 4);
    std::memcpy(image + 136, &stamp, 4);
    Keystead::BuildDateText(date, sizeof date, image);
    EXPECT_STREQ(date, "06/15 00:40");
    std::memset(date, 'x', sizeof date);
    Keystead::BuildDateText(date, sizeof date, nullptr);
    EXPECT_STREQ(date, "");
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int RunProgramIn(const std::filesystem::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::chdir(folder.c_str());
        ::setenv("KS_REGISTRY_FILE", (folder / "registry.txt").c_str(), 1);
        ::freopen("/dev/null", "w", stdout);
        ::execl(KS_PROGRAM, KS_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(Program, EachRunLeavesTheNextNumberedTraceWithBannerAndModules) {
    char pattern[] = "/tmp/keystead-run-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    ASSERT_EQ(RunProgramIn(folder), 0);
    ASSERT_EQ(RunProgramIn(folder), 0);
    const std::string first = ReadText(folder / "Log/Trace001.txt");
    const std::string second = ReadText(folder / "Log/Trace002.txt");
    std::filesystem::remove_all(folder);
    for (const std::string& text : {first, second}) {
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(^\r\n\[ [0-9/]{10} [0-9:]{8} \] Trace file opened\.\r\n)")));
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(    Vantorra \d+\.\d+\.\d+ Production \d\d/\d\d \d\d:\d\d\r\n)")));
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(    0x[0-9a-f]{16} \(0x[0-9a-f]{8}\) Keystead \(0x[0-9a-f]{8}\)\r\n)")));
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(\) libTallowkit\.so \(0x[0-9a-f]{8}\)\r\n)")));
        EXPECT_NE(text.find("    Support library 1.45, development machine: no\r\n"), std::string::npos);
        EXPECT_NE(text.find(" Closing trace file...\r\n"), std::string::npos);
        EXPECT_EQ(text.find("Computer:"), std::string::npos);  // level 0 stays silent
    }
}

}  // namespace
