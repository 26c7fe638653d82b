#include "platform/os/Crash.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unwind.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/os/Module.h"
#include "platform/os/Thread.h"

namespace ksos {

namespace {

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};
constexpr size_t ALTERNATE_STACK_SIZE = 256 * 1024;

std::atomic<CrashHandler> g_crashHandler{nullptr};
std::atomic<bool> g_bStackWalkReady{false};
std::atomic<uint32_t> g_uReportingThread{0};  // 0 while no report runs
// Initial-exec: reading these in a signal handler must not allocate.
__attribute__((tls_model("initial-exec"))) thread_local void* t_pAlternateStack = nullptr;
// Set while the crash handler walks memory that may fault; a fault then
// returns here instead of ending the report.
__attribute__((tls_model("initial-exec"))) thread_local sigjmp_buf* t_pFaultGuard = nullptr;

constexpr size_t WALK_LIMIT = 128;

struct SWalk {
    uintptr_t auFrames[WALK_LIMIT];
    size_t uCount;
    size_t uSkip;
};

_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* argument) {
    auto* walk = static_cast<volatile SWalk*>(argument);
    const uintptr_t address = _Unwind_GetIP(context);
    if (address == 0) return _URC_END_OF_STACK;
    if (walk->uSkip > 0) {
        walk->uSkip = walk->uSkip - 1;
        return _URC_NO_REASON;
    }
    if (walk->uCount >= WALK_LIMIT) return _URC_END_OF_STACK;
    walk->auFrames[walk->uCount] = address;
    walk->uCount = walk->uCount + 1;
    return _URC_NO_REASON;
}

// Walks the calling thread's stack; a fault during the walk (a damaged
// stack) ends the walk with the frames found so far.
void WalkGuarded(SWalk& walk) {
    sigjmp_buf guard;
    if (sigsetjmp(guard, 0) == 0) {
        t_pFaultGuard = &guard;
        _Unwind_Backtrace(CollectFrame, &walk);
    }
    t_pFaultGuard = nullptr;
}

uint32_t CodeOf(const siginfo_t& info, uintptr_t stackPointer) {
    switch (info.si_signo) {
        case SIGSEGV: {
            const uintptr_t address = reinterpret_cast<uintptr_t>(info.si_addr);
            const uintptr_t distance = address > stackPointer ? address - stackPointer : stackPointer - address;
            return distance < 64 * 1024 ? 0xC00000FDu : 0xC0000005u;
        }
        case SIGBUS: return info.si_code == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
        case SIGILL: return info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
        case SIGTRAP: return 0x80000003u;
        case SIGFPE:
            switch (info.si_code) {
                case FPE_INTDIV: return 0xC0000094u;
                case FPE_INTOVF: return 0xC0000095u;
                case FPE_FLTDIV: return 0xC000008Eu;
                case FPE_FLTOVF: return 0xC0000091u;
                case FPE_FLTUND: return 0xC0000093u;
                case FPE_FLTRES: return 0xC000008Fu;
                case FPE_FLTSUB: return 0xC000008Cu;
                default: return 0xC0000090u;
            }
        default: return 0;
    }
}

void FillRegisters(const ucontext_t* context, SCrashRegisters& r) {
    std::memset(&r, 0, sizeof r);
#if defined(__x86_64__)
    const greg_t* g = context->uc_mcontext.gregs;
    r.uAx = static_cast<uint64_t>(g[REG_RAX]);
    r.uBx = static_cast<uint64_t>(g[REG_RBX]);
    r.uCx = static_cast<uint64_t>(g[REG_RCX]);
    r.uDx = static_cast<uint64_t>(g[REG_RDX]);
    r.uSi = static_cast<uint64_t>(g[REG_RSI]);
    r.uDi = static_cast<uint64_t>(g[REG_RDI]);
    r.uBp = static_cast<uint64_t>(g[REG_RBP]);
    r.uSp = static_cast<uint64_t>(g[REG_RSP]);
    r.uIp = static_cast<uint64_t>(g[REG_RIP]);
    r.uFlags = static_cast<uint64_t>(g[REG_EFL]);
    r.uR8 = static_cast<uint64_t>(g[REG_R8]);
    r.uR9 = static_cast<uint64_t>(g[REG_R9]);
    r.uR10 = static_cast<uint64_t>(g[REG_R10]);
    r.uR11 = static_cast<uint64_t>(g[REG_R11]);
    r.uR12 = static_cast<uint64_t>(g[REG_R12]);
    r.uR13 = static_cast<uint64_t>(g[REG_R13]);
    r.uR14 = static_cast<uint64_t>(g[REG_R14]);
    r.uR15 = static_cast<uint64_t>(g[REG_R15]);
    // The kernel packs cs, gs, fs and (since it saves it) ss into one word.
    const uint64_t segments = static_cast<uint64_t>(g[REG_CSGSFS]);
    r.uCs = static_cast<uint16_t>(segments);
    r.uGs = static_cast<uint16_t>(segments >> 16);
    r.uFs = static_cast<uint16_t>(segments >> 32);
    r.uSs = static_cast<uint16_t>(segments >> 48);
    uint16_t ds = 0;
    uint16_t es = 0;
    asm volatile("mov %%ds, %0" : "=r"(ds));
    asm volatile("mov %%es, %0" : "=r"(es));
    r.uDs = ds;
    r.uEs = es;
#elif defined(__aarch64__)
    r.uIp = context->uc_mcontext.pc;
    r.uSp = context->uc_mcontext.sp;
    r.uBp = context->uc_mcontext.regs[29];
    r.uFlags = context->uc_mcontext.pstate;
#else
    (void)context;
#endif
}

