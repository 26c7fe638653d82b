// The ordered steps of the world's create and destroy, in the game
// object's order. A subsystem declares the steps it owns in its own folder
// (PileWorldRows, PathingWorldRows, ...) and is listed here at its place;
// the steps that need the game session's own types are written here.

#include <memory>
#include <string>
#include <vector>

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceInstallations.h"
#include "BaseLib/SymbolTables.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Animal/AnimalWorldRows.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingSymbols.h"
#include "Units/Building/InternationalTrader.h"
#include "Units/Building/BuildingWorldServices.h"
#include "logic/BuildingSectorOrders.h"
#include "WorldObjects/Deco/DecoWorldRows.h"
#include "WorldObjects/Effects/EffectsWorldRows.h"
#include "WorldCore/EntityGrid.h"
#include "WorldObjects/FutureEvents/FutureEventWorldRows.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldObjects/Group/GroupWorldRows.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/ITiling.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/PileWorldRows.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerSymbols.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "Units/Vehicle/VehicleService.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "Units/Settler/SettlerWorldRows.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/IEcoSectorListener.h"
#include "Pathing/PathingWorldRows.h"
#include "Pathing/Tiling.h"
#include "economy/DarkTribe.h"
#include "economy/ESMgr.h"
#include "logic/GameSelection.h"
#include "logic/TradeBuildingService.h"
#include "logic/TradeTransports.h"
#include "logic/InputProcessor.h"
#include "logic/GameSession.h"
#include "logic/GameDialogRecords.h"
#include "logic/Magic.h"
#include "Units/Settler/AttackAlerts.h"
#include "logic/GameTextMessages.h"
#include "logic/GameWorld.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/IGameScripts.h"
#include "logic/LumenforgeScreenPositions.h"
#include "logic/PersistentClassList.h"
#include "logic/PlayerManager.h"
#include "logic/PlayerSectorList.h"
#include "logic/Statistic.h"
#include "libs/support/VHFileException.h"
#include "platform/Lumenforge/ILumenforge.h"
#include "platform/os/File.h"

