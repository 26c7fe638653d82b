/*
 * Checks the start-up trace at two levels. The banner, date and trace-file description are called
 * directly with fixed input, while the whole program is run as a child process in a throwaway
 * folder and judged by its exit status, its numbered trace files or its standard output. The child
 * takes its working folder from chdir and its registry file from KS_REGISTRY_FILE, so a run leaves
 * the tester's own files alone. Both helpers hand back the raw wait status, which holds the exit
 * code in its upper byte.
 */
#include "Main/StartupTrace.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The word Production and the date stand or fall together: an empty date and a null one both end
// the banner right after the version, with no trailing space.
TEST(Banner, NamesProductVersionAndDateWhenKnown) {
    char banner[Keystead::BANNER_SIZE];
    Keystead::BuildBanner(banner, sizeof banner, 1, 0, 17, "12/31 09:07");
    EXPECT_STREQ(banner, "Vantorra 1.0.17 Production 12/31 09:07");
    Keystead::BuildBanner(banner, sizeof banner, 2, 3, 4, "");
    EXPECT_STREQ(banner, "Vantorra 2.3.4");
    Keystead::BuildBanner(banner, sizeof banner, 2, 3, 4, nullptr);
    EXPECT_STREQ(banner, "Vantorra 2.3.4");
}

