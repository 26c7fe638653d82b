// The program played from events files: two machines with different local
// players, or drawing different views, compute the same game from one
// command stream; its record plays the same run again; a loaded game goes
// on with the events after its tick; a damaged events file runs nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/KZMemChunk.h"
#include "BaseLib/MapFile.h"
#include "Main/EventsFile.h"
#include "Main/tests/ProgramRun.h"
#include "WorldCore/GameChunkGeneral.h"
#include "logic/GameChunkContinuation.h"

namespace
{
namespace fs = std::filesystem;
using namespace ProgramRun;

constexpr uint16_t GENERAL_CHUNK = 130;
constexpr uint16_t PLAYERS_CHUNK = 140;
constexpr size_t PLAYERS_LOCAL_ID = 4;  // after the player count
constexpr const char* MAP = "TwoIslands";

using TScript = std::vector<std::pair<int, std::string>>;

// An events file of (tick, line) in the order of the ticks.
std::string Script(TScript lines, const char* title)
{
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text = std::string("# ") + title + "\n";
    for (const auto& [tick, line] : lines)
        text += std::to_string(tick) + " " + line + "\n";
    return text;
}

// Both players' commands on the two islands: sites of player 1 beside his
// castle (one after the stop of the load test), units of both sent about, and a crush and a site of player 2
// that name nothing of theirs. (A line for a player the map lacks refuses the whole file.)
TScript CommandLines()
{
    TScript lines = {
        {3, "command 1 5025 64 30,62"},
        {40, "command 1 5025 64 36,70"},
        {41, "command 2 5025 64 96,60"},
        {400, "command 1 5025 64 28,58"},
        {131, "command 2 5002 3 0"},
    };
    for (int t = 97; t < 900; t += 97)
    {
        const int first = 1 + t % 30;
        lines.push_back({t, "command " + std::to_string(1 + t % 2) + " 5014 " + std::to_string(26 + t % 20) +
                                ",66 0 " + std::to_string(first) + " " + std::to_string(first + 1)});
    }
    return lines;
}

std::string CommandStream() { return Script(CommandLines(), "two machines' commands"); }

// The command lines of a record, as another machine receives them.
TScript CommandsOf(const std::string& record)
{
    std::vector<SEventLine> lines;
    std::string problem;
    EXPECT_TRUE(CEventsFile::Parse(record, lines, problem)) << problem;
    TScript commands;
    for (const SEventLine& line : lines)
        if (line.m_eKind == SEventLine::COMMAND)
        {
            const std::string text = CEventsFile::Format(line);
            commands.push_back({int(line.m_uTick), text.substr(text.find(' ') + 1)});
        }
    return commands;
}

using TChunks = std::map<std::pair<uint16_t, uint16_t>, std::vector<uint8_t>>;

TChunks ReadChunks(const fs::path& path)
{
    TChunks chunks;
    KZ::CMapFile file;
    file.Open(path.string(), KZ::CMapFile::OPEN_READ, true);
    for (const KZ::SChunkInfo& info : file.ListChunks())
    {
        uint32_t length = 0;
        const uint8_t* data = file.LoadChunk(info.m_uType, info.m_uSubId, nullptr, &length);
        EXPECT_TRUE(data) << path << " chunk " << info.m_uType;
        if (data)
            chunks[{info.m_uType, info.m_uSubId}].assign(data, data + length);
        file.ReleaseChunk(info.m_uType, info.m_uSubId);
    }
    file.Close();
    return chunks;
}

std::vector<uint8_t> Store(CGameChunkGeneral& record)
{
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    record.Save(chunk);
    chunk.BeginWrite(false);
    record.Save(chunk);
    return std::vector<uint8_t>(chunk.GetBuffer(), chunk.GetBuffer() + chunk.GetSize());
}

CGameChunkGeneral LoadGeneral(const std::vector<uint8_t>& bytes)
{
    CGameChunkGeneral record;
    CKZMemChunk chunk;
    chunk.BeginRead(bytes.data(), uint32_t(bytes.size()));
    record.Load(chunk);
    return record;
}

uint32_t ReadWord(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes.size() < at + 4 ? 0 : uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                                            uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

// Two saved games hold the same chunks byte for byte, but for the date and
// the local slot of the general information and the local player of the
// players' chunk, which must be the ones given, and the chunks named apart.
void ExpectSameSavedGames(const fs::path& a, const fs::path& b, uint8_t localA, uint8_t localB,
                          const std::set<uint16_t>& apart = {})
{
    TChunks first = ReadChunks(a);
    TChunks second = ReadChunks(b);
    for (TChunks* chunks : {&first, &second})
        std::erase_if(*chunks, [&](const auto& entry) { return apart.count(entry.first.first) != 0; });
    ASSERT_FALSE(first.empty()) << a;
    const std::pair<uint16_t, uint16_t> general{GENERAL_CHUNK, 0};
    ASSERT_TRUE(first.count(general) && second.count(general));
    CGameChunkGeneral infoA = LoadGeneral(first[general]);
    CGameChunkGeneral infoB = LoadGeneral(second[general]);
    EXPECT_EQ(infoA.m_byLocalSlot, localA);
    EXPECT_EQ(infoB.m_byLocalSlot, localB);
    // The record stores what it read, so that only the two fields are masked.
    EXPECT_EQ(Store(infoA), first[general]);
    infoB.m_acDate = infoA.m_acDate;
    infoB.m_byLocalSlot = infoA.m_byLocalSlot;
    second[general] = Store(infoB);
    std::vector<uint8_t>& playersA = first[{PLAYERS_CHUNK, 0}];
    std::vector<uint8_t>& playersB = second[{PLAYERS_CHUNK, 0}];
    EXPECT_EQ(ReadWord(playersA, PLAYERS_LOCAL_ID), localA + 1u);
    EXPECT_EQ(ReadWord(playersB, PLAYERS_LOCAL_ID), localB + 1u);
    if (playersB.size() >= PLAYERS_LOCAL_ID + 4 && playersA.size() >= PLAYERS_LOCAL_ID + 4)
        std::copy_n(playersA.begin() + PLAYERS_LOCAL_ID, 4, playersB.begin() + PLAYERS_LOCAL_ID);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [key, bytes] : first)
    {
        const auto other = second.find(key);
        ASSERT_NE(other, second.end()) << "chunk " << key.first << " missing";
        const auto diff = std::mismatch(bytes.begin(), bytes.end(), other->second.begin(), other->second.end());
        EXPECT_TRUE(diff.first == bytes.end() && diff.second == other->second.end())
            << "chunk " << key.first << "/" << key.second << " differs at byte " << (diff.first - bytes.begin())
            << " of " << bytes.size() << "/" << other->second.size();
    }
}

// The report lines of a run from its first tick on, without the duration.
std::vector<std::string> Report(const SRun& run)
{
    std::vector<std::string> lines = Lines(run.m_Out);
    EXPECT_GE(lines.size(), 3u) << run.m_Out;
    if (lines.size() < 3)
        return {};
    return std::vector<std::string>(lines.begin() + 2, lines.end() - 1);
}

class EventsProgram : public ::testing::Test
{
protected:
    void SetUp() override { WriteBytes(m_Folder.Path() / "commands.txt", CommandStream()); }

