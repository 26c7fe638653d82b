// The map script in the program's game: what it prints, the halting rule
// across a save and a load, and the victory check that ends the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Main/tests/ProgramRun.h"
#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
namespace fs = std::filesystem;
using namespace ProgramRun;

// Two players on open grass; the first holds a manned castle, the second
// one too unless unguarded.
std::string DuelMap(const std::string& script, bool secondUnguarded)
{
    // The text is read line by line as map source: the grid, then an owner area and a player line
    // for each side, and the first castle at 16 16 inside player 1's area. Both players are set up
    // as human, and the resulting game depends on nothing but this text and the run's options.
    std::string source = "size 64\nplayers 2\nresources 2\nfill ground 16\nfill height 20\n"
                         "rect owner 4 4 35 35 1\nrect owner 44 44 59 59 2\n"
                         "player 1 roman 12 12 \"A\"\nplayer 2 viking 52 52 \"B\"\n"
                         "setup 0 \"Duel\" human:0 human:1\n"
                         "building 16 16 48 1 manned 2 1 0 0 0 0 0 0 0\n";
    // The second castle is the only difference between the two maps, so a test that compares them
    // sees the effect of that one line.
    if (!secondUnguarded)
        source += "building 48 48 48 2 manned 2 1 0 0 0 0 0 0 0\n";
    // The closing line is glued straight onto the script, so a script passed in has to end with a
    // newline of its own. An empty script leaves the whole section out.
    if (!script.empty())
        source += "script\n" + script + "end script\n";
    return source;
}

// Picks out what the script printed, in the order it was printed. Searching backwards from
// position 0 can match only at the start of a line, so the prefix inside some other line doesn't
// count.
std::vector<std::string> ScriptLines(const std::string& out)
{
    std::vector<std::string> lines;
    for (const std::string& line : Lines(out))
        if (line.rfind("Keystead: script, tick ", 0) == 0)
            lines.push_back(line);
    return lines;
}

TEST(ScriptGame, AHaltedScriptStaysHaltedAfterASaveAndALoad)
{
    // Maps and saves go into this folder, and each run gets the same one, so a later run finds
    // what an earlier one wrote.
    CTempFolder folder;
    // A counter outside Vars: a loaded game that ran the handler again
    // would start it from 1.
    const std::string script = "function T() n = (n or 0) + 1 print('handler ' .. n) "
                               "if n >= 3 then while 1 do end end end\n"
                               "function register_functions() reg_func(T) end\n"
                               "function new_game() request_event(T, 4) end\n";
    // The handler prints before it loops, so the third call still shows its line and then hangs in
    // the endless loop. The script is halted there: twenty ticks give three lines, with no handler
    // 4.
    WriteMapFile(CMapSource::Parse(DuelMap(script, false)), (folder.Path() / "hostile.map").string());
    // The save at tick 10 comes well after the halt at tick 3, so it holds a script that is
    // already halted. The run itself goes on to tick 20.
    const SRun first = RunProgram(folder.Path(), {"--map", "hostile.map", "--ticks", "20", "--save-at", "10",
                                                  "--save-as", "Halted.sav"});
    ASSERT_EQ(first.m_iExit, 0) << first.m_Err;
    EXPECT_EQ(ScriptLines(first.m_Out),
              (std::vector<std::string>{"Keystead: script, tick 1: handler 1", "Keystead: script, tick 2: handler 2",
                                        "Keystead: script, tick 3: handler 3"}));
    // The same game without the save: an equal end line also shows that saving doesn't disturb the
    // game.
    const SRun again = RunProgram(folder.Path(), {"--map", "hostile.map", "--ticks", "20"});
    const std::vector<std::string> a = Lines(first.m_Out);
    const std::vector<std::string> b = Lines(again.m_Out);
    // The sizes are unsigned, so the index size minus 2 would wrap on a shorter output. The last
    // line holds timing and differs between runs, which is why the one before it is compared.
    ASSERT_GE(a.size(), 3u);
    ASSERT_GE(b.size(), 3u);
    EXPECT_EQ(a[a.size() - 2], b[b.size() - 2]) << "the same game twice";

    // Ten more ticks after the save at tick 10 end at tick 20, where the unbroken run ended, so
    // the two end lines can be compared.
    const SRun loaded = RunProgram(folder.Path(), {"--load", "Halted.sav", "--ticks", "10"});
    ASSERT_EQ(loaded.m_iExit, 0) << loaded.m_Err;
    // A handler that ran again would print at once, so an empty list is enough to show that the
    // halt came through the save.
    EXPECT_TRUE(ScriptLines(loaded.m_Out).empty()) << loaded.m_Out;
    const std::vector<std::string> c = Lines(loaded.m_Out);
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[c.size() - 2], a[a.size() - 2]) << "the loaded game goes on as the unbroken one";
}

