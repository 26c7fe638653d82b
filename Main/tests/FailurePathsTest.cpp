// The program where a run goes wrong before or around the game: files that
// are not files (each under a timer, so that an open that waits fails the
// test instead of hanging it), outputs that would overwrite inputs, saves
// that could never happen or would fail late, and a link planted where a
// save writes its temporary file.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BaseLib/MapFile.h"
#include "BaseLib/SaveFile.h"
#include "Main/tests/ProgramRun.h"

namespace
{
namespace fs = std::filesystem;
// What every refusal of the command line ends with.
#define HELP_POINTER "; \"Keystead --help\" lists the options."
using namespace ProgramRun;

constexpr unsigned TIMEOUT_SECONDS = 20;
constexpr int TIMED_OUT = 128 + SIGALRM;

// Runs the program in the folder as RunProgram does, ended by a timer after
// TIMEOUT_SECONDS; `inChild` runs in the program's process just before it
// starts (it knows the program's process id).
SRun RunTimed(const fs::path& folder, const std::vector<std::string>& words,
              const std::function<void()>& inChild = {})
{
    return RunProgram(folder, words, {}, inChild, TIMEOUT_SECONDS);
}

// A whole installation in the working folder: the archives, the maps, the
// configuration, the saved-game stub and the logo files.
class CInstallation : public CTempFolder
{
public:
    CInstallation()
    {
        const fs::path game = KS_GAME_DIR;
        for (const char* file : {"game.lib", "gfx.lib"})
            fs::copy_file(game / file, Path() / file);
        for (const char* folder : {"Map", "Config", "gamedata", "Logo"})
            fs::copy(game / folder, Path() / folder);
    }

    void Replace(const char* file, const std::string& bytes) const
    {
        fs::remove(Path() / file);
        WriteBytes(Path() / file, bytes);
    }
    void MakeFifo(const char* file) const
    {
        fs::remove(Path() / file);
        fs::create_directories((Path() / file).parent_path());
        ASSERT_EQ(::mkfifo((Path() / file).c_str(), 0600), 0) << file;
    }
};

bool Said(const SRun& run, const std::string& text) { return run.m_Err.find(text) != std::string::npos; }

bool Played(const SRun& run) { return run.m_Out.find("game over") != std::string::npos; }

const std::vector<std::string> SAVE_AT_5 = {"--ticks", "5", "--save-at", "5", "--save-as", "A.exe"};
}  // namespace

// A copy of a saved game with one chunk replaced (or left out when the
// bytes are empty), its checksums written anew.
void CopyWithChunk(const fs::path& from, const fs::path& to, uint16_t id, const std::vector<uint8_t>& bytes)
{
    CSaveFile::SetStubPath(std::string(KS_GAME_DIR) + "/gamedata/map.dat");
    KZ::CMapFile source;
    source.Open(from.string(), KZ::CMapFile::OPEN_READ, true);
    KZ::CMapFile copy;
    copy.Open(to.string(), KZ::CMapFile::OPEN_WRITE | KZ::CMapFile::OPEN_SAVED_GAME, false);
    for (const KZ::SChunkInfo& chunk : source.ListChunks())
    {
        uint32_t length = 0, count = 0;
        const uint8_t* data = source.LoadChunk(chunk.m_uType, chunk.m_uSubId, &count, &length);
        if (chunk.m_uType != id)
            copy.WriteChunk(chunk.m_uType, chunk.m_uSubId, length, data, count);
        else if (!bytes.empty())
            copy.WriteChunk(id, chunk.m_uSubId, uint32_t(bytes.size()), bytes.data(), count);
        source.ReleaseChunk(chunk.m_uType, chunk.m_uSubId);
    }
    copy.Close();
    source.Close();
}

std::vector<uint8_t> ChunkOf(const fs::path& path, uint16_t id)
{
    KZ::CMapFile file;
    file.Open(path.string(), KZ::CMapFile::OPEN_READ, true);
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(id, 0, nullptr, &length);
    std::vector<uint8_t> bytes = data ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>();
    if (data)
        file.ReleaseChunk(id, 0);
    file.Close();
    return bytes;
}

