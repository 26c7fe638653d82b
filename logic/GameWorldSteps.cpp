// The ordered steps of the world's create and destroy. A subsystem that
// joins the game fills its row here; the order is the game object's.

#include <memory>
#include <string>
#include <vector>

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/SymbolTables.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "Units/Building/BuildingPileService.h"
#include "Units/Building/BuildingSymbols.h"
#include "Units/Building/BuildingWorldServices.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/EntityGrid.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldCore/IEntityGroups.h"
#include "WorldCore/IScreenPositions.h"
#include "WorldCore/ISelectionBox.h"
#include "WorldCore/ITiling.h"
#include "WorldCore/IWalkingLoader.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerPileService.h"
#include "Units/Settler/SettlerSymbols.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/IEcoSectorListener.h"
#include "Pathing/Tiling.h"
#include "Pathing/WalkingLoader.h"
#include "economy/ESMgr.h"
#include "economy/EcoWorld.h"
#include "logic/BoxSelection.h"
#include "logic/BuildingCommands.h"
#include "logic/BuildingGameService.h"
#include "logic/EcoSectorSettlers.h"
#include "logic/GameEffectServices.h"
#include "logic/GameFreeUnitLists.h"
#include "logic/GameStatisticService.h"
#include "logic/GameStatisticSources.h"
#include "logic/GameTextMessages.h"
#include "logic/SettlerSessionService.h"
#include "logic/SettlerStockService.h"
#include "logic/UnitCommands.h"
#include "logic/BuildingSteps.h"
#include "logic/GameWorld.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/IGameScripts.h"
#include "logic/IWorldObjectSteps.h"
#include "logic/LumenforgeScreenPositions.h"
#include "logic/PersistentClassList.h"
#include "logic/PlayerManager.h"
#include "logic/PlayerSectorList.h"
#include "logic/SectorCommands.h"
#include "logic/SectorSteps.h"
#include "logic/Statistic.h"
#include "libs/support/VHFileException.h"
#include "platform/Lumenforge/ILumenforge.h"
#include "platform/os/File.h"

