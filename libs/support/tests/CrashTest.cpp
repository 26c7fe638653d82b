/*
 * Makes a separate probe program crash in chosen ways and checks what it leaves behind: its exit
 * status, its error output and its trace file. Most tests go through RunCrash, which passes the
 * kind of crash, whether symbols are loaded and the error-handling mode, then reads the trace once
 * the probe has ended. The crash has to happen in another process, because the fault would
 * otherwise end the test program itself. The expected texts fix the report's layout, down to
 * spaces and line ends, so a change to the report's wording must be made here too.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

#include "libs/support/tests/ProbeRunner.h"

namespace {

struct SCrash {
    SProbeResult result;
    std::string strTrace;
};

// Puts "crash" before the arguments, so {"null", "symbols", "0"} runs the probe with crash null
// symbols 0. The trace is read only after Run has returned the result.
SCrash RunCrash(const CProbeFolder& folder, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {}) {
    std::vector<std::string> all{"crash"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    SCrash crash;
    crash.result = folder.Run(all, environment);
    crash.strTrace = folder.Read("Log/Trace001.txt");
    return crash;
}

// Moves on by one character after each hit, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(CrashReport, NullReadIsReportedWithRegistersStackAndModules) {
    CProbeFolder folder;
    const SCrash crash = RunCrash(folder, {"null", "symbols", "0"});
    // No debugging offered: the fatal-error box, then the process ends.
    EXPECT_TRUE(crash.result.Exited(128 + SIGSEGV)) << crash.result.iStatus;
    EXPECT_TRUE(std::regex_search(crash.result.strErr,
                                  std::regex(R"(\[Tallowkit_probe - Fatal error\] Fatal error: Exception 0xc0000005 at 0x[0-9a-f]{16}!)")))
        << crash.result.strErr;
    const std::string& t = crash.strTrace;
    // Each pattern is searched on its own, so the order of lines is checked within a pattern but
    // not between patterns. The code segment 0033 is the one 64-bit Linux programs run with on
    // x86-64, which ties these texts to that platform.
    const char* expected[] = {
        R"(\r\n\[ \d\d/\d\d/\d{4} \d\d:\d\d:\d\d \] Exception 0xc0000005 at 0x[0-9a-f]{16}!\r\n)",
        R"(  Tallowkit_probe \(time stamp 0x[0-9a-f]{8}\) caused an access violation exception in\r\n  module Tallowkit_probe \(time stamp 0x[0-9a-f]{8}, base address 0x[0-9a-f]{16}\) at 0033:[0-9a-f]{16}\.\r\n)",
        R"(  Read from location 0x00000000 caused an access violation\.\r\n)",
        R"(  Registers:\r\n    RAX=[0-9a-f]{16} CS=0033 RIP=[0-9a-f]{16} EFLGS=[0-9a-f]{8}\r\n    RBX=[0-9a-f]{16} SS=[0-9a-f]{4} RSP=)",
        R"(  CS:EIP memory dump:\r\n(    [0-9a-f]{16}  ([0-9a-f]{2} ){16}\r\n){4})",
        R"(  Stack dump:\r\n    0033:[0-9a-f]{16}  .*Tallowkit_probe\(\+0x[0-9a-f]+\)\r\n)",
        R"(    0033:[0-9a-f]{16}  main\+\d+  Tallowkit_probe\(\+0x[0-9a-f]+\)\r\n)",
        R"(  Modules:\r\n    0x[0-9a-f]{16} \(0x[0-9a-f]{8}\) Tallowkit_probe \(0x[0-9a-f]{8}\)\r\n)",
        R"(libTallowkit\.so \(0x[0-9a-f]{8}\)\r\n)",
    };
    for (const char* pattern : expected) {
        EXPECT_TRUE(std::regex_search(t, std::regex(pattern))) << pattern << "\n" << t;
    }
    // The module list the program traced at start-up is there too.
    EXPECT_TRUE(std::regex_search(t, std::regex(R"(    0x[0-9a-f]{16} \(0x[0-9a-f]{8}\) libTallowkit\.so \(0x[0-9a-f]{8}\)\r\n)")));
}

// The probe breaks the allocator before the fault, so any allocation in the
// crash filter would abort the process instead of finishing the report.
TEST(CrashReport, DamagedHeapDoesNotStopTheReport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its records elsewhere";
#endif
    CProbeFolder folder;
    const SCrash crash = RunCrash(folder, {"heap", "symbols", "0"});
    EXPECT_TRUE(crash.result.Exited(128 + SIGSEGV)) << crash.result.iStatus;
    EXPECT_NE(crash.strTrace.find("  Read from location 0x00000000 caused an access violation.\r\n"), std::string::npos);
    // The pattern must reach the blank line at the very end of the trace, so a report that breaks
    // off inside the stack dump or the module list fails.
    EXPECT_TRUE(std::regex_search(crash.strTrace, std::regex(R"(  Stack dump:\r\n(    .*\r\n)+  Modules:\r\n(    .*\r\n)+\r\n$)")))
        << crash.strTrace;
}

TEST(CrashReport, WithoutSymbolsTheStackLineSaysSo) {
    CProbeFolder folder;
    const SCrash crash = RunCrash(folder, {"null", "nosymbols", "0"});
    // The placeholder has to follow the heading at once, in the place where the first frame would
    // stand.
    EXPECT_NE(crash.strTrace.find("  Stack dump:\r\n    <Symbol handler not initialized>\r\n"), std::string::npos)
        << crash.strTrace;
}

TEST(CrashReport, UnreadableInstructionAddressGivesQuestionMarks) {
    CProbeFolder folder;
    const SCrash crash = RunCrash(folder, {"badip", "symbols", "0"});
    // The fault address is the bad instruction address itself, 0x10. It lies in no module, hence
    // the name Unknown with a zero time stamp and base below.
    EXPECT_NE(crash.strTrace.find(" Exception 0xc0000005 at 0x0000000000000010!\r\n"), std::string::npos)
        << crash.strTrace;
    EXPECT_NE(crash.strTrace.find("module Unknown (time stamp 0x00000000, base address 0x0000000000000000)"),
              std::string::npos);
    EXPECT_EQ(CountOf(crash.strTrace, "?? "), 64u);
    EXPECT_NE(crash.strTrace.find("  Modules:\r\n"), std::string::npos);  // the report is complete
}

TEST(CrashReport, DeepStackIsCutAfter16Frames) {
    CProbeFolder folder;
    const SCrash crash = RunCrash(folder, {"deep", "symbols", "0"});
    const size_t dump = crash.strTrace.find("  Stack dump:\r\n");
    const size_t end = crash.strTrace.find("  Modules:\r\n");
    // These checks must end the test when a heading is missing: substr throws if its start is
    // npos.
    ASSERT_NE(dump, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // The slice starts at the heading, so the line break before the first frame is inside it and
    // that frame is counted as well.
    const std::string frames = crash.strTrace.substr(dump, end - dump);
    EXPECT_EQ(CountOf(frames, "\r\n    0033:"), 16u) << frames;
    EXPECT_NE(frames.find("\r\n    <...>\r\n"), std::string::npos);
}

TEST(CrashReport, SilentModeAndDebuggingPassTheFaultOnWithoutABox) {
    // These are TALLOWKIT_MODE_SILENT_END and TALLOWKIT_MODE_ALWAYS_DEBUG. In both the process is
    // expected to die of the signal itself, not to exit with 128 + SIGSEGV as in mode 0, and the
    // report must still be in the trace.
    for (const char* mode : {"3", "2"}) {
        CProbeFolder folder;
        const SCrash crash = RunCrash(folder, {"null", "symbols", mode});
        EXPECT_TRUE(crash.result.Killed(SIGSEGV)) << mode << " " << crash.result.iStatus;
        EXPECT_EQ(crash.result.strErr.find("Fatal error"), std::string::npos) << mode;
        EXPECT_NE(crash.strTrace.find("  Read from location 0x00000000 caused an access violation.\r\n"),
                  std::string::npos)
            << mode;
    }
}

// A stack overflow (reported from the alternate stack) and a C++ exception
// that no catch takes get their own codes and names.
TEST(CrashReport, OverflowAndUncaughtExceptionGetTheirOwnCodes) {
    struct SCase {
        const char* pHow;
        int iExit;
        const char* pCode;
        const char* pName;
        const char* pStackPart;
    };
    // The overflow recurses past the frame limit, so its dump must end in the cut mark right
    // before the modules. For the uncaught exception one frame is enough, and it ends in SIGABRT
    // because std::terminate aborts by default.
    const SCase cases[] = {
        {"overflow", 128 + SIGSEGV, "c00000fd", "a stack overflow", "\r\n    <...>\r\n  Modules:\r\n"},
        {"throw", 128 + SIGABRT, "e06d7363", "a Microsoft C++", "  Stack dump:\r\n    0033:"},
    };
    for (const SCase& c : cases) {
        CProbeFolder folder;
        const SCrash crash = RunCrash(folder, {c.pHow, "symbols", "0"});
        EXPECT_TRUE(crash.result.Exited(c.iExit)) << c.pHow << " " << crash.result.iStatus;
        // The leading space lets one string serve both searches: in the trace it follows the time
        // stamp, and in the error output it completes "Fatal error: Exception 0xc00000fd at 0x".
        const std::string exception = std::string(" Exception 0x") + c.pCode + " at 0x";
        EXPECT_NE(crash.strTrace.find(exception), std::string::npos) << c.pHow;
        EXPECT_NE(crash.strTrace.find(std::string("caused ") + c.pName + " exception in\r\n"), std::string::npos)
            << crash.strTrace;
        EXPECT_NE(crash.strTrace.find(c.pStackPart), std::string::npos) << c.pHow;
        EXPECT_NE(crash.result.strErr.find("Fatal error:" + exception), std::string::npos) << c.pHow;
    }
}

// A trace file in mode 2 is created by its first write, and the crash
// report can be that write.
TEST(CrashReport, LazyTraceFileIsCreatedForTheReport) {
    CProbeFolder folder;
    // Leaves an older file in place, so the anchored pattern below also shows that the new trace
    // starts from nothing.
    folder.Touch("lazy.txt");
    const SProbeResult result = folder.Run({"lazycrash"});
    EXPECT_TRUE(result.Exited(128 + SIGSEGV)) << result.iStatus;
    const std::string text = folder.Read("lazy.txt");
    // The blank line that closes the opening note also separates it from the report, whose time
    // stamp must follow without a further line break.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(^\r\n\[ \d\d/\d\d/\d{4} \d\d:\d\d:\d\d \] Trace file opened\.\r\n\r\n)"
                                                   R"(\[ \d\d/\d\d/\d{4} \d\d:\d\d:\d\d \] Exception 0xc0000005 at 0x)")))
        << text;
    EXPECT_NE(text.find("  Read from location 0x00000000 caused an access violation.\r\n"), std::string::npos);
    EXPECT_NE(text.find("  Modules:\r\n"), std::string::npos);
}

TEST(CrashReport, TranslatorShowsTheBoxAndEndsWithCode1) {
    CProbeFolder folder;
    // Mode 3 shows no box when the fault takes the normal way, so the box and exit code 1 expected
    // here come from the translator.
    const SCrash crash = RunCrash(folder, {"translator", "symbols", "3"});
    EXPECT_TRUE(crash.result.Exited(1)) << crash.result.iStatus;
    EXPECT_NE(crash.result.strErr.find("Fatal error: Exception 0xc0000005"), std::string::npos);
    EXPECT_NE(crash.strTrace.find("caused an access violation exception"), std::string::npos);
}

}  // namespace
