// The entry point of Keystead: the command line is read first, then the
// support library's start-up runs, then the game's main job, a headless
// game on the bundled data.

#include <iostream>
#include <string>

#include "Main/HeadlessGame.h"
#include "Main/HeadlessOptions.h"
#include "Main/StartupTrace.h"
#include "libs/support/Tallowkit.h"

namespace {

// Like the tools: a wrong command line is said on standard error with the
// usage, and the program ends with 2 before it writes any trace.
constexpr int EXIT_USAGE = 2;

}  // namespace

int main(int argc, char** argv) {
    SHeadlessOptions options;
    std::string problem;
    switch (SHeadlessOptions::Parse(argc, argv, options, problem)) {
    case SHeadlessOptions::HELP:
        std::cout << SHeadlessOptions::USAGE;
        return 0;
    case SHeadlessOptions::WRONG:
        std::cerr << "Keystead: " << problem << "\n" << SHeadlessOptions::USAGE;
        return EXIT_USAGE;
    case SHeadlessOptions::RUN:
        break;
    }

    Keystead::RunSupportStartup();
    char tracePath[300];
    if (!TallowkitGetTraceFilePath(tracePath, sizeof tracePath)) {
        tracePath[0] = '\0';
    }
    std::cout << "Keystead: start-up done, " << Keystead::DescribeTraceFile(tracePath) << ".\n" << std::flush;
    return CHeadlessGame(options).Run(std::cout, std::cerr);
}
