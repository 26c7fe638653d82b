// The program as a user first meets it, through its command line: a saved
// game goes on under the name the program printed, the report reaches a
// file line by line and a lost report is a failure, an events file that
// cannot play in the game is refused before anything runs and lines it
// cannot reach are said, and a record names the map it was made on.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Main/tests/ProgramRun.h"

namespace
{
namespace fs = std::filesystem;
using namespace ProgramRun;

// Every file of a folder but the program's own trace, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_regular_file() && name.rfind("Log/", 0) != 0 && name != "registry.txt")
            files[name] = ReadText(entry.path());
    }
    return files;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A saved game and the record of a run on Homestead, and one made on
// TestSmall, made once for every case.
class ProgramUse : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_pMade = new CTempFolder;
        const fs::path& made = s_pMade->Path();
        WriteBytes(made / "commands.txt", "5 command 1 5025 64 30,30\n");
        const SRun home = RunProgram(made, {"--map", "Homestead", "--ticks", "20", "--save-at", "10", "--save-as",
                                            "keep", "--events", "commands.txt", "--record", "home.txt"});
        ASSERT_EQ(home.m_iExit, 0) << home.m_Err;
        const SRun small = RunProgram(made, {"--ticks", "5", "--record", "small.txt"});
        ASSERT_EQ(small.m_iExit, 0) << small.m_Err;
    }
    static void TearDownTestSuite()
    {
        delete s_pMade;
        s_pMade = nullptr;
    }

    // A fresh folder holding what was made, and the events files of the cases.
    void SetUp() override
    {
        for (const char* name : {"home.txt", "small.txt", "Save/keep"})
            WriteBytes(m_Folder.Path() / name, ReadText(s_pMade->Path() / name));
        WriteBytes(m_Folder.Path() / "absent.txt", "# two players' commands on a map of one\n"
                                                   "5 command 1 5025 64 30,30\n"
                                                   "7 command 2 5025 64 30,36\n");
        WriteBytes(m_Folder.Path() / "late.txt", "5 command 1 5025 64 30,30\n"
                                                 "6 command 1 5002 999 0\n"  // a building that is not there
                                                 "9 command 1 5025 64 300,300\n"  // off the map
                                                 "50 command 1 5025 64 31,31\n"
                                                 "60 mouse 3,3\n"
                                                 "70 gui 631 0 0\n");
    }

    static inline CTempFolder* s_pMade = nullptr;
    CTempFolder m_Folder;
};

