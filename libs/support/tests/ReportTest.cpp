#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "libs/support/Tallowkit.h"
#include "libs/support/tests/ProbeRunner.h"
#include "libs/support/tests/TraceEnvironment.h"

namespace {

using TraceEnvironment::ClipboardPath;
using TraceEnvironment::MessageBoxPath;
using TraceEnvironment::TracePath;

// Answers the report boxes of one test and restores the mode afterwards.
class ReportTest : public ::testing::Test {
protected:
    // The child of a death test must share this process's open trace file
    // and sinks, so it is forked as it stands.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    void TearDown() override {
        ::unsetenv("KS_MESSAGEBOX_ANSWER");
        TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_DEFAULT);
    }
    static void Answer(const char* answer) { ::setenv("KS_MESSAGEBOX_ANSWER", answer, 1); }
};

TEST_F(ReportTest, KindsOutsideErrorAndAssertReturnAtOnce) {
    struct SCase {
        int iKind;
        int iResult;
    };
    const SCase cases[] = {{0, 0}, {3, 0}, {4, -1}, {-1, -1}, {0x40000000 | 0, 0}, {0x40000000 | 5, -1}};
    for (const SCase& c : cases) {
        CAppended trace(TracePath());
        CAppended boxes(MessageBoxPath());
        EXPECT_EQ(TallowkitDbgReport(c.iKind, "x.cpp", 1, "text"), c.iResult) << c.iKind;
        EXPECT_EQ(TallowkitDbgReportF(c.iKind, "x.cpp", 1, "%s", "text"), c.iResult) << c.iKind;
        EXPECT_EQ(trace.Text(), "") << c.iKind;
        EXPECT_EQ(boxes.Text(), "") << c.iKind;
    }
}

TEST_F(ReportTest, ErrorWithDebuggingOfferedTracesCopiesAndAsks) {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_ALWAYS_DEBUG);
    Answer("ignore");
    CAppended trace(TracePath());
    CAppended boxes(MessageBoxPath());
    EXPECT_EQ(TallowkitDbgReportF(TALLOWKIT_REPORT_ERROR, "C:\\src\\Logic\\Unit.cpp", 120, "Internal error (%s)", "L0"),
              0);
    const std::string text = trace.Text();
    EXPECT_NE(text.find("    ERROR: Unit.cpp (120): Internal error (L0)\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    File C:\\src\\Logic\\Unit.cpp, line 120.\r\n"), std::string::npos);
    EXPECT_NE(text.find("    Stack dump:\r\n"), std::string::npos);
    // The dump starts at the caller, this test.
    EXPECT_NE(text.find("Tallowkit_tests(+0x"), std::string::npos);
    EXPECT_EQ(ReadText(ClipboardPath()), "ERROR: Unit.cpp (120): Internal error (L0)");
    EXPECT_EQ(boxes.Text(), "Tallowkit_tests - Error\n"
                            "Error: Internal error (L0)\nLocation: Unit.cpp (120)\n\n"
                            "(Press Retry to debug the application.)\t\t\n\nignore\n");
    Answer("retry");
    EXPECT_EQ(TallowkitDbgReport(TALLOWKIT_REPORT_ASSERT, "a/b/c.h", 3, "x > 0"), 1);
}

TEST_F(ReportTest, NullPathGivesNoLocationAndAnEmptySecondLine) {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_ALWAYS_DEBUG);
    Answer("ignore");
    CAppended trace(TracePath());
    CAppended boxes(MessageBoxPath());
    EXPECT_EQ(TallowkitDbgReport(TALLOWKIT_REPORT_ASSERT, nullptr, 9, nullptr), 0);
    const std::string text = trace.Text();
    // "ASSERT: " loses its trailing blank; an empty line follows.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(    ASSERT:\r\n[ 0-9]{10}  [0-9a-f]{8}    \r\n)"))) << text;
    EXPECT_EQ(boxes.Text(), "Tallowkit_tests - Assertion failed\nAssertion failed: \n\n"
                            "(Press Retry to debug the application.)\t\t\n\nignore\n");
}

TEST_F(ReportTest, RuntimeReportsAreMarkedAndShortened) {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_ALWAYS_DEBUG);
    Answer("ignore");
    CAppended trace(TracePath());
    CAppended boxes(MessageBoxPath());
    EXPECT_EQ(TallowkitDbgReport(TALLOWKIT_REPORT_CRT_FLAG | TALLOWKIT_REPORT_ERROR, "heap.c", 44, "bad block"), 0);
    EXPECT_NE(trace.Text().find("    CRT ERROR: heap.c (44): bad block\r\n"), std::string::npos);
    EXPECT_EQ(boxes.Text(), "Tallowkit_tests - Error\nbad block\n(Press Retry to debug the application.)\t\t\n\nignore\n");
}

