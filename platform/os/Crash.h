#pragma once
// Crash signals in place of structured exceptions, stack walks and symbol
// lookup by the host's own means.

#include <csignal>
#include <cstddef>
#include <cstdint>

namespace ksos {

// What a crash handler learns about a fault: the system-neutral exception
// code (the codes the rest of the system knows, e.g. 0xC0000005 for an
// access violation), the failing address, the fault parameters and the
// registers of the failing thread.
struct SCrashRegisters {
    uint64_t uAx, uBx, uCx, uDx, uSi, uDi, uBp, uSp, uIp, uFlags;
    uint64_t uR8, uR9, uR10, uR11, uR12, uR13, uR14, uR15;
    uint16_t uCs, uSs, uDs, uEs, uFs, uGs;
};

struct SCrashInfo {
    int iSignal;
    uint32_t uCode;
    uintptr_t uAddress;
    uint32_t uParameterCount;
    uintptr_t auParameters[2];  // access violation: 0 read / 1 write, address
    SCrashRegisters registers;
    void* pContext;  // the saved context; the crash stack walk may step it to
                     // the caller of a call to a bad address
};

// Called on an alternate stack for SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGTRAP. It decides how the process ends; if it returns, the fault goes
// on to the system (the signal's default action).
using CrashHandler = void (*)(const SCrashInfo& crash);

// Installs the handler for the process (replacing an earlier one) with an
// alternate stack for the calling thread. Threads made later get their own
// alternate stack through EnsureAlternateStack.
void InstallCrashHandler(CrashHandler handler);
void RemoveCrashHandler();
void EnsureAlternateStack();

// Ends the process through the signal's default action (used after a
// crash report); never returns.
[[noreturn]] void ContinueToSystem(int signal);

// Raises a breakpoint: an attached debugger stops; otherwise the crash
// handler runs.
void RaiseBreakpoint();

// Runs the crash handler for a failure that is no fault (an uncaught C++
// exception), with the registers of the caller and the code given; then
// ends the process through the abort signal's default action.
[[noreturn]] void RaiseSoftwareException(uint32_t code);

// Raises the abort signal and ends the process with the exit code 3, as
// the run-time library does after a fatal report.
[[noreturn]] void AbortWithExitCode3();

// Stack walks: return addresses of the calling thread, innermost first.
size_t CaptureStack(uintptr_t* frames, size_t maxFrames, size_t skip);

// The same inside a crash handler, starting at the failing instruction.
size_t CaptureCrashStack(const SCrashInfo& crash, uintptr_t* frames, size_t maxFrames);

// Symbol of an address: the linker's name and the displacement. False
// when none is known. Needs no heap.
bool LookupSymbol(uintptr_t address, char* name, size_t nameSize, uintptr_t& displacement);

// The readable form of a linker's name (the name itself when it is not a
// C++ one); uses the heap, so not for crash handlers.
void DemangleSymbol(const char* name, char* buffer, size_t size);

// Prepares the stack walker and symbol lookup so that their first use in
// a crash handler needs no loading; false when the host lacks them.
bool PrepareStackWalk();

}  // namespace ksos