// Each refused run: its exit code, the first line on standard error, and
// every file of its folder as it was (the saved game a finished run would
// have overwritten among them).
TEST_F(ProgramUse, ARefusedRunSaysWhyInItsFirstLineAndChangesNoFile)
{
    struct SCase
    {
        const char* m_Name;
        std::vector<std::string> m_Words;
        int m_iExit;
        std::string m_FirstLine;  // standard error's first line begins so
        std::string m_Also;       // and holds this further on
        bool m_bFullOutput = false;
    };
    const std::vector<SCase> cases = {
        {"a typo of an option", {"--tick", "5", "--save-at", "1", "--save-as", "keep"}, 2,
         "Keystead: unknown option \"--tick\"; \"Keystead --help\" lists the options.", ""},
        {"a command of a player the map lacks",
         {"--map", "Homestead", "--events", "absent.txt", "--save-at", "8", "--save-as", "keep"}, 1,
         "Keystead: the events file \"absent.txt\", line 3: player 2 does not play in this game: it has one player; "
         "nothing was run.",
         ""},
        {"a record played on another map",
         {"--map", "TestSmall", "--events", "home.txt", "--save-at", "8", "--save-as", "keep"}, 1,
         "Keystead: the events file \"home.txt\" was recorded on the map \"Homestead\" (checksum 0x",
         "), not on this game's map \"TestSmall\" (checksum 0x"},
        {"a record played on a saved game of another map",
         {"--load", "Save/keep", "--events", "small.txt", "--save-at", "12", "--save-as", "keep"}, 1,
         "Keystead: the events file \"small.txt\" was recorded on the map \"TestSmall\" (checksum 0x",
         "), not on this game's map \"Homestead\"; nothing was run."},
        {"a report to a full device", {"--ticks", "20", "--every", "5"}, 1,
         "Keystead: standard output could not be written whole: what the run printed is lost.", "", true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const auto before = Snapshot(m_Folder.Path());
        const SRun run = RunProgram(m_Folder.Path(), c.m_Words, c.m_bFullOutput ? fs::path("/dev/full") : fs::path());
        EXPECT_EQ(run.m_iExit, c.m_iExit) << run.m_Err;
        EXPECT_EQ(FirstLine(run.m_Err).rfind(c.m_FirstLine, 0), 0u) << run.m_Err;
        EXPECT_NE(FirstLine(run.m_Err).find(c.m_Also), std::string::npos) << run.m_Err;
        EXPECT_EQ(run.m_Out.find("game over"), std::string::npos) << run.m_Out;
        EXPECT_TRUE(Snapshot(m_Folder.Path()) == before);
    }
}

// The program says where it saved in a form --load takes, after the report
// of that tick; a game of one player is said so.
TEST_F(ProgramUse, ASavedGameGoesOnUnderTheNameThePrintedLineGives)
{
    const SRun straight =
        RunProgram(m_Folder.Path(), {"--map", "Homestead", "--ticks", "30", "--every", "10", "--save-at", "10",
                                     "--save-as", "odd"});
    ASSERT_EQ(straight.m_iExit, 0) << straight.m_Err;
    const std::vector<std::string> lines = Lines(straight.m_Out);
    ASSERT_EQ(lines.size(), 7u) << straight.m_Out;
    EXPECT_EQ(lines[1].rfind("Keystead: game on Homestead, 64 by 64 cells, one player, 30 ticks. ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("tick 10: ", 0), 0u) << straight.m_Out;
    EXPECT_EQ(lines[3], "Keystead: saved after tick 10 as Save/odd.");
    for (const std::string name : {"Save/odd", "Save\\odd", "odd"})
    {
        SCOPED_TRACE(name);
        const SRun loaded = RunProgram(m_Folder.Path(), {"--load", name, "--ticks", "20", "--every", "10"});
        ASSERT_EQ(loaded.m_iExit, 0) << loaded.m_Err;
        const std::vector<std::string> report = Lines(loaded.m_Out);
        ASSERT_EQ(report.size(), 5u) << loaded.m_Out;
        EXPECT_EQ(report[1].rfind("Keystead: game on the saved game odd, 64 by 64 cells, one player, 20 ticks. ", 0),
                  0u)
            << report[1];
        EXPECT_EQ(report[2], lines[4]) << "tick 20";
        EXPECT_EQ(report[3], lines[5]) << "the end";
    }
}

// Lines after the last tick are said once, and the run still succeeds; the
// last line counts the commands the executor refused.
TEST_F(ProgramUse, LinesAfterTheLastTickAreSaidAndRefusedCommandsCounted)
{
    const SRun run = RunProgram(m_Folder.Path(), {"--map", "Homestead", "--events", "late.txt", "--ticks", "10"});
    EXPECT_EQ(run.m_iExit, 0) << run.m_Err;
    EXPECT_EQ(run.m_Err, "Keystead: not played: 2 lines of the events file \"late.txt\" after the run's last tick 10, "
                         "the first at tick 50.\n");
    const std::vector<std::string> lines = Lines(run.m_Out);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(EndsWith(lines.back(), "; the executor refused 2 of the 3 commands.")) << lines.back();
    // All lines reached: nothing said.
    const SRun whole = RunProgram(m_Folder.Path(), {"--map", "Homestead", "--events", "late.txt", "--ticks", "70"});
    EXPECT_EQ(whole.m_iExit, 0);
    EXPECT_EQ(whole.m_Err, "");
}

// A record names its map, program and options first; played again it runs
// the same, and without that line (as older records are) it plays too.
TEST_F(ProgramUse, ARecordNamesItsMapAndStillPlaysWithoutThatLine)
{
    const std::string record = ReadText(m_Folder.Path() / "home.txt");
    const std::string first = FirstLine(record);
    EXPECT_EQ(first.rfind("# Keystead record: map \"Homestead\" checksum 0x", 0), 0u) << first;
    EXPECT_TRUE(EndsWith(first, ", --map Homestead")) << first;
    EXPECT_NE(first.find(", Keystead 1."), std::string::npos) << first;
    WriteBytes(m_Folder.Path() / "old.txt", record.substr(record.find('\n') + 1));
    const std::vector<std::string> words = {"--map", "Homestead", "--ticks", "20", "--every", "1"};
    WriteBytes(m_Folder.Path() / "commands.txt", ReadText(s_pMade->Path() / "commands.txt"));
    std::vector<SRun> runs;
    for (const char* events : {"commands.txt", "home.txt", "old.txt"})
    {
        std::vector<std::string> with = words;
        with.insert(with.end(), {"--events", events});
        runs.push_back(RunProgram(m_Folder.Path(), with));
        EXPECT_EQ(runs.back().m_iExit, 0) << events << ": " << runs.back().m_Err;
    }
    const std::vector<std::string> report = Lines(runs[0].m_Out);
    ASSERT_EQ(report.size(), 23u) << runs[0].m_Out;
    for (const SRun& run : runs)
    {
        const std::vector<std::string> lines = Lines(run.m_Out);
        ASSERT_EQ(lines.size(), report.size());
        EXPECT_TRUE(std::equal(lines.begin() + 2, lines.end() - 1, report.begin() + 2));
    }
}

// Written to a file, every report line is there as soon as it is printed:
// a run that is killed leaves whole lines up to its last report.
TEST_F(ProgramUse, AKilledRunLeavesItsReportUpToThereInWholeLines)
{
    const fs::path out = m_Folder.Path() / "report.txt";
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::chdir(m_Folder.Path().c_str()) != 0 || !::freopen(out.c_str(), "w", stdout) ||
            !::freopen("/dev/null", "w", stderr))
            ::_exit(126);
        ::setenv("KS_REGISTRY_FILE", (m_Folder.Path() / "registry.txt").c_str(), 1);
        ::execl(KS_PROGRAM, KS_PROGRAM, "--ticks", "100000000", "--every", "200", nullptr);
        ::_exit(127);
    }
    // Waits for the second report line, then kills the run at once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadText(out).find("\ntick 400: ") == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string report = ReadText(out);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_NE(report.find("\ntick 200: "), std::string::npos) << report;
    EXPECT_NE(report.find("\ntick 400: "), std::string::npos) << report;
    EXPECT_TRUE(EndsWith(report, "\n")) << report;
}
}  // namespace
