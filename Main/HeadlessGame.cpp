#include "Main/HeadlessGame.h"

#include "WorldCore/GameChunkGeneral.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include "AI/AIResourceMap.h"
#include "AI/AIMain.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ProgramVersion.h"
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
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "libs/support/Tallowkit.h"
#include "libs/support/VHFileException.h"
#include "logic/Game.h"
#include "logic/GameWorld.h"
#include "logic/NetInputProcessor.h"
#include "logic/SavedGameName.h"
#include "logic/PlayerManager.h"
#include "net/NetConfig.h"
#include "net/LogicDeliveryHandle.h"
#include "net/NetGame.h"
#include "net/SocketTransport.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "platform/Signalry/HeadlessSignalry.h"
#include "platform/os/File.h"
#include "platform/os/FileProblem.h"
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

}  // namespace

// Counts the commands the executor is handed and those its checks refuse,
// and tells them on to the observer before it (the recorder).
class CCommandTally final : public ICommandObserver
{
public:
    CCommandTally() : m_pNext(CNetInputProcessor::GetObserver()) { CNetInputProcessor::SetObserver(this); }
    ~CCommandTally() override { CNetInputProcessor::SetObserver(m_pNext); }
    CCommandTally(const CCommandTally&) = delete;
    CCommandTally& operator=(const CCommandTally&) = delete;

    void OnCommand(const CSgn_Logic& command) override
    {
        ++m_uCommands;
        if (m_pNext)
            m_pNext->OnCommand(command);
    }
    void OnRefused(const CSgn_Logic& command) override
    {
        ++m_uRefused;
        if (m_pNext)
            m_pNext->OnRefused(command);
    }

    size_t Commands() const { return m_uCommands; }
    size_t Refused() const { return m_uRefused; }

private:
    ICommandObserver* m_pNext;
    size_t m_uCommands = 0;
    size_t m_uRefused = 0;
};

namespace
{

// A map's name: its file name without folder and extension.
std::string MapNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot != 0)
        name.erase(dot);
    return name;
}

// A handle registered with the event library for as long as this lives.
class CRegisteredHandle
{
public:
    CRegisteredHandle(ISignalry& signalry, ISgn_Handle& handle) : m_Signalry(signalry), m_Handle(handle)
    {
        m_Signalry.RegisterHandle(&m_Handle);
    }
    ~CRegisteredHandle() { m_Signalry.UnRegisterHandle(&m_Handle); }
    CRegisteredHandle(const CRegisteredHandle&) = delete;
    CRegisteredHandle& operator=(const CRegisteredHandle&) = delete;

private:
    ISignalry& m_Signalry;
    ISgn_Handle& m_Handle;
};

// A line the map script printed, among the program's lines.
void PrintScriptLine(void* user, const char* line)
{
    *static_cast<std::ostream*>(user) << "Keystead: script, tick " << (g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0)
                                      << ": " << line << "\n";
}

