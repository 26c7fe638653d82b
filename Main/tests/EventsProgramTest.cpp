// The program played from events files: two machines with different local
// players, or drawing different views, compute the same game from one
// command stream; its record plays the same run again; a loaded game goes
// on with the events after its tick; a damaged events file runs nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/KZMemChunk.h"
#include "BaseLib/MapFile.h"
#include "Main/EventsFile.h"
#include "Main/tests/ProgramRun.h"
#include "WorldCore/GameChunkGeneral.h"

namespace
{
namespace fs = std::filesystem;
using namespace ProgramRun;

constexpr uint16_t GENERAL_CHUNK = 130;
constexpr uint16_t PLAYERS_CHUNK = 140;
constexpr size_t PLAYERS_LOCAL_ID = 4;  // after the player count
constexpr const char* MAP = "TwoIslands";

// Both players' commands on the two islands: sites of player 1 beside his
// castle, units of both sent about, a crush and a site of player 2 that
// name nothing of theirs, and a command of a player who does not play.
std::string CommandStream()
{
    std::vector<std::pair<int, std::string>> lines = {
        {3, "command 1 5025 64 30,62"},
        {40, "command 1 5025 64 36,70"},
        {41, "command 2 5025 64 96,60"},
        {131, "command 2 5002 3 0"},
        {262, "command 5 5003 1 0"},
    };
    for (int t = 97; t < 900; t += 97)
    {
        const int first = 1 + t % 30;
        lines.push_back({t, "command " + std::to_string(1 + t % 2) + " 5014 " + std::to_string(26 + t % 20) +
                                ",66 0 " + std::to_string(first) + " " + std::to_string(first + 1)});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text = "# two machines' commands\n";
    for (const auto& [tick, line] : lines)
        text += std::to_string(tick) + " " + line + "\n";
    return text;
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
// players' chunk, which must be the ones given.
void ExpectSameSavedGames(const fs::path& a, const fs::path& b, uint8_t localA, uint8_t localB)
{
    TChunks first = ReadChunks(a);
    TChunks second = ReadChunks(b);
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
    SRun Play(CTempFolder& folder, std::vector<std::string> words, uint32_t ticks = 900)
    {
        fs::copy_file(m_Folder.Path() / "commands.txt", folder.Path() / "commands.txt",
                      fs::copy_options::overwrite_existing);
        const std::vector<std::string> common = {"--map",     MAP,       "--ticks",   std::to_string(ticks),
                                                 "--every",   "1",       "--save-at", std::to_string(ticks),
                                                 "--save-as", "End.exe"};
        words.insert(words.end(), common.begin(), common.end());
        SRun run = RunProgram(folder.Path(), words);
        EXPECT_EQ(run.m_iExit, 0) << run.m_Err;
        EXPECT_EQ(run.m_Err, "");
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
    CTempFolder straight, stopped;
    const SRun whole = Play(straight, {"--events", "commands.txt"});
    Play(stopped, {"--events", "commands.txt"}, 300);
    fs::rename(SavedGame(stopped), stopped.Path() / "Save" / "Mid.exe");
    const SRun loaded = RunProgram(stopped.Path(), {"--load", "Mid.exe", "--events", "commands.txt", "--ticks", "600",
                                                    "--every", "1", "--save-at", "900", "--save-as", "End.exe"});
    ASSERT_EQ(loaded.m_iExit, 0) << loaded.m_Err;
    const std::vector<std::string> report = Report(whole);
    ASSERT_EQ(report.size(), 901u);
    EXPECT_EQ(Report(loaded), std::vector<std::string>(report.begin() + 300, report.end()));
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
