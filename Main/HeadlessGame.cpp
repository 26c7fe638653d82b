#include "Main/HeadlessGame.h"

#include "WorldCore/GameChunkGeneral.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include "AI/AIResourceMap.h"
#include "AI/ComputerPlayerSteps.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "Main/EventDriver.h"
#include "Main/EventsFile.h"
#include "Main/GameRecorder.h"
#include "Main/GameStateHandler.h"
#include "Main/HeadlessGraphics.h"
#include "Main/HeadlessView.h"
#include "Script/GameScriptManager.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "WorldCore/INetSessionQuery.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "libs/support/Tallowkit.h"
#include "libs/support/VHFileException.h"
#include "logic/Game.h"
#include "logic/GameWorld.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "platform/Signalry/HeadlessSignalry.h"
#include "platform/os/File.h"
#include "platform/os/Module.h"

namespace
{
constexpr const char* GAME_ARCHIVE = "game.lib";
// What the computer players read of the installation's configuration.
constexpr const char* COMPUTER_PLAYER_CONFIG = "Config\\Animals.cfg";

// Points a program-wide pointer at an object for as long as this lives,
// then puts back what it held.
template <class T>
class TInstalledPointer
{
public:
    TInstalledPointer(T*& slot, T* value) : m_Slot(slot), m_pPrevious(slot) { slot = value; }
    ~TInstalledPointer() { m_Slot = m_pPrevious; }
    TInstalledPointer(const TInstalledPointer&) = delete;
    TInstalledPointer& operator=(const TInstalledPointer&) = delete;

private:
    T*& m_Slot;
    T* m_pPrevious;
};

// A file of the installation as a game path.
void PrintScriptLine(void* user, const char* line)
{
    *static_cast<std::ostream*>(user) << "Keystead: script, tick " << (g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0)
                                      << ": " << line << "\n";
}

std::string InstallationFile(const std::string& installation, const std::string& name)
{
    return installation == "." ? name : installation + "/" + name;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Hex(uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

std::string MessageOf(CVHException& exception)
{
    char text[512] = {};
    return exception.GetErrorMessage(text, sizeof text) ? text : "an error without a message";
}

// A file error in words, with the file named where the error knows it.
std::string MessageOf(const CVHFileException& exception)
{
    const std::string name = exception.FileName();
    const std::string file = name.empty() ? std::string("a file of the installation") : "the file \"" + name + "\"";
    switch (exception.Cause())
    {
    case CVHFileException::CAUSE_FILE_NOT_FOUND:
        return file + " is missing or cannot be opened";
    case CVHFileException::CAUSE_READ_ERROR:
        return file + " cannot be read: it is damaged, cut short or no file of this game";
    default:
        return file + " gave an error";
    }
}
}  // namespace

std::string CHeadlessGame::FindInstallation()
{
    if (ksos::FileExists(GAME_ARCHIVE))
        return ".";
    char program[ksos::MODULE_PATH_SIZE];
    if (!ksos::ExecutablePath(program, sizeof program))
        return std::string();
    const std::string folder = FolderOf(program);
    return ksos::FileExists(InstallationFile(folder, GAME_ARCHIVE).c_str()) ? folder : std::string();
}

std::string CHeadlessGame::FindMap(const std::string& installation, const std::string& option)
{
    if (option.empty())
        return std::string();
    if (ksos::FileExists(option.c_str()))
        return option;
    // Only a bare name is looked for among the bundled maps; a path that
    // names no file stays an error, not a guess.
    if (option.find_first_of("/\\") != std::string::npos)
        return std::string();
    const bool hasExtension = option.find('.') != std::string::npos;
    const std::string bundled = InstallationFile(installation, "Map/" + option + (hasExtension ? "" : ".map"));
    return ksos::FileExists(bundled.c_str()) ? bundled : std::string();
}

std::string CHeadlessGame::DescribeMissingMap(const std::string& option)
{
    const std::string quoted = "\"" + option + "\"";
    if (ksos::DirectoryExists(option.c_str()))
        return "the map " + quoted + " is a directory, not a map file.";
    if (ksos::PathExists(option.c_str()))
        return "the map " + quoted + " is not a regular file (a FIFO, device or socket), not a map file.";
    return "there is no map " + quoted + ": no such file, and no map of that name in the installation's Map folder.";
}

std::string CHeadlessGame::CountInWords(int count)
{
    static const char* const WORDS[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight"};
    return count >= 0 && count <= 8 ? WORDS[count] : std::to_string(count);
}

std::string CHeadlessGame::FormatSeconds(long long milliseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld s", milliseconds / 1000, milliseconds % 1000);
    return text;
}

CHeadlessGame::SStatus CHeadlessGame::ReadStatus()
{
    SStatus status;
    status.m_uTick = g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
    status.m_uRandom = g_pGameInfoRecord ? g_pGameInfoRecord->m_uRandomState : 0;
    status.m_uSync = g_pMapObjectMgr ? g_pMapObjectMgr->GetSyncValue() : 0;
    status.m_iSettlers = g_pSettlerMgr ? g_pSettlerMgr->GetAliveCount() : 0;
    status.m_iBuildings = GetBuildingMgr().GetBuildingCount();
    status.m_iPiles = g_cPileMgr.GetPileCount();
    return status;
}

std::string CHeadlessGame::FormatStatus(const SStatus& status)
{
    return "tick " + std::to_string(status.m_uTick) + ": sync " + Hex(status.m_uSync) + ", random " +
           Hex(status.m_uRandom) + ", settlers " + std::to_string(status.m_iSettlers) + ", buildings " +
           std::to_string(status.m_iBuildings) + ", piles " + std::to_string(status.m_iPiles);
}

int CHeadlessGame::Run(std::ostream& out, std::ostream& err)
{
    // A damaged events file stops the run before anything starts.
    std::string problem;
    if (!m_Options.m_Events.empty() && !CEventsFile::Read(m_Options.m_Events, m_EventLines, problem))
    {
        err << "Keystead: " << problem << "; nothing was run.\n";
        return EXIT_REFUSED;
    }
    const std::string installation = m_Installation.empty() ? FindInstallation() : m_Installation;
    if (installation.empty())
    {
        err << "Keystead: no installation: neither the working folder nor the program's folder holds "
            << GAME_ARCHIVE << ".\n";
        return EXIT_REFUSED;
    }
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Headless game: installation %s", installation.c_str());
    // A saved game names its own map.
    const std::string mapPath = m_Options.m_Load.empty() ? FindMap(installation, m_Options.m_Map) : std::string("-");
    if (mapPath.empty())
    {
        err << "Keystead: " << DescribeMissingMap(m_Options.m_Map) << "\n";
        return EXIT_REFUSED;
    }

    // The event library and the graphics library are their headless
    // stand-ins: they deliver and keep what the game hands them, and draw
    // nothing.
    CHeadlessSignalry signalry;
    TInstalledPointer<ISignalry> events(g_pSignalry, &signalry);
    CGameRecorder recorder(signalry);
    if (!m_Options.m_Record.empty() && !recorder.Open(m_Options.m_Record, problem))
    {
        err << "Keystead: " << problem << "; nothing was run.\n";
        return EXIT_REFUSED;
    }

    // The shell's graphics: the archive, the library, the set manager with
    // the standard sets, and the frame counts and sprite index from them.
    CHeadlessGraphics graphics(installation);
    if (!graphics.IsReady())
    {
        err << "Keystead: " << graphics.GetError() << "\n";
        return EXIT_REFUSED;
    }
    CHeadlessView view(*graphics.GetLumenforge());
    view.MoveTo(m_Options.m_iViewX, m_Options.m_iViewY);
    TScopedService<IGameView> viewSlot(&view);
    CEventDriver driver(std::move(m_EventLines), view);
    const SStandIns standIns{*graphics.GetLumenforge(), signalry, view,
                             m_Options.m_Events.empty() ? nullptr : &driver,
                             m_Options.m_Record.empty() ? nullptr : &recorder};
    const int code = RunGame(installation, mapPath, standIns, out, err);
    if (code == EXIT_DONE && standIns.m_pRecorder && !recorder.IsGood())
    {
        err << "Keystead: the record \"" << m_Options.m_Record << "\" could not be written whole.\n";
        return EXIT_REFUSED;
    }
    return code;
}

bool CHeadlessGame::RunTick(uint32_t tick, const SStandIns& standIns, std::ostream& err) const
{
    std::string problem;
    if (standIns.m_pDriver && !standIns.m_pDriver->Feed(tick, problem))
    {
        err << "Keystead: " << problem << ".\n";
        return false;
    }
    CGame::LogicTick();
    if (m_Options.m_bDraw)
        standIns.m_View.Draw();
    if (standIns.m_pRecorder)
        standIns.m_pRecorder->TakeSentEvents();
    // The stand-ins record every call for tests; a long run must not
    // grow with them.
    standIns.m_Lumenforge.ClearCalls();
    standIns.m_Signalry.ClearSentMessages();
    if (standIns.m_pRecorder)
        standIns.m_pRecorder->OnSentEventsCleared();
    if (m_TickObserver)
        m_TickObserver(tick);
    return true;
}

bool CHeadlessGame::RunTicks(CGameInfoRecord& clock, const SStandIns& standIns, std::ostream& out,
                             std::ostream& err) const
{
    const auto start = std::chrono::steady_clock::now();
    // A loaded game goes on from its saved tick; the lines keep counting.
    const uint32_t first = clock.m_uTick + 1;
    const uint32_t last = clock.m_uTick + m_Options.m_uTicks;
    for (uint32_t tick = first; tick <= last; ++tick)
    {
        clock.m_uTick = tick;
        if (!RunTick(tick, standIns, err))
            return false;
        // A decided game ends there.
        if (clock.m_byResultFlag)
        {
            out << "Keystead: the game was decided at tick " << tick << ": team " << clock.m_iResultValue << ".\n";
            break;
        }
        if (tick == m_Options.m_uSaveAt)
        {
            if (!CGame::SaveGame(m_Options.m_SaveAs))
            {
                err << "Keystead: the game cannot be saved as \"" << m_Options.m_SaveAs
                    << "\" in the folder Save (a plain file name; see the trace).\n";
                return false;
            }
            out << "Keystead: saved after tick " << tick << " as Save/" << m_Options.m_SaveAs << ".\n";
        }
        if (tick % m_Options.m_uReportEvery == 0 && tick != last)
            out << FormatStatus(ReadStatus()) << "\n";
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Headless game: %u ticks in %lld ms", m_Options.m_uTicks,
                         static_cast<long long>(milliseconds));
    out << "Keystead: game over, " << FormatStatus(ReadStatus()) << ".\n";
    // The one line that depends on the machine, and the last.
    out << "Keystead: the " << m_Options.m_uTicks << " ticks took " << FormatSeconds(milliseconds) << ".\n";
    return true;
}

bool CHeadlessGame::Describe(const std::string& mapPath, CGameType& description, std::ostream& err) const
{
    if (!m_Options.m_Load.empty())
    {
        CGameChunkGeneral info;
        if (!ReadSavedGameInfo(m_Options.m_Load, &info))
        {
            err << "Keystead: the saved game \"" << m_Options.m_Load
                << "\" cannot be read from the folder Save: it is missing, damaged or no saved game.\n";
            return false;
        }
        description.SetFromSavedGameInfo(m_Options.m_Load, info);
        if (m_Options.m_iPlayer != 0)
            return SeatLocalPlayer(description, err);
        return true;
    }
    CGameType::SOpenMapRequest request;
    request.m_MapPath = mapPath;
    request.m_byCheckFile = 1;
    request.m_byCheckData = 1;
    if (!description.OpenMap(request))
    {
        err << "Keystead: the map \"" << m_Options.m_Map << "\" cannot be opened: it is damaged or no map file.\n";
        return false;
    }
    // Every player of the map takes part.
    for (int slot = 0; slot < description.m_iMapPlayers; ++slot)
        description.m_abySlotNotInUse[slot] = 0;
    return SeatLocalPlayer(description, err);
}

bool CHeadlessGame::SeatLocalPlayer(CGameType& description, std::ostream& err) const
{
    const int local = m_Options.m_iPlayer == 0 ? 0 : m_Options.m_iPlayer - 1;
    if (local >= description.m_iMapPlayers || description.m_abySlotNotInUse[local])
    {
        err << "Keystead: --player " << m_Options.m_iPlayer << " names no player of the game: it has "
            << CountInWords(description.m_iMapPlayers) << ".\n";
        return false;
    }
    // The others sit at other machines.
    for (int slot = 0; slot < description.m_iMapPlayers; ++slot)
        description.m_auSlotAddress[slot] = slot == local ? INetSessionQuery::LOCAL_HOST : 0;
    description.m_byLocalSlot = uint8_t(local);
    return true;
}

int CHeadlessGame::RunGame(const std::string& installation, const std::string& mapPath, const SStandIns& standIns,
                           std::ostream& out, std::ostream& err)
{
    // The Config files give the values the sectors, the units and the
    // interface start from; each game is built on them.
    CGameStateHandler::LoadConfigFiles(*CConfigManager::GetInstance(), installation);
    CConfigManager computerPlayerConfig;
    const std::string configFile = InstallationFile(installation, COMPUTER_PLAYER_CONFIG);
    if (!computerPlayerConfig.LoadFile(configFile.c_str()))
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "Couldn't find '%s'", COMPUTER_PLAYER_CONFIG);
    CComputerPlayerSteps computerPlayers(g_cAIResourceMap, computerPlayerConfig);
    TScopedService<IComputerPlayerSteps> computerPlayerSlot(&computerPlayers);
    // The map's script; what it prints shows among the program's lines.
    CGameScriptManager scripts;
    scripts.SetPrintSink(PrintScriptLine, &out);
    TScopedService<IGameScripts> scriptSlot(&scripts);
    TScopedService<IGameScriptService> scriptEventSlot(&scripts);
    TScopedService<ITutorialScript> tutorialScriptSlot(&scripts);

    CGameType description;
    TInstalledPointer<CGameType> descriptionPointer(g_pGameType, &description);
    if (!Describe(mapPath, description, err))
        return EXIT_REFUSED;
    // A saved game keeps its kind.
    if (m_Options.m_Load.empty())
        description.m_iGameKind = m_Options.m_iGameKind;
    CGameInfoRecord clock(description);
    clock.m_byVictoryCheckOff = m_Options.m_bVictoryCheck ? 0 : 1;
    TInstalledPointer<CGameInfoRecord> clockPointer(g_pGameInfoRecord, &clock);
    CGameWorld::SetGameFolder(installation);

    const std::string game = m_Options.m_Load.empty() ? m_Options.m_Map : "the saved game " + m_Options.m_Load;
    out << "Keystead: game on " << game << ", " << description.m_iMapSize << " by "
        << description.m_iMapSize << " cells, " << CountInWords(description.m_iPlayerCount) << " players, "
        << m_Options.m_uTicks << " ticks. ";
    if (standIns.m_pDriver)
        out << "The events file \"" << m_Options.m_Events << "\" plays the interface and the other machines.\n";
    else
        out << "No one commands the players until the computer players and the interface exist: they run what "
               "the map starts them with.\n";
    if (standIns.m_pRecorder)
        standIns.m_pRecorder->Start();
    int code = EXIT_DONE;
    try
    {
        if (CGame::Create())
        {
            // What the game said while it was made.
            if (standIns.m_pRecorder)
                standIns.m_pRecorder->TakeSentEvents();
            if (!RunTicks(clock, standIns, out, err))
                code = EXIT_REFUSED;
        }
        else
        {
            err << "Keystead: the game cannot start.\n";
            code = EXIT_REFUSED;
        }
    }
    catch (const CKZInvalidMapException&)
    {
        err << "Keystead: the game's data or the map \"" << m_Options.m_Map
            << "\" is damaged; the game cannot go on.\n";
        code = EXIT_REFUSED;
    }
    catch (const CVHFileException& e)
    {
        err << "Keystead: the game cannot go on: " << MessageOf(e) << ".\n";
        code = EXIT_REFUSED;
    }
    catch (CVHException& e)
    {
        err << "Keystead: the game cannot go on: " << MessageOf(e) << ".\n";
        code = EXIT_REFUSED;
    }
    CGame::Destroy();
    CGameWorld::SetGameFolder(".");
    return code;
}
