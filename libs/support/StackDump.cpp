// The stack dump of a debug report: the frames of the reporting thread,
// from its caller outward, written at trace level 1.

#include "libs/support/ErrorMode.h"
#include "libs/support/Symbols.h"
#include "libs/support/Tallowkit.h"
#include "platform/os/Crash.h"
#include "platform/os/Module.h"
#include "platform/os/Thread.h"

namespace TallowkitLib {

namespace {

constexpr size_t REPORT_FRAMES = 24;
constexpr size_t WALK_LIMIT = 128;

ksos::CInterlockedCounter g_dumpInProgress(-1);

// The frames of this library at the top of the walk are the report
// machinery itself; the dump starts with the caller.
size_t FirstCallerFrame(const uintptr_t* frames, size_t count) {
    ksos::SModuleInfo own;
    if (!ksos::FindModuleOfAddress(reinterpret_cast<uintptr_t>(&FirstCallerFrame), own)) {
        return 0;
    }
    size_t first = 0;
    while (first < count && frames[first] >= own.uBase && frames[first] - own.uBase < own.uSize) {
        ++first;
    }
    return first;
}

}  // namespace

void TraceReportStackDump() {
    if (!IsSymbolHandlerReady()) {
        return;
    }
    if (g_dumpInProgress.Increment() > 0) {
        g_dumpInProgress.Decrement();
        return;
    }
    uintptr_t frames[WALK_LIMIT];
    const size_t count = ksos::CaptureStack(frames, WALK_LIMIT, 0);
    const size_t first = FirstCallerFrame(frames, count);
    if (first >= count) {
        TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, "Stack dump not available.");
        g_dumpInProgress.Decrement();
        return;
    }
    TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, "Stack dump:");
    const uint16_t codeSegment = CurrentCodeSegment();
    for (size_t i = first; i < count && i - first < REPORT_FRAMES; ++i) {
        CFrameText text;
        DescribeFrame(frames[i], codeSegment, text, ESymbolNames::Undecorated);
        TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "  %s", text.Get());
    }
    if (count - first > REPORT_FRAMES) {
        TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, "  <...>");
    }
    g_dumpInProgress.Decrement();
}

}  // namespace TallowkitLib
