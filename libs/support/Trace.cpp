// Trace output: levels, the line format, and the exported trace functions.

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "libs/support/DevelopmentMachine.h"
#include "libs/support/Tallowkit.h"
#include "libs/support/LateObject.h"
#include "libs/support/TextCopy.h"
#include "libs/support/TraceState.h"
#include "platform/os/Sinks.h"
#include "platform/os/Thread.h"
#include "platform/os/Time.h"

namespace TallowkitLib {

namespace {

constexpr unsigned char LEVEL_RESERVED = 1;
constexpr unsigned char LEVEL_ENABLED = 4;
constexpr uint32_t RESERVABLE_LEVELS = 100;
constexpr size_t LINE_SIZE = 2048;

// "DeveloperFlags" bit 0: lines without tick count and thread id.
constexpr uint32_t DEVELOPER_FLAG_PLAIN_LINES = 1;

constinit TLateObject<CTallowkitTraceFile> g_traceFile;
constinit std::atomic<CTallowkitTraceFile*> g_pTraceFile{nullptr};
constinit TLateObject<ksos::CCriticalSection> g_traceLock;
// Single bytes read and changed by any thread without the trace lock. A
// std::array, so a level number past the table stops the program in every
// build (the library is built with the standard library's index checks)
// instead of reading a neighbouring byte.
constinit std::array<std::atomic<unsigned char>, TALLOWKIT_LEVEL_COUNT> g_aLevelStates{};

void InitialiseLevels() {
    for (uint32_t level = 0; level < TALLOWKIT_LEVEL_COUNT; ++level) {
        unsigned char state = 0;
        if (level <= 3 || level == 5) {
            state = LEVEL_RESERVED | LEVEL_ENABLED;
        } else if (level <= 37) {
            state = LEVEL_RESERVED;
        }
        g_aLevelStates[level].store(state);
    }
}

void TrimTrailing(char* text) {
    size_t length = std::strlen(text);
    while (length > 0 && static_cast<unsigned char>(text[length - 1]) >= 1 &&
           static_cast<unsigned char>(text[length - 1]) <= 32) {
        text[--length] = '\0';
    }
}

}  // namespace

CTallowkitTraceFile* TraceFile() { return g_pTraceFile.load(); }

void CreateTraceState() {
    CTallowkitTraceFile* file = g_traceFile.Create();
    g_traceLock.Create();
    InitialiseLevels();
    CacheDevelopmentMachine();
    g_pTraceFile.store(file);
}

void DestroyTraceState() {
    CTallowkitTraceFile* file = g_pTraceFile.load();
    if (!file) {
        return;
    }
    {
        ksos::CCriticalSectionLock lock(*g_traceLock.Get());
        file->Close();
        g_pTraceFile.store(nullptr);
    }
    g_traceFile.Destroy();
    g_traceLock.Destroy();
}

}  // namespace TallowkitLib

using namespace TallowkitLib;

extern "C" {

void TallowkitTracePrint(uint32_t level, const char* text) {
    const bool raw = (level & TALLOWKIT_LEVEL_RAW) != 0;
    uint32_t number = level & ~TALLOWKIT_LEVEL_RAW;
    if (number >= TALLOWKIT_LEVEL_COUNT) {
        number = 0;
    }
    CTallowkitTraceFile* file = TraceFile();
    if (number == 0 || !file || !text || g_aLevelStates[number].load() < LEVEL_ENABLED) {
        return;
    }
    ksos::CKeepLastError keep;
    ksos::CCriticalSectionLock lock(*g_traceLock.Get());
    char line[LINE_SIZE];
    BoundedCopy(line, sizeof line, text);
    TrimTrailing(line);
    // The prefix goes through PrintF, the text is written as it is: the
    // log file's 1024-byte format buffer would cut a long line and its line
    // end with it.
    if (!raw && !(DeveloperFlags() & DEVELOPER_FLAG_PLAIN_LINES)) {
        file->PrintF("%10u  %08x    ", ksos::TickCount(), ksos::CurrentThreadId());
    }
    file->Print(line);
    file->Print("\r\n");
    char debugLine[LINE_SIZE + 1];
    std::snprintf(debugLine, sizeof debugLine, "%s\n", line);
    ksos::DebugOutput(debugLine);
}

void TallowkitTracePrintF(uint32_t level, const char* format, ...) {
    if (!format) {
        return;
    }
    char text[LINE_SIZE];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    TallowkitTracePrint(level, text);
}

uint32_t TallowkitReserveTraceLevel() {
    if (!TraceFile()) {
        return TALLOWKIT_LEVEL_COUNT;
    }
    for (uint32_t level = 0; level < RESERVABLE_LEVELS; ++level) {
        unsigned char expected = 0;
        if (g_aLevelStates[level].compare_exchange_strong(expected, LEVEL_RESERVED)) {
            return level;
        }
    }
    return TALLOWKIT_LEVEL_COUNT;
}

void TallowkitEnableTraceLevel(uint32_t level) {
    if (level < TALLOWKIT_LEVEL_COUNT) {
        g_aLevelStates[level].fetch_or(LEVEL_ENABLED);
    }
}

void TallowkitDisableTraceLevel(uint32_t level) {
    if (level < TALLOWKIT_LEVEL_COUNT) {
        g_aLevelStates[level].fetch_and(static_cast<unsigned char>(~LEVEL_ENABLED));
    }
}

void TallowkitOpenTraceFile(int fileMode, const char* path) {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_KEEP);
    CTallowkitTraceFile* file = TraceFile();
    if (file && !file->IsOpen()) {
        file->SetFileModePathAndCreateOrDeleteIfDesired(fileMode, path);
    }
}

bool TallowkitGetTraceFilePath(char* buffer, uint32_t size) {
    CTallowkitTraceFile* file = TraceFile();
    if (!file) {
        BoundedCopy(buffer, size, "");
        return false;
    }
    return file->GetFilePath(buffer, size);
}

}  // extern "C"