TEST_F(ReportTest, WithoutDebuggingTheOnlyAnswerEndsTheProgram) {
    // Modes 1, 3 and any unknown value (taken as 0, no development machine
    // here) offer no debugging; an answer of "ignore" does not fit the box.
    for (int mode : {TALLOWKIT_MODE_NEVER_DEBUG, 7}) {
        Answer("ignore");
        CAppended boxes(MessageBoxPath());
        EXPECT_EXIT((TallowkitSetErrorHandlingMode(mode), TallowkitDbgReport(1, "m.cpp", 2, "fatal")),
                    ::testing::ExitedWithCode(3), "")
            << mode;
        EXPECT_NE(boxes.Text().find("Application will be terminated.\t\t\n\nok\n"), std::string::npos) << mode;
    }
}

TEST_F(ReportTest, AbortEndsTheProgram) {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_ALWAYS_DEBUG);
    Answer("abort");
    EXPECT_EXIT(TallowkitDbgReport(1, "m.cpp", 2, "fatal"), ::testing::ExitedWithCode(3), "");
}

TEST_F(ReportTest, SilentModeEndsWithCode3WithoutABox) {
    CAppended trace(TracePath());
    CAppended boxes(MessageBoxPath());
    EXPECT_EXIT((TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_SILENT_END),
                 TallowkitDbgReport(TALLOWKIT_REPORT_ERROR, "s.cpp", 5, "silent")),
                ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(boxes.Text(), "");
    const std::string text = trace.Text();
    EXPECT_NE(text.find("ERROR: s.cpp (5): silent\r\n"), std::string::npos);
    EXPECT_NE(text.find("Stack dump:\r\n"), std::string::npos);
}

TEST_F(ReportTest, ProgramEndsWithCode3InSilentMode) {
    CProbeFolder folder;
    const SProbeResult result = folder.Run({"report", "3", "1", "src/Main.cpp"});
    EXPECT_TRUE(result.Exited(3));
    EXPECT_EQ(result.strOut, "");
    const std::string text = folder.Read("report.txt");
    EXPECT_NE(text.find("ERROR: Main.cpp (77): Broken\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("File src/Main.cpp, line 77.\r\n"), std::string::npos);
    EXPECT_NE(text.find("Stack dump:\r\n"), std::string::npos);
    // The dump gives the reporting function's readable name.
    EXPECT_NE(text.find("  ProbeReports::SendReport(int, char const*)+"), std::string::npos) << text;
    EXPECT_EQ(text.find("_ZN12ProbeReports"), std::string::npos);
    EXPECT_EQ(result.strErr, "");
}

TEST_F(ReportTest, DevelopmentMachineOffersDebuggingInModeZeroOnly) {
    struct SCase {
        const char* pMode;
        const char* pResult;
        int iExit;
    };
    const SCase cases[] = {{"0", "result=0\n", 0}, {"1", "", 3}};
    for (const SCase& c : cases) {
        CProbeFolder folder;
        std::ofstream(folder.Path() / ".registry.txt") << "[HKEY_LOCAL_MACHINE\\Software\\Vornhall]\n"
                                                          "\"Developer\"=dword:4b535258\n";
        const SProbeResult result = folder.Run({"report", c.pMode, "2", "x.cpp"}, {"KS_MESSAGEBOX_ANSWER=ignore"});
        EXPECT_TRUE(result.Exited(c.iExit)) << c.pMode;
        EXPECT_EQ(result.strOut, c.pResult);
    }
}

// A report while another one's box is shown takes the second-chance path:
// a line on the debugger output (with an empty path for a null one and the
// line number unsigned) and a breakpoint, which the crash filter reports.
TEST_F(ReportTest, NestedReportTakesTheSecondChancePath) {
    CProbeFolder folder;
    const std::string debug = "KS_DEBUG_OUTPUT_FILE=" + (folder.Path() / "debug.txt").string();
    const SProbeResult result =
        folder.Run({"nested"}, {debug, "KS_MESSAGEBOX_ANSWER=ignore", "KS_MESSAGEBOX_DELAY_MS=600"});
    EXPECT_TRUE(result.Killed(SIGTRAP)) << result.iStatus;
    EXPECT_NE(folder.Read("debug.txt").find("Second chance assert: File , Line 4000000000\n"), std::string::npos)
        << folder.Read("debug.txt");
}

}  // namespace
