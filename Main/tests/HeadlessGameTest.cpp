// The program's headless game: its command line, the same report on every
// run, and its refusal to start on a damaged installation or map.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Main/HeadlessGame.h"
#include "Main/HeadlessOptions.h"
#include "Main/tests/ProgramRun.h"
#include "BaseLib/MapFile.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
namespace fs = std::filesystem;
using namespace ProgramRun;

// Each row is one command line, parsed on its own. Rows that parse to RUN or HELP are checked
// field by field; rows that end as WRONG are checked by the result and a piece of the problem
// text.
TEST(HeadlessOptions, ReadsTheCommandLineWithinItsBounds)
{
    struct SCase
    {
        std::vector<const char*> m_Words;
        SHeadlessOptions::EResult m_eResult;
        const char* m_pMap;
        uint32_t m_uTicks;
        uint32_t m_uEvery;
        // Part of the message is enough, so a row can quote just the piece it is about. The map,
        // ticks and every values of a WRONG row are fillers and are not compared.
        const char* m_pProblem;
    };
    // Options left out keep the defaults TestSmall, 3000 and 500. The name of an option ends at
    // the first equals sign, so --map=a=b.map gives the map a=b.map. Ranges are tried at their
    // ends and just outside: 100000000 ticks are accepted, 100000001 are not. HELP keeps what was
    // read before it, as the row with 9 ticks shows.
    const SCase cases[] = {
        {{}, SHeadlessOptions::RUN, "TestSmall", 3000, 500, ""},
        {{"--map", "TwoIslands", "--ticks", "0", "--every", "1"}, SHeadlessOptions::RUN, "TwoIslands", 0, 1, ""},
        {{"--ticks", "100000000", "--every", "100000000"}, SHeadlessOptions::RUN, "TestSmall", 100000000, 100000000,
         ""},
        {{"--ticks=5", "--every=2", "--map=TwoIslands"}, SHeadlessOptions::RUN, "TwoIslands", 5, 2, ""},
        {{"--map=a=b.map"}, SHeadlessOptions::RUN, "a=b.map", 3000, 500, ""},
        {{"--ticks", "5", "--ticks", "007"}, SHeadlessOptions::WRONG, "", 0, 0, "--ticks is given twice"},
        {{"--map=A", "--map", "B"}, SHeadlessOptions::WRONG, "", 0, 0, "--map is given twice"},
        {{"--ticks="}, SHeadlessOptions::WRONG, "", 0, 0, "--ticks wants a whole number from 0 to 100000000, not \"\""},
        {{"--map="}, SHeadlessOptions::WRONG, "", 0, 0, "--map wants a map name or path"},
        {{"--speed=3"}, SHeadlessOptions::WRONG, "", 0, 0, "unknown option \"--speed=3\""},
        {{"--help"}, SHeadlessOptions::HELP, "TestSmall", 3000, 500, ""},
        {{"--ticks", "9", "-h"}, SHeadlessOptions::HELP, "TestSmall", 9, 500, ""},
        {{"--ticks", "100000001"}, SHeadlessOptions::WRONG, "", 0, 0,
         "--ticks wants a whole number from 0 to 100000000, not \"100000001\""},
        {{"--ticks", "99999999999999999999999"}, SHeadlessOptions::WRONG, "", 0, 0, "not \"99999999999999999999999\""},
        {{"--every", "0"}, SHeadlessOptions::WRONG, "", 0, 0, "--every wants a whole number from 1 to 100000000"},
        {{"--every", "100000001"}, SHeadlessOptions::WRONG, "", 0, 0, "--every wants a whole number"},
        {{"--ticks", "-1"}, SHeadlessOptions::WRONG, "", 0, 0, "not \"-1\""},
        {{"--ticks", "+5"}, SHeadlessOptions::WRONG, "", 0, 0, "not \"+5\""},
        {{"--ticks", "12 "}, SHeadlessOptions::WRONG, "", 0, 0, "not \"12 \""},
        {{"--ticks", ""}, SHeadlessOptions::WRONG, "", 0, 0, "not \"\""},
        {{"--ticks"}, SHeadlessOptions::WRONG, "", 0, 0, "--ticks wants a value"},
        {{"--map"}, SHeadlessOptions::WRONG, "", 0, 0, "--map wants a value"},
        {{"--map", ""}, SHeadlessOptions::WRONG, "", 0, 0, "--map wants a map name or path"},
        {{"--speed", "3"}, SHeadlessOptions::WRONG, "", 0, 0, "unknown option \"--speed\""},
        {{"TestSmall"}, SHeadlessOptions::WRONG, "", 0, 0, "unknown option \"TestSmall\""},
        {{"--player", "0"}, SHeadlessOptions::WRONG, "", 0, 0, "--player wants a map player from 1 to 8, not \"0\""},
        {{"--player", "9"}, SHeadlessOptions::WRONG, "", 0, 0, "--player wants a map player from 1 to 8, not \"9\""},
        {{"--events="}, SHeadlessOptions::WRONG, "", 0, 0, "--events wants a file, not an empty word"},
        {{"--record", "a", "--events", "a"}, SHeadlessOptions::WRONG, "", 0, 0, "name the same file"},
        {{"--draw", "3"}, SHeadlessOptions::WRONG, "", 0, 0, "--draw wants the map cell x,y (each 0 to 1023)"},
        {{"--draw", "1024,0"}, SHeadlessOptions::WRONG, "", 0, 0, "--draw wants the map cell"},
        {{"--draw", "0,-1"}, SHeadlessOptions::WRONG, "", 0, 0, "--draw wants the map cell"},
        {{"--draw", "1,2", "--draw", "1,2"}, SHeadlessOptions::WRONG, "", 0, 0, "--draw is given twice"},
        {{"--computer", "0"}, SHeadlessOptions::WRONG, "", 0, 0, "--computer wants players from 1 to 8"},
        {{"--computer", "9"}, SHeadlessOptions::WRONG, "", 0, 0, "--computer wants players from 1 to 8"},
        {{"--computer", "2,2"}, SHeadlessOptions::WRONG, "", 0, 0, "--computer wants players"},
        {{"--computer", "2,"}, SHeadlessOptions::WRONG, "", 0, 0, "--computer wants players"},
        {{"--computer", "All"}, SHeadlessOptions::WRONG, "", 0, 0, "--computer wants players"},
        {{"--computer", "all", "--level", "0"}, SHeadlessOptions::WRONG, "", 0, 0, "--level wants a level from 1 to 3"},
        {{"--computer", "all", "--level", "4"}, SHeadlessOptions::WRONG, "", 0, 0, "not \"4\""},
        {{"--level", "2"}, SHeadlessOptions::WRONG, "", 0, 0, "--level goes with --computer"},
    };
    for (const SCase& c : cases)
    {
        // Parse gets an argument list like main's, whose first word is the program's name.
        std::vector<const char*> argv = {"Keystead"};
        argv.insert(argv.end(), c.m_Words.begin(), c.m_Words.end());
        // The words in brackets label a failure; an empty word shows as [] and a trailing space
        // stays visible.
        std::string said;
        for (const char* word : c.m_Words)
            said += std::string(" [") + word + "]";
        // Fresh options for each row, or a value read in one row could stand in for a default in
        // the next.
        SHeadlessOptions options;
        std::string problem;
        // A wrong result ends the whole test here, since the checks below choose their path by the
        // expected result.
        ASSERT_EQ(SHeadlessOptions::Parse(int(argv.size()), argv.data(), options, problem), c.m_eResult) << said;
        if (c.m_eResult == SHeadlessOptions::WRONG)
        {
            EXPECT_NE(problem.find(c.m_pProblem), std::string::npos) << said << ": " << problem;
            continue;
        }
        EXPECT_EQ(options.m_Map, c.m_pMap) << said;
        EXPECT_EQ(options.m_uTicks, c.m_uTicks) << said;
        EXPECT_EQ(options.m_uReportEvery, c.m_uEvery) << said;
    }
}

