/*
 * Brings up the support library at program start, heads the trace with a banner, and afterwards
 * tells in words whether a trace file really came about. RunSupportStartup runs the sequence: the
 * trace opens first, the hooks follow, then the date text goes into the banner and the banner into
 * the trace. DescribeTraceFile shares no state with it and judges by the file on disk alone.
 */
#include "Main/StartupTrace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "BaseLib/ProgramVersion.h"
#include "libs/support/Tallowkit.h"
#include "platform/os/File.h"
#include "platform/os/FileProblem.h"

namespace Keystead {

namespace {

// The load address of the program itself, where its image begins.
extern "C" char __executable_start;

}  // namespace

void BuildDateText(char* buffer, size_t size, const void* module) {
    if (!buffer || size == 0) {
        return;
    }
    // Clearing first means that both later early returns leave an empty string, which BuildBanner
    // takes as "no date".
    std::memset(buffer, 0, size);
    const uint32_t stamp = TallowkitGetModuleTimeDateStamp(module);
    if (stamp == 0) {
        return;
    }
    const time_t seconds = static_cast<time_t>(stamp);
    tm utc{};
    if (!gmtime_r(&seconds, &utc)) {
        return;
    }
    // tm_mon counts from 0, hence the + 1. A stamp of 86400 gives "01/02 00:00": 11 characters and
    // the terminator, within DATE_TEXT_SIZE.
    std::snprintf(buffer, size, "%02d/%02d %02d:%02d", utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min);
}

void BuildBanner(char* buffer, size_t size, unsigned major, unsigned minor, unsigned build, const char* dateText) {
    if (dateText && *dateText) {
        std::snprintf(buffer, size, "%s %u.%u.%u Production %s", PRODUCT_NAME, major, minor, build, dateText);
    } else {
        std::snprintf(buffer, size, "%s %u.%u.%u", PRODUCT_NAME, major, minor, build);
    }
}

std::string DescribeTraceFile(const char* gamePath) {
    if (!gamePath || !*gamePath) {
        return "no trace file was chosen";
    }
    const std::string host = ksos::ResolvePath(gamePath);
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) {
        // Asked only once stat has failed; an empty answer drops the colon and the reason from the
        // sentence.
        const std::string problem = ksos::DescribeWriteProblem(host);
        return "no trace file: " + host + " could not be created" + (problem.empty() ? "" : ": " + problem);
    }
    if (!S_ISREG(info.st_mode)) {
        return "no trace file: " + host + (S_ISDIR(info.st_mode) ? " is a directory" : " is not a plain file");
    }
    if (info.st_size == 0) {
        return "no trace written: " + host + " stayed empty (is the disk full?)";
    }
    return "trace file " + host;
}

void RunSupportStartup() {
    TallowkitSetErrorHandlingMode(TALLOWKIT_MODE_DEFAULT);
    TallowkitSmartOpenTraceFile(nullptr, nullptr);
    const int symbols = TallowkitLoadDbgHelpDll(1);
    TallowkitActivateUnhandledExceptionFilter();
    TallowkitActivateNewHandler();
    TallowkitActivateDbgReportHook();

    char dateText[DATE_TEXT_SIZE];
    // The symbol's address is what counts, not the char stored there: it marks where the program's
    // image begins.
    BuildDateText(dateText, sizeof dateText, &__executable_start);
    char banner[BANNER_SIZE];
    BuildBanner(banner, sizeof banner, VERSION_MAJOR, VERSION_MINOR, VERSION_BUILD, dateText);

    TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, "");
    TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, banner);
    TallowkitTracePrint(TALLOWKIT_LEVEL_INFO, "");
    TallowkitTraceDumpModules();
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Support library %s, development machine: %s",
                         TallowkitDllVersionString(), TallowkitIsDevelopmentMachine() ? "yes" : "no");
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Symbol handler: %d", symbols);

    char computer[256] = "?";
    // One byte less than the buffer is offered: the initialiser zeroed the rest of the array, so a
    // name cut short without a terminator still ends.
    gethostname(computer, sizeof computer - 1);
    char directory[1024] = {};
    // After a failure the contents of the buffer are unspecified, so it is made an empty string
    // again before it is printed.
    if (!getcwd(directory, sizeof directory)) {
        directory[0] = '\0';
    }
    TallowkitTracePrintF(TALLOWKIT_LEVEL_SILENT, "Computer: %.15s, directory: %s", computer, directory);
}

}  // namespace Keystead