// Nobody writes into any of the FIFOs: an open that waits for a writer
// never returns, and the timer ends the program.
TEST(FailurePaths, AFifoInAFilesPlaceIsRefusedAtOnceWithItsName)
{
    struct SCase
    {
        const char* m_pFifo;
        std::vector<std::string> m_Words;
        const char* m_pSaid;
    };
    const SCase cases[] = {
        {"Save/Fifo.exe", {"--load", "Fifo.exe", "--ticks", "5"}, "the saved game \"Fifo.exe\" cannot be read"},
        {"gfx.lib", {"--ticks", "5"}, "gfx.lib"},
        {"pipe.map", {"--map", "pipe.map", "--ticks", "5"}, "is not a regular file"},
        {"events.txt", {"--events", "events.txt", "--ticks", "5"}, "events.txt"},
        {"gamedata/map.dat", SAVE_AT_5,
         "map.dat\" is not a regular file (a FIFO, a device or a socket), and every save copies it"},
        {"Logo/1.p45", SAVE_AT_5,
         "1.p45\" is not a regular file (a FIFO, a device or a socket), and every save copies it"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pFifo);
        CInstallation installation;
        installation.MakeFifo(c.m_pFifo);
        const SRun run = RunTimed(installation.Path(), c.m_Words);
        ASSERT_NE(run.m_iExit, TIMED_OUT) << "the program waited on the FIFO";
        EXPECT_EQ(run.m_iExit, 1) << run.m_Err;
        EXPECT_TRUE(Said(run, c.m_pSaid)) << run.m_Err;
        EXPECT_FALSE(Played(run)) << run.m_Out;
    }
}

// The record names one of the files the run reads, through another
// spelling, a link or a hard link: refused with the options, and the input
// is as it was.
TEST(FailurePaths, ARecordThatIsAnInputIsRefusedBeforeAnythingRuns)
{
    CTempFolder folder;
    const std::string events = "# the interface does nothing\n";
    WriteBytes(folder.Path() / "ev.txt", events);
    fs::create_symlink("ev.txt", folder.Path() / "link.txt");
    fs::create_hard_link(folder.Path() / "ev.txt", folder.Path() / "hard.txt");
    const std::string map = ReadText(fs::path(KS_GAME_DIR) / "Map/TestSmall.map");
    WriteBytes(folder.Path() / "my.map", map);
    const std::vector<std::vector<std::string>> cases = {
        {"--events", "ev.txt", "--record", "./ev.txt"},
        {"--events", "ev.txt", "--record", "link.txt"},
        {"--events", "ev.txt", "--record", "hard.txt"},
        {"--map", "my.map", "--record", "./my.map"},
    };
    for (const std::vector<std::string>& words : cases)
    {
        SCOPED_TRACE(words[3]);
        const SRun run = RunTimed(folder.Path(), words);
        EXPECT_EQ(run.m_iExit, 2) << run.m_Err;
        EXPECT_EQ(run.m_Err.rfind("Keystead: --record \"" + words[3] + "\" is the file " + words[0] +
                                      " reads: the record would overwrite it; \"Keystead --help\" lists the options.\n",
                                  0),
                  0u)
            << run.m_Err;
        EXPECT_EQ(ReadText(folder.Path() / "ev.txt"), events);
        EXPECT_EQ(ReadText(folder.Path() / "my.map"), map);
        EXPECT_FALSE(fs::exists(folder.Path() / "Log")) << "nothing started";
    }
    // Another file is a record as before.
    const SRun run = RunTimed(folder.Path(), {"--events", "ev.txt", "--record", "rec.txt", "--ticks", "5"});
    EXPECT_EQ(run.m_iExit, 0) << run.m_Err;
    EXPECT_EQ(ReadText(folder.Path() / "ev.txt"), events);
    EXPECT_EQ(ReadText(folder.Path() / "rec.txt").rfind("# ", 0), 0u);
}