// One report at a time: a fault inside the report itself goes straight to
// the system; another thread's fault waits, since the running report ends
// the process.
void EnterReport(int signal) {
    const uint32_t self = CurrentThreadId();
    uint32_t running = 0;
    if (g_uReportingThread.compare_exchange_strong(running, self)) {
        return;
    }
    if (running == self) {
        ContinueToSystem(signal);
    }
    for (;;) {
        ::pause();
    }
}

void OnCrashSignal(int signal, siginfo_t* info, void* rawContext) {
    if (sigjmp_buf* guard = t_pFaultGuard) {
        t_pFaultGuard = nullptr;
        siglongjmp(*guard, 1);
    }
    EnterReport(signal);
    const int savedErrno = errno;
    SCrashInfo crash{};
    crash.iSignal = signal;
    crash.pContext = rawContext;
    FillRegisters(static_cast<const ucontext_t*>(rawContext), crash.registers);
    crash.uCode = CodeOf(*info, static_cast<uintptr_t>(crash.registers.uSp));
    crash.uAddress = static_cast<uintptr_t>(crash.registers.uIp);
    if (crash.uCode == 0xC0000005u) {
        crash.uParameterCount = 2;
#if defined(__x86_64__)
        // Bit 1 of the page-fault error code marks a write.
        const greg_t error = static_cast<const ucontext_t*>(rawContext)->uc_mcontext.gregs[REG_ERR];
        crash.auParameters[0] = (error & 2) ? 1 : 0;
#endif
        crash.auParameters[1] = reinterpret_cast<uintptr_t>(info->si_addr);
    }
    if (CrashHandler handler = g_crashHandler.load()) {
        handler(crash);
    }
    errno = savedErrno;
    ContinueToSystem(signal);
}

[[noreturn]] void ExitWithCode3(int) { ::_exit(3); }

}  // namespace

void EnsureAlternateStack() {
    if (t_pAlternateStack) return;
    void* memory = ::mmap(nullptr, ALTERNATE_STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = ALTERNATE_STACK_SIZE;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, ALTERNATE_STACK_SIZE);
        return;
    }
    t_pAlternateStack = memory;
}

void InstallCrashHandler(CrashHandler handler) {
    EnsureAlternateStack();
    g_crashHandler.store(handler);
    struct sigaction action{};
    action.sa_sigaction = OnCrashSignal;
    // SA_NODEFER lets a fault inside the handler's guarded walk reach it.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : CRASH_SIGNALS) {
        ::sigaction(signal, &action, nullptr);
    }
}

void RemoveCrashHandler() {
    g_crashHandler.store(nullptr);
    for (int signal : CRASH_SIGNALS) {
        ::signal(signal, SIG_DFL);
    }
}

