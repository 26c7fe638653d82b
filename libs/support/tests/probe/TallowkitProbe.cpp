// A program that links nothing but the support library. The tests start it
// in a folder of their own with one command and look at the files, output
// and exit code it leaves.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "libs/support/VHException.h"
#include "libs/support/VHFileException.h"
#include "libs/support/VHMemoryException.h"
#include "libs/support/Tallowkit.h"

#if defined(__SANITIZE_ADDRESS__)
// Failed allocations must come back as null so the library sees them, a
// request of gigabytes must fail, and the library's crash filter must get
// the faults.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024:allow_user_segv_handler=1";
}
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// Outside the anonymous namespace, so that stack dumps can name it.
namespace ProbeReports {
__attribute__((noinline)) int SendReport(int kind, const char* path) {
    const int result = TallowkitDbgReport(kind, path, 77, "Broken");
    asm volatile("" ::: "memory");  // keeps this frame: no tail call
    return result;
}
}  // namespace ProbeReports

namespace {

volatile int* g_pNull = nullptr;

// Real faults are wanted here, not the undefined-behaviour checker's report.
#define KS_FAULTING __attribute__((noinline, no_sanitize("undefined")))

KS_FAULTING int ReadNull() { return *g_pNull; }

KS_FAULTING int CallUnmapped() {
    auto function = reinterpret_cast<int (*)()>(static_cast<uintptr_t>(0x10));
    return function();
}

// Deep enough for more frames than a crash report lists; the call through
// a volatile pointer keeps the compiler from turning it into a loop.
int Recurse(int depth);
int (*volatile g_pRecurse)(int) = Recurse;

int Recurse(int depth) {
    if (depth == 0) {
        return ReadNull();
    }
    return g_pRecurse(depth - 1) + 1;
}

void StartWithCrashFilter(bool symbols, int mode) {
    TallowkitSetErrorHandlingMode(mode);
    TallowkitSmartOpenTraceFile(nullptr, nullptr);
    if (symbols) {
        TallowkitLoadDbgHelpDll(1);
    }
    TallowkitActivateUnhandledExceptionFilter();
    TallowkitTraceDumpModules();
}

// Breaks the allocator's record of the free memory after a block, so the
// next request that needs it ends the process ("corrupted top size").
__attribute__((noinline, no_sanitize("address", "undefined"))) void DamageHeap() {
    auto* block = static_cast<size_t*>(std::malloc(24));
    block[3] = 1;
}

// Recurses until the stack runs out.
int Overflow(int depth);
int (*volatile g_pOverflow)(int) = Overflow;

KS_FAULTING int Overflow(int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    return g_pOverflow(depth + 1) + frame[0];
}

int Crash(const std::string& how, bool symbols, int mode) {
    StartWithCrashFilter(symbols, mode);
    if (how == "null") return ReadNull();
    if (how == "throw") throw CVHFileException(2, "Map\\Lost.map");
    if (how == "heap") {
        DamageHeap();
        return ReadNull();
    }
    if (how == "badip") return CallUnmapped();
    if (how == "deep") return Recurse(40);
    if (how == "overflow") return Overflow(0);
    if (how == "translator") {
        TallowkitActivateSETranslator();
        return ReadNull();
    }
    return 2;
}

// A trace file made at its first write, and a fault before any line.
int CrashBeforeTheFirstLine() {
    TallowkitOpenTraceFile(TALLOWKIT_FILE_LAZY, "lazy.txt");
    TallowkitLoadDbgHelpDll(1);
    TallowkitActivateUnhandledExceptionFilter();
    return ReadNull();
}

int Report(int mode, int kind, const char* path) {
    TallowkitSetErrorHandlingMode(mode);
    TallowkitOpenTraceFile(TALLOWKIT_FILE_CREATE, "report.txt");
    TallowkitLoadDbgHelpDll(1);
    TallowkitActivateUnhandledExceptionFilter();
    const int result = ProbeReports::SendReport(kind, path);
    std::printf("result=%d\n", result);
    return 0;
}

// A second report while the first one's box is shown.
int NestedReports() {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_ALWAYS_DEBUG);
    TallowkitOpenTraceFile(TALLOWKIT_FILE_CREATE, "nested.txt");
    std::thread second([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        TallowkitDbgReport(TALLOWKIT_REPORT_ASSERT, nullptr, 4000000000u, "second");
    });
    TallowkitDbgReport(TALLOWKIT_REPORT_ERROR, "src\\First.cpp", 5, "first");
    second.join();
    return 0;
}

