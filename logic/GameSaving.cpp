// Saving and loading a game: the saved-game file with its general
// information, the world's chunks in the orders of the world's chunk table,
// and our continuation chunk.
#include "logic/Game.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/ProgramVersion.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/StopWatch.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameChunkGeneral.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "WorldCore/WorldManager.h"
#include "libs/support/VHFileException.h"
#include "logic/GameChunkContinuation.h"
#include "logic/IGameSettingsQuery.h"
#include "logic/Logic.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerManager.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/SaveDate.h"
#include "logic/SavedGameName.h"
#include "logic/UserLogoChunk.h"
#include "logic/GameWorld.h"
#include "BaseLib/SaveFile.h"
#include "logic/WorldChunkTable.h"
#include "platform/os/File.h"
#include "platform/os/FileProblem.h"
#include "platform/os/ReplaceOnCommit.h"

namespace
{
constexpr const char* HYPHENS = "------------------------------------------------------------------";
// SaveGeneralInfo writes this number and both readers below ask for it, so a change here makes
// existing saved games unreadable.
constexpr uint16_t GENERAL_CHUNK = 130;

// The clock a loaded game's continuation chunk carried, until Create has
// run every step that still draws on the game random generator.
std::optional<CGameChunkContinuation::SClock>& Pending()
{
    // LoadGame fills it and ApplyContinuation empties it. LoadGame also clears it at its start, so
    // that the clock of an earlier load is not applied to a later game.
    static std::optional<CGameChunkContinuation::SClock> pending;
    return pending;
}

std::string SavePath(const std::string& fileName) { return std::string(SAVE_FOLDER_NAME) + "/" + fileName; }

template <size_t N>
void CopyText(std::array<char, N>& field, const std::string& text)
{
    // The zero fill and the limit of N - 1 keep a terminator even when the text is cut: in a field
    // of 8, a text of 10 characters keeps its first 7.
    field.fill(0);
    std::memcpy(field.data(), text.data(), std::min(text.size(), N - 1));
}

template <size_t N>
void CopyName(std::array<uint8_t, N>& field, const std::u16string& name)
{
    field.fill(0);
    // Each character takes two bytes, low byte first, and the bound leaves two zero bytes at the
    // end: with N = 8 the indices 0 to 2 pass, 2 * 3 + 3 = 9 does not, so three characters fit.
    for (size_t i = 0; i < name.size() && 2 * i + 3 < N; ++i)
    {
        field[2 * i] = uint8_t(name[i] & 0xFF);
        field[2 * i + 1] = uint8_t(name[i] >> 8);
    }
}

// Gathers the record from the world, the clock and the game type. The clock and the game type may
// each be absent; their fields then keep what the record was constructed with.
void FillGeneralInfo(CGameChunkGeneral& info)
{
    info.m_auProgramVersion = {Keystead::VERSION_MAJOR, Keystead::VERSION_MINOR, Keystead::VERSION_BUILD};
    // LoadGame hands this value to the chunk table as the map size, so it has to be the width of
    // the layers being stored.
    info.m_iLandscape = g_WorldManager.HasLayers() ? g_WorldManager.GetWidth() : 0;
    CopyText(info.m_acDate, FormatSaveDate(Service<IGameSettingsQuery>().IsFirstLanguage()));
    info.m_uPlayerCount = uint32_t(std::clamp(g_cPlayerManager.GetPlayerCount(), 0, 8));
    if (const CGameInfoRecord* clock = g_pGameInfoRecord)
    {
        // The result value counts only when the flag is set; -1 marks a game without a result.
        info.m_iResult = clock->m_byResultFlag ? clock->m_iResultValue : -1;
        // Without a network the send tick is the last tick run.
        info.m_iSavedTick = int32_t(clock->m_uTick);
    }
    if (const CGameType* type = g_pGameType)
    {
        info.m_iGameKind = type->m_iGameKind;
        CopyName(info.m_abyGameName, type->m_GameName);
        CopyText(info.m_acMapPath, type->m_MapPath);
        info.m_uSlotCount = uint32_t(std::clamp(type->m_iPlayerCount, 0, 8));
        for (size_t slot = 0; slot < CGameChunkGeneral::SLOTS; ++slot)
        {
            CGameChunkGeneral::SPlayer& p = info.m_Players[slot];
            p.m_iSlotKind = type->m_aiSlotKind[slot];
            CopyName(p.m_abyName, type->m_aPlayerNames[slot]);
            p.m_iMapPlayer = type->m_aiMapPlayer[slot];
            p.m_iStartX = type->m_aiStartX[slot];
            p.m_iStartY = type->m_aiStartY[slot];
            p.m_byTeam = uint8_t(type->m_aiSlotTeam[slot]);
        }
        // A mode outside 0 to 3 is stored as 0. Without the test the cast would wrap, and -1 would
        // become 255.
        info.m_byGameMode = uint8_t(type->m_iGameMode >= 0 && type->m_iGameMode <= 3 ? type->m_iGameMode : 0);
        std::memcpy(info.m_abyCategories.data(), type->m_abyStatisticCategories, CGameChunkGeneral::CATEGORIES);
        info.m_byLocalSlot = type->m_byLocalSlot;
        info.m_byClanGame = type->m_byClanGame;
    }
    // Stays last, after every field above has its value.
    info.ComputeChecksum();
}
}  // namespace