// A file of the installation as a game path.
std::string InstallationFile(const std::string& installation, const std::string& name)
{
    return installation == "." ? name : installation + "/" + name;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ReadAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    ksos::ReadWholeFile(path.c_str(), bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string Hex(uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// A saved game's file in the folder Save, for a name as the options give it.
std::string SavedGameFile(const std::string& name)
{
    std::string fileName;
    return SavedGameFileName(name, fileName) ? fileName : name;
}

// A saved game's name as the program says it, in the form --load takes back.
std::string SavedGamePath(const std::string& name) { return std::string(SAVE_FOLDER_NAME) + "/" + SavedGameFile(name); }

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
    // "Save/<name>", as a save is reported, names the saved game <name>.
    const std::string savePrefix = std::string(SAVE_FOLDER_NAME) + "/";
    if (m_Options.m_Load.size() > savePrefix.size() && m_Options.m_Load.compare(0, savePrefix.size(), savePrefix) == 0)
        m_Options.m_Load.erase(0, savePrefix.size());
    // A damaged events file stops the run before anything starts.
    std::string problem;
    if (!m_Options.m_Events.empty() && !CEventsFile::Read(m_Options.m_Events, m_EventLines, problem, &m_EventsInfo))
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
    // The record is opened once the game has started, so that a run that
    // never starts leaves an older record as it was; a record that could
    // never be written stops the run here.
    if (!m_Options.m_Record.empty())
    {
        const std::string writeProblem = ksos::DescribeWriteProblem(m_Options.m_Record);
        if (!writeProblem.empty())
        {
            err << "Keystead: the record \"" << m_Options.m_Record << "\" cannot be written: " << writeProblem
                << "; nothing was run.\n";
            return EXIT_REFUSED;
        }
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

bool CHeadlessGame::RunLockStepTick(CGameInfoRecord& clock, CNetGame& net, const SStandIns& standIns,
                                    std::ostream& err) const
{
    CNetSession& session = *net.GetSession();
    // At most a frame's worth of steps: the gate of a game without network
    // holds only the very first one.
    for (int step = 0; step < MAX_STEPS_PER_TICK; ++step)
    {
        clock.m_uSendTick = uint32_t(session.GetSendTick());
        if (!standIns.m_Signalry.DispatchSystemMessages())
        {
            err << "Keystead: asked to stop after tick " << clock.m_uTick << "; the game ends there.\n";
            return false;
        }
        net.DeliverLogicEvents();
        if (!session.AdvanceTick(false))
            continue;
        net.m_byTickExecuted = session.AdvanceTick(true) ? 1 : 0;
        clock.m_uTick = uint32_t(session.GetCurrentTick());
        const bool ran = RunTick(clock.m_uTick, standIns, err);
        session.SendTickEvents();
        net.m_byTickExecuted = 0;
        return ran;
    }
    err << "Keystead: the lock-step gate held tick " << clock.m_uTick + 1 << " back; the game cannot go on.\n";
    return false;
}

bool CHeadlessGame::RunTicks(CGameInfoRecord& clock, CNetGame& net, const SStandIns& standIns,
                             const CCommandTally& tally, std::ostream& out, std::ostream& err) const
{
    const auto start = std::chrono::steady_clock::now();
    // A loaded game goes on from its saved tick; the lines keep counting.
    const uint32_t first = clock.m_uTick;
    const uint32_t last = clock.m_uTick + m_Options.m_uTicks;
    uint32_t firstLate = 0;
    if (const size_t late = standIns.m_pDriver ? standIns.m_pDriver->CountAfter(last, firstLate) : 0)
        err << "Keystead: not played: " << late << (late == 1 ? " line" : " lines") << " of the events file \""
            << m_Options.m_Events << "\" after the run's last tick " << last << ", the first at tick " << firstLate
            << ".\n";
    if (m_StartObserver)
        m_StartObserver(clock.m_uTick);
    while (clock.m_uTick < last)
    {
        if (!RunLockStepTick(clock, net, standIns, err))
            return false;
        const uint32_t tick = clock.m_uTick;
        // A decided game ends there.
        if (clock.m_byResultFlag)
        {
            out << "Keystead: the game was decided at tick " << tick << ": team " << clock.m_iResultValue << ".\n";
            break;
        }
        // The tick's report comes first, then what was done after it.
        if (tick % m_Options.m_uReportEvery == 0 && tick != last)
            out << FormatStatus(ReadStatus()) << "\n";
        if (tick == m_Options.m_uSaveAt)
        {
            std::string problem;
            if (!CGame::SaveGame(m_Options.m_SaveAs, problem))
            {
                err << "Keystead: the game cannot be saved as \"" << m_Options.m_SaveAs
                    << "\" in the folder Save: " << problem << ".\n";
                return false;
            }
            // The name as --load takes it back.
            out << "Keystead: saved after tick " << tick << " as " << SavedGamePath(m_Options.m_SaveAs) << ".\n";
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // A decided game stops before its last tick.
    const uint32_t ran = clock.m_uTick - first;
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Headless game: %u ticks in %lld ms", ran,
                         static_cast<long long>(milliseconds));
    out << "Keystead: game over, " << FormatStatus(ReadStatus()) << ".\n";
    // The one line that depends on the machine, and the last.
    out << "Keystead: the " << ran << (ran == 1 ? " tick took " : " ticks took ")
        << FormatSeconds(milliseconds);
    if (standIns.m_pDriver)
        out << "; the executor refused " << tally.Refused() << " of the " << tally.Commands() << " commands";
    out << ".\n";
    return true;
}

void CHeadlessGame::ApplyNetworkSettings() const
{
    SNetConfig& config = GetNetConfig();
    config = SNetConfig();
    config.Load(*CConfigManager::GetInstance());
    std::string problem;
    // Checked when the command line was read.
    for (const std::string& setting : m_Options.m_NetSettings)
        config.Set(setting, problem);
    SetNetworkDisabled(m_Options.m_bNoNetwork);
    LoadSocketLibrary();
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

SEventsOrigin CHeadlessGame::OriginOf(const std::string& mapPath, const CGameType& description) const
{
    SEventsOrigin origin;
    origin.m_bKnown = true;
    // A saved game keeps the path of its map, not the map's checksum.
    origin.m_Map = MapNameOf(m_Options.m_Load.empty() ? mapPath : description.m_MapPath);
    origin.m_bChecksum = m_Options.m_Load.empty();
    origin.m_uChecksum = origin.m_bChecksum ? description.m_uMapChecksum : 0;
    return origin;
}

bool CHeadlessGame::CheckEvents(const std::string& mapPath, const CGameType& description, const CEventDriver& driver,
                                std::ostream& err) const
{
    const std::string file = "the events file \"" + m_Options.m_Events + "\"";
    const SEventsOrigin& recorded = m_EventsInfo.m_Origin;
    const SEventsOrigin here = OriginOf(mapPath, description);
    if (recorded.m_bKnown && !recorded.IsSameMap(here))
    {
        err << "Keystead: " << file << " was recorded on the map " << recorded.Describe() << ", not on this game's map "
            << here.Describe() << "; nothing was run.\n";
        return false;
    }
    const std::vector<SEventLine>& lines = driver.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const SEventLine& line = lines[i];
        const int player = line.m_byPlayer;
        if (line.m_eKind != SEventLine::COMMAND ||
            (player <= description.m_iMapPlayers && !description.m_abySlotNotInUse[player - 1]))
            continue;
        err << "Keystead: " << file << ", line "
            << (i < m_EventsInfo.m_LineNumbers.size() ? m_EventsInfo.m_LineNumbers[i] : i + 1) << ": player "
            << player << " does not play in this game: it has " << CountInWords(description.m_iMapPlayers)
            << (description.m_iMapPlayers == 1 ? " player" : " players") << "; nothing was run.\n";
        return false;
    }
    return true;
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

int CHeadlessGame::CheckSave(const CGameType& description, std::ostream& err) const
{
    // A loaded game's ticks go on from its saved tick.
    const uint64_t first = m_Options.m_Load.empty() ? 1 : uint64_t(description.m_iStartingTick) + 1;
    const uint64_t last = first + m_Options.m_uTicks - 1;
    if (m_Options.m_uSaveAt < first || m_Options.m_uSaveAt > last)
    {
        err << "Keystead: --save-at " << m_Options.m_uSaveAt << " is no tick of the run, which goes from tick "
            << first << " to tick " << last << ": the game would never be saved.\n";
        return EXIT_WRONG_OPTIONS;
    }
    std::string problem;
    if (!CGame::CheckSaveNeeds(problem))
    {
        err << "Keystead: the game could not be saved: " << problem << "; nothing was run.\n";
        return EXIT_REFUSED;
    }
    return EXIT_DONE;
}

int CHeadlessGame::RunGame(const std::string& installation, const std::string& mapPath, const SStandIns& standIns,
                           std::ostream& out, std::ostream& err)
{
    // The Config files give the values the sectors, the units and the
    // interface start from; each game is built on them.
    CGameStateHandler::LoadConfigFiles(*CConfigManager::GetInstance(), installation);
    ApplyNetworkSettings();
    CConfigManager computerPlayerConfig;
    const std::string configFile = InstallationFile(installation, COMPUTER_PLAYER_CONFIG);
    if (!computerPlayerConfig.LoadFile(configFile.c_str()))
    {
        // Missing, the file leaves the defaults; there but unreadable, it
        // is damaged.
        if (ksos::PathExists(ksos::ResolvePath(configFile.c_str()).c_str()))
        {
            err << "Keystead: " << COMPUTER_PLAYER_CONFIG << " cannot be read: "
                << ksos::DescribeReadProblem(ksos::ResolvePath(configFile.c_str())) << "; the game cannot start.\n";
            return EXIT_REFUSED;
        }
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "Couldn't find '%s'", COMPUTER_PLAYER_CONFIG);
    }
    else if (std::string problem; !CAnimalMgr::CheckAnimalData(ReadAll(configFile), problem))
    {
        err << "Keystead: " << COMPUTER_PLAYER_CONFIG << " is damaged: " << problem << "; the game cannot start.\n";
        return EXIT_REFUSED;
    }
    CAIMain computerPlayers(g_cAIResourceMap, computerPlayerConfig);
    TScopedService<IComputerPlayerSteps> computerPlayerSlot(&computerPlayers);
    // The map's script; what it prints shows among the program's lines.
    CGameScriptManager scripts;
    scripts.SetPrintSink(PrintScriptLine, &out);
    TScopedService<IGameScripts> scriptSlot(&scripts);
    TScopedService<IGameScriptService> scriptEventSlot(&scripts);
    TScopedService<ITutorialScript> tutorialScriptSlot(&scripts);

    CGameType description;
    TInstalledPointer<CGameType> descriptionPointer(g_pGameType, &description);
    if (!Describe(mapPath, description, err) ||
        (standIns.m_pDriver && !CheckEvents(mapPath, description, *standIns.m_pDriver, err)))
        return EXIT_REFUSED;
    if (!ChooseComputerPlayers(description, err))
        return EXIT_WRONG_OPTIONS;
    // The choice is this run's: the next game starts from nobody again.
    struct SChoiceOfThisRun
    {
        ~SChoiceOfThisRun() { CGame::SetComputerPlayers({}); }
    } choiceOfThisRun;
    // A saved game keeps its kind.
    if (m_Options.m_Load.empty())
        description.m_iGameKind = m_Options.m_iGameKind;
    CGameInfoRecord clock(description);
    clock.m_byVictoryCheckOff = m_Options.m_bVictoryCheck ? 0 : 1;
    TInstalledPointer<CGameInfoRecord> clockPointer(g_pGameInfoRecord, &clock);
    CGameWorld::SetGameFolder(installation);
    if (m_Options.m_uSaveAt != 0)
    {
        const int code = CheckSave(description, err);
        if (code != EXIT_DONE)
        {
            CGameWorld::SetGameFolder(".");
            return code;
        }
    }

    const std::string game =
        m_Options.m_Load.empty() ? m_Options.m_Map : "the saved game " + SavedGameFile(m_Options.m_Load);
    out << "Keystead: game on " << game << ", " << description.m_iMapSize << " by "
        << description.m_iMapSize << " cells, " << CountInWords(description.m_iPlayerCount)
        << (description.m_iPlayerCount == 1 ? " player, " : " players, ")
        << m_Options.m_uTicks << (m_Options.m_uTicks == 1 ? " tick. " : " ticks. ");
    if (standIns.m_pDriver)
        out << "The events file \"" << m_Options.m_Events << "\" plays the interface and the other machines.\n";
    else
        out << "No one commands the players until the computer players and the interface exist: they run what "
               "the map starts them with.\n";
    // Every command of this machine's players goes through the network
    // game's facade and runs at its tick; the delivery handle files each
    // into the ring when it is due. It exists before the game, so that a
    // loaded game's waiting commands find it.
    CNetGame net(false);
    TInstalledPointer<CNetGame> netPointer(g_pNetGame, &net);
    CLogicDeliveryHandle delivery;
    int code = EXIT_DONE;
    try
    {
        std::string problem;
        // The vehicle reader corrects a value outside its range and skips an
        // unknown name, with a line each: either is damage to its file.
        const int vehicleLines = CVehicleInfoMgr::GetTraceLog().m_iCount;
        if (!CGame::Create())
        {
            err << "Keystead: the game cannot start";
            if (!m_Options.m_Load.empty() && !CGame::GetLoadProblem().empty())
                err << ": the saved game \"" << m_Options.m_Load << "\": " << CGame::GetLoadProblem();
            err << ".\n";
            code = EXIT_REFUSED;
        }
        else if (CVehicleInfoMgr::GetTraceLog().m_iCount != vehicleLines)
        {
            err << "Keystead: " << CVehicleInfoMgr::GetTraceLog().m_szLast << "; the game cannot start.\n";
            code = EXIT_REFUSED;
        }
        else if (standIns.m_pRecorder && !standIns.m_pRecorder->Open(m_Options.m_Record, problem))
        {
            err << "Keystead: " << problem << "; nothing was run.\n";
            code = EXIT_REFUSED;
        }
        else
        {
            if (!CGame::GetLoadNote().empty())
                err << "Keystead: note: the saved game \"" << m_Options.m_Load << "\" " << CGame::GetLoadNote()
                    << ".\n";
            if (standIns.m_pRecorder)
            {
                std::string options =
                    m_Options.m_Load.empty() ? "--map " + m_Options.m_Map : "--load " + m_Options.m_Load;
                if (m_Options.m_iPlayer != 0)
                    options += " --player " + std::to_string(m_Options.m_iPlayer);
                standIns.m_pRecorder->Start(SEventsOrigin::Line(
                    OriginOf(mapPath, description), "Keystead " + std::to_string(Keystead::VERSION_MAJOR) + "." +
                                                        std::to_string(Keystead::VERSION_MINOR) + "." +
                                                        std::to_string(Keystead::VERSION_BUILD) + ", " + options));
            }
            // Counts after the recorder, so that both see every command.
            const CCommandTally tally;
            // What the game said while it was made.
            if (standIns.m_pRecorder)
                standIns.m_pRecorder->TakeSentEvents();
            CRegisteredHandle registered(standIns.m_Signalry, delivery);
            // New events are stamped with the send tick.
            TInstalledPointer<const uint32_t> timeSource(standIns.m_Signalry.m_pTimeSource, &clock.m_uSendTick);
            if (!net.StartSession(true, false, g_cPlayerManager.GetPlayerCount(), nullptr))
            {
                err << "Keystead: the game's command queue cannot be made for its players.\n";
                code = EXIT_REFUSED;
            }
            else if (!RunTicks(clock, net, standIns, tally, out, err))
            {
                code = EXIT_REFUSED;
            }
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
    if (m_Options.m_bComputer)
        out << DescribeComputerPlayerCommands(computerPlayers.GetCommands()) << "\n";
    CGame::Destroy();
    FreeSocketLibrary();
    CGameWorld::SetGameFolder(".");
    return code;
}

bool CHeadlessGame::ChooseComputerPlayers(const CGameType& description, std::ostream& err) const
{
    if (!m_Options.m_bComputer)
        return true;
    const int players = description.m_iPlayerCount;
    for (int player = players + 1; player <= 8; ++player)
        if ((m_Options.m_uComputerPlayers >> player & 1) != 0)
        {
            err << "Keystead: --computer names player " << player << ", but the game has "
                << CountInWords(players) << " players.\n";
            return false;
        }
    // "all": every player of the game, the one at this machine too.
    const uint32_t listed = m_Options.m_bComputerAll ? 0x1FEu : m_Options.m_uComputerPlayers;
    CGame::SetComputerPlayers({.m_uListed = listed, .m_iLevel = m_Options.m_iLevel});
    return true;
}

std::string CHeadlessGame::DescribeComputerPlayerCommands(const CComputerPlayerCommands& commands)
{
    uint64_t sent = 0, refused = 0, held = 0;
    for (int player = 1; player <= CComputerPlayerCommands::MAX_PLAYER; ++player)
    {
        const CComputerPlayerCommands::SCounters counters = commands.GetCounters(player);
        sent += counters.m_uSent;
        refused += counters.m_uRefused;
        held += counters.m_uHeld;
    }
    return "Keystead: the computer players' commands: " + std::to_string(sent) + " sent, " +
           std::to_string(refused) + " refused, " + std::to_string(held) + " held.";
}
