// The entry point of Keystead. For now the program runs the start-up steps
// of the support library and ends: the game itself is not built yet.

#include <cstdio>

#include "Main/StartupTrace.h"
#include "libs/support/Tallowkit.h"

int main() {
    Keystead::RunSupportStartup();
    char tracePath[300];
    if (!TallowkitGetTraceFilePath(tracePath, sizeof tracePath)) {
        tracePath[0] = '\0';
    }
    std::printf("Keystead: start-up done, %s.\n"
                "The game itself is not there yet; the program ends here.\n",
                Keystead::DescribeTraceFile(tracePath).c_str());
    return 0;
}
