#pragma once
// The game's life cycle and tick: Create builds the world of a new game
// from the game description's map (or loads the saved game it names),
// LogicTick advances it by one tick in the same order on every machine
// (the rows of one table), Destroy tears it down. Create and Destroy are the only way a running
// world is built and freed; Destroy frees whatever exists, so it may
// follow a Create that failed.

#include <cstdint>
#include <span>
#include <string>

struct SGameTickStep;

// Which players the computer plays. Until the computer players play
// whole games, a game activates none unless told: by the set-up, the
// players whose slots are of the computer kinds (kind 2 at level 1,
// kind 3 at level 2); or the listed players (bit p for player p) at the
// given level, or at their kind's level when it is 0. A player already
// active (a loaded game's) keeps the level it had.
struct SComputerPlayerChoice
{
    bool m_bBySetup = false;
    uint32_t m_uListed = 0;
    int m_iLevel = 0;
};

class CGameChunkGeneral;
class CSgn_Event;
namespace KZ { class CMapFile; }

class CGame
{
public:
    // False only when loading a saved game failed. A map that cannot be
    // opened or fails its checks throws CKZInvalidMapException.
    static bool Create();
    // The rows of the tick table that are due at the clock's tick, in the
    // table's order; the logic object's rows only while it exists.
    static bool LogicTick();
    // The tick table (GameTickSteps.cpp).
    static std::span<const SGameTickStep> GetTickSteps();
    static bool Destroy();

    // The new game's world from the map file: layers, tiling, the map's
    // objects and its script.
    static void BuildNewWorld(const std::string& mapPath, bool campaignOrTutorial);
    // The world's chunks of a saved game, read in the load order of the
    // world's chunk table into the world that Create has set up; "Save\"
    // goes in front of a name that does not begin with it. The clock record
    // then stands at the game description's starting tick. False when the
    // file cannot be read or its chunks are damaged or missing.
    static bool LoadGame(const std::string& name);
    // Why the last LoadGame failed, in words: "chunk 138 (continuation)
    // damaged", "not a saved game, or cut short ...", "does not exist".
    static const std::string& GetLoadProblem() { return s_LoadProblem; }
    // What the user should know of the last game loaded, or nothing: a
    // file without our continuation chunk goes on, but not bit for bit.
    static const std::string& GetLoadNote() { return s_LoadNote; }
    // Writes the running game between two ticks into the folder Save (the
    // name's rule: SavedGameFileName) as a copy of the stub with the world's
    // chunks behind it. The file is written beside its place and replaces an
    // older one only when it was written whole: false (and the old file
    // kept) on any failure, a refused name, or commands still in the ring.
    static bool SaveGame(const std::string& name);
    // The same, with the reason of a failure in words for the user: a
    // name that is no file name, the folder Save a file or not writable,
    // the disk full, a folder in the file's place.
    static bool SaveGame(const std::string& name, std::string& problem);
    // What a save will read of the installation, checked before a game
    // that is to be saved starts: the saved-game stub and the logo files.
    // False, with `problem` naming the file and what is wrong, when a save
    // would fail.
    static bool CheckSaveNeeds(std::string& problem);
    // Chunk 130 from the running game.
    static void SaveGeneralInfo(KZ::CMapFile& file);
    // One player per slot that takes part, numbered 1, 2, ... in slot order,
    // then the teams.
    static void SetupPlayers();
    using SComputerPlayers = SComputerPlayerChoice;
    static void SetComputerPlayers(const SComputerPlayers& choice) { s_ComputerPlayers = choice; }
    static const SComputerPlayers& GetComputerPlayers() { return s_ComputerPlayers; }
    static void ActivateComputerPlayers();

    static bool Exists() { return s_bExists; }

    // Every interface event the game sends to the dialogs goes through
    // here: to the event library, and first to the observer when one
    // watches (a recorder of the events this machine's dialogs see).
    static void PublishGuiEvent(const CSgn_Event& event);
    using TGuiEventObserver = void (*)(const CSgn_Event& event);
    static void SetGuiEventObserver(TGuiEventObserver observer) { s_pGuiEventObserver = observer; }

private:
    static inline bool s_bExists = false;
    static inline std::string s_LoadProblem;
    static inline std::string s_LoadNote;
    static inline SComputerPlayers s_ComputerPlayers;
    static inline TGuiEventObserver s_pGuiEventObserver = nullptr;
    // Loading a game that carries the continuation chunk sets these; the
    // end of Create puts them into the clock and the logic, after every
    // step that may still draw on the game random generator.
    static void ApplyContinuation();
};

// Reads chunk 130 of an open container into the record; true when its
// format version is 7, false for a null record or damage.
bool ReadGameInfoChunk(KZ::CMapFile& file, CGameChunkGeneral* record);
// The description of a saved game of the folder Save (the name's rule:
// SavedGameFileName) without the whole-file check; false on any failure.
bool ReadSavedGameInfo(const std::string& name, CGameChunkGeneral* record);
