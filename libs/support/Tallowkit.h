#pragma once
// The support library's plain functions: trace output, debug reports and
// error-handling modes, memory hooks, crash reports and library information.

#include <csignal>
#include <cstdint>

#include "libs/support/TallowkitExport.h"

// Trace levels the system uses; a level's top bit asks for a raw line.
constexpr uint32_t TALLOWKIT_LEVEL_SILENT = 0;
constexpr uint32_t TALLOWKIT_LEVEL_INFO = 1;
constexpr uint32_t TALLOWKIT_LEVEL_WARNING = 2;
constexpr uint32_t TALLOWKIT_LEVEL_ERROR = 3;
constexpr uint32_t TALLOWKIT_LEVEL_COUNT = 200;
constexpr uint32_t TALLOWKIT_LEVEL_RAW = 0x80000000u;

// Debug report kinds; the flag marks a report from the run-time checks.
constexpr int TALLOWKIT_REPORT_WARNING = 0;
constexpr int TALLOWKIT_REPORT_ERROR = 1;
constexpr int TALLOWKIT_REPORT_ASSERT = 2;
constexpr int TALLOWKIT_REPORT_INFO = 3;
constexpr int TALLOWKIT_REPORT_CRT_FLAG = 0x40000000;

// Error-handling modes.
constexpr int TALLOWKIT_MODE_DEFAULT = 0;
constexpr int TALLOWKIT_MODE_NEVER_DEBUG = 1;
constexpr int TALLOWKIT_MODE_ALWAYS_DEBUG = 2;
constexpr int TALLOWKIT_MODE_SILENT_END = 3;
constexpr int TALLOWKIT_MODE_KEEP = -1;

// Log-file modes (CTallowkitLogFile).
constexpr int TALLOWKIT_FILE_NONE = 0;
constexpr int TALLOWKIT_FILE_CREATE = 1;
constexpr int TALLOWKIT_FILE_LAZY = 2;

extern "C" {

// Trace output.
TALLOWKIT_API void TallowkitTracePrint(uint32_t level, const char* text);
TALLOWKIT_API void TallowkitTracePrintF(uint32_t level, const char* format, ...) TALLOWKIT_PRINTF(2, 3);
TALLOWKIT_API uint32_t TallowkitReserveTraceLevel();
TALLOWKIT_API void TallowkitEnableTraceLevel(uint32_t level);
TALLOWKIT_API void TallowkitDisableTraceLevel(uint32_t level);
TALLOWKIT_API void TallowkitOpenTraceFile(int fileMode, const char* path);
TALLOWKIT_API void TallowkitSmartOpenTraceFile(const char* unused, const char* baseName);
TALLOWKIT_API bool TallowkitGetTraceFilePath(char* buffer, uint32_t size);

// Debug reports and error-handling modes.
TALLOWKIT_API int TallowkitDbgReport(int kind, const char* sourcePath, uint32_t line, const char* text);
TALLOWKIT_API int TallowkitDbgReportF(int kind, const char* sourcePath, uint32_t line, const char* format, ...)
    TALLOWKIT_PRINTF(4, 5);
TALLOWKIT_API void TallowkitSetErrorHandlingMode(int mode);
TALLOWKIT_API void TallowkitWarningMessageBoxes(bool enable);
TALLOWKIT_API void TallowkitActivateDbgReportHook();

// Memory hooks.
TALLOWKIT_API void TallowkitActivateNewHandler();
TALLOWKIT_API void* VHMalloc(uint32_t size);
TALLOWKIT_API void VHFree(void* block);

// Crash reports, stack dumps and the module list.
TALLOWKIT_API int TallowkitLoadDbgHelpDll(int symbolPathKind);
TALLOWKIT_API void TallowkitActivateUnhandledExceptionFilter();
TALLOWKIT_API void TallowkitActivateSETranslator();
TALLOWKIT_API void TallowkitTraceDumpModules();

// Library information.
TALLOWKIT_API uint32_t TallowkitDllVersion();
TALLOWKIT_API const char* TallowkitDllVersionString();
TALLOWKIT_API uint32_t TallowkitGetModuleTimeDateStamp(const void* moduleBase);
TALLOWKIT_API bool TallowkitIsDevelopmentMachine();
TALLOWKIT_API uint32_t TallowkitDevelopmentMachineId();

}  // extern "C"

namespace TallowkitLib {
// "Support Version", the version text, build date and build time, then null.
extern TALLOWKIT_API const char* const g_pTallowkitInfoStrings[];
}  // namespace TallowkitLib

// Report helpers that fill in the caller's source location.
#define TALLOWKIT_DBG_REPORT(kind, text) TallowkitDbgReport((kind), __FILE__, __LINE__, (text))
#define TALLOWKIT_DBG_REPORTF(kind, ...) TallowkitDbgReportF((kind), __FILE__, __LINE__, __VA_ARGS__)
// A fatal internal error: reports it and breaks into the debugger when the
// user asks for it.
#define TALLOWKIT_FATAL(text)                                              \
    do {                                                                   \
        if (TallowkitDbgReport(TALLOWKIT_REPORT_ERROR, __FILE__, __LINE__, \
                               (text)) == 1)                               \
            std::raise(SIGTRAP);                                           \
    } while (0)