// A run that never starts its game leaves an older record as it was.
TEST(FailurePaths, ARecordIsWrittenOnlyOnceTheGameStarted)
{
    CTempFolder folder;
    const std::string old = "# an older record\n";
    WriteBytes(folder.Path() / "old.txt", old);
    WriteBytes(folder.Path() / "bad.map", "no map at all");
    const std::vector<std::vector<std::string>> refused = {
        {"--map", "bad.map", "--record", "old.txt", "--ticks", "5"},
        {"--load", "Missing.exe", "--record", "old.txt", "--ticks", "5"},
    };
    for (const std::vector<std::string>& words : refused)
    {
        SCOPED_TRACE(words[1]);
        const SRun run = RunTimed(folder.Path(), words);
        EXPECT_EQ(run.m_iExit, 1) << run.m_Err;
        EXPECT_EQ(ReadText(folder.Path() / "old.txt"), old);
    }
    const SRun run = RunTimed(folder.Path(), {"--record", "old.txt", "--ticks", "5"});
    EXPECT_EQ(run.m_iExit, 0) << run.m_Err;
    EXPECT_NE(ReadText(folder.Path() / "old.txt"), old);
}

// A save the run can never make is a wrong command line: the tick past the
// run (new or loaded), no tick at all, a name that names no file of Save.
TEST(FailurePaths, ASaveThatCanNeverHappenIsRefusedWithTheOptions)
{
    CTempFolder folder;
    const SRun mid = RunTimed(folder.Path(), {"--ticks", "10", "--save-at", "10", "--save-as", "Mid.exe"});
    ASSERT_EQ(mid.m_iExit, 0) << mid.m_Err;
    struct SCase
    {
        std::vector<std::string> m_Words;
        int m_iExit;
        const char* m_pFirstLine;  // of standard error; none for a run
    };
    const SCase cases[] = {
        {{"--ticks", "20", "--save-at", "20", "--save-as", "B.exe"}, 0, nullptr},
        {{"--ticks", "20", "--save-at", "21", "--save-as", "B.exe"}, 2,
         "Keystead: --save-at 21 is after the run's last tick 20: the game would never be saved" HELP_POINTER},
        {{"--ticks", "0", "--save-at", "1", "--save-as", "B.exe"}, 2,
         "Keystead: --save-at with --ticks 0: no tick runs, the game would never be saved" HELP_POINTER},
        // The loaded game goes on from tick 10: ticks 11 to 15.
        {{"--load", "Mid.exe", "--ticks", "5", "--save-at", "10", "--save-as", "B.exe"}, 2,
         "Keystead: --save-at 10 is no tick of the run, which goes from tick 11 to tick 15: the game would never be "
         "saved."},
        {{"--load", "Mid.exe", "--ticks", "5", "--save-at", "11", "--save-as", "B.exe"}, 0, nullptr},
        {{"--load", "Mid.exe", "--ticks", "5", "--save-at", "15", "--save-as", "B.exe"}, 0, nullptr},
        {{"--load", "Mid.exe", "--ticks", "5", "--save-at", "16", "--save-as", "B.exe"}, 2,
         "Keystead: --save-at 16 is no tick of the run, which goes from tick 11 to tick 15: the game would never be "
         "saved."},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Words[0] + " " + c.m_Words[1] + " save at " + c.m_Words[5]);
        fs::remove(folder.Path() / "Save/B.exe");
        const SRun run = RunTimed(folder.Path(), c.m_Words);
        EXPECT_EQ(run.m_iExit, c.m_iExit) << run.m_Err;
        EXPECT_EQ(fs::exists(folder.Path() / "Save/B.exe"), c.m_iExit == 0);
        if (c.m_pFirstLine)
        {
            EXPECT_EQ(Lines(run.m_Err).at(0), c.m_pFirstLine);
            EXPECT_FALSE(Played(run));
        }
    }
    for (const char* name : {"x/y", "../escape", "/tmp/absolute.exe", ".", "a\\b", "Save\\..\\up"})
    {
        SCOPED_TRACE(name);
        CTempFolder fresh;
        const SRun run = RunTimed(fresh.Path(), {"--ticks", "5", "--save-at", "5", "--save-as", name});
        EXPECT_EQ(run.m_iExit, 2);
        EXPECT_EQ(Lines(run.m_Err).at(0), std::string("Keystead: --save-as wants a plain file name for the folder "
                                                      "Save (no folder, \"..\", \"/\" or \"\\\"), not \"") +
                                              name + "\"" HELP_POINTER);
        EXPECT_FALSE(fs::exists(fresh.Path() / "Log")) << "nothing started";
    }
}

