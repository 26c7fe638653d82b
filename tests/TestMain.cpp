// The main of every test program. GoogleTest runs the tests; what a test
// writes on standard error (message boxes, warnings it provokes on purpose)
// is kept off the console while the test passes: it is appended to the
// program's test trace, and shown on the console only for a test that
// fails or a program that dies inside a test.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// The console's standard error while a test runs, the trace file and
// where the running test's text starts in it.
int g_iConsole = -1;
int g_iTrace = -1;
off_t g_iTestStart = 0;

// Copies the running test's text from the trace to the console; only
// calls that are safe in a signal handler.
void ShowRunningTestText()
{
    if (g_iConsole < 0 || g_iTrace < 0)
        return;
    char buffer[4096];
    for (off_t at = g_iTestStart;;)
    {
        const ssize_t got = ::pread(g_iTrace, buffer, sizeof buffer, at);
        if (got <= 0)
            break;
        if (::write(g_iConsole, buffer, size_t(got)) != got)
            break;
        at += got;
    }
}

void RestoreConsole()
{
    if (g_iConsole >= 0)
        ::dup2(g_iConsole, STDERR_FILENO);
}

extern "C" void OnFatalSignal(int signal)
{
    RestoreConsole();
    ShowRunningTestText();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

class CStandardErrorToTrace : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        std::fflush(stderr);
        g_iTestStart = ::lseek(g_iTrace, 0, SEEK_END);
        ::dup2(g_iTrace, STDERR_FILENO);
    }
    void OnTestEnd(const testing::TestInfo& test) override
    {
        std::fflush(stderr);
        RestoreConsole();
        if (test.result()->Failed())
            ShowRunningTestText();
    }
};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define KS_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KS_TEST_ASAN 1
#endif
#endif
#if defined(KS_TEST_ASAN)
// The sanitizer's report of a fault inside a test ends the program: the
// test's text is shown before it goes.
extern "C" void __sanitizer_set_death_callback(void (*callback)());
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    g_iTrace = ::open(KS_TEST_TRACE_FILE, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (g_iTrace >= 0)
    {
        ::close(g_iTrace);
        g_iTrace = ::open(KS_TEST_TRACE_FILE, O_RDWR | O_APPEND | O_CLOEXEC);
    }
    g_iConsole = ::dup(STDERR_FILENO);
    if (g_iTrace >= 0 && g_iConsole >= 0)
    {
        testing::UnitTest::GetInstance()->listeners().Append(new CStandardErrorToTrace);
        for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            ::signal(signal, OnFatalSignal);
#if defined(KS_TEST_ASAN)
        __sanitizer_set_death_callback([] {
            RestoreConsole();
            ShowRunningTestText();
        });
#endif
    }
    return RUN_ALL_TESTS();
}
