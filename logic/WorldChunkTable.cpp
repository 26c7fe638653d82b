#include "logic/WorldChunkTable.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/IKZChunkObject.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/StopWatch.h"
#include "BaseLib/TraceF.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "economy/ESMgr.h"
#include "logic/Game.h"
#include "logic/GameChunkContinuation.h"
#include "logic/GameWorld.h"
#include "logic/LogicRingBuffer.h"
#include "logic/ScriptChunkStandIn.h"
#include "logic/UserLogoChunk.h"
#include "logic/PlayerManager.h"
#include "logic/Statistic.h"
#include "logic/StatisticArchive.h"

namespace
{
constexpr uint16_t GENERAL_CHUNK = 130;
constexpr uint16_t USER_LOGO_CHUNK = 136;
constexpr uint16_t AI_CHUNK = 150;
constexpr uint16_t VEHICLE_CHUNK = 166;
constexpr uint16_t TRADE_CHUNK = 167;
constexpr uint32_t VEHICLE_CHUNK_VERSION = 1;

void StoreWorldMap(KZ::CMapFile& file)
{
    g_WorldManager.SaveMap(file);
}

void LoadWorldMap(KZ::CMapFile& file, const SWorldLoadArgs& args)
{
    g_WorldManager.LoadMap(file, args.m_iMapSize);
}

void StoreDecorations(KZ::CMapFile& file)
{
    DecoObjMgr::Get().Store(file);
}

void LoadDecorations(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    DecoObjMgr::Get().Load(file);
}

void StoreMapObjectMgr(KZ::CMapFile& file)
{
    RequireMapObjectMgr().Store(file);
}

void LoadMapObjectMgr(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    RequireMapObjectMgr().Load(file);
}

// A world without a settler manager stores an empty one's chunk, so that
// every saved game holds chunk 161.
void StoreSettlers(KZ::CMapFile& file)
{
    if (g_pSettlerMgr)
    {
        g_pSettlerMgr->Store(file);
        return;
    }
    const CSettlerMgr empty;
    empty.Store(file);
}

void LoadSettlers(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    if (g_pSettlerMgr)
        g_pSettlerMgr->Load(file);
    else
        TraceF("CSettlerMgr load: no settler manager");
}

// The fog is saved as a chunk object through its own interface.
class CFogChunkObject : public IKZChunkObject
{
public:
    CFogChunkObject()
    {
        if (!TServiceSlot<IFogging>::IsInstalled())
            throw CKZInvalidMapException();
    }
    void Load(IKZChunk& chunk) override { Service<IFogging>().Load(chunk); }
    void Save(IKZChunk& chunk) override { Service<IFogging>().Save(chunk); }
};

// The sectors after the tiling, whose tiles give them back their ids.
void StoreSectors(KZ::CMapFile& file)
{
    g_ESMgr.Store(file);
}

void LoadSectors(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    g_ESMgr.Load(file);
}

void StoreFog(KZ::CMapFile& file)
{
    CFogChunkObject fog;
    file.SaveChunkObject(uint16_t(CFogging::CHUNK_ID), 0, fog);
}

void LoadFog(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    CFogChunkObject fog;
    file.LoadChunkObject(uint16_t(CFogging::CHUNK_ID), 0, fog, false);
}

// The effects are saved as a chunk object of their own; a world without
// them cannot be saved or loaded.
CEffects& RequireEffects()
{
    CEffects* effects = CEffects::GetEffects();
    if (!effects)
        throw CKZInvalidMapException();
    return *effects;
}

void StoreEffects(KZ::CMapFile& file)
{
    file.SaveChunkObject(uint16_t(CEffects::CHUNK_ID), 0, RequireEffects());
}

void LoadEffects(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(uint16_t(CEffects::CHUNK_ID), 0, RequireEffects(), false);
}

// The future events live as long as a game; a store or load without
// them is a broken life cycle.
CFutureEvents& RequireFutureEvents()
{
    if (!g_pFutureEvents)
        throw CKZInvalidMapException();
    return *g_pFutureEvents;
}

void StoreFutureEvents(KZ::CMapFile& file)
{
    file.SaveChunkObject(uint16_t(CFutureEvents::CHUNK_ID), 0, RequireFutureEvents());
}

void LoadFutureEvents(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(uint16_t(CFutureEvents::CHUNK_ID), 0, RequireFutureEvents(), false);
}

void StorePiles(KZ::CMapFile& file)
{
    g_cPileMgr.Store(file);
}

void LoadPiles(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    g_cPileMgr.Load(file);
}

void StoreAnimals(KZ::CMapFile& file)
{
    g_cAnimalMgr.Store(file);
}

// The counts are rebuilt by the animal manager's start of the game.
void LoadAnimals(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    g_cAnimalMgr.Load(file);
}

void StoreBuildings(KZ::CMapFile& file)
{
    GetBuildingMgr().Store(file);
}

void LoadBuildings(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    GetBuildingMgr().Load(file);
}

void StoreGroups(KZ::CMapFile& file)
{
    file.SaveChunkObject(uint16_t(CGroupMgr::CHUNK_ID), 0, g_cGroupMgr);
}

void LoadGroups(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(uint16_t(CGroupMgr::CHUNK_ID), 0, g_cGroupMgr, false);
}

// The ring of the running game, or an empty one when no game runs, so a
// saved world always says how many events were waiting. It is not read
// back with the world: the saved-game layer restores it with the clock.
void StoreLogicRingBuffer(KZ::CMapFile& file)
{
    CLogicRingBuffer empty;
    file.SaveChunkObject(CLogicRingBuffer::CHUNK_ID, 0, g_pLogicRingBuffer ? *g_pLogicRingBuffer : empty);
}

void StorePlayers(KZ::CMapFile& file)
{
    file.SaveChunkObject(CPlayerManager::CHUNK_ID, 0, g_cPlayerManager);
}

void LoadPlayers(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(CPlayerManager::CHUNK_ID, 0, g_cPlayerManager, false);
}

// The statistic and its archive: two chunks, one after the other.
void StoreStatistics(KZ::CMapFile& file)
{
    file.SaveChunkObject(CStatistic::CHUNK_ID, 0, g_cStatistic);
    file.SaveChunkObject(CStatisticArchive::CHUNK_ID, 0, g_cStatisticArchive);
}

void LoadStatistics(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(CStatistic::CHUNK_ID, 0, g_cStatistic, false);
    file.LoadChunkObject(CStatisticArchive::CHUNK_ID, 0, g_cStatisticArchive, false);
}

constexpr uint16_t WORLD_MAP_CHUNKS[] = {
    WorldChunk::RENDER,    WorldChunk::STATIC_OBJECTS, WorldChunk::MOVING_ENTITIES, WorldChunk::ICONS,
    WorldChunk::FLAGS,     WorldChunk::TILES,          WorldChunk::TILING_WORK,     WorldChunk::RESOURCES,
    WorldChunk::WALK_COUNTS, WorldChunk::OWNERS};
constexpr uint16_t MAP_OBJECT_MGR_CHUNKS[] = {CMapObjectMgr::CHUNK_ID};
constexpr uint16_t SECTOR_CHUNKS[] = {CESMgr::CHUNK_ID};
constexpr uint16_t FOG_CHUNKS[] = {CFogging::CHUNK_ID};
constexpr uint16_t EFFECTS_CHUNKS[] = {CEffects::CHUNK_ID};
constexpr uint16_t DECORATION_CHUNKS[] = {DecoObjMgr::CHUNK_ID};
constexpr uint16_t FUTURE_EVENT_CHUNKS[] = {CFutureEvents::CHUNK_ID};
constexpr uint16_t PILE_CHUNKS[] = {PileMgr::CHUNK_ID};
constexpr uint16_t GROUP_CHUNKS[] = {CGroupMgr::CHUNK_ID};
constexpr uint16_t RING_CHUNKS[] = {CLogicRingBuffer::CHUNK_ID};
constexpr uint16_t PLAYER_CHUNKS[] = {CPlayerManager::CHUNK_ID};
constexpr uint16_t STATISTIC_CHUNKS[] = {CStatistic::CHUNK_ID, CStatisticArchive::CHUNK_ID};
constexpr uint16_t BUILDING_CHUNKS[] = {CBuildingMgr::CHUNK_BUILDINGS, CBuildingMgr::CHUNK_DIGGERTABS};
constexpr uint16_t ANIMAL_CHUNKS[] = {CAnimalMgr::CHUNK_ID};
constexpr uint16_t SETTLER_CHUNKS[] = {CSettlerMgr::CHUNK_ID};

void StoreNothing(KZ::CMapFile&) {}

void LoadNothing(KZ::CMapFile&, const SWorldLoadArgs&) {}

void StoreGeneralInfo(KZ::CMapFile& file)
{
    CGame::SaveGeneralInfo(file);
    CGameChunkContinuation continuation;
    file.SaveChunkObject(CGameChunkContinuation::CHUNK_ID, 0, continuation);
}

void StoreUserLogo(KZ::CMapFile& file)
{
    CUserLogoChunk logo(CGameWorld::GetGameFolder());
    file.SaveChunkObject(USER_LOGO_CHUNK, 0, logo);
}

// The vehicles' chunk while vehicles are not built: the empty form, version
// 1 and no vehicle, and only that form read back.
void StoreVehicles(KZ::CMapFile& file)
{
    TraceF("CVehicleMgr store");
    std::ostringstream text;
    CFieldWriter writer(text);
    writer.Version(VEHICLE_CHUNK_VERSION);
    writer.Field(uint32_t(0));
    file.WriteStringChunk(VEHICLE_CHUNK, 0, text.str());
}

void LoadVehicles(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    TraceF("CVehicleMgr load");
    CChunkHold chunk(file, VEHICLE_CHUNK);
    std::istringstream text(std::string(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength()));
    CFieldReader reader(text);
    reader.Version(VEHICLE_CHUNK_VERSION);
    uint32_t count = 1;
    reader.Field(count);
    if (count != 0)
        throw CKZInvalidMapException();
}

void StoreScript(KZ::CMapFile& file)
{
    CScriptChunkStandIn script;
    file.SaveChunkObject(CScriptChunkStandIn::CHUNK_ID, 0, script);
}

void LoadScript(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    CScriptChunkStandIn script;
    file.LoadChunkObject(CScriptChunkStandIn::CHUNK_ID, 0, script, false);
}

constexpr uint16_t GENERAL_CHUNKS[] = {GENERAL_CHUNK, CGameChunkContinuation::CHUNK_ID};
constexpr uint16_t USER_LOGO_CHUNKS[] = {USER_LOGO_CHUNK};
constexpr uint16_t AI_CHUNKS[] = {AI_CHUNK};
constexpr uint16_t VEHICLE_CHUNKS[] = {VEHICLE_CHUNK};
constexpr uint16_t SCRIPT_CHUNKS[] = {CScriptChunkStandIn::CHUNK_ID};
constexpr uint16_t TRADE_CHUNKS[] = {TRADE_CHUNK};

// The rows in the saved game's order, with the steps' trace names. The
// general information (with our continuation chunk) and the logos are
// saved only: the saved-game load reads them itself, and the logic ring is
// not read back. The computer players and the international trader write
// nothing yet and may be missing, as may the future events, the effects
// and the vehicles; the statistics row stores steps 18 and 19 (chunks 133
// and 137) under step 18.
constexpr SWorldChunkRow WORLD_ROWS[] = {
    {"GeneralInfo", nullptr, GENERAL_CHUNKS, 1, 0, false, &StoreGeneralInfo, nullptr},
    {nullptr, nullptr, USER_LOGO_CHUNKS, 2, 0, false, &StoreUserLogo, nullptr},
    {"MapFile", nullptr, RING_CHUNKS, 3, 0, false, &StoreLogicRingBuffer, nullptr},
    {"SaveWorldMap", "LoadMap", WORLD_MAP_CHUNKS, 4, 1, true, &StoreWorldMap, &LoadWorldMap},
    {"GAME_CHUNK_FUTURE_EVENTS", "FUTURE_EVENTS", FUTURE_EVENT_CHUNKS, 5, 10, false, &StoreFutureEvents,
     &LoadFutureEvents},
    {"GAME_CHUNK_EFFECTS", "GAME_CHUNK_EFFECTS", EFFECTS_CHUNKS, 6, 11, false, &StoreEffects, &LoadEffects},
    {"GAME_CHUNK_AI", "GAME_CHUNK_AI", AI_CHUNKS, 7, 18, false, &StoreNothing, &LoadNothing},
    {"g_cESMgr", "EsMgr", SECTOR_CHUNKS, 8, 2, true, &StoreSectors, &LoadSectors},
    {"g_pMapObjectMgr", "MapObjectMgr", MAP_OBJECT_MGR_CHUNKS, 9, 3, true, &StoreMapObjectMgr, &LoadMapObjectMgr},
    {"g_cDecoObjMgr", "DecoObjMgr", DECORATION_CHUNKS, 10, 12, true, &StoreDecorations, &LoadDecorations},
    {"g_cPileMgr", "PileMgr", PILE_CHUNKS, 11, 4, true, &StorePiles, &LoadPiles},
    {"g_cAnimalMgr", "AnimalMgr", ANIMAL_CHUNKS, 12, 5, true, &StoreAnimals, &LoadAnimals},
    {"g_cBuildingMgr", "BuildingMrg", BUILDING_CHUNKS, 13, 7, true, &StoreBuildings, &LoadBuildings},
    {"g_cSettlerMgr", "SettlerMgr", SETTLER_CHUNKS, 14, 8, true, &StoreSettlers, &LoadSettlers},
    {"g_cVehicleMgr", "VehicleMgr", VEHICLE_CHUNKS, 15, 9, false, &StoreVehicles, &LoadVehicles},
    {"GAME_CHUNK_SCRIPT", "GAME_CHUNK_SCRIPT", SCRIPT_CHUNKS, 16, 13, true, &StoreScript, &LoadScript},
    {"GAME_CHUNK_PLAYER_GAMEDATA", "GAME_CHUNK_PLAYER_GAMEDATA", PLAYER_CHUNKS, 17, 14, true, &StorePlayers,
     &LoadPlayers},
    {"GAME_CHUNK_STATISTIC", "GAME_CHUNK_STATISTIC", STATISTIC_CHUNKS, 18, 15, true, &StoreStatistics,
     &LoadStatistics},
    {"GAME_CHUNK_GROUP", "GAME_CHUNK_GROUP", GROUP_CHUNKS, 20, 16, true, &StoreGroups, &LoadGroups},
    {"GAME_CHUNK_FOGMAP", "GAME_CHUNK_FOGMAP", FOG_CHUNKS, 21, 17, true, &StoreFog, &LoadFog},
    {"GAME_CHUNK_InternationalTrader", "GAME_CHUNK_InternationalTrader", TRADE_CHUNKS, 22, 6, false, &StoreNothing,
     &LoadNothing},
};

std::vector<const SWorldChunkRow*> Sorted(std::span<const SWorldChunkRow> rows, int SWorldChunkRow::*step)
{
    std::vector<const SWorldChunkRow*> order;
    for (const SWorldChunkRow& row : rows)
    {
        if (row.*step < 0 || (step == &SWorldChunkRow::m_iSaveStep && row.*step == 0))
            throw std::logic_error("world chunk row without a step");
        if (row.*step > 0)
            order.push_back(&row);
    }
    std::sort(order.begin(), order.end(),
              [step](const SWorldChunkRow* a, const SWorldChunkRow* b) { return a->*step < b->*step; });
    for (size_t i = 1; i < order.size(); ++i)
    {
        if (order[i - 1]->*step == order[i]->*step)
            throw std::logic_error("two world chunk rows share a step");
    }
    return order;
}
}  // namespace

