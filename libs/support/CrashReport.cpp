// The crash filter: on a fault it writes the crash report into the trace
// file and then, by the error-handling mode, ends the process or lets the
// fault go on to the system. It runs in a signal handler on an alternate
// stack, so it takes no lock (the failing thread may hold the trace lock)
// and uses no heap (the heap may be what is damaged): every line is built
// in a fixed buffer and written straight to the file.

#include <unistd.h>

#include <atomic>
#include <exception>

#include "libs/support/CrashReport.h"
#include "libs/support/ErrorMode.h"
#include "libs/support/Symbols.h"
#include "libs/support/Tallowkit.h"
#include "libs/support/TraceState.h"
#include "platform/os/Crash.h"
#include "platform/os/Module.h"
#include "platform/os/Sinks.h"
#include "platform/os/Time.h"

namespace TallowkitLib {

namespace {

constexpr uint32_t CODE_ACCESS_VIOLATION = 0xC0000005u;
// The stack is captured one frame deeper than this, to learn whether the list was cut.
constexpr size_t CRASH_FRAMES = 16;
constexpr size_t CODE_DUMP_BYTES = 64;
constexpr size_t CODE_DUMP_ROW = 16;

using CLine = CFixedText<1400>;

// Holds for the whole process, while the translator flag below belongs to one thread. OnCrash acts
// if either is set.
std::atomic<bool> g_bFilterActive{false};
// The initial-exec model reads the flag at a fixed offset from the thread pointer. The dynamic
// models may allocate a thread's storage on first access, which must not happen inside the signal
// handler.
__attribute__((tls_model("initial-exec"))) thread_local bool t_bTranslatorActive = false;

// The names carry their article because WriteHeader puts them straight into a sentence: "caused an
// access violation exception in".
struct SExceptionName {
    uint32_t uCode;
    const char* pName;
};

constexpr SExceptionName EXCEPTION_NAMES[] = {
    {0x40010005u, "a control-c"},
    {0x40010008u, "a control-break"},
    {0x80000002u, "a datatype misalignment"},
    {0x80000003u, "a breakpoint"},
    {0xC0000005u, "an access violation"},
    {0xC0000006u, "an in page error"},
    {0xC0000017u, "a no memory"},
    {0xC000001Du, "an illegal instruction"},
    {0xC0000025u, "a noncontinuable"},
    {0xC0000026u, "an invalid disposition"},
    {0xC000008Cu, "a array bounds exceeded"},
    {0xC000008Du, "a float denormal operand"},
    {0xC000008Eu, "a float divide by zero"},
    {0xC000008Fu, "a float inexact result"},
    {0xC0000090u, "a float invalid operation"},
    {0xC0000091u, "a float overflow"},
    {0xC0000092u, "a float stack check"},
    {0xC0000093u, "a float underflow"},
    {0xC0000094u, "an integer divide by zero"},
    {0xC0000095u, "an integer overflow"},
    {0xC0000096u, "a privileged instruction"},
    {0xC00000FDu, "a stack overflow"},
    {0xC0000142u, "a DLL initialization failed"},
    {0xE06D7363u, "a Microsoft C++"},
};

// Lines of one crash report, all to the trace file.
class CReportWriter {
public:
    explicit CReportWriter(CTallowkitTraceFile& file) : m_file(file) {}

