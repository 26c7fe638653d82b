#include "logic/GameWorld.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/SaveFile.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/EntityGrid.h"
#include "BaseLib/TraceF.h"
#include "BaseLib/TraceOnce.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"

namespace
{
struct SGameWorldState
{
    bool m_bExists = false;
    uint32_t m_uData = WORLD_DATA_NONE;
    std::string m_GameFolder = ".";
    // The clock record the world runs on, and the one it keeps itself when
    // nobody handed it one.
    CGameInfoRecord* m_pClock = nullptr;
    std::unique_ptr<CGameInfoRecord> m_pOwnClock;
};

SGameWorldState& State()
{
    static SGameWorldState s_State;
    return s_State;
}
}  // namespace

void CGameWorld::RunSteps(std::span<const SGameWorldStep> steps)
{
    for (const SGameWorldStep& step : steps)
        if (step.m_pRun)
            step.m_pRun();
}

namespace
{
void DestroyAtExit() { CGameWorld::Destroy(); }

// The memory of a world's entities belongs to managers that live for the
// program, and the world that is still there at the program's end is
// destroyed before them: a program that never destroys its last world does
// not free entities into pools that are already gone. Static objects are
// destroyed in the reverse order of their making, and the handler at the
// end counts as made when it is registered; so the pools and the world's
// own state are made before the first world, and the handler is registered
// once that world is built (or has failed), when every object its making
// reaches, such as the services' null objects, exists too.
void MakeTheEntityMemory()
{
    State();
    CSettlerMgr::GetPool();
    DecoObjMgr::Get();
    GetBuildingMgr();
}

class CDestroyAtExitOnceBuilt
{
public:
    CDestroyAtExitOnceBuilt() = default;
    ~CDestroyAtExitOnceBuilt()
    {
        static const bool s_bRegistered = std::atexit(DestroyAtExit) == 0;
        (void)s_bRegistered;
    }
    CDestroyAtExitOnceBuilt(const CDestroyAtExitOnceBuilt&) = delete;
    CDestroyAtExitOnceBuilt& operator=(const CDestroyAtExitOnceBuilt&) = delete;
};
}  // namespace

void CGameWorld::Create(const SWorldMap& map, CGameInfoRecord* clock)
{
    MakeTheEntityMemory();
    const CDestroyAtExitOnceBuilt registerAtTheEnd;
    Destroy();
    // Each world says once what it lacks, whatever an earlier one said.
    CTraceOnce::RearmAll();
    SGameWorldState& state = State();
    if (!clock)
    {
        state.m_pOwnClock = std::make_unique<CGameInfoRecord>();
        clock = state.m_pOwnClock.get();
    }
    state.m_pClock = clock;
    g_pGameInfoRecord = clock;
    state.m_bExists = true;
    state.m_uData = map.m_uData;
    RunSteps(GetCreateSteps());
    BuildNewWorld(map);
    RunSteps(GetAfterMapSteps());
}

void CGameWorld::Destroy()
{
    SGameWorldState& state = State();
    if (!state.m_bExists)
        return;
    RunSteps(GetDestroySteps());
    state.m_bExists = false;
    state.m_uData = WORLD_DATA_NONE;
    if (g_pGameInfoRecord == state.m_pClock)
        g_pGameInfoRecord = nullptr;
    state.m_pClock = nullptr;
    state.m_pOwnClock.reset();
}

void CGameWorld::Reset()
{
    SGameWorldState& state = State();
    CGameInfoRecord* clock = state.m_pOwnClock ? nullptr : state.m_pClock;
    Create(SWorldMap::Data(state.m_uData), clock);
}

bool CGameWorld::Exists()
{
    return State().m_bExists;
}

uint32_t CGameWorld::GetData()
{
    return State().m_uData;
}

void CGameWorld::SetGameFolder(const std::string& folder)
{
    State().m_GameFolder = folder.empty() ? std::string(".") : folder;
    // Saved games are made from the installation's stub.
    CSaveFile::SetStubPath(State().m_GameFolder + "/gamedata/map.dat");
}

const std::string& CGameWorld::GetGameFolder()
{
    return State().m_GameFolder;
}

void CGameWorld::BuildNewWorld(const SWorldMap& map)
{
    FreeWorldMap();
    switch (map.m_eKind)
    {
    case SWorldMap::EKind::CHUNKS:
        g_WorldManager.BuildFromChunks(map.m_iSize, map.m_pLandscape, map.m_uLandscapeBytes, map.m_pObjects,
                                       map.m_uObjectBytes);
        break;
    case SWorldMap::EKind::BLANK:
        if (!CWorldManager::IsValidMapSize(map.m_iSize))
            throw CKZInvalidMapException();
        g_WorldManager.Create(map.m_iSize, map.m_iSize);
        break;
    case SWorldMap::EKind::NONE:
        break;
    }
    ResetEntityGrid();
    if (map.m_pBuildings)
    {
        if (GetData() & WORLD_DATA_BUILDINGS)
        {
            // The count comes from the map: only the records the bytes hold are read.
            const size_t bytes = std::min<size_t>(map.m_uBuildingBytes,
                                                  size_t(map.m_uBuildingCount) * CBuildingMgr::MAP_RECORD_SIZE);
            GetBuildingMgr().LoadMapBuildingRecords(map.m_pBuildings, bytes);
        }
        else
            TraceF("world without building data: the map's %u buildings are not placed\n", map.m_uBuildingCount);
    }
    if (map.m_pSettlers)
    {
        if (g_pSettlerMgr)
            g_pSettlerMgr->PlaceMapSettlers(map.m_pSettlers, map.m_uSettlerBytes, map.m_uSettlerCount);
        else
            TraceF("world without settler data: the map's %u settlers are not placed\n", map.m_uSettlerCount);
    }
    if (map.m_pPiles)
        g_cPileMgr.LoadMapPiles(map.m_pPiles, uint32_t(map.m_uPileBytes), map.m_uPileCount);
}

void CGameWorld::FreeWorldMap()
{
    g_Fogging.Done();
    g_Tiling.Done();
    g_WorldManager.FreeLayers();
    g_ESMgr.Reset();
}