CWorldChunkTable::CWorldChunkTable(std::span<const SWorldChunkRow> rows)
    : m_SaveOrder(Sorted(rows, &SWorldChunkRow::m_iSaveStep)), m_LoadOrder(Sorted(rows, &SWorldChunkRow::m_iLoadStep))
{
}

const CWorldChunkTable& CWorldChunkTable::World()
{
    static const CWorldChunkTable table(WORLD_ROWS);
    return table;
}

void CWorldChunkTable::Store(KZ::CMapFile& file) const
{
    for (const SWorldChunkRow* row : m_SaveOrder)
    {
        CStopWatch watch;
        watch.Start();
        row->m_pfnStore(file);
        watch.Stop();
        if (row->m_pszName == nullptr)
            continue;
        TraceF("\tSave %s\t\tok", row->m_pszName);
        TraceF("--> %s ms", watch.FormatElapsed(0, 3));
    }
}

void CWorldChunkTable::Load(KZ::CMapFile& file, const SWorldLoadArgs& args) const
{
    const std::vector<KZ::SChunkInfo> present = file.ListChunks();
    const auto isPresent = [&present](uint16_t id) {
        return std::any_of(present.begin(), present.end(),
                           [id](const KZ::SChunkInfo& chunk) { return chunk.m_uType == id && chunk.m_uSubId == 0; });
    };
    std::vector<const SWorldChunkRow*> due;
    for (const SWorldChunkRow* row : m_LoadOrder)
    {
        if (std::all_of(row->m_ChunkIds.begin(), row->m_ChunkIds.end(), isPresent))
        {
            due.push_back(row);
            continue;
        }
        TraceF("%s: chunk missing", row->m_pszLoadName);
        if (row->m_bRequired)
            throw CKZInvalidMapException();
    }
    for (const SWorldChunkRow* row : due)
    {
        row->m_pfnLoad(file, args);
        TraceF("\tLoad %s\t\tok", row->m_pszLoadName);
    }
}
