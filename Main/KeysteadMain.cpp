// The entry point of Keystead. For now the program runs the start-up steps
// of the support library and ends: the game itself is not built yet.

#include <cstdio>

#include "Main/StartupTrace.h"
#include "libs/support/Tallowkit.h"

int main() {
    Keystead::RunSupportStartup();
    char tracePath[300];
    if (!TallowkitGetTraceFilePath(tracePath, sizeof tracePath)) {
        std::snprintf(tracePath, sizeof tracePath, "(none)");
    }
    std::printf("Keystead: start-up done, trace file %s.\n"
                "The game itself is not there yet; the program ends here.\n",
                tracePath);
    return 0;
}
