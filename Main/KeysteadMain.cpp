// The entry point of Keystead: the command line is read first, then the
// support library's start-up runs, then the game's main job, a headless
// game on the bundled data, in a window when asked.

#include <cstdio>
#include <iostream>
#include <string>

#include "Main/HeadlessGame.h"
#include "Main/HeadlessOptions.h"
#include "Main/StartupTrace.h"
#include "Main/WindowGame.h"
#include "libs/support/Tallowkit.h"

namespace {

// Like the tools: a wrong command line is said on standard error in one
// line, and the program ends with 2 before it writes any trace.
constexpr int EXIT_USAGE = 2;

// The exit code once everything is said: a report that did not reach
// standard output whole (a full disk, a closed pipe) is a failure, not a
// success.
int Finish(int code) {
    std::cout.flush();
    const bool lost = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!lost) {
        return code;
    }
    std::cerr << "Keystead: standard output could not be written whole: what the run printed is lost.\n";
    return code == 0 ? CHeadlessGame::EXIT_REFUSED : code;
}

}  // namespace

int main(int argc, char** argv) {
    // Each report line reaches a file or a pipe as it is printed, so that a
    // run that is stopped keeps what it said and `tail -f` follows it.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    SHeadlessOptions options;
    std::string problem;
    switch (SHeadlessOptions::Parse(argc, argv, options, problem)) {
    case SHeadlessOptions::HELP:
        std::cout << SHeadlessOptions::USAGE;
        return Finish(0);
    case SHeadlessOptions::WRONG:
        std::cerr << "Keystead: " << problem << "; \"Keystead --help\" lists the options.\n";
        return EXIT_USAGE;
    case SHeadlessOptions::RUN:
        break;
    }

    Keystead::RunSupportStartup();
    char tracePath[300];
    if (!TallowkitGetTraceFilePath(tracePath, sizeof tracePath)) {
        tracePath[0] = '\0';
    }
    std::cout << "Keystead: start-up done, " << Keystead::DescribeTraceFile(tracePath) << ".\n";
    if (options.m_bWindow) {
        return Finish(RunWindowGame(options, std::cout, std::cerr));
    }
    return Finish(CHeadlessGame(options).Run(std::cout, std::cerr));
}
