// The ordered steps of the world's create and destroy. A subsystem that
// joins the game fills its row here; the order is the game object's.

#include "MapObjects/Building/BuildingMgr.h"
#include "BaseLib/ServiceSlot.h"
#include "MapObjects/Animal/AnimalMgr.h"
#include "MapObjects/Effects/Effects.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/FutureEvents.h"
#include "MapObjects/GameInfoRecord.h"
#include "MapObjects/GroupMgr.h"
#include "MapObjects/IScreenPositions.h"
#include "MapObjects/ISelectionBox.h"
#include "MapObjects/ITiling.h"
#include "MapObjects/IWalkingLoader.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/Pile/PileMgr.h"
#include "MapObjects/PlayerTables.h"
#include "MapObjects/Settler/Settler.h"
#include "MapObjects/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/IEcoSectorListener.h"
#include "Pathing/Tiling.h"
#include "Pathing/WalkingLoader.h"
#include "economy/ESMgr.h"
#include "logic/BoxSelection.h"
#include "logic/GameWorld.h"
#include "logic/LumenforgeScreenPositions.h"
#include "logic/PersistentClassList.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
// The world's services of program-lifetime managers.
void InstallServices()
{
    RegisterPersistentClasses();
    TServiceSlot<ITiling>::Install(&g_Tiling);
    TServiceSlot<IFogging>::Install(&g_Fogging);
    TServiceSlot<IEcoSectorListener>::Install(&g_ESMgr);
    TServiceSlot<IWalkingLoader>::Install(&g_WalkingLoader);
}

void RemoveServices()
{
    TServiceSlot<IWalkingLoader>::Remove(&g_WalkingLoader);
    TServiceSlot<IEcoSectorListener>::Remove(&g_ESMgr);
    TServiceSlot<IFogging>::Remove(&g_Fogging);
    TServiceSlot<ITiling>::Remove(&g_Tiling);
}

void CreateMapObjectMgr()
{
    g_pMapObjectMgr = new CMapObjectMgr();
    // The lowest ids hold settlers without role, so that no other object
    // ever takes them.
    for (int i = 0; i < CMapObjectMgr::PLACEHOLDER_COUNT; ++i)
        new CSettler(CMapObjectMgr::PLACEHOLDER_SETTLER_TYPE, g_pMapObjectMgr->GetFreeEntityId());
}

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
    delete g_pMapObjectMgr;
    g_pMapObjectMgr = nullptr;
    ShutdownEntityGrid();
}

void ResetEcoSectors() { g_ESMgr.Reset(); }

void ResetPiles() { g_cPileMgr.Reset(); }

void ResetBuildings() { GetBuildingMgr().Reset(); }

void ResetAnimalCounters() { g_cAnimalMgr.ResetCounters(); }

void FreeAnimalLists() { g_cAnimalMgr.FreeLists(); }

void DeleteFutureEvents() { DestroyFutureEvents(); }

void DeleteEffects() { CEffects::DestroyEffects(); }

// What the logic object's destructor resets, in its order, before it
// deletes the future events and the effects it owns.
constexpr SGameWorldStep LOGIC_RESET_STEPS[] = {
    {"animal counters", ResetAnimalCounters},
    {"decoration tables", nullptr},
    {"piles", ResetPiles},
    {"buildings", ResetBuildings},
    {"settler counters", nullptr},
    {"vehicle counters", nullptr},
    {"economy sectors", ResetEcoSectors},
    {"statistics", nullptr},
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
    {"job-list table", nullptr},
    {"map-object manager", CreateMapObjectMgr},
    {"settler values", nullptr},
    {"building data", nullptr},
    {"object data", nullptr},
    {"vehicle data", nullptr},
    {"game script manager", nullptr},
    {"computer players: init", nullptr},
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
    {"animals: populate map", nullptr},
};

constexpr SGameWorldStep DESTROY_STEPS[] = {
    {"fog of war done", DoneFogging},
    {"graphics object-layer access cleared", ClearObjectLayerAccess},
    {"computer players: done", nullptr},
    {"game script manager deleted", nullptr},
    {"job-list table deleted", nullptr},
    {"map-object manager deleted", DeleteMapObjectMgr},
    {"animal lists freed", FreeAnimalLists},
    {"logic object deleted", DeleteLogic},
    {"logic ring buffer deleted", nullptr},
    {"player manager reset", ResetPlayerManager},
    {"tiling done", DoneTiling},
    {"world layers freed", FreeLayers},
};
}  // namespace

std::span<const SGameWorldStep> CGameWorld::GetCreateSteps() { return CREATE_STEPS; }
std::span<const SGameWorldStep> CGameWorld::GetAfterMapSteps() { return AFTER_MAP_STEPS; }
std::span<const SGameWorldStep> CGameWorld::GetDestroySteps() { return DESTROY_STEPS; }
std::span<const SGameWorldStep> CGameWorld::GetLogicResetSteps() { return LOGIC_RESET_STEPS; }