int OutOfMemory(bool throughNew) {
    TallowkitOpenTraceFile(TALLOWKIT_FILE_CREATE, "memory.txt");
    TallowkitActivateNewHandler();
    if (!SANITIZED) {
        // The sanitizer's allocator needs room of its own; its size limit
        // serves there.
        rlimit limit{512u << 20, 512u << 20};
        setrlimit(RLIMIT_DATA, &limit);
    }
    try {
        if (throughNew) {
            volatile size_t huge = size_t{1} << 44;
            char* block = new char[huge];
            std::printf("allocated %p\n", static_cast<void*>(block));
        } else {
            void* block = VHMalloc(0xFFFFFFF0u);
            std::printf("allocated %p\n", block);
        }
    } catch (CVHException& caught) {
        char message[64];
        caught.GetErrorMessage(message, sizeof message);
        std::printf("caught %s%s\n", dynamic_cast<CVHMemoryException*>(&caught) ? "CVHMemoryException " : "",
                    message);
    }
    return 0;
}

int Lines() {
    std::printf("first reserved %u\n", TallowkitReserveTraceLevel());
    TallowkitTracePrint(1, "before the file is chosen");
    TallowkitSmartOpenTraceFile(nullptr, "Lines");
    TallowkitTracePrint(1, "plain line");
    TallowkitTracePrint(TALLOWKIT_LEVEL_RAW | 1, "raw line");
    return 0;
}

// Every level number up to one past the table as the library starts, then
// the last level and the one past it after enabling and after disabling
// both.
int Levels() {
    TallowkitSmartOpenTraceFile(nullptr, "Levels");
    char text[32];
    for (uint32_t level = 0; level <= TALLOWKIT_LEVEL_COUNT; ++level) {
        std::snprintf(text, sizeof text, "level %u", level);
        TallowkitTracePrint(TALLOWKIT_LEVEL_RAW | level, text);
    }
    for (uint32_t level : {TALLOWKIT_LEVEL_COUNT - 1, TALLOWKIT_LEVEL_COUNT}) {
        TallowkitEnableTraceLevel(level);
        std::snprintf(text, sizeof text, "enabled %u", level);
        TallowkitTracePrint(TALLOWKIT_LEVEL_RAW | level, text);
    }
    for (uint32_t level : {TALLOWKIT_LEVEL_COUNT - 1, TALLOWKIT_LEVEL_COUNT}) {
        TallowkitDisableTraceLevel(level);
        std::snprintf(text, sizeof text, "disabled %u", level);
        TallowkitTracePrint(TALLOWKIT_LEVEL_RAW | level, text);
    }
    return 0;
}

// Every level the reservation hands out in a fresh process, up to the
// answer that none is left.
int ReserveAll() {
    unsigned level = 0;
    do {
        level = TallowkitReserveTraceLevel();
        std::printf("%u ", level);
    } while (level < 100);
    std::printf("\n");
    return 0;
}

}  // namespace

constexpr const char* USAGE =
    "usage: Tallowkit_probe <command> [<argument>...]\n"
    "       Tallowkit_probe --help\n"
    "Runs one case of the support library in the working folder, for the tests:\n"
    "  smart [<folder>]                  open the numbered trace file and print its path\n"
    "  crash <how> [nosymbols] [<mode>]  crash in a named way under the crash filter\n"
    "  lazycrash                         crash before the trace's first line\n"
    "  report <mode> <kind> [<file>]     raise a debug report in an error-handling mode\n"
    "  nested                            a report raised inside a report\n"
    "  vhmalloc, new                     run out of memory through either allocator\n"
    "  lines, levels                     write trace lines, at every level\n"
    "  reserve                           reserve memory until none is left\n";

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    const auto argument = [&](int i) { return argc > i ? std::string(argv[i]) : std::string(); };
    if (command == "smart") {
        TallowkitSmartOpenTraceFile("ignored", argc > 2 ? argv[2] : nullptr);
        char path[300];
        TallowkitGetTraceFilePath(path, sizeof path);
        std::printf("%s\n", path);
        return 0;
    }
    if (command == "crash") return Crash(argument(2), argument(3) != "nosymbols", std::atoi(argument(4).c_str()));
    if (command == "lazycrash") return CrashBeforeTheFirstLine();
    if (command == "report") {
        return Report(std::atoi(argument(2).c_str()), std::atoi(argument(3).c_str()),
                      argument(4).empty() ? nullptr : argv[4]);
    }
    if (command == "nested") return NestedReports();
    if (command == "vhmalloc") return OutOfMemory(false);
    if (command == "new") return OutOfMemory(true);
    if (command == "lines") return Lines();
    if (command == "levels") return Levels();
    if (command == "reserve") return ReserveAll();
    std::fprintf(stderr, "unknown command\n%s", USAGE);
    return 2;
}