TEST(ScriptGame, TheVictoryCheckDecidesFromTick144AndEndsTheProgramThereUnlessTurnedOff)
{
    CTempFolder folder;
    // No script goes into either map, so a decision can come only from the program's own victory
    // check.
    WriteMapFile(CMapSource::Parse(DuelMap("", true)), (folder.Path() / "unguarded.map").string());
    WriteMapFile(CMapSource::Parse(DuelMap("", false)), (folder.Path() / "guarded.map").string());
    const SRun decided = RunProgram(folder.Path(), {"--map", "unguarded.map", "--ticks", "1000"});
    ASSERT_EQ(decided.m_iExit, 0) << decided.m_Err;
    const std::vector<std::string> lines = Lines(decided.m_Out);
    ASSERT_GE(lines.size(), 3u) << decided.m_Out;
    // The output closes with the decision, the game over line and the timing line, in that order,
    // so the decision is third from the end. The end at tick 144 out of 1000 shows that the
    // program stopped there.
    EXPECT_EQ(lines[lines.size() - 3], "Keystead: the game was decided at tick 144: team 1.") << decided.m_Out;
    EXPECT_EQ(lines[lines.size() - 2].rfind("Keystead: game over, tick 144:", 0), 0u) << decided.m_Out;

    // The same unguarded map that was decided above now has to run through all 1000 ticks.
    const SRun off = RunProgram(folder.Path(), {"--map", "unguarded.map", "--ticks", "1000", "--victory", "off"});
    ASSERT_EQ(off.m_iExit, 0) << off.m_Err;
    EXPECT_EQ(off.m_Out.find("decided"), std::string::npos) << off.m_Out;
    EXPECT_NE(off.m_Out.find("Keystead: game over, tick 1000:"), std::string::npos) << off.m_Out;

    // With a manned castle on both sides, the check finds no winner in 1000 ticks.
    const SRun guarded = RunProgram(folder.Path(), {"--map", "guarded.map", "--ticks", "1000"});
    ASSERT_EQ(guarded.m_iExit, 0) << guarded.m_Err;
    EXPECT_EQ(guarded.m_Out.find("decided"), std::string::npos) << guarded.m_Out;

    // No map is named here: the bad value alone has to end the program with exit code 2 and a
    // message that quotes it.
    const SRun wrong = RunProgram(folder.Path(), {"--victory", "maybe"});
    EXPECT_EQ(wrong.m_iExit, 2);
    EXPECT_NE(wrong.m_Err.find("--victory wants on or off, not \"maybe\""), std::string::npos) << wrong.m_Err;
}
}  // namespace

namespace
{
// A campaign's map finds its script in the installation's folder Script
// by the map's name; a single-player game with a script of its own looks
// for none.
TEST(ScriptGame, ACampaignMapRunsTheScriptFileOfItsName)
{
    CTempFolder folder;
    // The folder Script belongs to the installation and is shared, so the process id keeps this
    // file apart from real scripts and from another test process running at the same time.
    const std::string name = "kindtest" + std::to_string(::getpid());
    const fs::path scripts = fs::path(KS_GAME_DIR) / "Script";
    fs::create_directories(scripts);
    const fs::path file = scripts / (name + ".txt");
    WriteBytes(file, "function new_game() print('from the file') end\n");
    // The map carries a script of its own with a different text, so the printed line tells which
    // of the two was run.
    WriteMapFile(CMapSource::Parse(DuelMap("function new_game() print('from the map') end\n", false)),
                 (folder.Path() / (name + ".map")).string());
    const SRun campaign = RunProgram(folder.Path(), {"--map", name + ".map", "--ticks", "1", "--kind", "campaign"});
    const SRun single = RunProgram(folder.Path(), {"--map", name + ".map", "--ticks", "1"});
    const SRun wrong = RunProgram(folder.Path(), {"--kind", "multi"});
    // The file is removed before the first ASSERT, because a failed ASSERT leaves the test and the
    // file would stay in the installation. The error code form keeps a failed removal from
    // throwing.
    std::error_code ec;
    fs::remove(file, ec);
    ASSERT_EQ(campaign.m_iExit, 0) << campaign.m_Err;
    ASSERT_EQ(single.m_iExit, 0) << single.m_Err;
    // Both lines carry tick 0, since new_game runs before the first tick. Comparing whole lists
    // also shows that the other script didn't run as well.
    EXPECT_EQ(ScriptLines(campaign.m_Out), std::vector<std::string>{"Keystead: script, tick 0: from the file"});
    EXPECT_EQ(ScriptLines(single.m_Out), std::vector<std::string>{"Keystead: script, tick 0: from the map"});
    EXPECT_EQ(wrong.m_iExit, 2);
    EXPECT_NE(wrong.m_Err.find("--kind wants single, campaign or tutorial, not \"multi\""), std::string::npos);
}
}  // namespace

