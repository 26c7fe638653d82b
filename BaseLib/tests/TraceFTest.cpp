#include "BaseLib/TraceF.h"

#include "libs/support/Tallowkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(TraceFTest, FormatsButNeverWrites)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ks-tracef-" + std::to_string(::getpid()) + ".txt")).string();
    TallowkitOpenTraceFile(TALLOWKIT_FILE_CREATE, path.c_str());
    for (uint32_t level = 1; level < TALLOWKIT_LEVEL_COUNT; ++level)
        TallowkitEnableTraceLevel(level);

    TraceF("LOAD: Invalid filetype %i %i", 30, 31);
    // Longer than the 2047 characters a line holds: cut, and still silent.
    TraceF("%s", std::string(5000, 'w').c_str());
    TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, "visible line");

    const std::string text = ReadText(path);
    EXPECT_NE(text.find("visible line"), std::string::npos) << "the trace file is not written at all";
    EXPECT_EQ(text.find("Invalid filetype"), std::string::npos);
    EXPECT_EQ(text.find("www"), std::string::npos);
    std::filesystem::remove(path);
}