    // A run in a folder of its own with the commands file, saving at its end.
    SRun Play(CTempFolder& folder, std::vector<std::string> words, uint32_t ticks = 900, const char* map = MAP)
    {
        fs::copy_file(m_Folder.Path() / "commands.txt", folder.Path() / "commands.txt",
                      fs::copy_options::overwrite_existing);
        const std::vector<std::string> common = {"--map",     map,       "--ticks",   std::to_string(ticks),
                                                 "--every",   "1",       "--save-at", std::to_string(ticks),
                                                 "--save-as", "End.exe"};
        words.insert(words.end(), common.begin(), common.end());
        SRun run = RunProgram(folder.Path(), words);
        EXPECT_EQ(run.m_iExit, 0) << run.m_Err;
        // A run that stops early says once that the later lines are not played.
        if (!run.m_Err.empty())
        {
            EXPECT_EQ(Lines(run.m_Err).size(), 1u) << run.m_Err;
        }
        EXPECT_TRUE(run.m_Err.empty() || run.m_Err.rfind("Keystead: not played: ", 0) == 0) << run.m_Err;
        return run;
    }

    static fs::path SavedGame(const CTempFolder& folder) { return folder.Path() / "Save" / "End.exe"; }

    CTempFolder m_Folder;
};

TEST_F(EventsProgram, TwoMachinesWithDifferentLocalPlayersPlayOneCommandStreamAlike)
{
    CTempFolder first, second, idle;
    const SRun a = Play(first, {"--events", "commands.txt", "--player", "1"});
    const SRun b = Play(second, {"--events", "commands.txt", "--player", "2"});
    const SRun none = Play(idle, {});
    const std::vector<std::string> report = Report(a);
    ASSERT_EQ(report.size(), 901u) << a.m_Out;
    EXPECT_EQ(Report(b), report);
    // The commands change the game: without them it goes another way.
    const std::vector<std::string> idleReport = Report(none);
    ASSERT_EQ(idleReport.size(), report.size());
    EXPECT_EQ(idleReport[0], report[0]) << "before the first command";
    EXPECT_NE(idleReport[5], report[5]) << "after the first site";
    ExpectSameSavedGames(SavedGame(first), SavedGame(second), 0, 1);
}

// Each machine's player looks around on his own: selects his castle and
// units, opens dialogs, starts placing a building and leaves it; the first
// also places a site by click, whose command the second receives as the
// network delivers it, from the first one's record.
TEST_F(EventsProgram, TwoMachinesWithDifferentInterfaceEventsPlayOneCommandStreamAlike)
{
    TScript first = CommandLines();
    const TScript firstLooks = {
        {10, "event 477 0 42,61"},            // his castle: its dialog
        {12, "event 478 26,60 40,70"},        // a box over his people
        {30, "event 432 0 0"},                // the goods statistic
        {50, "event 437 0 64"},               // placing an eye-catcher
        {51, "mouse 33,60"},
        {60, "mouse 34,66"},
        {70, "event 477 0 33,60"},            // placed by click
        {80, "event 477 0 33,60"},            // the site selected
        {81, "event 407 0 0"},                // urgent
        {120, "event 437 0 65"},              // placing again, and leaving it
        {121, "mouse 30,70"},
        {150, "event 480 0 30,70"},
        {200, "event 426 0 34,66"},
    };
    first.insert(first.end(), firstLooks.begin(), firstLooks.end());
    CTempFolder one, two;
    WriteBytes(one.Path() / "looks.txt", Script(first, "the first machine"));
    Play(one, {"--events", "looks.txt", "--player", "1", "--record", "record.txt", "--draw", "20,50"});
    const std::string record = ReadText(one.Path() / "record.txt");
    TScript second = CommandsOf(record);
    const auto own = std::find_if(second.begin(), second.end(),
                                  [](const auto& l) { return l.second.rfind("command 1 5025 64 ", 0) == 0 && l.first == 72; });
    // A command made while tick T runs runs in tick T + 2.
    EXPECT_NE(own, second.end()) << "the click of tick 70 placed a site in tick 72:\n" << record;
    const TScript secondLooks = {
        {5, "event 477 0 106,57"},  // his castle
        {6, "event 402 0 0"},
        {20, "event 437 0 64"},     // placement mode, never placed
        {21, "mouse 100,60"},
        {90, "mouse 98,66"},
        {140, "event 401 0 0"},
        {160, "event 478 90,50 110,70"},
        {300, "event 429 0 0"},     // the settler statistic
        {310, "event 434 7 0"},     // the good distribution
        {400, "event 480 0 100,60"},
    };
    second.insert(second.end(), secondLooks.begin(), secondLooks.end());
    WriteBytes(two.Path() / "looks.txt", Script(second, "the second machine"));
    const SRun a = Play(one, {"--events", "looks.txt", "--player", "1", "--draw", "20,50"});
    const SRun b = Play(two, {"--events", "looks.txt", "--player", "2"});
    const std::vector<std::string> report = Report(a);
    ASSERT_EQ(report.size(), 901u) << a.m_Out;
    EXPECT_EQ(Report(b), report);
    ExpectSameSavedGames(SavedGame(one), SavedGame(two), 0, 1);
}

// The homestead scenario stored at many ticks, among them while a box is
// dragged and in placement mode, stores what the same commands without the
// interface store at that tick, and loaded and fed the record of the run
// that never stopped, goes on as that run.
TEST_F(EventsProgram, TheScenarioStoredAtAnyTickGoesOnFromItsRecord)
{
    const TScript scenario = {
        {20, "event 437 0 64"},
        {21, "mouse 32,32"},
        {30, "event 477 0 32,32"},
        {34, "event 477 0 32,32"},
        {36, "event 407 0 0"},
        {300, "event 478 20,20 40,40"},  // never finished: no frame is drawn
        {500, "event 437 0 65"},         // and placing till the end
        {501, "mouse 30,36"},
        {700, "mouse 36,30"},
    };
    constexpr uint32_t END = 900;
    CTempFolder whole;
    WriteBytes(whole.Path() / "scenario.txt", Script(scenario, "the homestead"));
    const SRun straight = Play(whole, {"--events", "scenario.txt", "--record", "record.txt"}, END, "Homestead");
    const std::vector<std::string> report = Report(straight);
    ASSERT_EQ(report.size(), END + 1);
    const std::string record = ReadText(whole.Path() / "record.txt");
    const std::string commands = Script(CommandsOf(record), "the scenario's commands");
    // The click of tick 30 places the site in tick 32.
    ASSERT_NE(commands.find("\n32 command 1 5025 64"), std::string::npos) << record;

    // A click's command runs two ticks after it: stored after ticks 30 and
    // 36, the game carries it in its continuation chunk, where the plain
    // game has it still in its events file; fed the record, the loaded
    // game takes it from its own store, not again from the record.
    const auto waitingAt = [](uint32_t stop) { return stop == 30u || stop == 36u; };
    for (const uint32_t stop : {25u, 30u, 36u, 100u, 301u, 502u, 777u})
    {
        SCOPED_TRACE("stored after tick " + std::to_string(stop));
        CTempFolder interface, plain;
        WriteBytes(interface.Path() / "scenario.txt", Script(scenario, "the homestead"));
        WriteBytes(plain.Path() / "scenario-commands.txt", commands);
        Play(interface, {"--events", "scenario.txt"}, stop, "Homestead");
        Play(plain, {"--events", "scenario-commands.txt"}, stop, "Homestead");
        ExpectSameSavedGames(SavedGame(interface), SavedGame(plain), 0, 0,
                             waitingAt(stop) ? std::set<uint16_t>{CGameChunkContinuation::CHUNK_ID}
                                             : std::set<uint16_t>{});

        std::string fed;
        std::istringstream lines(record);
        for (std::string line; std::getline(lines, line);)
        {
            const bool waiting = !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
                                 line.find(" command ") != std::string::npos &&
                                 std::stoul(line) > stop && std::stoul(line) <= stop + 2;
            if (!waiting)
                fed += line + "\n";
        }
        EXPECT_EQ(fed.size() < record.size(), waitingAt(stop)) << "the commands the store carries";
        WriteBytes(interface.Path() / "record.txt", fed);
        const SRun loaded =
            RunProgram(interface.Path(), {"--load", "End.exe", "--events", "record.txt", "--ticks",
                                          std::to_string(END - stop), "--every", "1", "--save-at",
                                          std::to_string(END), "--save-as", "End.exe"});
        ASSERT_EQ(loaded.m_iExit, 0) << loaded.m_Err;
        EXPECT_EQ(Report(loaded), std::vector<std::string>(report.begin() + stop, report.end()));
    }
}

// A game saved right after a click, while the command the click made waits
// for its tick, carries the command and goes on after loading as the run
// that never stopped.
TEST_F(EventsProgram, AGameSavedRightAfterAClickGoesOnAsTheUninterruptedOne)
{
    const TScript scenario = {{20, "event 437 0 64"}, {21, "mouse 32,32"}, {30, "event 477 0 32,32"}};
    constexpr uint32_t END = 120;
    CTempFolder whole;
    WriteBytes(whole.Path() / "scenario.txt", Script(scenario, "a click"));
    const SRun straight = Play(whole, {"--events", "scenario.txt"}, END, "Homestead");
    const std::vector<std::string> report = Report(straight);
    ASSERT_EQ(report.size(), END + 1);
    // The site stands from tick 32 on: two ticks after the click.
    const auto buildings = [&](uint32_t tick) { return report.at(tick - 1).substr(report.at(tick - 1).find("buildings")); };
    ASSERT_NE(buildings(31), buildings(32)) << straight.m_Out;
    ASSERT_EQ(buildings(32), buildings(END - 1));
    for (const uint32_t stop : {30u, 31u})
    {
        SCOPED_TRACE("saved after tick " + std::to_string(stop));
        CTempFolder stopped;
        WriteBytes(stopped.Path() / "scenario.txt", Script(scenario, "a click"));
        Play(stopped, {"--events", "scenario.txt"}, stop, "Homestead");
        const SRun loaded = RunProgram(stopped.Path(), {"--load", "End.exe", "--ticks", std::to_string(END - stop),
                                                        "--every", "1", "--save-at", std::to_string(END),
                                                        "--save-as", "End.exe"});
        ASSERT_EQ(loaded.m_iExit, 0) << loaded.m_Err;
        EXPECT_EQ(Report(loaded), std::vector<std::string>(report.begin() + stop, report.end()));
    }
}

TEST_F(EventsProgram, DrawPassesAtTwoViewsChangeNothing)
{
    CTempFolder plain, west, east;
    const SRun a = Play(plain, {"--events", "commands.txt"});
    const SRun b = Play(west, {"--events", "commands.txt", "--draw", "20,50"});
    const SRun c = Play(east, {"--events", "commands.txt", "--draw", "90,40"});
    const std::vector<std::string> report = Report(a);
    ASSERT_EQ(report.size(), 901u);
    EXPECT_EQ(Report(b), report);
    EXPECT_EQ(Report(c), report);
    ExpectSameSavedGames(SavedGame(plain), SavedGame(west), 0, 0);
    ExpectSameSavedGames(SavedGame(plain), SavedGame(east), 0, 0);
}

TEST_F(EventsProgram, ARecordFedBackPlaysTheSameRun)
{
    CTempFolder recorded, replayed;
    const SRun a = Play(recorded, {"--events", "commands.txt", "--record", "record.txt", "--draw", "20,50"});
    const std::string record = ReadText(recorded.Path() / "record.txt");
    // Every command of the stream stands in the record at its tick, as the
    // writer writes it.
    std::vector<SEventLine> commands;
    std::string problem;
    ASSERT_TRUE(CEventsFile::Parse(CommandStream(), commands, problem)) << problem;
    std::vector<SEventLine> lines;
    ASSERT_TRUE(CEventsFile::Parse(record, lines, problem)) << problem;
    std::vector<SEventLine> recordedCommands;
    for (const SEventLine& line : lines)
        if (line.m_eKind == SEventLine::COMMAND)
            recordedCommands.push_back(line);
    EXPECT_TRUE(recordedCommands == commands) << record;

    WriteBytes(replayed.Path() / "record.txt", record);
    const SRun b = Play(replayed, {"--events", "record.txt"});
    EXPECT_EQ(Report(b), Report(a));
    ExpectSameSavedGames(SavedGame(recorded), SavedGame(replayed), 0, 0);
}

TEST_F(EventsProgram, ALoadedGameGoesOnWithTheEventsAfterItsTick)
{
    // Stored after a tick with a command (97 * 3): that command is past.
    constexpr uint32_t STOP = 291;
    CTempFolder straight, stopped;
    const SRun whole = Play(straight, {"--events", "commands.txt"});
    Play(stopped, {"--events", "commands.txt"}, STOP);
    fs::rename(SavedGame(stopped), stopped.Path() / "Save" / "Mid.exe");
    const SRun loaded =
        RunProgram(stopped.Path(), {"--load", "Mid.exe", "--events", "commands.txt", "--ticks",
                                    std::to_string(900 - STOP), "--every", "1", "--save-at", "900", "--save-as", "End.exe"});
    ASSERT_EQ(loaded.m_iExit, 0) << loaded.m_Err;
    const std::vector<std::string> report = Report(whole);
    ASSERT_EQ(report.size(), 901u);
    EXPECT_EQ(Report(loaded), std::vector<std::string>(report.begin() + STOP, report.end()));
}

TEST_F(EventsProgram, ADamagedEventsFileOrRecordRunsNothing)
{
    CTempFolder folder;
    WriteBytes(folder.Path() / "bad.txt", "3 command 1 5025 64 30,62\n9 command 1 5025 64\n");
    const SRun bad = RunProgram(folder.Path(), {"--events", "bad.txt", "--save-at", "10", "--save-as", "A.exe"});
    EXPECT_EQ(bad.m_iExit, 1);
    EXPECT_EQ(bad.m_Err, "Keystead: the events file \"bad.txt\", line 2: the line ends where the second parameter "
                         "should follow; nothing was run.\n");
    EXPECT_EQ(bad.m_Out.find("game on"), std::string::npos) << bad.m_Out;
    EXPECT_FALSE(fs::exists(folder.Path() / "Save"));

    fs::create_directories(folder.Path() / "taken");
    const SRun record = RunProgram(folder.Path(), {"--record", "taken"});
    EXPECT_EQ(record.m_iExit, 1);
    EXPECT_NE(record.m_Err.find("the record \"taken\" cannot be written"), std::string::npos) << record.m_Err;
    EXPECT_EQ(record.m_Out.find("game on"), std::string::npos) << record.m_Out;

    const SRun seat = RunProgram(folder.Path(), {"--map", MAP, "--player", "3"});
    EXPECT_EQ(seat.m_iExit, 1);
    EXPECT_EQ(seat.m_Err, "Keystead: --player 3 names no player of the game: it has two.\n");
}
}  // namespace