    // Hands over the whole buffer in one write and does not clear it, so a caller that reuses its
    // line has to call Clear() first.
    void Line(const CLine& line) { m_file.WriteSignalSafe(line.Get(), line.Length()); }

private:
    CTallowkitTraceFile& m_file;
};

// Looks for the loaded module whose full path equals that of the executable. The result is filled
// in only on a match, so it must not be read after false.
bool FindExecutableModule(ksos::SModuleInfo& module) {
    char path[ksos::MODULE_PATH_SIZE];
    if (!ksos::ExecutablePath(path, sizeof path)) {
        return false;
    }
    struct SSearch {
        const char* pPath;
        ksos::SModuleInfo* pModule;
        bool bFound;
    } search{path, &module, false};
    ksos::ForEachModule(
        [](const ksos::SModuleInfo& candidate, void* context) {
            auto* s = static_cast<SSearch*>(context);
            const char* a = candidate.szPath;
            const char* b = s->pPath;
            // Stops at the first difference or at the end of the candidate. The paths are equal
            // only if both have ended there: "/a/game" against "/a/game2" stops at a zero and a
            // '2', so the search goes on.
            while (*a && *a == *b) {
                ++a;
                ++b;
            }
            if (*a != *b) return true;
            *s->pModule = candidate;
            s->bFound = true;
            return false;
        },
        &search);
    return search.bFound;
}

void WriteHeader(CReportWriter& out, const ksos::SCrashInfo& crash, uint16_t codeSegment) {
    const char* exe = ExecutableName();
    ksos::SModuleInfo exeModule;
    const uint32_t exeStamp = FindExecutableModule(exeModule)
                                  ? TallowkitGetModuleTimeDateStamp(reinterpret_cast<const void*>(exeModule.uBase))
                                  : 0;
    ksos::SModuleInfo failing;
    // The failing module may be a library and not the executable. If the address lies in no
    // module, for example after a jump through a bad pointer, the report says "Unknown" with
    // zeros, and the struct is never read.
    const bool found = ksos::FindModuleOfAddress(crash.uAddress, failing);
    CLine line;
    line.Text("  ").Text(*exe ? exe : "Unknown").Text(" (time stamp 0x").Hex(exeStamp, 8).Text(") caused ")
        .Text(ExceptionName(crash.uCode)).Text(" exception in\r\n  module ")
        .Text(found ? ksos::FileNamePart(failing.szPath) : "Unknown").Text(" (time stamp 0x")
        .Hex(found ? TallowkitGetModuleTimeDateStamp(reinterpret_cast<const void*>(failing.uBase)) : 0, 8)
        .Text(", base address 0x").Hex(found ? failing.uBase : 0, 16).Text(") at ").Hex(codeSegment, 4).Char(':')
        .Hex(crash.uAddress, 16).Text(".\r\n");
    out.Line(line);
}

void WriteAccessViolation(CReportWriter& out, const ksos::SCrashInfo& crash) {
    // The count is tested before the parameters are read. The first parameter tells the kind of
    // access, 0 for a read and anything else for a write, and the second is the address that was
    // touched, not the address of the code.
    if (crash.uCode != CODE_ACCESS_VIOLATION || crash.uParameterCount < 2) {
        return;
    }
    CLine line;
    line.Text("  ").Text(crash.auParameters[0] == 0 ? "Read from" : "Write to").Text(" location 0x")
        .Hex(crash.auParameters[1], 8).Text(" caused an access violation.\r\n");
    out.Line(line);
}

void WriteFailingSymbol(CReportWriter& out, const ksos::SCrashInfo& crash, uint16_t codeSegment) {
    CFrameText symbol;
    // Without a symbol the line is left out altogether, as the header already gives the raw
    // address.
    if (!DescribeSymbol(crash.uAddress, symbol)) {
        return;
    }
    CLine line;
    line.Text("  ").Hex(codeSegment, 4).Char(':').Hex(crash.uAddress, 16).Text("  ").Text(symbol.Get()).Text("\r\n");
    out.Line(line);
}

void WriteRegisters(CReportWriter& out, const ksos::SCrashRegisters& r) {
    CLine line;
    line.Text("  Registers:\r\n");
    line.Text("    RAX=").Hex(r.uAx, 16).Text(" CS=").Hex(r.uCs, 4).Text(" RIP=").Hex(r.uIp, 16).Text(" EFLGS=")
        .Hex(r.uFlags, 8).Text("\r\n");
    line.Text("    RBX=").Hex(r.uBx, 16).Text(" SS=").Hex(r.uSs, 4).Text(" RSP=").Hex(r.uSp, 16).Text(" RBP=")
        .Hex(r.uBp, 16).Text("\r\n");
    line.Text("    RCX=").Hex(r.uCx, 16).Text(" DS=").Hex(r.uDs, 4).Text(" RSI=").Hex(r.uSi, 16).Text(" FS=")
        .Hex(r.uFs, 4).Text("\r\n");
    line.Text("    RDX=").Hex(r.uDx, 16).Text(" ES=").Hex(r.uEs, 4).Text(" RDI=").Hex(r.uDi, 16).Text(" GS=")
        .Hex(r.uGs, 4).Text("\r\n");
    out.Line(line);
    // The first four rows are already written, so without this they would appear a second time
    // together with R8 to R15.
    line.Clear();
    line.Text("    R8 =").Hex(r.uR8, 16).Text(" R9 =").Hex(r.uR9, 16).Text(" R10=").Hex(r.uR10, 16).Text(" R11=")
        .Hex(r.uR11, 16).Text("\r\n");
    line.Text("    R12=").Hex(r.uR12, 16).Text(" R13=").Hex(r.uR13, 16).Text(" R14=").Hex(r.uR14, 16).Text(" R15=")
        .Hex(r.uR15, 16).Text("\r\n");
    out.Line(line);
}

// Dumps 64 bytes from the failing address in 4 rows of 16, so the second row starts at address +
// 16.
void WriteCodeDump(CReportWriter& out, uintptr_t address) {
    CLine line;
    line.Text("  CS:EIP memory dump:\r\n");
    out.Line(line);
    for (size_t row = 0; row < CODE_DUMP_BYTES / CODE_DUMP_ROW; ++row) {
        const uintptr_t rowAddress = address + row * CODE_DUMP_ROW;
        line.Clear();
        line.Text("    ").Hex(rowAddress, 16).Text("  ");
        for (size_t i = 0; i < CODE_DUMP_ROW; ++i) {
            uint8_t byte = 0;
            if (ksos::ReadMemory(reinterpret_cast<const void*>(rowAddress + i), &byte, 1)) {
                line.Hex(byte, 2).Char(' ');
            } else {
                line.Text("?? ");
            }
        }
        line.Text("\r\n");
        out.Line(line);
    }
}

void WriteStack(CReportWriter& out, const ksos::SCrashInfo& crash, uint16_t codeSegment) {
    CLine line;
    line.Text("  Stack dump:\r\n");
    // Without symbols the section ends after its title and this notice, and no frames are
    // captured.
    if (!IsSymbolHandlerReady()) {
        line.Text("    <Symbol handler not initialized>\r\n");
        out.Line(line);
        return;
    }
    out.Line(line);
    uintptr_t frames[CRASH_FRAMES + 1];
    // Asks for 17 frames and prints at most 16. A count of 17 adds the "<...>" row, while exactly
    // 16 frames end without it.
    const size_t count = ksos::CaptureCrashStack(crash, frames, CRASH_FRAMES + 1);
    for (size_t i = 0; i < count && i < CRASH_FRAMES; ++i) {
        CFrameText frame;
        DescribeFrame(frames[i], codeSegment, frame);
        line.Clear();
        line.Text("    ").Text(frame.Get()).Text("\r\n");
        out.Line(line);
    }
    if (count > CRASH_FRAMES) {
        line.Clear();
        line.Text("    <...>\r\n");
        out.Line(line);
    }
}

// Addresses of this platform differ from run to run, so the report names
// the modules they fall in.
void WriteModules(CReportWriter& out) {
    CLine line;
    line.Text("  Modules:\r\n");
    out.Line(line);
    // The callback captures nothing, so the writer reaches it through the context pointer.
    ksos::ForEachModule(
        [](const ksos::SModuleInfo& module, void* context) {
            CLine entry;
            entry.Text("    0x").Hex(module.uBase, 16).Text(" (0x").Hex(module.uSize, 8).Text(") ")
                .Text(ksos::FileNamePart(module.szPath)).Text(" (0x")
                .Hex(TallowkitGetModuleTimeDateStamp(reinterpret_cast<const void*>(module.uBase)), 8).Text(")\r\n");
            static_cast<CReportWriter*>(context)->Line(entry);
            return true;
        },
        &out);
}

// Gives the same layout as CTallowkitTraceFile::PrintTimeStamp, but with the signal-safe clock and
// without formatted printing. It ends without a line break, so the caller's text follows on the
// same line.
void WriteTimeStamp(CTallowkitTraceFile& file) {
    const ksos::SLocalTime now = ksos::LocalTimeSignalSafe();
    CLine line;
    line.Text("[ ").Dec(static_cast<uint64_t>(now.iMonth), 2).Char('/').Dec(static_cast<uint64_t>(now.iDay), 2)
        .Char('/').Dec(static_cast<uint64_t>(now.iYear), 4).Char(' ').Dec(static_cast<uint64_t>(now.iHour), 2)
        .Char(':').Dec(static_cast<uint64_t>(now.iMinute), 2).Char(':').Dec(static_cast<uint64_t>(now.iSecond), 2)
        .Text(" ]");
    file.WriteSignalSafe(line.Get(), line.Length());
}

void ShowFatalErrorBox(const ksos::SCrashInfo& crash) {
    CLine text;
    text.Text("Fatal error: Exception 0x").Hex(crash.uCode, 8).Text(" at 0x").Hex(crash.uAddress, 16).Char('!');
    const char* exe = ExecutableName();
    CLine caption;
    if (*exe) {
        caption.Text(exe).Text(" - ");
    }
    caption.Text("Fatal error");
    ksos::ShowFatalMessageBoxSignalSafe(caption.Get(), text.Get());
}

void WriteCrashIntoTrace(const ksos::SCrashInfo& crash) {
    // Without a trace file there is no report, but OnCrash still goes on to decide how the process
    // ends.
    CTallowkitTraceFile* file = TraceFile();
    if (!file) {
        return;
    }
    const uint16_t codeSegment = crash.registers.uCs;
    // True when the file had to be opened here, in which case it still lacks its opening lines.
    if (file->OpenIfNecessarySignalSafe()) {
        // As the trace file's own opening does it.
        file->PrintNewLineSignalSafe();
        WriteTimeStamp(*file);
        CLine opened;
        opened.Text(" Trace file opened.\r\n");
        file->WriteSignalSafe(opened.Get(), opened.Length());
        file->PrintNewLineSignalSafe();
    }
    file->PrintNewLineSignalSafe();
    WriteTimeStamp(*file);
    CLine line;
    line.Text(" Exception 0x").Hex(crash.uCode, 8).Text(" at 0x").Hex(crash.uAddress, 16).Text("!\r\n");
    file->WriteSignalSafe(line.Get(), line.Length());
    // Flushed before the details are gathered. The steps below walk modules, symbols and the stack
    // of a damaged process, and if one of them faults, the code and address are already written
    // out.
    file->FlushSignalSafe();
    CReportWriter out(*file);
    WriteHeader(out, crash, codeSegment);
    WriteAccessViolation(out, crash);
    WriteFailingSymbol(out, crash, codeSegment);
    WriteRegisters(out, crash.registers);
    WriteCodeDump(out, crash.uAddress);
    WriteStack(out, crash, codeSegment);
    WriteModules(out);
    file->PrintNewLineSignalSafe();
    file->FlushSignalSafe();
}

// Ends the process the way the system's own handler does, without a core.
[[noreturn]] void EndAfterReport(int signal) { ::_exit(128 + signal); }

// Runs in the signal handler. With neither flag set it returns without a report, otherwise it
// writes the report first and then chooses between ending the process and returning.
void OnCrash(const ksos::SCrashInfo& crash) {
    // Tells whether the failing thread itself turned the translator on. Another thread's
    // translator has no effect here.
    const bool translator = t_bTranslatorActive;
    if (!translator && !g_bFilterActive.load()) {
        return;
    }
    WriteCrashIntoTrace(crash);
    // Either condition leaves the fault to the system: the report is written, but the filter shows
    // no box and does not end the process.
    const bool passOn = ErrorHandlingMode() == TALLOWKIT_MODE_SILENT_END || IsDebuggingOffered();
    if (translator) {
        // The translator ends the process itself, with the box even when
        // the filter would have passed the fault on.
        ShowFatalErrorBox(crash);
        ::_exit(1);
    }
    if (passOn) {
        return;  // the system takes the fault (a debugger or a core file)
    }
    ShowFatalErrorBox(crash);
    // The exit status follows the shell's convention for a fatal signal: SIGSEGV is 11 on Linux,
    // so it gives 139. Leaving through _exit runs no exit handlers or static destructors, which
    // could stumble over the damaged state.
    EndAfterReport(crash.iSignal);
}

// Must equal the last code of EXCEPTION_NAMES, or the report would call an uncaught C++ exception
// unknown.
constexpr uint32_t CODE_CPP_EXCEPTION = 0xE06D7363u;

// A C++ exception that no catch takes reaches the filter like a fault.
[[noreturn]] void OnTerminate() { ksos::RaiseSoftwareException(CODE_CPP_EXCEPTION); }

// The terminate handler that was in place before ours, kept for RemoveCrashHooks to put back.
std::terminate_handler g_previousTerminate = nullptr;

// May run more than once, as both activation functions end here.
void InstallHandler() {
    ksos::PrepareSignalSafeTime();
    // The result is dropped on purpose. Asking for the name and preparing the clock before the
    // handler goes in lets their first call happen outside a signal handler.
    ExecutableName();
    ksos::InstallCrashHandler(OnCrash);
    const std::terminate_handler previous = std::set_terminate(OnTerminate);
    // On a second activation the previous handler is OnTerminate itself. Saving it would lose the
    // real one, and RemoveCrashHooks would then put our own handler back.
    if (previous != OnTerminate) {
        g_previousTerminate = previous;
    }
}

}  // namespace

// The table is searched in order and a code missing from it gets a general text, so the result is
// never null and can go straight into a line.
const char* ExceptionName(uint32_t code) {
    for (const SExceptionName& entry : EXCEPTION_NAMES) {
        if (entry.uCode == code) {
            return entry.pName;
        }
    }
    return "an Unknown Exception";
}

void RemoveCrashHooks() {
    // The flags go first, so that a fault during the removal makes OnCrash return at once. The
    // translator flag is thread-local, so only the calling thread's is cleared.
    g_bFilterActive.store(false);
    t_bTranslatorActive = false;
    // Restores the old handler only while ours is still in place, so one that other code has set
    // since then is kept.
    if (std::get_terminate() == OnTerminate) {
        std::set_terminate(g_previousTerminate);
    }
    ksos::RemoveCrashHandler();
}

}  // namespace TallowkitLib

