// Symbols and stack frames. The host's dynamic linker names the symbols of
// every loaded module and the unwinder of the C++ runtime walks the stack;
// both are made ready once, so a crash handler finds them loaded.

#include "libs/support/Symbols.h"

#include <atomic>

#include "libs/support/Tallowkit.h"
#include "platform/os/Crash.h"
#include "platform/os/Module.h"

namespace TallowkitLib {

namespace {

constexpr int SYMBOLS_HOST_LIBRARY = 1;

std::atomic<int> g_iSymbolState{0};  // 0 not tried, else the load result
std::atomic<bool> g_bSymbolsReady{false};

}  // namespace

bool IsSymbolHandlerReady() { return g_bSymbolsReady.load(); }

uint16_t CurrentCodeSegment() {
#if defined(__x86_64__) || defined(__i386__)
    uint16_t segment = 0;
    asm volatile("mov %%cs, %0" : "=r"(segment));
    return segment;
#else
    return 0;
#endif
}

bool DescribeSymbol(uintptr_t address, CFrameText& text, ESymbolNames names) {
    constexpr size_t NAME_SIZE = 1000;
    char name[NAME_SIZE];
    uintptr_t displacement = 0;
    if (!IsSymbolHandlerReady() || !ksos::LookupSymbol(address, name, sizeof name, displacement)) {
        return false;
    }
    if (names == ESymbolNames::Undecorated) {
        char readable[NAME_SIZE];
        ksos::DemangleSymbol(name, readable, sizeof readable);
        text.Text(readable);
    } else {
        text.Text(name);
    }
    text.Char('+').Dec(displacement);
    return true;
}

void DescribeFrame(uintptr_t address, uint16_t codeSegment, CFrameText& text, ESymbolNames names) {
    text.Hex(codeSegment, 4).Char(':').Hex(address, 16).Text("  ");
    const bool named = DescribeSymbol(address, text, names);
    ksos::SModuleInfo module;
    if (ksos::FindModuleOfAddress(address, module)) {
        text.Text(named ? "  " : "").Text(ksos::FileNamePart(module.szPath)).Text("(+0x");
        text.Hex(address - module.uBase, 1).Char(')');
    }
}

}  // namespace TallowkitLib

extern "C" int TallowkitLoadDbgHelpDll(int symbolPathKind) {
    // The kinds choose where symbol files are searched; the host's dynamic
    // linker reads the symbols from the loaded modules themselves, so all
    // kinds behave alike here.
    (void)symbolPathKind;
    using namespace TallowkitLib;
    int state = g_iSymbolState.load();
    if (state != 0) {
        return state;
    }
    if (ksos::PrepareStackWalk()) {
        state = SYMBOLS_HOST_LIBRARY;
        g_bSymbolsReady.store(true);
    } else {
        TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, "Symbol handler initialization failed!");
        state = -SYMBOLS_HOST_LIBRARY;
    }
    g_iSymbolState.store(state);
    return state;
}