namespace
{
// What a world owns of the settlers: the job-list table and the manager.
struct SSettlerObjects
{
    std::unique_ptr<CJobInfoMgr> m_pJobs;
    std::unique_ptr<CSettlerMgr> m_pSettlers;
};

SSettlerObjects& Settlers()
{
    static SSettlerObjects s_Objects;
    return s_Objects;
}

bool Reads(uint32_t data) { return (CGameWorld::GetData() & data) != 0; }

// The names the game data use, in the program's symbol table: goods,
// sounds, the settler families, the object types and the buildings. Added
// once per program; the table keeps them.
void RegisterSymbols()
{
    static const bool s_bRegistered = [] {
        CConfigManager& symbols = *CConfigManager::GetInstance();
        symbols.AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
        symbols.AddDefines(g_aSoundDefines, SOUND_DEFINE_COUNT);
        AddSettlerDefines(symbols);
        symbols.AddDefines(g_aObjectDefines, OBJECT_DEFINE_COUNT);
        AddBuildingDefines(symbols);
        return true;
    }();
    (void)s_bRegistered;
}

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

// The game's own answers for the managers it drives. A test that records
// what the game asks of one of them has installed its recorder before the
// world is built: that one stays, and the world's tear-down leaves it too.
template <class TInterface, class TImplementation>
void InstallGameService(TImplementation& implementation)
{
    if (!TServiceSlot<TInterface>::IsInstalled())
        TServiceSlot<TInterface>::Install(&implementation);
}

// What the settlers and the construction sites do to the piles they carry
// from and to and build from.
CSettlerPileService& SettlerPiles()
{
    static CSettlerPileService s_Piles;
    return s_Piles;
}

CBuildingPileService& BuildingPiles()
{
    static CBuildingPileService s_Piles;
    return s_Piles;
}

// What the map objects report to the running game: statistics, effects,
// text messages, the computer players' events. A world without game data
// is a unit test's, which answers these itself or not at all.
void InstallSessionServices()
{
    if (CGameWorld::GetData() == WORLD_DATA_NONE)
        return;
    GetGameTextMessages().Create();
    CGameStatisticService& statistics = GetGameStatisticService();
    InstallGameService<IKillStatistics>(statistics);
    InstallGameService<IStatisticService>(statistics);
    InstallGameService<ISettlerStatisticService>(statistics);
    InstallGameService<IEffectServices>(GetGameEffectServices());
    if (Reads(WORLD_DATA_BUILDINGS))
    {
        InstallGameService<IBuildingGameService>(GetBuildingGameService());
        InstallGameService<IStatisticSources>(GetGameStatisticSources());
    }
    if (Reads(WORLD_DATA_SETTLERS))
    {
        InstallGameService<ISettlerSessionService>(GetSettlerSessionService());
        InstallGameService<IFreeUnitLists>(GetGameFreeUnitLists());
        InstallGameService<IEcoSectorSettlers>(GetEcoSectorSettlers());
        InstallGameService<ISettlerStockService>(GetSettlerStockService());
        InstallGameService<IUnitCommands>(GetUnitCommands());
    }
}

void RemoveSessionServices()
{
    TServiceSlot<IUnitCommands>::Remove(&GetUnitCommands());
    TServiceSlot<ISettlerStockService>::Remove(&GetSettlerStockService());
    TServiceSlot<IEcoSectorSettlers>::Remove(&GetEcoSectorSettlers());
    TServiceSlot<IFreeUnitLists>::Remove(&GetGameFreeUnitLists());
    TServiceSlot<ISettlerSessionService>::Remove(&GetSettlerSessionService());
    TServiceSlot<IStatisticSources>::Remove(&GetGameStatisticSources());
    TServiceSlot<IBuildingGameService>::Remove(&GetBuildingGameService());
    TServiceSlot<IEffectServices>::Remove(&GetGameEffectServices());
    CGameStatisticService& statistics = GetGameStatisticService();
    TServiceSlot<ISettlerStatisticService>::Remove(&statistics);
    TServiceSlot<IStatisticService>::Remove(&statistics);
    TServiceSlot<IKillStatistics>::Remove(&statistics);
    GetGameTextMessages().Destroy();
}

// The world's services of program-lifetime managers.
void InstallServices()
{
    RegisterPersistentClasses();
    RegisterSymbols();
    if (CGameWorld::GetData() != WORLD_DATA_NONE)
        MountGameData();
    InstallSessionServices();
    TServiceSlot<ITiling>::Install(&g_Tiling);
    TServiceSlot<IFogging>::Install(&g_Fogging);
    g_ESMgr.InstallServices();
    TServiceSlot<IEcoWorld>::Install(&g_EcoWorld);
    TServiceSlot<IPlayerSectorList>::Install(&g_PlayerSectorList);
    TServiceSlot<IWalkingLoader>::Install(&g_WalkingLoader);
    TServiceSlot<IEntityGroups>::Install(&g_cGroupMgr);
    if (Reads(WORLD_DATA_BUILDINGS))
    {
        GetBuildingWorldServices().Install();
        InstallGameService<IBuildingPileService>(BuildingPiles());
    }
    if (Reads(WORLD_DATA_SETTLERS))
        InstallGameService<ISettlerPileService>(SettlerPiles());
    InstallGameService<IBuildingSteps>(GetBuildingSteps());
    InstallGameService<IBuildingCommands>(GetBuildingCommands());
    InstallGameService<ISectorSteps>(GetSectorSteps());
    InstallGameService<ISectorCommands>(GetSectorCommands());
}

void RemoveServices()
{
    TServiceSlot<ISectorCommands>::Remove(&GetSectorCommands());
    TServiceSlot<ISectorSteps>::Remove(&GetSectorSteps());
    TServiceSlot<IBuildingCommands>::Remove(&GetBuildingCommands());
    TServiceSlot<IBuildingSteps>::Remove(&GetBuildingSteps());
    GetBuildingWorldServices().Remove();
    TServiceSlot<ISettlerPileService>::Remove(&SettlerPiles());
    TServiceSlot<IBuildingPileService>::Remove(&BuildingPiles());
    TServiceSlot<IEntityGroups>::Remove(&g_cGroupMgr);
    TServiceSlot<IWalkingLoader>::Remove(&g_WalkingLoader);
    TServiceSlot<IPlayerSectorList>::Remove(&g_PlayerSectorList);
    TServiceSlot<IEcoWorld>::Remove(&g_EcoWorld);
    g_ESMgr.RemoveServices();
    TServiceSlot<IFogging>::Remove(&g_Fogging);
    TServiceSlot<ITiling>::Remove(&g_Tiling);
    RemoveSessionServices();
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
    if (Reads(WORLD_DATA_SETTLERS))
        Settlers().m_pSettlers = std::make_unique<CSettlerMgr>();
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
        Service<IBuildingSteps>().LoadBuildingInfo();
}

// The decorations' game content; without the object data a test places its
// own decorations and creates the manager itself.
void CreateDecorations()
{
    if (Reads(WORLD_DATA_OBJECTS))
        DecoObjMgr::Get().Create();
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

// The logic object owns the future events and the effects; the effects
// cover the map the running-game state chose for this game.
void CreateLogic()
{
    CreateFutureEvents();
    const int size = g_pGameInfoRecord ? g_pGameInfoRecord->m_iMapSize : 0;
    CEffects::CreateEffects(size, size);
}

void ResetGroupMgr() { g_cGroupMgr.Clear(); }

void ResetInputProcessor()
{
    g_BoxSelection.Reset();
    TServiceSlot<ISelectionBox>::Install(&g_InputSelectionBox);
    TServiceSlot<IScreenPositions>::Install(&g_LumenforgeScreenPositions);
}

void SetupPlayers() { ResetPlayerTables(); }

void DoneFogging() { g_Fogging.Done(); }

void ClearObjectLayerAccess()
{
    if (g_pLumenforge)
        g_pLumenforge->SetObjectLayerAccess(nullptr);
}

void DeleteMapObjectMgr()
{
    Settlers().m_pSettlers.reset();
    delete g_pMapObjectMgr;
    g_pMapObjectMgr = nullptr;
    ShutdownEntityGrid();
}

void ResetEcoSectors() { Service<ISectorSteps>().Clear(); }

void ResetPiles() { g_cPileMgr.Reset(); }

void ResetDecorations()
{
    if (Reads(WORLD_DATA_OBJECTS))
        DecoObjMgr::Get().Destroy();
}

void ResetSettlerCounters()
{
    if (g_pSettlerMgr)
        g_pSettlerMgr->ClearCounters();
}

void ResetBuildings() { Service<IBuildingSteps>().Reset(); }

void ResetVehicleCounters() { Service<IWorldObjectSteps>().ResetVehicleCounters(); }

void ResetStatistics() { g_cStatistic.Reset(); }

void ResetAnimalCounters() { g_cAnimalMgr.ResetCounters(); }

void FreeAnimalLists() { g_cAnimalMgr.FreeLists(); }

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

void DeleteFutureEvents() { DestroyFutureEvents(); }

void DeleteEffects() { CEffects::DestroyEffects(); }

// What the logic object's destructor resets, in its order, before it
// deletes the future events and the effects it owns.
constexpr SGameWorldStep LOGIC_RESET_STEPS[] = {
    {"animal counters", ResetAnimalCounters},
    {"decoration tables", ResetDecorations},
    {"piles", ResetPiles},
    {"buildings", ResetBuildings},
    {"settler counters", ResetSettlerCounters},
    {"vehicle counters", ResetVehicleCounters},
    {"economy sectors", ResetEcoSectors},
    {"statistics", ResetStatistics},
    {"future events deleted", DeleteFutureEvents},
    {"effects deleted", DeleteEffects},
};

void DeleteLogic() { CGameWorld::RunSteps(LOGIC_RESET_STEPS); }

void ResetPlayerManager()
{
    ResetPlayerTables();
    TServiceSlot<IScreenPositions>::Remove(&g_LumenforgeScreenPositions);
    TServiceSlot<ISelectionBox>::Remove(&g_InputSelectionBox);
}

void DoneTiling() { g_Tiling.Done(); }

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
    {"vehicle data", nullptr},
    {"game script manager", CreateScriptManager},
    {"computer players: init", InitComputerPlayers},
    {"logic object: future events, effects", CreateLogic},
    {"group manager reset", ResetGroupMgr},
    {"input processor reset", ResetInputProcessor},
    {"logic ring buffer", nullptr},
    {"player set-up", SetupPlayers},
    {"statistics reset", nullptr},
    {"international trader reset", nullptr},
    {"magic reset", nullptr},
};

constexpr SGameWorldStep AFTER_MAP_STEPS[] = {
    {"computer players: activate", nullptr},
    {"local player slot", nullptr},
    {"map script start", nullptr},
    {"animals: populate map", PopulateMapAnimals},
};

constexpr SGameWorldStep DESTROY_STEPS[] = {
    {"fog of war done", DoneFogging},
    {"graphics object-layer access cleared", ClearObjectLayerAccess},
    {"computer players: done", DoneComputerPlayers},
    {"game script manager deleted", DeleteScriptManager},
    {"job-list table deleted", DeleteJobLists},
    {"map-object manager deleted", DeleteMapObjectMgr},
    {"animal lists freed", FreeAnimalLists},
    {"logic object deleted", DeleteLogic},
    {"logic ring buffer deleted", nullptr},
    {"player manager reset", ResetPlayerManager},
    {"tiling done", DoneTiling},
    {"world layers freed", FreeLayers},
};
}  // namespace

void CGameWorld::PopulateAnimals() { PopulateMapAnimals(); }

std::span<const SGameWorldStep> CGameWorld::GetCreateSteps() { return CREATE_STEPS; }
std::span<const SGameWorldStep> CGameWorld::GetAfterMapSteps() { return AFTER_MAP_STEPS; }
std::span<const SGameWorldStep> CGameWorld::GetDestroySteps() { return DESTROY_STEPS; }
std::span<const SGameWorldStep> CGameWorld::GetLogicResetSteps() { return LOGIC_RESET_STEPS; }