void CGame::SaveGeneralInfo(KZ::CMapFile& file)
{
    CGameChunkGeneral info;
    FillGeneralInfo(info);
    file.SaveChunkObject(GENERAL_CHUNK, 0, info);
}

// For callers that need no reason; a refusal is still traced by the other overload.
bool CGame::SaveGame(const std::string& name)
{
    std::string problem;
    return SaveGame(name, problem);
}

// The checks that can refuse come first, then the world is written to a temporary file, and only
// Commit touches the saved game of that name. On false, problem holds the reason; on success it is
// left as it was, so callers must go by the return value.
bool CGame::SaveGame(const std::string& name, std::string& problem)
{
    // Every reason goes to the trace too, at the level it keeps.
    const auto fail = [&](const std::string& reason) {
        problem = reason;
        TraceWarningF("CGame: saving %s refused: %s", name.c_str(), reason.c_str());
        return false;
    };
    std::string fileName;
    if (!SavedGameFileName(name, fileName))
        return fail("the name is no plain file name of the folder Save");
    // Saving happens between two ticks: a command in the ring would be
    // neither executed nor stored.
    if (g_pLogicRingBuffer && g_pLogicRingBuffer->NotEmpty())
        return fail("commands wait in the ring");
    CStopWatch total;
    total.Start();
    TraceWarningF("%s", HYPHENS);
    TraceWarningF("Start saving %s", name.c_str());
    if (!ksos::CreateDirectory(SAVE_FOLDER_NAME))
    {
        // Taken at once, because the path test and the string building below may change errno.
        const int error = errno;
        return fail(ksos::PathExists(SAVE_FOLDER_NAME)
                        ? std::string("the folder ") + SAVE_FOLDER_NAME + " is a file, not a folder"
                        : std::string("the folder ") + SAVE_FOLDER_NAME + " cannot be made: " + ksos::DescribeError(error));
    }
    // A saved game its owner made read-only is kept, not replaced.
    if (ksos::IsReadOnlyFile(SavePath(fileName)))
        return fail(SavePath(fileName) + " is read-only: it is kept");
    // The old file stays until the new one was written whole.
    ksos::CReplaceOnCommit writer(SavePath(fileName));
    if (!writer.IsCreated())
        return fail("no file can be made in the folder " + std::string(SAVE_FOLDER_NAME) + ": " +
                    ksos::DescribeError(writer.CreationError()));
    try
    {
        KZ::CMapFile file;
        // Cleared so that the handler can tell a system error from a failure that set none; an old
        // value would put a wrong cause into the message.
        errno = 0;
        file.Open(writer.TemporaryPath(), KZ::CMapFile::OPEN_WRITE | KZ::CMapFile::OPEN_SAVED_GAME, true);
        TraceF("\tOpen map file\t\tok");
        CWorldChunkTable::World().Store(file);
        // Closed inside the try and before Commit, so that an error while closing still discards
        // the temporary file instead of replacing the old save with it.
        file.Close();
    }
    catch (const CVHFileException&)
    {
        // Read before Discard, whose own file calls may overwrite it. With 0 the message goes out
        // without a system reason.
        const int error = errno;
        writer.Discard();
        return fail("the file cannot be written" + (error ? ": " + ksos::DescribeError(error) : std::string()));
    }
    catch (const CKZInvalidMapException&)
    {
        writer.Discard();
        return fail("a part of the world cannot be stored");
    }
    if (!writer.Commit())
    {
        // Kept before DirectoryExists runs, for the same reason as above.
        const int error = errno;
        const std::string target = SavePath(fileName);
        return fail(ksos::DirectoryExists(target.c_str())
                        ? "a folder named " + target + " stands in its place"
                        : target + " cannot be replaced: " + ksos::DescribeError(error));
    }
    total.Stop();
    TraceWarningF("All Done");
    TraceWarningF("==> %s ms", total.FormatElapsed(0, 3));
    TraceWarningF("%s", HYPHENS);
    return true;
}