// Mixes the two spellings, with an equals sign and with a separate word, and uses upper bounds:
// player 8 and column 1023.
TEST(HeadlessOptions, ReadsThePlayerTheEventsTheRecordAndTheView)
{
    const char* const argv[] = {"Keystead", "--player=8", "--events", "in.txt", "--record", "out.txt",
                                "--draw", "1023,7"};
    SHeadlessOptions options;
    std::string problem;
    // The count must match the words of argv, here eight with the program's name.
    ASSERT_EQ(SHeadlessOptions::Parse(8, argv, options, problem), SHeadlessOptions::RUN) << problem;
    EXPECT_EQ(options.m_iPlayer, 8);
    EXPECT_EQ(options.m_Events, "in.txt");
    EXPECT_EQ(options.m_Record, "out.txt");
    EXPECT_TRUE(options.m_bDraw);
    EXPECT_EQ(options.m_iViewX, 1023);
    EXPECT_EQ(options.m_iViewY, 7);
    SHeadlessOptions plain;
    // With a count of 1 Parse sees only the program's name in the same array, so this checks the
    // defaults. Player 0 lies outside 1 to 8 and means that no player was chosen.
    EXPECT_EQ(SHeadlessOptions::Parse(1, argv, plain, problem), SHeadlessOptions::RUN);
    EXPECT_EQ(plain.m_iPlayer, 0);
    EXPECT_FALSE(plain.m_bDraw);
}

// The network settings: each "--net-set Key=value" kept in order, a key
// of section NETWORK only; "--no-network" alone.
TEST(HeadlessOptions, ReadsTheNetworkSettings)
{
    const char* const argv[] = {"Keystead", "--net-set", "LagDropDelay=5000", "--no-network",
                                "--net-set=ResendInterval=100"};
    SHeadlessOptions options;
    std::string problem;
    ASSERT_EQ(SHeadlessOptions::Parse(5, argv, options, problem), SHeadlessOptions::RUN) << problem;
    // Both spellings end up in one list, in the order given, although another option stands
    // between them.
    EXPECT_EQ(options.m_NetSettings, (std::vector<std::string>{"LagDropDelay=5000", "ResendInterval=100"}));
    EXPECT_TRUE(options.m_bNoNetwork);
    // An unknown key, a value that is no number and a word without an equals sign; the message has
    // to quote the word.
    for (const char* bad : {"Lag=5", "LagDropDelay=five", "LagDropDelay"})
    {
        const char* const wrong[] = {"Keystead", "--net-set", bad};
        SHeadlessOptions refused;
        // Emptied so that the text of an earlier round cannot satisfy the search below.
        problem.clear();
        EXPECT_EQ(SHeadlessOptions::Parse(3, wrong, refused, problem), SHeadlessOptions::WRONG) << bad;
        EXPECT_NE(problem.find(bad), std::string::npos) << problem;
    }
    // This option is a plain switch: giving it a value is refused, not ignored.
    const char* const noValue[] = {"Keystead", "--no-network=1"};
    SHeadlessOptions refused;
    EXPECT_EQ(SHeadlessOptions::Parse(2, noValue, refused, problem), SHeadlessOptions::WRONG);
}

// The maps are listed from the game folder when the test runs, so a newly bundled map fails here
// until the usage text names it.
TEST(HeadlessOptions, TheUsageNamesEveryBundledMapAndTheTraceFile)
{
    const std::string usage = SHeadlessOptions::USAGE;
    int maps = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KS_GAME_DIR) / "Map"))
    {
        // Other files may lie beside the maps; only those ending in .map count.
        if (entry.path().extension() != ".map")
            continue;
        ++maps;
        EXPECT_NE(usage.find(entry.path().stem().string()), std::string::npos) << entry.path();
    }
    // Without a lower bound an empty folder would pass, as the loop would have checked nothing.
    EXPECT_GE(maps, 4);
    EXPECT_NE(usage.find("Log/Trace001.txt"), std::string::npos);
}

