// Debug reports and error-handling modes.

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "libs/support/FixedText.h"
#include "libs/support/ErrorMode.h"
#include "libs/support/DevelopmentMachine.h"
#include "libs/support/Tallowkit.h"
#include "platform/os/Crash.h"
#include "platform/os/Module.h"
#include "platform/os/Sinks.h"
#include "platform/os/Thread.h"

namespace TallowkitLib {

namespace {

struct SReportKind {
    const char* pTitle;
    const char* pShortName;
    const char* pTag;
    uint32_t uLevel;
};

constexpr SReportKind REPORT_KINDS[] = {
    {"Warning", "warning", "WARNING", TALLOWKIT_LEVEL_WARNING},
    {"Error", "error", "ERROR", TALLOWKIT_LEVEL_ERROR},
    {"Assertion failed", "assert", "ASSERT", TALLOWKIT_LEVEL_ERROR},
    {"Information", "info", "INFO", TALLOWKIT_LEVEL_INFO},
};

constexpr size_t TRACE_TEXT_SIZE = 2048;
constexpr size_t MESSAGE_SIZE = 4096;
constexpr size_t REPORT_TEXT_SIZE = 3072;
constexpr size_t CLIPBOARD_LIMIT = 4096;

std::atomic<int> g_iErrorMode{TALLOWKIT_MODE_DEFAULT};
std::atomic<bool> g_bOfferDebugging{false};
std::atomic<bool> g_bWarningBoxes{false};
ksos::CInterlockedCounter g_reportNesting(-1);

char g_szExecutableName[ksos::MODULE_PATH_SIZE];

struct SLocation {
    char szLine[TRACE_TEXT_SIZE] = {};   // "File <path>, line <n>."
    char szShort[TRACE_TEXT_SIZE] = {};  // "<file> (<n>)"
};

SLocation FormLocation(const char* sourcePath, uint32_t line) {
    SLocation location;
    if (sourcePath) {
        std::snprintf(location.szLine, sizeof location.szLine, "File %s, line %u.", sourcePath, line);
        std::snprintf(location.szShort, sizeof location.szShort, "%s (%u)", ksos::FileNamePart(sourcePath), line);
    }
    return location;
}

// A report while another is on screen: no second box, a breakpoint.
void SecondChance(const SReportKind& kind, const char* sourcePath, uint32_t line) {
    char text[TRACE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "Second chance %s: File %s, Line %u\n", kind.pShortName,
                  sourcePath ? sourcePath : "", line);
    ksos::DebugOutput(text);
    g_reportNesting.Decrement();
    ksos::RaiseBreakpoint();
}

int ShowReportBox(const SReportKind& kind, bool fromRuntime, const char* text, const char* sourcePath,
                  const SLocation& location) {
    const bool offer = IsDebuggingOffered();
    const char* exe = ExecutableName();
    char caption[ksos::MODULE_PATH_SIZE + 64];
    std::snprintf(caption, sizeof caption, "%s%s%s", exe, *exe ? " - " : "", kind.pTitle);
    const char* closing = offer ? "(Press Retry to debug the application.)\t\t" : "Application will be terminated.\t\t";
    char message[MESSAGE_SIZE];
    if (fromRuntime) {
        std::snprintf(message, sizeof message, "%s\n%s\n", text, closing);
    } else {
        std::snprintf(message, sizeof message, "%s: %s%s%s\n\n%s\n", kind.pTitle, text,
                      sourcePath ? "\nLocation: " : "", location.szShort, closing);
    }
    const ksos::EMessageBoxAnswer answer =
        ksos::ShowMessageBox(caption, message,
                             offer ? ksos::EMessageBoxButtons::AbortRetryIgnore : ksos::EMessageBoxButtons::Ok,
                             ksos::EMessageBoxIcon::Error,
                             offer ? ksos::EMessageBoxAnswer::Abort : ksos::EMessageBoxAnswer::Ok);
    g_reportNesting.Decrement();
    if (offer && answer != ksos::EMessageBoxAnswer::Abort) {
        return answer == ksos::EMessageBoxAnswer::Retry ? 1 : 0;
    }
    ksos::AbortWithExitCode3();
}

}  // namespace

int ErrorHandlingMode() { return g_iErrorMode.load(); }

bool IsDebuggingOffered() { return g_bOfferDebugging.load(); }

const char* ExecutableName() {
    char path[ksos::MODULE_PATH_SIZE];
    if (g_szExecutableName[0] == '\0' && ksos::ExecutablePath(path, sizeof path)) {
        const char* name = ksos::FileNamePart(path);
        size_t i = 0;
        for (; i + 1 < sizeof g_szExecutableName && name[i]; ++i) g_szExecutableName[i] = name[i];
        g_szExecutableName[i] = '\0';
    }
    return g_szExecutableName;
}

}  // namespace TallowkitLib