using namespace TallowkitLib;

extern "C" {

void TallowkitActivateUnhandledExceptionFilter() {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_KEEP);
    // Set before the handler is installed, because OnCrash ignores a fault while both flags are
    // clear.
    g_bFilterActive.store(true);
    InstallHandler();
}

void TallowkitActivateSETranslator() {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_KEEP);
    // Counts for the calling thread only, so every thread that wants the translator has to make
    // this call itself.
    t_bTranslatorActive = true;
    InstallHandler();
}

// Lists the same details as the crash report's module section, but through the ordinary trace
// functions. Those are not the signal-safe writes the report uses, so call it from normal code and
// not from the crash handler.
void TallowkitTraceDumpModules() {
    const bool listed = ksos::ForEachModule(
        [](const ksos::SModuleInfo& module, void*) {
            TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "0x%016lx (0x%08lx) %s (0x%08x)",
                                 static_cast<unsigned long>(module.uBase), static_cast<unsigned long>(module.uSize),
                                 ksos::FileNamePart(module.szPath),
                                 TallowkitGetModuleTimeDateStamp(reinterpret_cast<const void*>(module.uBase)));
            return true;
        },
        nullptr);
    if (!listed) {
        TallowkitTracePrint(TALLOWKIT_LEVEL_WARNING, "Failed to get module snapshot!");
    }
}

}  // extern "C"