// FindMap answers with the path of the file, or with an empty text when it finds none. A bare name
// is looked up in the Map folder, with or without its .map ending.
TEST(HeadlessMap, ANameIsABundledMapAndAPathIsTakenAsItIs)
{
    const std::string game = KS_GAME_DIR;
    const std::string testSmall = game + "/Map/TestSmall.map";
    struct SCase
    {
        std::string m_Option;
        std::string m_Found;
    };
    // The answer keeps the spelling that was asked for: testsmall comes back as testsmall.map. A
    // name with another ending, such as TestSmall.txt, is not found.
    const SCase cases[] = {
        {"TestSmall", testSmall},
        {"testsmall", game + "/Map/testsmall.map"},  // the file layer matches the letter case
        {"TestSmall.map", testSmall},
        {testSmall, testSmall},
        {"Missing", ""},
        {"TestSmall.txt", ""},
        {"Map/TestSmall", ""},  // a path that names no file is not looked up
        {"", ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CHeadlessGame::FindMap(game, c.m_Option), c.m_Found) << c.m_Option;
}

// Player n sets bit n, so bit 0 stays unused: 2,5 gives 4 + 32 = 36 and 8,1 gives 2 + 256 = 258,
// whatever the order of the numbers. The word all sets its own flag and leaves the mask at 0, and
// level 0 means that no level was given.
TEST(HeadlessOptions, ReadsTheComputerPlayersAndTheirLevel)
{
    const struct
    {
        std::vector<const char*> m_Words;
        uint32_t m_uPlayers;
        bool m_bAll;
        int m_iLevel;
    } cases[] = {
        {{"--computer", "2,5"}, 1u << 2 | 1u << 5, false, 0},
        {{"--computer=8,1", "--level", "3"}, 1u << 1 | 1u << 8, false, 3},
        {{"--computer", "all", "--level=1"}, 0, true, 1},
        {{"--computer", "none"}, 0, false, 0},
    };
    for (const auto& c : cases)
    {
        std::vector<const char*> argv = {"Keystead"};
        argv.insert(argv.end(), c.m_Words.begin(), c.m_Words.end());
        SHeadlessOptions options;
        std::string problem;
        ASSERT_EQ(SHeadlessOptions::Parse(int(argv.size()), argv.data(), options, problem), SHeadlessOptions::RUN)
            << problem;
        // Set for none as well: it tells that the option was given, not that there is a computer
        // player.
        EXPECT_TRUE(options.m_bComputer);
        // The second word serves as the label, so a new row needs at least two words.
        EXPECT_EQ(options.m_uComputerPlayers, c.m_uPlayers) << c.m_Words[1];
        EXPECT_EQ(options.m_bComputerAll, c.m_bAll) << c.m_Words[1];
        EXPECT_EQ(options.m_iLevel, c.m_iLevel) << c.m_Words[1];
    }
}

// The computer players only read until they are given work: a run with
// every player computer-run reports the game of a run with none, and its
// last line counts their commands. A player the game lacks is a usage
// error.
TEST(HeadlessProgram, ComputerPlayersThatOnlyReadLeaveTheGameAsItWas)
{
    // Each run has its own folder, so neither finds the other's files.
    CTempFolder all, none;
    const SRun a = RunProgram(all.Path(), {"--map", "Varied512", "--ticks", "600", "--every", "200", "--computer",
                                           "all", "--level", "3"});
    const SRun b = RunProgram(none.Path(), {"--map", "Varied512", "--ticks", "600", "--every", "200"});
    ASSERT_EQ(a.m_iExit, 0) << a.m_Err;
    ASSERT_EQ(b.m_iExit, 0) << b.m_Err;
    std::vector<std::string> withComputer = Lines(a.m_Out), without = Lines(b.m_Out);
    // The last line is read and two are dropped below, so a shorter output must stop the test
    // first.
    ASSERT_GE(withComputer.size(), 3u);
    EXPECT_EQ(withComputer.back(), "Keystead: the computer players' commands: 0 sent, 0 refused, 0 held.");
    // The run without computer players prints no such line, so it goes before the two outputs are
    // compared.
    withComputer.pop_back();
    // The duration line differs from run to run.
    withComputer.pop_back();
    // Only the duration has to go here, as this run ends with it.
    without.pop_back();
    EXPECT_EQ(withComputer, without);

    CTempFolder lacking;
    // Player 3 lies within 1 to 8, so the number alone is no mistake; it becomes one on TestSmall,
    // which has two players. The run still ends with exit 2, the code of a wrong command line.
    const SRun c = RunProgram(lacking.Path(), {"--map", "TestSmall", "--ticks", "3", "--computer", "2,3"});
    EXPECT_EQ(c.m_iExit, 2);
    EXPECT_NE(c.m_Err.find("--computer names player 3, but the game has two players"), std::string::npos) << c.m_Err;
}

// Runs each map twice and compares the outputs line by line. The sync and random values in the
// reports can show a difference between two games even where their counts of settlers, buildings
// and piles agree.
TEST(HeadlessProgram, TwoRunsReportTheSameGameTickForTick)
{
    const struct
    {
        const char* m_pMap;
        const char* m_pHeader;
    } maps[] = {
        {"TestSmall", "Keystead: game on TestSmall, 64 by 64 cells, two players, 1200 ticks. No one commands the "
                      "players until the computer players and the interface exist: they run what the map starts "
                      "them with."},
        {"Varied512", "Keystead: game on Varied512, 512 by 512 cells, eight players, 1200 ticks. No one commands "
                      "the players until the computer players and the interface exist: they run what the map "
                      "starts them with."},
    };
    // The closing report of each map, kept for the comparison after the loop.
    std::vector<std::string> ends;
    for (const auto& map : maps)
    {
        SCOPED_TRACE(map.m_pMap);
        const std::vector<std::string> words = {"--map", map.m_pMap, "--ticks", "1200", "--every", "300"};
        // Fresh folders keep the two runs independent, and both can name their trace file
        // Trace001. The first folder has to live until its trace is read below.
        CTempFolder first, second;
        const SRun a = RunProgram(first.Path(), words);
        const SRun b = RunProgram(second.Path(), words);
        ASSERT_EQ(a.m_iExit, 0) << a.m_Err;
        ASSERT_EQ(b.m_iExit, 0) << b.m_Err;
        EXPECT_EQ(a.m_Err, "");

        // All but the last line, the run's duration, are the same on every run.
        std::vector<std::string> lines = Lines(a.m_Out);
        std::vector<std::string> others = Lines(b.m_Out);
        // Start-up, header, the reports at 300, 600, 900 and 1200, and the duration make seven
        // lines.
        ASSERT_EQ(lines.size(), 7u) << a.m_Out;
        ASSERT_EQ(others.size(), 7u) << b.m_Out;
        EXPECT_TRUE(std::regex_match(lines.back(), std::regex(R"(Keystead: the 1200 ticks took \d+\.\d{3} s\.)")))
            << lines.back();
        lines.pop_back();
        others.pop_back();
        EXPECT_EQ(lines, others);
        EXPECT_EQ(lines[0], "Keystead: start-up done, trace file Log/Trace001.txt.");
        EXPECT_EQ(lines[1], map.m_pHeader);
        // Groups: 1 the game over words, 2 the tick, 3 sync, 4 random, 5 settlers, 6 buildings, 7
        // piles, 8 the closing full stop. The checks below use these numbers, so a new group in
        // the middle would shift them.
        const std::regex status(R"((Keystead: game over, )?tick (\d+): sync ([0-9a-f]{8}), random ([0-9a-f]{8}), )"
                                R"(settlers (\d+), buildings (\d+), piles (\d+)(\.)?)");
        std::vector<std::string> syncs;
        for (size_t i = 2; i < lines.size(); ++i)
        {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(lines[i], m, status)) << lines[i];
            const bool last = i + 1 == lines.size();
            // Both optional groups have to match on the last report and on no other.
            EXPECT_EQ(m[1].matched, last) << lines[i];
            EXPECT_EQ(m[8].matched, last) << lines[i];
            // Reports start at index 2, so index 2 is tick 300 and index 5 is tick 1200.
            EXPECT_EQ(std::stoul(m[2]), 300 * (i - 1)) << lines[i];
            EXPECT_GT(std::stoi(m[5]), 0) << "the map's start settlers: " << lines[i];
            EXPECT_GT(std::stoi(m[7]), 0) << "the map's start piles: " << lines[i];
            syncs.push_back(m[3]);
        }
        // The world moves: each report stands at another sync value.
        for (size_t i = 1; i < syncs.size(); ++i)
            EXPECT_NE(syncs[i], syncs[i - 1]);
        const std::string trace = ReadText(first.Path() / "Log/Trace001.txt");
        EXPECT_NE(trace.find("Headless game: 1200 ticks in "), std::string::npos);
        // The simulation counted its frames in the graphics sets, not in
        // the named nulls that answer 1 and say so.
        EXPECT_EQ(trace.find("no graphics sets"), std::string::npos);
        EXPECT_EQ(trace.find("no graphics sprite index"), std::string::npos);
        ends.push_back(lines.back());
    }
    // Another map is another game.
    ASSERT_EQ(ends.size(), 2u);
    // Both reports are cut before the sync value, so the comparison covers the state and not the
    // words in front. The pattern above has made sure that the text is found; otherwise substr
    // would throw.
    EXPECT_NE(ends[0].substr(ends[0].find(": sync")), ends[1].substr(ends[1].find(": sync")));
}