namespace
{
// What a world owns of the settlers: the job-list table, the manager and
// the manager's service, which goes before the manager does.
struct SSettlerObjects
{
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
    CServiceInstallations m_Installed;
};

SSettlerObjects& Settlers()
{
    static SSettlerObjects s_Objects;
    return s_Objects;
}

bool Reads(uint32_t data) { return (CGameWorld::GetData() & data) != 0; }


// The installation's game.lib, mounted once for each folder the game data
// are read from. A folder without a readable one is no installation: the
// world cannot read its data and says which file it missed.
void MountGameData()
{
    static std::vector<std::string> s_Mounted;
    const std::string& folder = CGameWorld::GetGameFolder();
    for (const std::string& mounted : s_Mounted)
        if (mounted == folder)
            return;
    const std::string archive = folder + "/game.lib";
    const int result = CArchiveManager::GetInstance().MountArchive(archive.c_str(), 0);
    // An archive that is there but cannot be mounted is damaged, not missing.
    if (result == ARCHIVE_CANNOT_READ && !ksos::FileExists(archive.c_str()))
        throw CVHFileException(CVHFileException::CAUSE_FILE_NOT_FOUND, archive.c_str());
    if (result != ARCHIVE_MOUNTED)
        throw CVHFileException(CVHFileException::CAUSE_READ_ERROR, archive.c_str());
    s_Mounted.push_back(folder);
}

// The world's services, in the order they were installed; the world's end
// empties the list, which removes them newest first. The game's own answer
// for a manager it drives yields to a test's recorder installed before.
CServiceInstallations& WorldServices()
{
    static CServiceInstallations s_Installed;
    return s_Installed;
}

// What the map objects report to the running game: statistics, effects,
// text messages, the computer players' events. A world without game data
// is a unit test's, which answers these itself or not at all.
void InstallSessionServices(CServiceInstallations& installed)
{
    if (CGameWorld::GetData() == WORLD_DATA_NONE)
        return;
    GetGameTextMessages().Create();
    installed.InstallUnlessPresent<IStatistic>(g_cStatistic);
    installed.InstallUnlessPresent<IGameSession>(GetGameSession());
    installed.InstallUnlessPresent<IGameMessages>(GetGameDialogRecords());
    installed.InstallUnlessPresent<IMagicService>(GetMagic());
    if (Reads(WORLD_DATA_BUILDINGS))
        installed.InstallUnlessPresent<IBuildingDialogs>(GetGameDialogRecords());
    if (Reads(WORLD_DATA_SETTLERS))
        installed.InstallUnlessPresent<ISettlerInfoRecords>(GetGameDialogRecords());
}

// The world's services of program-lifetime managers.
void InstallServices()
{
    // A new or loaded game keeps quiet about no place of the previous one.
    CAttackAlerts::Reset();
    RegisterPersistentClasses();
    RegisterGameDataSymbols();
    if (CGameWorld::GetData() != WORLD_DATA_NONE)
        MountGameData();
    CServiceInstallations& installed = WorldServices();
    InstallSessionServices(installed);
    installed.Install<ITiling>(g_Tiling);
    installed.InstallUnlessPresent<IVehicleService>(CVehicleService::GetInstance());
    installed.InstallUnlessPresent<ITradeBuildingService>(GetTradeBuildingService());
    installed.InstallUnlessPresent<ITradeTransports>(GetTradeTransports());
    g_ESMgr.InstallServices(installed);
    installed.Install<IDarkTribe>(g_DarkTribe);
    installed.Install<IPlayerSectorList>(g_PlayerSectorList);
    installed.Install<IEntityGroups>(g_cGroupMgr);
    if (Reads(WORLD_DATA_BUILDINGS))
        GetBuildingWorldServices().InstallServices(installed);
    installed.InstallUnlessPresent<IBuildingSectorOrders>(GetBuildingSectorOrders());
}

// The text messages outlive every service that posts them.
void RemoveServices()
{
    WorldServices().Clear();
    GetGameTextMessages().Destroy();
}

void CreateJobLists()
{
    if (!Reads(WORLD_DATA_SETTLERS))
        return;
    Settlers().m_pJobs = std::make_unique<CJobInfoMgr>(*CConfigManager::GetInstance());
    g_pJobInfoMgr = Settlers().m_pJobs.get();
}

void DeleteJobLists()
{
    if (g_pJobInfoMgr == Settlers().m_pJobs.get())
        g_pJobInfoMgr = nullptr;
    Settlers().m_pJobs.reset();
}

// The settler manager lives beside the map-object manager whose table
// holds its settlers.
void CreateMapObjectMgr()
{
    g_pMapObjectMgr = new CMapObjectMgr();
    // The lowest ids hold settlers without role, so that no other object
    // ever takes them.
    for (int i = 0; i < CMapObjectMgr::PLACEHOLDER_COUNT; ++i)
        new CSettler(CMapObjectMgr::PLACEHOLDER_SETTLER_TYPE, g_pMapObjectMgr->GetFreeEntityId());
    if (!Reads(WORLD_DATA_SETTLERS))
        return;
    Settlers().m_pSettlers = std::make_unique<CSettlerMgr>();
    Settlers().m_Installed.Install<ISettlerMgrService>(Settlers().m_pSettlers->GetService());
}

void LoadSettlerValues()
{
    if (Reads(WORLD_DATA_SETTLERS))
        CSettlerMgr::LoadSettlerValues(*CConfigManager::GetInstance());
}

// The buildings' records of every people; without the building data a test
// loads its own table or needs none.
void LoadBuildingData()
{
    if (Reads(WORLD_DATA_BUILDINGS))
        ::LoadBuildingInfo();
}

// The decorations' game content; without the object data a test places its
// own decorations and creates the manager itself.
void CreateDecorations()
{
    if (Reads(WORLD_DATA_OBJECTS))
        DecoWorldRows::Create();
}

// Game mode 3 ends after an hour of game time by comparing the sides'
// statistics: the script manager's victory hook.
constexpr int TIMED_VICTORY_MODE = 3;

void CreateScriptManager()
{
    IGameScripts& scripts = Service<IGameScripts>();
    scripts.Create();
    if (g_pGameInfoRecord && g_pGameInfoRecord->m_iGameMode == TIMED_VICTORY_MODE)
        scripts.InstallTimedVictory();
}

void InitComputerPlayers() { Service<IComputerPlayerSteps>().Init(); }

void DoneComputerPlayers() { Service<IComputerPlayerSteps>().Done(); }

void DeleteScriptManager() { Service<IGameScripts>().Destroy(); }

// The logic object owns the future events and the effects.
void CreateLogic()
{
    FutureEventWorldRows::Create();
    EffectsWorldRows::Create();
}

// The input processor's services, from its reset at create to the player
// manager's reset at destroy.
CServiceInstallations& InputServices()
{
    static CServiceInstallations s_Installed;
    return s_Installed;
}

void ResetInputProcessor()
{
    CInputProcessor& input = GetInputProcessor();
    input.Reset();
    InputServices().InstallUnlessPresent<IGameSelection>(GetGameSelection());
}

void SetupPlayers() { ResetPlayerTables(); }

void ClearObjectLayerAccess()
{
    if (g_pLumenforge)
        g_pLumenforge->SetObjectLayerAccess(nullptr);
}

void DeleteMapObjectMgr()
{
    Settlers().m_Installed.Clear();
    Settlers().m_pSettlers.reset();
    delete g_pMapObjectMgr;
    g_pMapObjectMgr = nullptr;
    ShutdownEntityGrid();
}

void ResetEcoSectors() { g_ESMgr.Clear(); }

void ResetDecorations()
{
    if (Reads(WORLD_DATA_OBJECTS))
        DecoWorldRows::Destroy();
}

void ResetBuildings() { GetBuildingMgr().Reset(); }

// The vehicle table and the classes that make each type.
void InitVehicles()
{
    InitVehicleInfo();
    CVehicleMgr::RegisterClasses();
}

void ResetVehicleCounters() { CVehicleMgr::GetInstance().ClearCounters(); }

void ResetStatistics() { g_cStatistic.Reset(); }

// A world starts without trade records; a game sizes the table for its
// players once they are set up.
void ResetTrader() { CInternationalTrader::Reset(MAX_PLAYERS); }

// The animals' configuration of the installation, read when a world with
// the animal data is populated.
constexpr const char* ANIMAL_CONFIG_FILE = "Config\\Animals.cfg";

void PopulateMapAnimals()
{
    if (!Reads(WORLD_DATA_ANIMALS) || !g_WorldManager.HasLayers())
        return;
    CConfigManager config;
    if (!config.LoadFile(ANIMAL_CONFIG_FILE))
        throw CVHFileException(CVHFileException::CAUSE_FILE_NOT_FOUND, ANIMAL_CONFIG_FILE);
    g_cAnimalMgr.PopulateMap(config, CAnimalMgr::GetPlayerRaceMask(g_cPlayerManager.GetPlayerCount()));
}

// What the logic object's destructor resets, in its order, before it
// deletes the future events and the effects it owns.
constexpr SGameWorldStep LOGIC_RESET_STEPS[] = {
    AnimalWorldRows::RESET_COUNTERS,
    {"decoration tables", ResetDecorations},
    PileWorldRows::RESET,
    {"buildings", ResetBuildings},
    SettlerWorldRows::RESET_COUNTERS,
    {"vehicle counters", ResetVehicleCounters},
    {"economy sectors", ResetEcoSectors},
    {"statistics", ResetStatistics},
    FutureEventWorldRows::DESTROY,
    EffectsWorldRows::DESTROY,
};

void DeleteLogic() { CGameWorld::RunSteps(LOGIC_RESET_STEPS); }

void ResetPlayerManager()
{
    ResetPlayerTables();
    InputServices().Clear();
}

void FreeLayers()
{
    g_WorldManager.FreeLayers();
    RemoveServices();
}

constexpr SGameWorldStep CREATE_STEPS[] = {
    {"world services", InstallServices},
    {"job-list table", CreateJobLists},
    {"map-object manager", CreateMapObjectMgr},
    {"settler values", LoadSettlerValues},
    {"building data", LoadBuildingData},
    {"object data", CreateDecorations},
    {"vehicle data", InitVehicles},
    {"game script manager", CreateScriptManager},
    {"computer players: init", InitComputerPlayers},
    {"logic object: future events, effects", CreateLogic},
    GroupWorldRows::RESET,
    {"input processor reset", ResetInputProcessor},
    {"logic ring buffer", nullptr},
    {"player set-up", SetupPlayers},
    {"statistics reset", nullptr},
    {"international trader reset", ResetTrader},
    {"magic reset", nullptr},
};

constexpr SGameWorldStep AFTER_MAP_STEPS[] = {
    {"computer players: activate", nullptr},
    {"local player slot", nullptr},
    {"map script start", nullptr},
    {"animals: populate map", PopulateMapAnimals},
};

constexpr SGameWorldStep DESTROY_STEPS[] = {
    PathingWorldRows::FOG_DONE,
    {"graphics object-layer access cleared", ClearObjectLayerAccess},
    {"computer players: done", DoneComputerPlayers},
    {"game script manager deleted", DeleteScriptManager},
    {"job-list table deleted", DeleteJobLists},
    {"map-object manager deleted", DeleteMapObjectMgr},
    AnimalWorldRows::FREE_LISTS,
    {"logic object deleted", DeleteLogic},
    {"logic ring buffer deleted", nullptr},
    {"player manager reset", ResetPlayerManager},
    PathingWorldRows::TILING_DONE,
    {"world layers freed", FreeLayers},
};
}  // namespace

void CGameWorld::PopulateAnimals() { PopulateMapAnimals(); }

std::span<const SGameWorldStep> CGameWorld::GetCreateSteps() { return CREATE_STEPS; }
std::span<const SGameWorldStep> CGameWorld::GetAfterMapSteps() { return AFTER_MAP_STEPS; }
std::span<const SGameWorldStep> CGameWorld::GetDestroySteps() { return DESTROY_STEPS; }
std::span<const SGameWorldStep> CGameWorld::GetLogicResetSteps() { return LOGIC_RESET_STEPS; }