using namespace TallowkitLib;

extern "C" {

int TallowkitDbgReport(int kind, const char* sourcePath, uint32_t line, const char* text) {
    const bool fromRuntime = (kind & TALLOWKIT_REPORT_CRT_FLAG) != 0;
    const int number = kind & ~TALLOWKIT_REPORT_CRT_FLAG;
    if (number < 0 || number > TALLOWKIT_REPORT_INFO) {
        return -1;
    }
    if (number == TALLOWKIT_REPORT_WARNING || number == TALLOWKIT_REPORT_INFO) {
        return 0;
    }
    const SReportKind& info = REPORT_KINDS[number];
    const SLocation location = FormLocation(sourcePath, line);
    if (g_reportNesting.Increment() > 0) {
        SecondChance(info, sourcePath, line);
        return 0;
    }
    const char* body = text ? text : "";
    CFixedText<TRACE_TEXT_SIZE> composed;
    composed.Text(fromRuntime ? "CRT " : "").Text(info.pTag).Text(sourcePath ? ": " : "").Text(location.szShort)
        .Text(": ").Text(body);
    const char* traceText = composed.Get();
    TallowkitTracePrint(info.uLevel, traceText);
    TallowkitTracePrint(info.uLevel, location.szLine);
    TraceReportStackDump();
    if (ErrorHandlingMode() == TALLOWKIT_MODE_SILENT_END) {
        g_reportNesting.Decrement();
        ksos::AbortWithExitCode3();
    }
    const size_t length = std::strlen(traceText);
    if (length >= 1 && length <= CLIPBOARD_LIMIT) {
        ksos::SetClipboardText(traceText);
    }
    return ShowReportBox(info, fromRuntime, body, sourcePath, location);
}

int TallowkitDbgReportF(int kind, const char* sourcePath, uint32_t line, const char* format, ...) {
    if (!format) {
        return TallowkitDbgReport(kind, sourcePath, line, nullptr);
    }
    char text[REPORT_TEXT_SIZE];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return TallowkitDbgReport(kind, sourcePath, line, text);
}

void TallowkitSetErrorHandlingMode(int mode) {
    if (mode == TALLOWKIT_MODE_KEEP) {
        mode = g_iErrorMode.load();
    } else if (mode < TALLOWKIT_MODE_DEFAULT || mode > TALLOWKIT_MODE_SILENT_END) {
        mode = TALLOWKIT_MODE_DEFAULT;
    }
    g_iErrorMode.store(mode);
    const bool offer = mode == TALLOWKIT_MODE_ALWAYS_DEBUG ||
                       (mode == TALLOWKIT_MODE_DEFAULT && IsDevelopmentMachineCached());
    g_bOfferDebugging.store(offer);
}

void TallowkitWarningMessageBoxes(bool enable) { g_bWarningBoxes.store(enable); }

void TallowkitActivateDbgReportHook() {}

}  // extern "C"