namespace
{
// The settlers a map's military buildings bring: a door guard each, and
// the soldiers of a manned record of the types the Roman records call
// military (the Dark Tribe's fortress keeps only its guard).
uint32_t GarrisonSettlers(const CMapSource& map)
{
    // A building record has 20 bytes: byte 4 is the type, byte 6 tells whether the building is
    // manned, and bytes 7 to 15 are nine soldier counts. Bytes left over at the end, too few for a
    // record, are ignored.
    const std::vector<uint8_t> records = map.GetBuildingChunk();
    uint32_t count = 0;
    for (size_t at = 0; at + 20 <= records.size(); at += 20)
    {
        const uint8_t* r = records.data() + at;
        // Types other than these four add nobody to the count.
        if (r[4] != 46 && r[4] != 47 && r[4] != 48 && r[4] != 51)
            continue;
        ++count;
        // Type 51 and an unmanned building add nothing beyond the guard. A manned record of type
        // 46 with the counts 2 and 1 and seven zeros gives 1 + 2 + 1 = 4.
        for (int k = 0; k < 9 && r[6] != 0 && r[4] != 51; ++k)
            count += r[7 + k];
    }
    return count;
}
}  // namespace

// Compares the program's counts with those worked out from the maps' source text, two separate
// ways to the same numbers. With 0 ticks the report shows the world as the map sets it up, before
// play can change a count.
TEST(HeadlessProgram, EveryPlayerOfTheMapTakesPartWithWhatTheMapBrings)
{
    // One folder serves the three runs, because the trace file's number is not checked here.
    CTempFolder folder;
    for (const char* name : {"TestSmall", "TwoIslands", "Varied512"})
    {
        const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/") + name + ".txt");
        const uint32_t settlers = map.GetSettlerCount();
        // A source that yields no settlers would leave little to compare, so the test stops there.
        ASSERT_GT(settlers, 0u) << name;
        const SRun run = RunProgram(folder.Path(), {"--map", name, "--ticks", "0"});
        ASSERT_EQ(run.m_iExit, 0) << name << "\n" << run.m_Err;
        const std::vector<std::string> lines = Lines(run.m_Out);
        // Start-up, header, the closing report at tick 0 and the duration.
        ASSERT_EQ(lines.size(), 4u) << run.m_Out;
        const char* const words[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight"};
        // Guards the index into the words above, which end at eight.
        ASSERT_LE(map.m_uPlayers, 8u) << name;
        // The comma in front and the words behind pin the number to its place in the header line.
        EXPECT_NE(lines[1].find(std::string(", ") + words[map.m_uPlayers] + " players, 0 ticks."),
                  std::string::npos)
            << lines[1];
        const std::regex end(R"(Keystead: game over, tick 0: sync [0-9a-f]{8}, random [0-9a-f]{8}, settlers (\d+), )"
                             R"(buildings \d+, piles (\d+)\.)");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[2], m, end)) << lines[2];
        // The map's own settler count leaves out the garrisons, so they are added here.
        EXPECT_EQ(std::stoul(m[1]), settlers + GarrisonSettlers(map)) << name;
        EXPECT_EQ(std::stoul(m[2]), map.GetPileCount()) << name;
    }
}