TEST(DateText, FormatsTheModuleStampInUtcOrStaysEmpty) {
    char date[Keystead::DATE_TEXT_SIZE];
    // A PE image whose link stamp is 2001-06-15 00:40:15 UTC.
    alignas(4) uint8_t image[256] = {'M', 'Z'};
    // In a PE image the 32-bit value at byte 60 gives the offset of the header, and the link stamp
    // lies 8 bytes into that header, after the signature, machine and section count: 128 + 8 =
    // 136.
    const int32_t headerOffset = 128;
    const uint32_t stamp = 992565615;
    std::memcpy(image + 60, &headerOffset, 4);
    std::memcpy(image + 136, &stamp, 4);
    Keystead::BuildDateText(date, sizeof date, image);
    EXPECT_STREQ(date, "06/15 00:40");
    // The buffer is filled with x first, so a call that returns early on a null image without
    // writing the terminator would be noticed.
    std::memset(date, 'x', sizeof date);
    Keystead::BuildDateText(date, sizeof date, nullptr);
    EXPECT_STREQ(date, "");
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the raw wait status, which is 0 for a normal exit with code 0. A program that could not
// be started gives 127 in the upper byte, 32512, and so fails a comparison with 0.
int RunProgramIn(const std::filesystem::path& folder) {
    const pid_t child = ::fork();
    // The child leaves through execl or _exit, never by returning, or a second copy of the test
    // run would carry on. As chdir comes before execl, KS_PROGRAM has to be an absolute path.
    if (child == 0) {
        ::chdir(folder.c_str());
        ::setenv("KS_REGISTRY_FILE", (folder / "registry.txt").c_str(), 1);
        ::freopen("/dev/null", "w", stdout);
        ::execl(KS_PROGRAM, KS_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(Program, EachRunLeavesTheNextNumberedTraceWithBannerAndModules) {
    char pattern[] = "/tmp/keystead-run-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    ASSERT_EQ(RunProgramIn(folder), 0);
    // The second run has to find the first one's file in the same folder and take the next number,
    // 002, instead of writing over 001.
    ASSERT_EQ(RunProgramIn(folder), 0);
    const std::string first = ReadText(folder / "Log/Trace001.txt");
    const std::string second = ReadText(folder / "Log/Trace002.txt");
    std::filesystem::remove_all(folder);
    // Both traces must satisfy the same patterns. Lines end in a carriage return and a line feed
    // on this platform too, which is why the file is read in binary and the patterns spell out
    // both characters.
    for (const std::string& text : {first, second}) {
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(^\r\n\[ [0-9/]{10} [0-9:]{8} \] Trace file opened\.\r\n)")));
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(    Vantorra \d+\.\d+\.\d+ Production \d\d/\d\d \d\d:\d\d\r\n)")));
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(    0x[0-9a-f]{16} \(0x[0-9a-f]{8}\) Keystead \(0x[0-9a-f]{8}\)\r\n)")));
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(\) libTallowkit\.so \(0x[0-9a-f]{8}\)\r\n)")));
        EXPECT_NE(text.find("    Support library 1.45, development machine: no\r\n"), std::string::npos);
        EXPECT_NE(text.find(" Closing trace file...\r\n"), std::string::npos);
        EXPECT_EQ(text.find("Computer:"), std::string::npos);  // level 0 stays silent
    }
}

TEST(TraceFileLine, SaysInWordsWhenThereIsNoTrace) {
    char pattern[] = "/tmp/keystead-line-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The described paths are relative, so the test moves the whole process into its folder and
    // has to move it back at the end.
    std::filesystem::current_path(folder);
    // A folder bearing a trace file's name stands for a path that exists but cannot be a trace,
    // Trace003 for a file opened and never filled, and NotAFolder for a plain file where a folder
    // is needed.
    std::filesystem::create_directories("Log/Trace002.txt");
    std::ofstream("Log/Trace003.txt").close();
    std::ofstream("Log/Trace004.txt") << "start-up lines";
    std::ofstream("NotAFolder") << "x";
    struct SCase {
        const char* pGamePath;
        const char* pSaid;
    };
    // The first row also shows the path translation: backslashes become slashes, and
    // log\trace004.TXT is matched to Log/Trace004.txt without regard to case, the answer using the
    // spelling on disk.
    const SCase cases[] = {
        {"log\\trace004.TXT", "trace file Log/Trace004.txt"},
        {"Log\\Trace002.txt", "no trace file: Log/Trace002.txt is a directory"},
        {"Log\\Trace003.txt", "no trace written: Log/Trace003.txt stayed empty (is the disk full?)"},
        {"Missing\\Trace001.txt", "no trace file: Missing/Trace001.txt could not be created: its folder Missing does not exist"},
        {"NotAFolder\\Trace001.txt", "no trace file: NotAFolder/Trace001.txt could not be created: its folder NotAFolder is not a directory"},
        {"", "no trace file was chosen"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Keystead::DescribeTraceFile(c.pGamePath), c.pSaid) << c.pGamePath;
    }
    // Going back comes before the removal, as a process left in a deleted folder could no longer
    // ask for its current path and later tests would fail.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// Takes from a process run as root every capability, so that only the
// owner's permission bits hold for it, as for a plain user. Unlike a switch
// to another user, it can still run a program that lies below a folder
// closed to others (a clone in a 0700 folder).
bool DropRootsCapabilities() {
    // Reading a capability number the kernel does not know fails, which ends the loop after the
    // last one it has. The bounding set must be emptied before capset, because dropping from it
    // needs a capability that capset takes away; left full, it would give root everything back at
    // execl.
    for (int cap = 0; ::prctl(PR_CAPBSET_READ, cap, 0, 0, 0) >= 0; ++cap) {
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) {
            return false;
        }
    }
    // Process id 0 means the caller itself. Version 3 splits each set into two 32-bit halves, and
    // the zeroed pair empties the effective, permitted and inheritable sets.
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) == 0 &&
           ::syscall(SYS_capset, &header, none) == 0;
}

// Starts the program in a folder where it may not create anything: without
// root's capabilities when the tests run as root. Returns standard output.
std::string RunProgramInReadOnlyFolder(const std::filesystem::path& folder, int& status) {
    // The output file lies outside the folder under test, which takes no new files. Its name is
    // built before the fork and so carries the parent's process id.
    const std::filesystem::path output = std::filesystem::temp_directory_path() / ("keystead-out-" + std::to_string(::getpid()));
    const pid_t child = ::fork();
    // In the fallback the group is changed before the user, since after setuid the process may no
    // longer change its group. Exit code 126 means the rights could not be given up, 127 that the
    // program did not start.
    if (child == 0) {
        ::chdir(folder.c_str());
        ::setenv("KS_REGISTRY_FILE", "/nonexistent/registry.txt", 1);
        ::freopen(output.c_str(), "w", stdout);
        // Where root may not give up its capabilities, the nobody user.
        if (::geteuid() == 0 && !DropRootsCapabilities() && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(126);
        }
        ::execl(KS_PROGRAM, KS_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::waitpid(child, &status, 0);
    const std::string text = ReadText(output);
    std::filesystem::remove(output);
    return text;
}

TEST(Program, ReadOnlyFolderIsReportedAndStartUpGoesOn) {
    char pattern[] = "/tmp/keystead-ro-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    int status = 0;
    const std::string said = RunProgramInReadOnlyFolder(folder, status);
    // Write permission comes back before the removal, and both come before the first assertion, so
    // a failed check leaves no folder behind.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
    // The exit code has a meaning only after a normal exit, hence the assertion ahead of it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The file named here lies directly in the working folder, not in Log, and so its folder is
    // reported as a single dot.
    EXPECT_NE(said.find("Keystead: start-up done, no trace file: Trace001.txt could not be created: its folder .: "
                        "permission denied.\n"),
              std::string::npos)
        << said;
}

}  // namespace
