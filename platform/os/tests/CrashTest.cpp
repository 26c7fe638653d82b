/*
 * Checks crash handling by causing real faults in child processes and matching their exit status
 * and standard error. ReportAndExit is the handler under test conditions: it prints the crash
 * record, tries a stack walk and leaves with code 7, which shows that the handler ran. Further
 * tests cover a handler that returns, the abort exit code, and symbol lookup in the test's own
 * process.
 */
#include "platform/os/Crash.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

// Writes what the handler learnt on standard error and ends with code 7;
// uses only calls that are safe in a signal handler.
void ReportAndExit(const ksos::SCrashInfo& crash) {
    char text[160];
    const int n = std::snprintf(text, sizeof text, "code=%08x signal=%d params=%u access=%lu address=%lx\n",
                                crash.uCode, crash.iSignal, crash.uParameterCount,
                                static_cast<unsigned long>(crash.auParameters[0]),
                                static_cast<unsigned long>(crash.auParameters[1]));
    ::write(STDERR_FILENO, text, static_cast<size_t>(n));
    uintptr_t frames[8];
    // The first captured frame must be the faulting address itself, not a frame of the handler.
    if (ksos::CaptureCrashStack(crash, frames, 8) > 0 && frames[0] == crash.uAddress) {
        ::write(STDERR_FILENO, "walk=ok\n", 8);
    }
    ::_exit(7);
}

volatile int* g_pNull = nullptr;
// Volatile, so the division is done at run time and cannot be folded away by the compiler.
volatile int g_iZero = 0;

// Real faults are wanted here, not the undefined-behaviour checker's report.
#define KS_FAULTING __attribute__((noinline, no_sanitize("undefined")))

KS_FAULTING void ReadNull() { std::printf("%d", *g_pNull); }
KS_FAULTING void WriteNull() { *g_pNull = 1; }
KS_FAULTING void DivideByZero() { std::printf("%d", 10 / g_iZero); }

class CrashHandlerTest : public ::testing::Test {
protected:
    // This style starts the test binary afresh for each child, so the lines before an EXPECT_EXIT
    // run again there, including PrepareStackWalk.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CrashHandlerTest, FaultsReachTheHandlerWithTheirCodes) {
    ASSERT_TRUE(ksos::PrepareStackWalk());
    // The comma expression installs the handler in the child alone, leaving the parent's signal
    // handling as it was. A read fault reports access=0 and the write below access=1, both at
    // address 0.
    EXPECT_EXIT((ksos::InstallCrashHandler(ReportAndExit), ReadNull()), ::testing::ExitedWithCode(7),
                "code=c0000005 signal=11 params=2 access=0 address=0\nwalk=ok");
    EXPECT_EXIT((ksos::InstallCrashHandler(ReportAndExit), WriteNull()), ::testing::ExitedWithCode(7),
                "code=c0000005 signal=11 params=2 access=1 address=0");
    EXPECT_EXIT((ksos::InstallCrashHandler(ReportAndExit), DivideByZero()), ::testing::ExitedWithCode(7),
                "code=c0000094 signal=8 params=0");
    EXPECT_EXIT((ksos::InstallCrashHandler(ReportAndExit), ksos::RaiseBreakpoint()), ::testing::ExitedWithCode(7),
                "code=80000003 signal=5");
}

TEST_F(CrashHandlerTest, ReturningHandlerPassesTheFaultToTheSystem) {
    // Death by SIGSEGV, rather than a normal exit, shows that the fault was passed on after the
    // handler returned.
    EXPECT_EXIT((ksos::InstallCrashHandler([](const ksos::SCrashInfo&) {}), ReadNull()),
                ::testing::KilledBySignal(SIGSEGV), "");
}

TEST_F(CrashHandlerTest, AbortEndsWithExitCode3) {
    EXPECT_EXIT(ksos::AbortWithExitCode3(), ::testing::ExitedWithCode(3), "");
}

TEST(StackWalk, CapturesCallersAndNamesExportedSymbols) {
    ASSERT_TRUE(ksos::PrepareStackWalk());
    uintptr_t frames[16];
    const size_t count = ksos::CaptureStack(frames, 16, 0);
    ASSERT_GT(count, 2u);
    char name[256];
    uintptr_t displacement = 0;
    // The C library's entry is exported and found by name.
    bool named = false;
    // One named frame is enough, since frames without an exported symbol may have no name.
    for (size_t i = 0; i < count; ++i) {
        named |= ksos::LookupSymbol(frames[i], name, sizeof name, displacement);
    }
    EXPECT_TRUE(named);
    EXPECT_FALSE(ksos::LookupSymbol(0, name, sizeof name, displacement));
    char readable[256];
    ksos::DemangleSymbol("_ZN4ksos12CaptureStackEPmmm", readable, sizeof readable);
    EXPECT_STREQ(readable, "ksos::CaptureStack(unsigned long*, unsigned long, unsigned long)");
    // A name that is not mangled must come through unchanged.
    ksos::DemangleSymbol("main", readable, sizeof readable);
    EXPECT_STREQ(readable, "main");
}

}  // namespace