// A game saved by the program and loaded by it again prints what the game
// that never stopped prints, its lines numbered on from the saved tick.
TEST(HeadlessProgram, AGameSavedAndLoadedGoesOnAsTheUninterruptedOne)
{
    // The runs share this folder on purpose: the second writes Save/Mid.exe and the third reads
    // it.
    CTempFolder folder;
    // The uninterrupted run reports at 250, 500, 750 and 1000. The saving run stops at 400, and
    // the loading run plays 600 more, so it ends at 1000 too. Ticks given with a load are added to
    // the saved ones.
    const SRun straight = RunProgram(folder.Path(), {"--ticks", "1000", "--every", "250"});
    const SRun saved =
        RunProgram(folder.Path(), {"--ticks", "400", "--every", "250", "--save-at", "400", "--save-as", "Mid.exe"});
    const SRun loaded = RunProgram(folder.Path(), {"--load=Mid.exe", "--ticks", "600", "--every", "250"});
    ASSERT_EQ(straight.m_iExit, 0) << straight.m_Err;
    ASSERT_EQ(saved.m_iExit, 0) << saved.m_Err;
    ASSERT_EQ(loaded.m_iExit, 0) << loaded.m_Err;
    // The name is used as given, with no ending added.
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / "Save" / "Mid.exe"));
    const std::vector<std::string> a = Lines(straight.m_Out);
    const std::vector<std::string> b = Lines(saved.m_Out);
    const std::vector<std::string> c = Lines(loaded.m_Out);
    ASSERT_EQ(a.size(), 7u) << straight.m_Out;
    // The saving run prints a report at 250, the line about the save and its end at 400; the
    // loading run reports at 500, 750 and 1000. With start-up, header and duration each makes six
    // lines.
    ASSERT_EQ(b.size(), 6u) << saved.m_Out;
    ASSERT_EQ(c.size(), 6u) << loaded.m_Out;
    EXPECT_EQ(b[2], a[2]) << "tick 250";
    EXPECT_EQ(b[3], "Keystead: saved after tick 400 as Save/Mid.exe.");
    // Searching backwards from position 0 can match only at the beginning, so this tests how the
    // line starts and leaves its rest open.
    EXPECT_EQ(c[1].rfind("Keystead: game on the saved game Mid.exe, 64 by 64 cells, two players, 600 ticks.", 0), 0u)
        << c[1];
    // The loaded run has no report at 250, so its lines stand one index before those of the
    // uninterrupted run.
    EXPECT_EQ(c[2], a[3]) << "tick 500";
    EXPECT_EQ(c[3], a[4]) << "tick 750";
    EXPECT_EQ(c[4], a[5]) << "the end";
    // Long after the load the game still goes as the one that never stopped
    // (the computer players' resource map, which the animals read, counts on).
    const SRun far = RunProgram(folder.Path(), {"--ticks", "4000", "--every", "4000"});
    const SRun farLoaded = RunProgram(folder.Path(), {"--load=Mid.exe", "--ticks", "3600", "--every", "4000"});
    ASSERT_EQ(far.m_iExit, 0) << far.m_Err;
    ASSERT_EQ(farLoaded.m_iExit, 0) << farLoaded.m_Err;
    const std::vector<std::string> d = Lines(far.m_Out);
    const std::vector<std::string> e = Lines(farLoaded.m_Out);
    ASSERT_GE(d.size(), 2u);
    ASSERT_GE(e.size(), 2u);
    // The last line is the duration, so the closing report is the one before it.
    EXPECT_EQ(e[e.size() - 2], d[d.size() - 2]) << "tick 4000";
    // A saved game that is not there is said in words.
    const SRun missing = RunProgram(folder.Path(), {"--load", "Nothing.exe"});
    // Exit 1, not 2: the command line is well formed, but the file it names is missing.
    EXPECT_EQ(missing.m_iExit, 1);
    EXPECT_NE(missing.m_Err.find("the saved game \"Nothing.exe\" cannot be read"), std::string::npos) << missing.m_Err;
}