// Tests the files that every save copies without writing a save. It stops at the first failure,
// the stub before the logo files, so problem names one file even if several are bad.
bool CGame::CheckSaveNeeds(std::string& problem)
{
    // The words for what is wrong with a file a save copies whole.
    const auto describe = [](const std::string& path, const char* what) {
        // An empty reason means that no obstacle to reading was found, so the contents are blamed
        // instead.
        const std::string reason = ksos::DescribeReadProblem(ksos::ResolvePath(path.c_str()));
        return std::string(what) + " \"" + path + "\" " + (reason.empty() ? "is empty, cut short or damaged" : reason) +
               ", and every save copies it";
    };
    try
    {
        CSaveFile::CheckStub();
    }
    catch (const CVHFileException&)
    {
        problem = describe(CSaveFile::GetStubPath(), "the saved-game stub");
        return false;
    }
    try
    {
        CUserLogoChunk(CGameWorld::GetGameFolder()).CheckFiles();
    }
    catch (const CVHFileException& e)
    {
        // The path comes from the exception, since CheckFiles is given only the folder and the
        // caller cannot tell which file failed.
        problem = describe(e.FileName(), "the logo file");
        return false;
    }
    return true;
}

// On false s_LoadProblem holds the reason; on true s_LoadNote may still hold a remark. From
// ResetEntityGrid on the former world is being given up and nothing here brings it back, so after
// a false return it must not be taken as intact.
bool CGame::LoadGame(const std::string& name)
{
    TraceF("CGame loadgame\n");
    TraceWarningF("%s", HYPHENS);
    TraceWarningF("Start loading %s", name.c_str());
    Pending().reset();
    s_LoadProblem.clear();
    s_LoadNote.clear();
    // The name comes from the game description, which another machine may
    // have sent: it names a file of the folder Save and nothing beside it.
    std::string fileName;
    if (!SavedGameFileName(name, fileName))
    {
        s_LoadProblem = "the name is no plain file name of the folder Save";
        return false;
    }
    const std::string path = SavePath(fileName);
    // What was being read when the load failed, for the words of the failure.
    std::string stage = "not a saved game, or cut short (its head or its checksum is wrong)";
    // Before each step stage is set to the words for its failure, so a new step needs its own text
    // here or it is reported under the previous one.
    try
    {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, true);
        TraceF("\tOpen map file\t\tok");
        // The general information sizes the load: every layer must match it.
        stage = "chunk 130 (general information) damaged";
        CGameChunkGeneral info;
        file.LoadChunkObject(GENERAL_CHUNK, 0, info, false);
        // Thrown inside the try, so an old version ends in the damage handler with the stage set
        // above. The entity grid has not been reset at this point.
        if (info.m_uVersion < 3)
            throw CKZInvalidMapException();
        ResetEntityGrid();
        SWorldLoadArgs args;
        args.m_iMapSize = info.m_iLandscape;
        stage = "a chunk damaged";
        // The table gets the address of stage, so it can replace the general words with more exact
        // ones before it throws.
        CWorldChunkTable::World().Load(file, args, &stage);
        stage = "chunk 138 (continuation) damaged";
        CGameChunkContinuation continuation;
        // Handed over before the chunk is loaded, so that the saved tick is at hand while the
        // chunk is read.
        continuation.SetSavedTick(uint32_t(info.m_iSavedTick));
        if (file.LoadChunkObject(CGameChunkContinuation::CHUNK_ID, 0, continuation, true))
            Pending() = continuation.GetClock();
        else
        {
            s_LoadNote = "has no continuation chunk (138): it goes on as a game rebuilt from its other chunks, not "
                         "bit for bit as the game that was saved";
            TraceWarningF("CGame: saved game %s %s", path.c_str(), s_LoadNote.c_str());
        }
        file.Close();
    }
    catch (const CVHFileException& e)
    {
        const std::string reason = ksos::DescribeReadProblem(ksos::ResolvePath(path.c_str()));
        s_LoadProblem = reason.empty() ? "it cannot be read" : reason;
        TraceWarningF("CGame: saved game %s cannot be read: %s", path.c_str(), s_LoadProblem.c_str());
        return false;
    }
    catch (const CKZInvalidMapException&)
    {
        s_LoadProblem = stage;
        TraceWarningF("CGame: saved game %s is damaged: %s", path.c_str(), stage.c_str());
        return false;
    }
    // The continuation's tick wins, then the game type's starting tick, then 0: a clock at 5000
    // gives 5000 whatever the starting tick is. The random state waits for ApplyContinuation.
    if (g_pGameInfoRecord)
        g_pGameInfoRecord->m_uTick =
            Pending() ? Pending()->m_uTick : uint32_t(g_pGameType ? g_pGameType->m_iStartingTick : 0);
    TraceWarningF("All Done");
    TraceWarningF("%s", HYPHENS);
    return true;
}