namespace
{
// The unit rows on a small world: a building placed, counted and deleted
// twice through the entity manager (the second finds nothing), settlers
// made around a cell and counted, and a thousand asked for every tick until
// the world is full.
TEST(ScriptGame, ScriptsMakeAndRemoveUnitsAndAFullWorldMakesNoMore)
{
    CTempFolder folder;
    // The two later AddBuilding calls are refused and return 0 each, which prints as 00. Delete
    // with 3 leaves the building, Delete with 0 removes it. Of the four AddSettlers calls only the
    // first makes anybody: the others fail on player 9, on 1001 settlers and on a cell at -1, so
    // the count is 5 and 0.
    const std::string script = "function new_game()\n"
                               "  b = Buildings.AddBuilding(26, 26, 1, 1)\n"
                               "  print('built ' .. Buildings.Amount(1, 1, 2) .. ' ' .. "
                               "(Buildings.GetFirstBuilding(1, 1) == b and b > 0 and 'first' or 'other') .. ' ' .. "
                               "Buildings.AddBuilding(26, 26, 1, 80) .. Buildings.AddBuilding(26, 26, 9, 1))\n"
                               "  Buildings.Delete(b, 3)\n"
                               "  print('kept ' .. Buildings.Amount(1, 1, 2))\n"
                               "  Buildings.Delete(b, 0)\n"
                               "  Buildings.Delete(b, 0)\n"
                               "  Settlers.AddSettlers(30, 30, 1, 1, 5)\n"
                               "  Settlers.AddSettlers(30, 30, 9, 1, 5)\n"
                               "  Settlers.AddSettlers(30, 30, 1, 1, 1001)\n"
                               "  Settlers.AddSettlers(-1, 30, 1, 1, 5)\n"
                               "  print('carriers ' .. Settlers.Amount(1, 1) .. ' ' .. Settlers.Amount(9, 1))\n"
                               "  request_event(Later, 4)\n"
                               "end\n"
                               "function Later()\n"
                               "  n = (n or 0) + 1\n"
                               "  if n == 2 then print('deleted ' .. Buildings.Amount(1, 1, 2) .. ' ' .. "
                               "Buildings.GetFirstBuilding(1, 1)) end\n"
                               "  Settlers.AddSettlers(30, 30, 1, 1, 1000)\n"
                               "  if n == 12 then print('carriers ' .. Settlers.Amount(1, 1)) end\n"
                               "end\n"
                               "function register_functions() reg_func(Later) end\n";
    WriteMapFile(CMapSource::Parse(DuelMap(script, false)), (folder.Path() / "units.map").string());
    // Later runs once a tick from tick 1, so its n equals the tick, and twelve ticks are just
    // enough to reach the print at n 12.
    const SRun run = RunProgram(folder.Path(), {"--map", "units.map", "--ticks", "12", "--victory", "off"});
    ASSERT_EQ(run.m_iExit, 0) << run.m_Err;
    const std::vector<std::string> lines = ScriptLines(run.m_Out);
    // This has to be an ASSERT, as the lines are indexed up to 4 below.
    ASSERT_EQ(lines.size(), 5u) << run.m_Out;
    EXPECT_EQ(lines[0], "Keystead: script, tick 0: built 1 first 00");
    EXPECT_EQ(lines[1], "Keystead: script, tick 0: kept 1");
    EXPECT_EQ(lines[2], "Keystead: script, tick 0: carriers 5 0");
    // The deletion is checked at tick 2 and not in new_game: by then the count is 0 and no first
    // building is found, although Delete was called twice.
    EXPECT_EQ(lines[3], "Keystead: script, tick 2: deleted 0 0");
    ASSERT_EQ(lines[4].rfind("Keystead: script, tick 12: carriers ", 0), 0u) << lines[4];
    // The count is the number behind the last space of the line.
    const int carriers = std::stoi(lines[4].substr(lines[4].rfind(' ') + 1));
    // Twelve requests of 1000 would give at least 12000 if each were met in full. A count below
    // that shows that some were cut short, and one above 1000 that more than a single request was
    // served.
    EXPECT_GT(carriers, 1000);
    EXPECT_LT(carriers, 12 * 1000) << "the world fills";
}
}  // namespace