TEST(HeadlessProgram, AWrongCommandLineIsOneLineOnStandardErrorAndExitTwo)
{
    // Besides bad values, the rows hold options that need or exclude each other: --save-at and
    // --save-as are refused alone, --load is refused together with --map, and a save at tick 0 is
    // refused even with a name.
    const std::vector<std::vector<std::string>> wrong = {
        {"--ticks", "100000001"}, {"--every", "0"}, {"--map"}, {"--frobnicate"}, {"TestSmall"},
        {"--save-at", "10"}, {"--save-as", "A.exe"}, {"--save-at", "0", "--save-as", "A.exe"},
        {"--load", "A.exe", "--map", "TestSmall"}, {"--load="},
    };
    for (const std::vector<std::string>& words : wrong)
    {
        // A new folder for each row, or a Log folder left by one run would spoil the check of the
        // next.
        CTempFolder folder;
        const SRun run = RunProgram(folder.Path(), words);
        EXPECT_EQ(run.m_iExit, 2) << words[0];
        EXPECT_EQ(run.m_Out, "") << words[0];
        // One line that says what is wrong and points to the usage, not the
        // whole usage for every typo.
        EXPECT_EQ(run.m_Err.rfind("Keystead: ", 0), 0u) << run.m_Err;
        EXPECT_EQ(Lines(run.m_Err).size(), 1u) << run.m_Err;
        const std::string pointer = "; \"Keystead --help\" lists the options.\n";
        // The size is compared first, as the subtraction would wrap around for a shorter text.
        EXPECT_TRUE(run.m_Err.size() > pointer.size() &&
                    run.m_Err.compare(run.m_Err.size() - pointer.size(), pointer.size(), pointer) == 0)
            << run.m_Err;
        // Nothing started: no trace file.
        EXPECT_FALSE(fs::exists(folder.Path() / "Log")) << words[0];
    }
    CTempFolder folder;
    // Help is an answer, not an error: it goes to standard output with exit 0, and like a refused
    // command line it starts nothing.
    const SRun help = RunProgram(folder.Path(), {"--help"});
    EXPECT_EQ(help.m_iExit, 0);
    EXPECT_EQ(help.m_Out, SHeadlessOptions::USAGE);
    EXPECT_EQ(help.m_Err, "");
    EXPECT_FALSE(fs::exists(folder.Path() / "Log"));
}

// A copy of the installation's data, with the program started inside it.
class CInstallationCopy : public CTempFolder
{
public:
    // Without graphics the caller puts its own gfx.lib there, or leaves it out.
    explicit CInstallationCopy(bool withGraphics = true)
    {
        // The files are copied, not linked, so a test can overwrite them and leave the
        // installation as it is for the other tests.
        const fs::path game = KS_GAME_DIR;
        fs::copy_file(game / "game.lib", Path() / "game.lib");
        if (withGraphics)
            fs::copy_file(game / "gfx.lib", Path() / "gfx.lib");
        // Without the recursive option fs::copy takes the files directly in a folder and does not
        // go into its subfolders.
        fs::copy(game / "Map", Path() / "Map");
        fs::copy(game / "Config", Path() / "Config");
    }
};

// A graphics table of the header's 20 bytes, with the value at offset 16.
std::string TableHeader(uint8_t value)
{
    // The other bytes stay zero, so the last four, read low byte first, give the value itself,
    // such as 43.
    std::string bytes(20, '\0');
    bytes[16] = char(value);
    return bytes;
}

// Each row replaces one file of one set and leaves the rest of the installation as copied, so the
// message can be tied to that file.
TEST(HeadlessProgram, RefusesAnIncompleteStandardGraphicsSet)
{
    struct SCase
    {
        const char* m_pName;
        const char* m_pLooseFile;  // hides the archive's member of that name
        std::string m_Bytes;
        int m_iExit;
        const char* m_pSaid;  // on standard error
    };
    // The length makes the damage: 19 bytes are no full header, 20 are a header without entries,
    // 24 hold one entry of four bytes, and 30 hold two and a half. With a bare direction table the
    // 316 animation entries have nothing left to point at.
    const SCase cases[] = {
        {"settler directions one byte short of a header", "Gfx/20.dil", TableHeader(43).substr(0, 19), 1,
         "Keystead: graphics set 20 is incomplete: a file or table of it is missing or damaged"},
        {"settler directions of a bare header", "Gfx/20.dil", TableHeader(43), 1,
         "Keystead: graphics set 20 is damaged: Gfx\\20.jil has 316 entries that point past their target"},
        {"settler frames cut inside an entry", "Gfx/20.sil", TableHeader(43) + std::string(10, '\0'), 1,
         "Keystead: graphics set 20 is damaged: Gfx\\20.sil is cut short: it ends inside an entry"},
        {"settler animations cut to one", "Gfx/20.jil", TableHeader(43) + std::string(4, '\0'), 1,
         "Keystead: graphics set 20 is damaged: its animation table has 1 entries where the game reads 316"},
        {"a header of another version", "Gfx/20.dil", TableHeader(42), 1, "Graphics error"},
        {"the version named", "Gfx/21.dil", TableHeader(42), 1,
         "Keystead: graphics set 21 is damaged: Gfx\\21.dil has the header value 42 where this version reads 43"},
        {"the simulation's effect palette index", "Gfx/6.pi2", TableHeader(33).substr(0, 10), 1,
         "Keystead: graphics set 6 is incomplete: a file or table of it is missing or damaged"},
        {"animal groups empty", "Gfx/8.gil", "", 1, "Keystead: graphics set 8 is incomplete: a file or table of it is missing or damaged"},
        {"building graphics data empty", "Gfx/12.gfx", "", 1, "Keystead: graphics set 12 is incomplete: a file or table of it is missing or damaged"},
    };
    for (const SCase& c : cases)
    {
        // A new copy for each row, as the loose file of one row would still hide the archive's in
        // the next.
        CInstallationCopy copy;
        WriteBytes(copy.Path() / c.m_pLooseFile, c.m_Bytes);
        const SRun run = RunProgram(copy.Path(), {"--ticks", "20", "--every", "10"});
        EXPECT_EQ(run.m_iExit, c.m_iExit) << c.m_pName << "\n" << run.m_Err;
        EXPECT_NE(run.m_Err.find(c.m_pSaid), std::string::npos) << c.m_pName << "\n" << run.m_Err;
        // A refused game is never set up.
        EXPECT_EQ(run.m_Out.find("game on") != std::string::npos, c.m_iExit == 0) << c.m_pName << "\n" << run.m_Out;
        // The text has to be there exactly when the row expects exit 0, so a row for a game that
        // runs could be added without changing the checks.
        EXPECT_EQ(run.m_Out.find("game over") != std::string::npos, c.m_iExit == 0) << c.m_pName << "\n" << run.m_Out;
    }
}