// Has to run after the last creation step that draws random numbers; draws made later would move
// the restored state on. Without a pending clock it does nothing.
void CGame::ApplyContinuation()
{
    if (!Pending())
        return;
    if (g_pGameInfoRecord)
    {
        // The tick is set again together with the random state, so changes made to either since
        // LoadGame do not last.
        g_pGameInfoRecord->m_uTick = Pending()->m_uTick;
        g_pGameInfoRecord->m_uRandomState = Pending()->m_uRandomState;
    }
    if (g_pLogic)
        g_pLogic->SetWorldUpdatePosition(Pending()->m_iCursorX, Pending()->m_iCursorY);
    Service<IComputerPlayerSteps>().LoadContinuation(Pending()->m_ResourceMap);
    Service<IComputerPlayerSteps>().LoadCommandState(Pending()->m_ComputerPlayers);
    // Emptied last, since the calls above still read from it; a second call then returns at once.
    Pending().reset();
}

// Stricter than LoadGame, as the format version must match too. Exceptions from the chunk pass
// through to the caller, and the record may already be filled when the answer is false.
bool ReadGameInfoChunk(KZ::CMapFile& file, CGameChunkGeneral* record)
{
    if (!record)
        return false;
    file.LoadChunkObject(GENERAL_CHUNK, 0, *record, false);
    return record->m_uVersion >= 3 && record->m_uFormatVersion == CGameChunkGeneral::FORMAT_VERSION;
}

// Reads the general information without touching the running world. Any exception becomes false,
// so the record's contents count only after true.
bool ReadSavedGameInfo(const std::string& name, CGameChunkGeneral* record)
{
    std::string fileName;
    if (!record || !SavedGameFileName(name, fileName))
        return false;
    try
    {
        KZ::CMapFile file;
        file.Open(SavePath(fileName), KZ::CMapFile::OPEN_READ, false);
        const bool read = ReadGameInfoChunk(file, record);
        file.Close();
        return read;
    }
    catch (...)
    {
        return false;
    }
}
