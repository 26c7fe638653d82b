// Library load and unload: the trace state is built when the library is
// loaded and torn down, with the hooks it installed, when it is unloaded.

#include "libs/support/CrashReport.h"
#include "libs/support/MemoryHooks.h"
#include "libs/support/Tallowkit.h"
#include "libs/support/TraceState.h"
#include "platform/os/Sinks.h"

namespace TallowkitLib {

namespace {

// A headless message box leaves its caption and text in the trace.
void TraceMessageBox(const char* caption, const char* text) {
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Message box \"%s\": %s", caption, text);
}

class CLibraryLifetime {
public:
    CLibraryLifetime() {
        CreateTraceState();
        ksos::SetMessageBoxTraceHook(TraceMessageBox);
    }
    CLibraryLifetime(const CLibraryLifetime&) = delete;
    CLibraryLifetime& operator=(const CLibraryLifetime&) = delete;
    ~CLibraryLifetime() {
        RemoveCrashHooks();
        ksos::SetMessageBoxTraceHook(nullptr);
        DestroyTraceState();
        RemoveMemoryHooks();
    }
};

CLibraryLifetime g_libraryLifetime;

}  // namespace

}  // namespace TallowkitLib