// The bundled data file with its first match of `from` replaced.
std::string EditedData(const char* file, const std::string& from, const std::string& to)
{
    std::string text = ReadText(fs::path(KS_SOURCE_DIR) / "data/GameData" / file);
    const size_t at = text.find(from);
    // Reports a search text that is no longer in the data. Otherwise the file would go out
    // unchanged, and the test would fail later for a less clear reason.
    EXPECT_NE(at, std::string::npos) << file << ": " << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(HeadlessProgram, RefusesGameDataItCannotUseWithTheRecordAndFieldNamed)
{
    // The rows are a name that is not known, a number outside its range and a missing element. The
    // expected messages run to the line end, so file, record, field and reason all have to be
    // right.
    const struct
    {
        const char* m_pFile;
        std::string m_Text;
        const char* m_pSaid;
    } cases[] = {
        {"BuildingInfo.xml", EditedData("BuildingInfo.xml", "HOUSE_KIND_CASTLE", "777"),
         "Keystead: the game cannot go on: GameData\\BuildingInfo.xml, building BUILDING_CASTLE of RACE_ROMAN, "
         "field kind: \"777\" is not a HOUSE_KIND_ name.\n"},
        {"BuildingInfo.xml", EditedData("BuildingInfo.xml", "<iHotSpotX>15</iHotSpotX>", "<iHotSpotX>99999999</iHotSpotX>"),
         "Keystead: the game cannot go on: GameData\\BuildingInfo.xml, building BUILDING_WOODCUTTERHUT of RACE_ROMAN, "
         "field iHotSpotX: 99999999 is outside -128 to 127.\n"},
        {"settlerValues.xml", EditedData("settlerValues.xml", "<role>CARRIER_ROLE</role>", ""),
         "Keystead: the game cannot go on: GameData\\settlerValues.xml, settler SETTLER_CARRIER of RACE_ROMAN, "
         "field role: it has none.\n"},
    };
    for (const auto& c : cases)
    {
        CInstallationCopy copy;
        // The copy has no other loose game data, so this one file is what sets the run apart from
        // a normal one.
        WriteBytes(copy.Path() / "GameData" / c.m_pFile, c.m_Text);
        const SRun run = RunProgram(copy.Path(), {"--ticks", "20", "--every", "10"});
        EXPECT_EQ(run.m_iExit, 1) << c.m_pSaid;
        EXPECT_NE(run.m_Err.find(c.m_pSaid), std::string::npos) << run.m_Err;
        // The run has to stop before it prints a closing report.
        EXPECT_EQ(run.m_Out.find("game over"), std::string::npos) << run.m_Out;
    }
}

TEST(HeadlessProgram, ADamagedGameArchiveIsNamedInWords)
{
    const std::string archive = ReadText(fs::path(KS_GAME_DIR) / "game.lib");
    // Leaves room for the 200 bytes that are changed from the middle on.
    ASSERT_GT(archive.size(), 4096u);
    // Bytes in the middle of the members' data changed: the archive mounts,
    // a member does not read.
    std::string scrambled = archive;
    // XOR with a mask that is not zero changes each of these bytes, whatever it was before.
    for (size_t at = archive.size() / 2; at < archive.size() / 2 + 200; ++at)
        scrambled[at] = char(scrambled[at] ^ 0x55);
    // For the damaged member the expected text starts at the closing quote of the file name,
    // because which member is hit depends on the layout of the archive.
    const struct
    {
        const char* m_pName;
        std::string m_Bytes;
        const char* m_pSaid;
    } cases[] = {
        {"not an archive", std::string(4096, 'x'),
         "Keystead: the game cannot go on: the file \"./game.lib\" cannot be read: it is damaged"},
        {"a member damaged", scrambled, "\" cannot be read: it is damaged, cut short or no file of this game.\n"},
    };
    for (const auto& c : cases)
    {
        CInstallationCopy copy;
        WriteBytes(copy.Path() / "game.lib", c.m_Bytes);
        const SRun run = RunProgram(copy.Path(), {"--ticks", "20", "--every", "10"});
        EXPECT_EQ(run.m_iExit, 1) << c.m_pName;
        EXPECT_NE(run.m_Err.find(c.m_pSaid), std::string::npos) << c.m_pName << "\n" << run.m_Err;
        // Every file named is named by its name.
        EXPECT_EQ(run.m_Err.find("\"\""), std::string::npos) << c.m_pName << "\n" << run.m_Err;
        EXPECT_EQ(run.m_Err.find("!"), std::string::npos) << c.m_pName << "\n" << run.m_Err;
    }
}

TEST(HeadlessProgram, RefusesAMissingOrDamagedGraphicsArchive)
{
    const std::string archive = ReadText(fs::path(KS_GAME_DIR) / "gfx.lib");
    ASSERT_GT(archive.size(), 100u);
    const struct
    {
        const char* m_pName;
        std::string m_Bytes;
        // Tells a missing archive from one that is there but cannot be read.
        bool m_bPresent;
    } cases[] = {
        {"missing", "", false},
        {"one byte short", archive.substr(0, archive.size() - 1), true},
        {"not an archive", std::string(4096, 'x'), true},
    };
    for (const auto& c : cases)
    {
        // Starts without gfx.lib, so the row alone decides what lies there.
        CInstallationCopy copy(false);
        if (c.m_bPresent)
            WriteBytes(copy.Path() / "gfx.lib", c.m_Bytes);
        const SRun run = RunProgram(copy.Path(), {"--ticks", "20"});
        EXPECT_EQ(run.m_iExit, 1) << c.m_pName;
        EXPECT_NE(run.m_Err.find("Keystead: the graphics archive gfx.lib cannot be read"), std::string::npos)
            << c.m_pName << "\n" << run.m_Err;
        EXPECT_EQ(run.m_Out.find("game on"), std::string::npos) << c.m_pName;
    }
}

// A map file whose container is intact and whose landscape chunk is one
// byte short of its size: it opens, and the world build refuses it.
// A map of 64 by 64 cells whose header says `headerSize` (at offset 12 of
// the info chunk) and whose landscape is `landscapeDelta` bytes longer.
void WriteDamagedMap(const fs::path& path, int32_t headerSize, int landscapeDelta)
{
    // The source text itself is well formed; the damage is put in afterwards, into the chunks made
    // from it.
    const CMapSource map = CMapSource::Parse("size 64\nplayers 1\nplayer 1 roman 30 30 \"A\"\nsetup 0 \"s\" human:0\n");
    KZ::CMapFile file;
    file.Open(path.string(), KZ::CMapFile::OPEN_WRITE, false);
    // Passes the true length of the bytes, so the container fits its content even where the
    // content is wrong. Only the players chunk is written with a count of its own.
    const auto write = [&](int type, int subId, const std::vector<uint8_t>& bytes, uint32_t count = 0) {
        file.WriteChunk(uint16_t(type), uint16_t(subId), uint32_t(bytes.size()), bytes.data(), count);
    };
    std::vector<uint8_t> info = map.GetInfoChunk();
    // Low byte first: 32 becomes 32, 0, 0, 0, and -1 becomes four bytes of 255.
    for (int i = 0; i < 4; ++i)
        info[size_t(12 + i)] = uint8_t(uint32_t(headerSize) >> (8 * i));
    write(CMapSource::INFO_CHUNK, 0, info);
    write(CMapSource::PLAYERS_CHUNK, 0, map.GetPlayersChunk(), map.m_uPlayers);
    write(CMapSource::SETUP_CHUNK, 0, map.GetSetupChunk(0));
    std::vector<uint8_t> landscape = map.GetLandscapeChunk();
    // A delta of -1 drops the last byte, 1 adds a zero byte, and 0 leaves the landscape as it was
    // made.
    landscape.resize(size_t(int(landscape.size()) + landscapeDelta));
    write(CMapSource::LANDSCAPE_CHUNK, 0, landscape);
    write(CMapSource::OBJECT_CHUNK, 0, map.GetObjectChunk());
    file.WriteChunk(CMapSource::END_CHUNK, 0, 0, nullptr);
    file.Close();
}

// The messages tell the stages apart. A broken container or a header size of 0 or -1 gives a map
// that cannot be opened; a map that opens, but whose landscape does not fit its header, is called
// damaged. Something that is no regular file is named as what it is.
TEST(HeadlessProgram, RefusesAMissingOrDamagedMap)
{
    CTempFolder folder;
    WriteDamagedMap(folder.Path() / "shortland.map", 64, -1);
    WriteDamagedMap(folder.Path() / "longland.map", 64, 1);
    // 32 is accepted as a size when the map is opened, but the landscape was made for 64, so the
    // world build finds that the two do not agree.
    WriteDamagedMap(folder.Path() / "header32.map", 32, 0);
    WriteDamagedMap(folder.Path() / "header0.map", 0, 0);
    WriteDamagedMap(folder.Path() / "header-1.map", -1, 0);
    fs::create_directory(folder.Path() / "folder.map");
    // Opening a FIFO for reading normally waits for a writer, and there is none here: a program
    // that opened it before looking at its type would hang instead of ending with a message.
    ASSERT_EQ(::mkfifo((folder.Path() / "pipe.map").c_str(), 0600), 0);
    const std::string map = ReadText(fs::path(KS_GAME_DIR) / "Map/TestSmall.map");
    ASSERT_GT(map.size(), 200u);
    std::string flipped = map;
    // One bit changed in the middle, with the length as before, so the size of the file does not
    // give the damage away.
    flipped[map.size() / 2] = char(flipped[map.size() / 2] ^ 0x10);
    const struct
    {
        const char* m_pName;
        // Left empty where the entry was made above or has to be absent.
        std::string m_Bytes;
        int m_iExit;
        const char* m_pSaid;
    } cases[] = {
        {"intact.map", map, 0, ""},
        {"flipped.map", flipped, 1, "Keystead: the map \"flipped.map\" cannot be opened"},
        {"short.map", map.substr(0, map.size() - 1), 1, "Keystead: the map \"short.map\" cannot be opened"},
        {"text.map", "size 64\n", 1, "Keystead: the map \"text.map\" cannot be opened"},
        {"absent.map", "", 1, "Keystead: there is no map \"absent.map\": no such file"},
        {"folder.map", "", 1, "Keystead: the map \"folder.map\" is a directory, not a map file.\n"},
        {"pipe.map", "", 1, "Keystead: the map \"pipe.map\" is not a regular file (a FIFO, device or socket)"},
        {"shortland.map", "", 1, "Keystead: the game's data or the map \"shortland.map\" is damaged"},
        {"longland.map", "", 1, "Keystead: the game's data or the map \"longland.map\" is damaged"},
        {"header32.map", "", 1, "Keystead: the game's data or the map \"header32.map\" is damaged"},
        {"header0.map", "", 1, "Keystead: the map \"header0.map\" cannot be opened"},
        {"header-1.map", "", 1, "Keystead: the map \"header-1.map\" cannot be opened"},
    };
    for (const auto& c : cases)
    {
        // Rows without bytes write nothing. A write would replace the maps made above and would
        // create absent.map, which has to be missing.
        if (c.m_Bytes.size())
            WriteBytes(folder.Path() / c.m_pName, c.m_Bytes);
        const SRun run = RunProgram(folder.Path(), {"--map", c.m_pName, "--ticks", "20"});
        EXPECT_EQ(run.m_iExit, c.m_iExit) << c.m_pName << "\n" << run.m_Err;
        EXPECT_NE(run.m_Err.find(c.m_pSaid), std::string::npos) << c.m_pName << "\n" << run.m_Err;
        EXPECT_EQ(run.m_Out.find("game over") != std::string::npos, c.m_iExit == 0) << c.m_pName;
        // A header size of -1 or 0 must not get as far as the line that announces the game.
        EXPECT_EQ(run.m_Out.find("by -1 cells"), std::string::npos) << c.m_pName;
        EXPECT_EQ(run.m_Out.find("by 0 cells"), std::string::npos) << c.m_pName;
    }
}
}  // namespace
