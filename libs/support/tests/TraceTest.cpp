/*
 * Checks the trace library's line format, levels, reservation and file handling. Most tests take a
 * CAppended mark on the shared trace file, call the library and compare the text added since.
 * Cases that need a process with untouched state start the probe program in its own folder and
 * read its output or its Log file. Levels switched within this process are put back, because later
 * tests use the same table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <thread>
#include <string>

#include "libs/support/Tallowkit.h"
#include "libs/support/tests/ProbeRunner.h"
#include "libs/support/tests/TraceEnvironment.h"

namespace {

using TraceEnvironment::DebugOutputPath;
using TraceEnvironment::TracePath;

TEST(TraceLine, HasTickCountThreadIdAndTrimmedText) {
    struct SCase {
        const char* pText;
        const char* pBody;
    };
    // Trailing blanks and control characters go, while leading and inner ones stay. Text of blanks
    // alone still yields a line with the prefix and an empty body.
    const SCase cases[] = {
        {"plain", "plain"},
        {"trailing blanks \t \r\n\n", "trailing blanks"},
        {"  leading kept", "  leading kept"},
        {"   \t", ""},
        {"inner\tcontrol\x01" "kept\x01\x1f", "inner\tcontrol\x01" "kept"},
    };
    for (const SCase& c : cases) {
        // Fresh marks for each case, so the text of the case before is not read again.
        CAppended trace(TracePath());
        CAppended debug(DebugOutputPath());
        TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, c.pText);
        // The prefix is a tick count padded to ten places, two blanks, eight hex digits for the
        // thread and four blanks. The inner replace puts a backslash before regex characters in
        // the body, so that it matches literally.
        const std::regex line(std::string(R"(^[ 0-9]{10}  [0-9a-f]{8}    )") + std::regex_replace(c.pBody,
                              std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + "\r\n$");
        EXPECT_TRUE(std::regex_match(trace.Text(), line)) << trace.Text();
        // The debug output gets the same trimmed body, but without the prefix and with a bare
        // newline instead of CR LF.
        EXPECT_EQ(debug.Text(), std::string(c.pBody) + "\n");
    }
}

// The raw bit removes the prefix only; trailing blanks are still trimmed.
TEST(TraceLine, RawBitDropsThePrefix) {
    CAppended trace(TracePath());
    TallowkitTracePrint(TALLOWKIT_LEVEL_RAW | TALLOWKIT_LEVEL_WARNING, "raw text  ");
    EXPECT_EQ(trace.Text(), "raw text\r\n");
}

TEST(TraceLine, LongTextIsCutAt2047Characters) {
    CAppended trace(TracePath());
    const std::string text(3000, 'x');
    TallowkitTracePrint(TALLOWKIT_LEVEL_RAW | TALLOWKIT_LEVEL_INFO, text.c_str());
    // The line end is not counted in the limit: 3000 characters give 2047 plus CR LF, 2049 in the
    // file.
    EXPECT_EQ(trace.Text(), std::string(2047, 'x') + "\r\n");
}

TEST(TraceLine, SilentDisabledAndOutOfRangeLevelsWriteNothing) {
    // The last two entries show that the raw bit does not get a silent level or one past the table
    // through.
    const uint32_t silent[] = {0, 4, 6, 37, 38, 150, 200, 1000, TALLOWKIT_LEVEL_RAW | 0, TALLOWKIT_LEVEL_RAW | 200};
    for (uint32_t level : silent) {
        CAppended trace(TracePath());
        CAppended debug(DebugOutputPath());
        TallowkitTracePrint(level, "must not appear");
        TallowkitTracePrintF(level, "must not appear %d", 1);
        EXPECT_EQ(trace.Text(), "") << level;
        EXPECT_EQ(debug.Text(), "") << level;
    }
    CAppended trace(TracePath());
    // The info level does write, so here it is the null text alone that suppresses the line.
    TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, nullptr);
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, nullptr);
    EXPECT_EQ(trace.Text(), "");
}

TEST(TraceLevels, EnableAndDisableByNumber) {
    CAppended trace(TracePath());
    TallowkitEnableTraceLevel(190);
    TallowkitTracePrintF(190 | TALLOWKIT_LEVEL_RAW, "level %d on", 190);
    TallowkitDisableTraceLevel(190);
    TallowkitTracePrint(190 | TALLOWKIT_LEVEL_RAW, "level 190 off");
    // Level 5 writes from start-up, so it is switched off and then on again, which leaves it as
    // the other tests expect.
    TallowkitDisableTraceLevel(5);
    TallowkitTracePrint(5 | TALLOWKIT_LEVEL_RAW, "level 5 off");
    TallowkitEnableTraceLevel(5);
    TallowkitTracePrint(5 | TALLOWKIT_LEVEL_RAW, "level 5 on");
    TallowkitEnableTraceLevel(200);  // ignored
    EXPECT_EQ(trace.Text(), "level 190 on\r\nlevel 5 on\r\n");
}

// The reservation counter belongs to the process, so the sequence is read
// from a fresh one; the test stays repeatable in one process.
TEST(TraceLevels, ReservationHandsOut38To99ThenNone) {
    CProbeFolder folder;
    const SProbeResult result = folder.Run({"reserve"});
    ASSERT_TRUE(result.Exited(0)) << result.strErr;
    std::string expected;
    // Levels 38 to 99 make 62 numbers. The probe prints the 200 that means none is left as well,
    // since its loop ends only after printing a number of 100 or more.
    for (unsigned level = 38; level < 100; ++level) expected += std::to_string(level) + " ";
    EXPECT_EQ(result.strOut, expected + "200 \n");
}

TEST(TraceLevels, ReservedLevelStaysSilentUntilEnabled) {
    const uint32_t quiet = TallowkitReserveTraceLevel();
    // With no level left the answer would be 200, which must not be used as a level below.
    ASSERT_LT(quiet, 100u);
    CAppended trace(TracePath());
    TallowkitTracePrint(quiet | TALLOWKIT_LEVEL_RAW, "reserved");
    TallowkitEnableTraceLevel(quiet);
    TallowkitTracePrint(quiet | TALLOWKIT_LEVEL_RAW, "enabled");
    TallowkitDisableTraceLevel(quiet);
    EXPECT_EQ(trace.Text(), "enabled\r\n");
}

TEST(TraceFile, SecondOpenChangesNothing) {
    // The environment's SetUp has already opened the trace file, so both calls must leave the path
    // alone and create neither a file nor the Log folder.
    TallowkitOpenTraceFile(TALLOWKIT_FILE_CREATE, "Other.txt");
    TallowkitSmartOpenTraceFile(nullptr, nullptr);
    char path[400];
    ASSERT_TRUE(TallowkitGetTraceFilePath(path, sizeof path));
    EXPECT_EQ(path, TracePath().string());
    EXPECT_FALSE(std::filesystem::exists("Other.txt"));
    EXPECT_FALSE(std::filesystem::exists("Log"));
    char small[5];
    ASSERT_TRUE(TallowkitGetTraceFilePath(small, sizeof small));
    // Five bytes hold four characters and the terminating null, so a path under /tmp comes back as
    // "/tmp" and the call still succeeds.
    EXPECT_EQ(std::string(small), TracePath().string().substr(0, 4));
}

TEST(TraceFile, StartsWithTheOpeningStamp) {
    // The stamp was written in SetUp, before a mark could be taken, so the whole file is read.
    const std::string text = ReadText(TracePath());
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(^\r\n\[ \d\d/\d\d/\d{4} \d\d:\d\d:\d\d \] Trace file opened\.\r\n\r\n)")))
        << text.substr(0, 80);
}

TEST(TraceFile, LinesOfManyThreadsStayWhole) {
    CAppended trace(TracePath());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "thread %d line %d", t, i);
        });
    }
    for (std::thread& thread : threads) thread.join();
    const std::string text = trace.Text();
    const std::regex line(R"([ 0-9]{10}  [0-9a-f]{8}    thread \d line \d+\r\n)");
    const auto count = std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator());
    // Four threads with 50 lines each give 200 whole matches. The newline count must be 200 too,
    // which rules out extra or broken lines between the matches.
    EXPECT_EQ(count, 200);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 200);
}

TEST(TraceFile, UnopenedLibraryDropsLinesAndReservesFrom38) {
    CProbeFolder folder;
    const SProbeResult result = folder.Run({"lines"});
    ASSERT_TRUE(result.Exited(0)) << result.strErr;
    // The probe reserves a level before it opens a file, so reservation does not depend on an open
    // trace.
    EXPECT_EQ(result.strOut, "first reserved 38\n");
    const std::string text = folder.Read("Log/Lines001.txt");
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n[ 0-9]{10}  [0-9a-f]{8}    plain line\r\nraw line\r\n)")))
        << text;
    EXPECT_EQ(text.find("before the file is chosen"), std::string::npos) << text;
}

TEST(TraceFile, DevelopmentMachineFlagSelectsPlainLines) {
    CProbeFolder folder;
    // The settings file must be in the folder before the probe starts.
    std::ofstream(folder.Path() / ".registry.txt") << "[HKEY_LOCAL_MACHINE\\Software\\Vornhall]\n"
                                                      "\"Developer\"=dword:4b535444\n"
                                                      "\"DeveloperFlags\"=dword:80000001\n";
    ASSERT_TRUE(folder.Run({"lines"}).Exited(0));
    // The text follows the previous CR LF directly, which a tick count and thread prefix would
    // prevent.
    EXPECT_NE(folder.Read("Log/Lines001.txt").find("\r\nplain line\r\nraw line\r\n"), std::string::npos);
}

}  // namespace