// The stub and the logo files that every save copies are checked when the
// options ask for a save, before the first tick; without a save the same
// installation plays.
TEST(FailurePaths, WhatASaveCopiesIsCheckedBeforeTheFirstTick)
{
    const std::string stub = ReadText(fs::path(KS_GAME_DIR) / "gamedata/map.dat");
    struct SCase
    {
        const char* m_pName;
        const char* m_pFile;
        bool m_bRemoved;
        std::string m_Bytes;
        const char* m_pSaid;
    };
    const SCase cases[] = {
        {"stub missing", "gamedata/map.dat", true, "", "map.dat\" does not exist, and every save copies it"},
        {"stub empty", "gamedata/map.dat", false, "", "map.dat\" is empty, cut short or damaged"},
        {"stub cut", "gamedata/map.dat", false, stub.substr(0, 64), "map.dat\" is empty, cut short or damaged"},
        {"logo missing", "Logo/1.pi4", true, "", "1.pi4\" does not exist, and every save copies it"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        CInstallation installation;
        if (c.m_bRemoved)
            fs::remove(installation.Path() / c.m_pFile);
        else
            installation.Replace(c.m_pFile, c.m_Bytes);
        const SRun run = RunTimed(installation.Path(), SAVE_AT_5);
        EXPECT_EQ(run.m_iExit, 1) << run.m_Err;
        EXPECT_EQ(Lines(run.m_Err).at(0).rfind("Keystead: the game could not be saved: the ", 0), 0u) << run.m_Err;
        EXPECT_TRUE(Said(run, c.m_pSaid)) << run.m_Err;
        EXPECT_EQ(run.m_Out.find("game on"), std::string::npos) << "no tick may run";
        EXPECT_FALSE(fs::exists(installation.Path() / "Save/A.exe"));
        const SRun unsaved = RunTimed(installation.Path(), {"--ticks", "5"});
        EXPECT_EQ(unsaved.m_iExit, 0) << unsaved.m_Err;
    }
}

// A link planted at the name the save writes its temporary file under is
// removed, never written through: the file it points at stays, and the
// saved game is a file of its own that loads.
TEST(FailurePaths, ALinkPlantedAtTheSavesTemporaryNameIsNotFollowed)
{
    CTempFolder folder;
    const std::string victim = "a file the program may write but must not\n";
    WriteBytes(folder.Path() / "victim.txt", victim);
    fs::create_directory(folder.Path() / "Save");
    const fs::path save = folder.Path() / "Save/A.exe";
    const SRun run = RunTimed(folder.Path(), SAVE_AT_5, [&] {
        const fs::path temporary = save.string() + ".new-" + std::to_string(::getpid());
        fs::create_symlink(folder.Path() / "victim.txt", temporary);
    });
    ASSERT_EQ(run.m_iExit, 0) << run.m_Err;
    EXPECT_EQ(ReadText(folder.Path() / "victim.txt"), victim);
    EXPECT_FALSE(fs::is_symlink(save));
    EXPECT_TRUE(fs::is_regular_file(save));
    EXPECT_EQ(RunTimed(folder.Path(), {"--load", "A.exe", "--ticks", "1"}).m_iExit, 0);
    EXPECT_EQ(std::vector<std::string>({"A.exe"}), [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path() / "Save"))
            names.push_back(entry.path().filename().string());
        return names;
    }()) << "no temporary file stays";
}