namespace
{
// The lines a run printed after its start-up line (which names the trace
// file) up to its end, the machine's timing line left out.
std::vector<std::string> GameLines(const SRun& run)
{
    std::vector<std::string> lines = Lines(run.m_Out);
    // Emptiness is tested before each removal, because an output of one line is already empty
    // after the first.
    if (!lines.empty())
        lines.pop_back();
    if (!lines.empty())
        lines.erase(lines.begin());
    return lines;
}

// Keeps the script and decision lines of later ticks. A line of neither form is dropped, the game
// over line among them, so callers have to compare that one themselves.
std::vector<std::string> From(const std::vector<std::string>& lines, uint32_t tick)
{
    std::vector<std::string> after;
    for (const std::string& line : lines)
    {
        uint32_t at = 0;
        if (std::sscanf(line.c_str(), "Keystead: script, tick %u:", &at) == 1 ||
            std::sscanf(line.c_str(), "Keystead: the game was decided at tick %u:", &at) == 1)
        {
            // Strictly later: what was printed in the tick of the save belongs to the part before
            // it.
            if (at > tick)
                after.push_back(line);
        }
    }
    return after;
}

// The bundled script demonstration: its script counts deliveries and
// decides the game through its event-3 rule; the same in every run, and
// after a save and a load at any tick as in the unbroken game.
TEST(ScriptGame, TheScriptDemoDecidesForTheFirstCampTheSameWayInEveryRun)
{
    CTempFolder folder;
    const SRun first = RunProgram(folder.Path(), {"--map", "ScriptDemo", "--ticks", "6000"});
    const SRun second = RunProgram(folder.Path(), {"--map", "ScriptDemo", "--ticks", "6000"});
    ASSERT_EQ(first.m_iExit, 0) << first.m_Err;
    // Whole outputs are compared, so a difference in any tick's line shows, and not just one in
    // the result.
    EXPECT_EQ(GameLines(first), GameLines(second));
    const std::vector<std::string> lines = GameLines(first);
    const std::vector<std::string> script = ScriptLines(first.m_Out);
    ASSERT_GE(script.size(), 3u) << first.m_Out;
    EXPECT_EQ(script[0], "Keystead: script, tick 1: the first tick of a new game");
    uint32_t decided = 0;
    int team = -1;
    int decisions = 0;
    // Only a line that yields both numbers counts. The counter then makes sure that the game was
    // decided once and that the tick and team come from that line.
    for (const std::string& line : lines)
        if (std::sscanf(line.c_str(), "Keystead: the game was decided at tick %u: team %d.", &decided, &team) == 2)
            ++decisions;
    ASSERT_EQ(decisions, 1) << first.m_Out;
    EXPECT_EQ(team, 1);
    // The decision falls on a multiple of 8 and after tick 144, so it isn't the outcome of a check
    // at tick 144 itself.
    EXPECT_EQ(decided % 8, 0u);
    EXPECT_GT(decided, 144u);
    // The script's own message has to carry the tick of the decision, which ties the result to the
    // deliveries.
    EXPECT_NE(first.m_Out.find("tick " + std::to_string(decided) + ": five deliveries"), std::string::npos);
    EXPECT_NE(lines.back().find("game over, tick " + std::to_string(decided) + ":"), std::string::npos);

    const SRun off = RunProgram(folder.Path(), {"--map", "ScriptDemo", "--ticks", "6000", "--victory", "off"});
    ASSERT_EQ(off.m_iExit, 0) << off.m_Err;
    EXPECT_EQ(off.m_Out.find("decided"), std::string::npos);
    EXPECT_NE(off.m_Out.find("game over, tick 6000:"), std::string::npos);

    // One save right after the script's first line, and three around tick 144, where the victory
    // check begins to decide: just before, on and just after it.
    for (const uint32_t at : {1u, 143u, 144u, 145u})
    {
        const std::string name = "Demo" + std::to_string(at) + ".sav";
        // The run ends on the tick it saves, so nothing is played beyond the save.
        const SRun saved = RunProgram(folder.Path(), {"--map", "ScriptDemo", "--ticks", std::to_string(at), "--save-at",
                                                      std::to_string(at), "--save-as", name});
        ASSERT_EQ(saved.m_iExit, 0) << saved.m_Err;
        // The remaining ticks bring the loaded game to the same limit: a save at 144 leaves 5856
        // of the 6000.
        const SRun loaded = RunProgram(folder.Path(), {"--load", name, "--ticks", std::to_string(6000 - at)});
        ASSERT_EQ(loaded.m_iExit, 0) << loaded.m_Err;
        // Both sides are cut at the save, so lines printed up to that tick play no part.
        EXPECT_EQ(From(GameLines(loaded), at), From(lines, at)) << "saved after tick " << at;
        const std::vector<std::string> end = GameLines(loaded);
        ASSERT_FALSE(end.empty());
        // The end line is compared on its own, as From leaves it out.
        EXPECT_EQ(end.back(), lines.back()) << "saved after tick " << at;
    }
}
}  // namespace