void ContinueToSystem(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void RaiseBreakpoint() { ::raise(SIGTRAP); }

__attribute__((noinline)) void RaiseSoftwareException(uint32_t code) {
    ucontext_t context;
    ::getcontext(&context);
    SCrashInfo crash{};
    crash.iSignal = SIGABRT;
    crash.uCode = code;
    FillRegisters(&context, crash.registers);
    // The failing place is the caller; its frame is where a walk from here
    // finds that address.
    crash.uAddress = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    crash.registers.uIp = crash.uAddress;
#if defined(__x86_64__)
    // The saved context of a call holds no segments and flags; read them.
    uint16_t segment = 0;
    asm volatile("mov %%cs, %0" : "=r"(segment));
    crash.registers.uCs = segment;
    asm volatile("mov %%ss, %0" : "=r"(segment));
    crash.registers.uSs = segment;
    uint64_t flags = 0;
    asm volatile("pushfq; popq %0" : "=r"(flags));
    crash.registers.uFlags = flags;
#endif
    crash.pContext = &context;
    EnterReport(SIGABRT);
    if (CrashHandler handler = g_crashHandler.load()) {
        handler(crash);
    }
    ContinueToSystem(SIGABRT);
}

void AbortWithExitCode3() {
    struct sigaction action{};
    action.sa_handler = ExitWithCode3;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGABRT, &action, nullptr);
    ::raise(SIGABRT);
    ::_exit(3);
}

bool PrepareStackWalk() {
    if (g_bStackWalkReady.load()) return true;
    // The first walk sets up the unwinder's tables; do it here, not in a
    // crash.
    static SWalk walk;
    walk.uCount = 0;
    walk.uSkip = 0;
    _Unwind_Backtrace(CollectFrame, &walk);
    Dl_info info;
    const bool ok = walk.uCount > 0 && ::dladdr(reinterpret_cast<void*>(&PrepareStackWalk), &info) != 0;
    g_bStackWalkReady.store(ok);
    return ok;
}

size_t CaptureStack(uintptr_t* frames, size_t maxFrames, size_t skip) {
    SWalk walk;
    walk.uCount = 0;
    walk.uSkip = skip + 1;  // this function
    _Unwind_Backtrace(CollectFrame, &walk);
    size_t count = 0;
    for (; count < walk.uCount && count < maxFrames; ++count) frames[count] = walk.auFrames[count];
    return count;
}

size_t CaptureCrashStack(const SCrashInfo& crash, uintptr_t* frames, size_t maxFrames) {
    if (maxFrames == 0) return 0;
    size_t count = 0;
    uintptr_t start = crash.uAddress;
    uint8_t byte = 0;
    if (!ReadMemory(reinterpret_cast<const void*>(crash.uAddress), &byte, 1)) {
        // A call to a bad address: the unwinder cannot start there, so the
        // walk starts at the return address the call left on the stack.
        frames[count++] = crash.uAddress;
#if defined(__x86_64__)
        auto* context = static_cast<ucontext_t*>(crash.pContext);
        uintptr_t returnAddress = 0;
        const uintptr_t stack = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
        if (!ReadMemory(reinterpret_cast<const void*>(stack), &returnAddress, sizeof returnAddress) ||
            !ReadMemory(reinterpret_cast<const void*>(returnAddress), &byte, 1)) {
            return count;
        }
        context->uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(returnAddress);
        context->uc_mcontext.gregs[REG_RSP] = static_cast<greg_t>(stack + sizeof returnAddress);
        start = returnAddress;
#else
        return count;
#endif
    }
    // One crash is reported at a time; the walk is too big for a small
    // alternate stack frame, so it lives here.
    static SWalk walk;
    walk.uCount = 0;
    walk.uSkip = 0;
    WalkGuarded(walk);
    // The walk passes through the handler and the signal frame; the failing
    // thread's own frames start at the failing instruction.
    size_t first = 0;
    while (first < walk.uCount && walk.auFrames[first] != start) ++first;
    if (first == walk.uCount) {
        if (count == 0) frames[count++] = crash.uAddress;
        return count;
    }
    for (size_t i = first; i < walk.uCount && count < maxFrames; ++i) frames[count++] = walk.auFrames[i];
    return count;
}

bool LookupSymbol(uintptr_t address, char* name, size_t nameSize, uintptr_t& displacement) {
    Dl_info info;
    if (!name || nameSize == 0 || ::dladdr(reinterpret_cast<void*>(address), &info) == 0 || !info.dli_sname ||
        !info.dli_saddr) {
        return false;
    }
    size_t i = 0;
    for (; i + 1 < nameSize && info.dli_sname[i]; ++i) name[i] = info.dli_sname[i];
    name[i] = '\0';
    displacement = address - reinterpret_cast<uintptr_t>(info.dli_saddr);
    return true;
}

void DemangleSymbol(const char* name, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    int status = 0;
    char* readable = name ? abi::__cxa_demangle(name, nullptr, nullptr, &status) : nullptr;
    const char* source = status == 0 && readable ? readable : (name ? name : "");
    size_t i = 0;
    for (; i + 1 < size && source[i]; ++i) buffer[i] = source[i];
    buffer[i] = '\0';
    std::free(readable);
}

}  // namespace ksos