// A save that fails says why in words, and its lines reach the trace file.
TEST(FailurePaths, AFailedSaveSaysWhyAndItsLinesReachTheTrace)
{
    struct SCase
    {
        const char* m_pName;
        std::function<void(const fs::path&)> m_Prepare;
        const char* m_pSaid;
    };
    const SCase cases[] = {
        {"Save is a file", [](const fs::path& f) { WriteBytes(f / "Save", "a file"); },
         "the folder Save is a file, not a folder"},
        {"a folder of the save's name",
         [](const fs::path& f) { fs::create_directories(f / "Save/A.exe"); },
         "a folder named Save/A.exe stands in its place"},
        {"a read-only saved game",
         [](const fs::path& f) {
             WriteBytes(f / "Save/A.exe", "kept");
             fs::permissions(f / "Save/A.exe", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "Save/A.exe is read-only: it is kept"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        CTempFolder folder;
        c.m_Prepare(folder.Path());
        const SRun run = RunTimed(folder.Path(), SAVE_AT_5);
        EXPECT_EQ(run.m_iExit, 1);
        EXPECT_EQ(Lines(run.m_Err).at(0),
                  std::string("Keystead: the game cannot be saved as \"A.exe\" in the folder Save: ") + c.m_pSaid + ".");
        const std::string trace = ReadText(folder.Path() / "Log/Trace001.txt");
        EXPECT_NE(trace.find("Start saving A.exe"), std::string::npos) << trace;
        EXPECT_NE(trace.find(c.m_pSaid), std::string::npos) << trace;
    }
    CTempFolder folder;
    WriteBytes(folder.Path() / "Save/A.exe", "kept");
    fs::permissions(folder.Path() / "Save/A.exe", fs::perms::owner_read);
    RunTimed(folder.Path(), SAVE_AT_5);
    EXPECT_EQ(ReadText(folder.Path() / "Save/A.exe"), "kept");
}

// A damaged saved game is named with the chunk that is damaged; one
// without the continuation chunk plays on, and says it goes on otherwise.
TEST(FailurePaths, ADamagedSavedGameNamesItsChunk)
{
    CTempFolder folder;
    ASSERT_EQ(RunTimed(folder.Path(), {"--ticks", "20", "--save-at", "20", "--save-as", "Good.exe"}).m_iExit, 0);
    const fs::path good = folder.Path() / "Save/Good.exe";
    std::vector<uint8_t> continuation = ChunkOf(good, 138);
    ASSERT_GT(continuation.size(), 24u);
    // The periodic update's x at the map's last column (64 cells) and one
    // past it.
    continuation[16] = 63;
    CopyWithChunk(good, folder.Path() / "Save/LastColumn.exe", 138, continuation);
    continuation[16] = 64;
    CopyWithChunk(good, folder.Path() / "Save/Cursor.exe", 138, continuation);
    std::vector<uint8_t> vehicles = ChunkOf(good, 166);
    ASSERT_GT(vehicles.size(), 4u);
    vehicles.resize(vehicles.size() / 2);
    vehicles.push_back(0);
    CopyWithChunk(good, folder.Path() / "Save/Vehicles.exe", 166, vehicles);
    CopyWithChunk(good, folder.Path() / "Save/Plain.exe", 138, {});
    WriteBytes(folder.Path() / "Save/Cut.exe", ReadText(good).substr(0, ReadText(good).size() - 100));

    const std::pair<const char*, const char*> refused[] = {
        {"Cursor.exe", "chunk 138 (continuation) damaged"},
        {"Vehicles.exe", "chunk 166 (vehicles) damaged"},
    };
    for (const auto& [name, said] : refused)
    {
        SCOPED_TRACE(name);
        const SRun run = RunTimed(folder.Path(), {"--load", name, "--ticks", "5"});
        EXPECT_EQ(run.m_iExit, 1);
        EXPECT_EQ(Lines(run.m_Err).at(0),
                  std::string("Keystead: the game cannot start: the saved game \"") + name + "\": " + said + ".");
    }
    const SRun last = RunTimed(folder.Path(), {"--load", "LastColumn.exe", "--ticks", "50"});
    EXPECT_EQ(last.m_iExit, 0) << last.m_Err;
    const SRun plain = RunTimed(folder.Path(), {"--load", "Plain.exe", "--ticks", "5"});
    EXPECT_EQ(plain.m_iExit, 0) << plain.m_Err;
    EXPECT_EQ(Lines(plain.m_Err).at(0).rfind("Keystead: note: the saved game \"Plain.exe\" has no continuation chunk", 0),
              0u)
        << plain.m_Err;
    // A file cut short is refused before its game is described.
    EXPECT_EQ(RunTimed(folder.Path(), {"--load", "Cut.exe", "--ticks", "5"}).m_iExit, 1);
}

// Config\Animals.cfg there but damaged, or a value its reader cannot use,
// stops the start with the file, the key and the value; a missing file
// keeps the defaults.
TEST(FailurePaths, ADamagedAnimalsFileStopsTheStartWithItsKeyAndValue)
{
    const std::string original = ReadText(fs::path(KS_GAME_DIR) / "Config/Animals.cfg");
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = original;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct SCase
    {
        const char* m_pName;
        std::string m_Text;
        int m_iExit;
        const char* m_pSaid;
    };
    const SCase cases[] = {
        {"junk", "this is no configuration at all\n", 1, "the section ANIMAL_DATA is missing or empty"},
        {"the fewest animals", with("MAX_ANIMALS = 1000", "MAX_ANIMALS = 1"), 0, ""},
        {"no animals", with("MAX_ANIMALS = 1000", "MAX_ANIMALS = 0"), 1,
         "ANIMAL_DATA MAX_ANIMALS = 0 is no whole number from 1 to 65534"},
        {"a land population below nothing", with("LAND_POP = 8", "LAND_POP = -5"), 1,
         "ANIMAL_DATA LAND_POP = -5 is no whole number from 0 to 6553400"},
        {"a land population past any number", with("LAND_POP = 8", "LAND_POP = 99999999999999"), 1,
         "ANIMAL_DATA LAND_POP = 99999999999999 is no whole number from 0 to 6553400"},
        {"the largest land population", with("LAND_POP = 8", "LAND_POP = 6553400"), 0, ""},
        {"a share past the whole", with("HUNT_PERCENT = 50", "HUNT_PERCENT = 101"), 1,
         "ANIMAL_DATA HUNT_PERCENT = 101 is no whole number from 0 to 100"},
        {"a word for a number", with("FISH_MIN = 2", "FISH_MIN = two"), 1,
         "ANIMAL_DATA FISH_MIN = two is no whole number from 0 to 15"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        CInstallation installation;
        installation.Replace("Config/Animals.cfg", c.m_Text);
        const SRun run = RunTimed(installation.Path(), {"--ticks", "5"});
        EXPECT_EQ(run.m_iExit, c.m_iExit) << run.m_Err;
        if (c.m_iExit != 0)
        {
            EXPECT_EQ(Lines(run.m_Err).at(0), std::string("Keystead: Config\\Animals.cfg is damaged: ") + c.m_pSaid +
                                                  "; the game cannot start.");
        }
    }
    CInstallation installation;
    fs::remove(installation.Path() / "Config/Animals.cfg");
    EXPECT_EQ(RunTimed(installation.Path(), {"--ticks", "5"}).m_iExit, 0) << "a missing file keeps the defaults";
    installation.MakeFifo("Config/Animals.cfg");
    const SRun fifo = RunTimed(installation.Path(), {"--ticks", "5"});
    EXPECT_EQ(fifo.m_iExit, 1);
    EXPECT_EQ(Lines(fifo.m_Err).at(0), "Keystead: Config\\Animals.cfg cannot be read: is not a regular file (a FIFO, a "
                                       "device or a socket); the game cannot start.");
}

// A vehicle table that its reader must correct or skip stops the start,
// with the vehicle, the key and the value; the bundled one plays.
TEST(FailurePaths, ADamagedVehicleTableStopsTheStartWithItsKeyAndValue)
{
    const std::string bundled = ReadText(fs::path(KS_SOURCE_DIR) / "data/GameData/VehicleInfo.xml");
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = bundled;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct SCase
    {
        const char* m_pName;
        std::string m_Text;
        int m_iExit;
        const char* m_pSaid;
    };
    const SCase cases[] = {
        {"as bundled", bundled, 0, ""},
        {"hit points below nothing", with("<Hitpoints>500</Hitpoints>", "<Hitpoints>-40</Hitpoints>"), 1,
         "Hitpoints -40 taken as"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        CInstallation installation;
        installation.Replace("GameData/VehicleInfo.xml", c.m_Text);
        const SRun run = RunTimed(installation.Path(), {"--ticks", "5"});
        EXPECT_EQ(run.m_iExit, c.m_iExit) << run.m_Err;
        if (c.m_iExit != 0)
        {
            EXPECT_EQ(Lines(run.m_Err).at(0).rfind("Keystead: GameData\\VehicleInfo.xml: ", 0), 0u) << run.m_Err;
            EXPECT_TRUE(Said(run, c.m_pSaid)) << run.m_Err;
            EXPECT_FALSE(Played(run));
        }
    }
}
