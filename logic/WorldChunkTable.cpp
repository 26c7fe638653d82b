/*
 * Holds the table of the world's parts and runs it in either direction. The constructor sorts
 * pointers to the rows into a save and a load order, throwing on a bad step, and Store and Load
 * then walk these lists and call each row's function. Load works in three phases: it finds which
 * rows have their chunks, reads ahead the state kept in the continuation chunk, then loads the
 * rows and clears that state again. One list, set through WatchSteps, collects the step times of
 * both directions.
 */
#include "logic/WorldChunkTable.h"

#include <algorithm>
#include <stdexcept>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/StopWatch.h"
#include "BaseLib/TraceF.h"
#include "Pathing/PathingWorldRows.h"
#include "Pathing/Tiling.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingWorldRows.h"
#include "Units/Building/TraderWorldRows.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerWorldRows.h"
#include "WorldCore/WorldCoreRows.h"
#include "WorldObjects/Animal/AnimalWorldRows.h"
#include "WorldObjects/Deco/DecoWorldRows.h"
#include "WorldObjects/Effects/EffectsWorldRows.h"
#include "WorldObjects/FutureEvents/FutureEventWorldRows.h"
#include "WorldObjects/Group/GroupWorldRows.h"
#include "WorldObjects/Pile/PileWorldRows.h"
#include "economy/SectorWorldRows.h"
#include "logic/GameChunkContinuation.h"
#include "logic/LogicWorldRows.h"
#include "logic/SavedGameRows.h"

namespace
{
// The initialiser is positional and must follow the field order of SWorldChunkRow; the two steps
// are both int, so swapping them would still compile.
constexpr SWorldChunkRow Row(const SWorldChunk& chunk, int saveStep, const char* saveTrace, int loadStep,
                             const char* loadTrace)
{
    return {chunk.m_pszName, saveTrace,        loadTrace,        chunk.m_ChunkIds, saveStep,
            loadStep,        chunk.m_bRequired, chunk.m_pfnStore, chunk.m_pfnLoad};
}

// The parts in the saved game's order, with their steps in the save and the
// load order and the saved game's trace names of the steps. The general
// information (with our continuation chunk) and the logos are saved only:
// the saved-game load reads them itself, and the logic ring is not read
// back. The statistics row stores steps 18 and 19 (chunks 133 and 137)
// under step 18.
constexpr SWorldChunkRow WORLD_ROWS[] = {
    Row(SavedGameRows::GENERAL_INFO, 1, "GeneralInfo", 0, nullptr),
    Row(SavedGameRows::USER_LOGO, 2, nullptr, 0, nullptr),
    Row(LogicWorldRows::RING, 3, "MapFile", 0, nullptr),
    Row(WorldCoreRows::WORLD_MAP, 4, "SaveWorldMap", 1, "LoadMap"),
    Row(FutureEventWorldRows::CHUNK, 5, "GAME_CHUNK_FUTURE_EVENTS", 10, "FUTURE_EVENTS"),
    Row(EffectsWorldRows::CHUNK, 6, "GAME_CHUNK_EFFECTS", 11, "GAME_CHUNK_EFFECTS"),
    Row(SavedGameRows::COMPUTER_PLAYERS, 7, "GAME_CHUNK_AI", 18, "GAME_CHUNK_AI"),
    Row(SectorWorldRows::CHUNK, 8, "g_cESMgr", 2, "EsMgr"),
    Row(WorldCoreRows::MAP_OBJECTS, 9, "g_pMapObjectMgr", 3, "MapObjectMgr"),
    Row(DecoWorldRows::CHUNK, 10, "g_cDecoObjMgr", 12, "DecoObjMgr"),
    Row(PileWorldRows::CHUNK, 11, "g_cPileMgr", 4, "PileMgr"),
    Row(AnimalWorldRows::CHUNK, 12, "g_cAnimalMgr", 5, "AnimalMgr"),
    Row(BuildingWorldRows::CHUNK, 13, "g_cBuildingMgr", 7, "BuildingMrg"),
    Row(SettlerWorldRows::CHUNK, 14, "g_cSettlerMgr", 8, "SettlerMgr"),
    Row(SavedGameRows::VEHICLES, 15, "g_cVehicleMgr", 9, "VehicleMgr"),
    Row(SavedGameRows::SCRIPT, 16, "GAME_CHUNK_SCRIPT", 13, "GAME_CHUNK_SCRIPT"),
    Row(LogicWorldRows::PLAYERS, 17, "GAME_CHUNK_PLAYER_GAMEDATA", 14, "GAME_CHUNK_PLAYER_GAMEDATA"),
    Row(LogicWorldRows::STATISTICS, 18, "GAME_CHUNK_STATISTIC", 15, "GAME_CHUNK_STATISTIC"),
    Row(GroupWorldRows::CHUNK, 20, "GAME_CHUNK_GROUP", 16, "GAME_CHUNK_GROUP"),
    Row(PathingWorldRows::FOG_CHUNK, 21, "GAME_CHUNK_FOGMAP", 17, "GAME_CHUNK_FOGMAP"),
    Row(TraderWorldRows::CHUNK, 22, "GAME_CHUNK_InternationalTrader", 6, "GAME_CHUNK_InternationalTrader"),
};

// A load step of 0 leaves the row out of the list, while a save step of 0 throws: the logos, with
// steps 2 and 0, stand in the save order only. The result points into rows, which must therefore
// outlive the table.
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
    // Equal steps are neighbours after the sort, so comparing neighbours finds each clash. Gaps
    // are fine: the save steps go from 18 to 20.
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
    // Built on the first call and kept; WORLD_ROWS has static storage, so the stored pointers stay
    // good. A bad step throws here, at run time, not when compiling.
    static const CWorldChunkTable table(WORLD_ROWS);
    return table;
}

namespace
{
// Not owned: whoever sets it must keep the list alive until it is set back to null. Shared by all
// tables.
std::vector<CWorldChunkTable::SStepTime>* s_pWatchedSteps = nullptr;

void NoteStep(const SWorldChunkRow& row, const CStopWatch& watch)
{
    if (s_pWatchedSteps != nullptr)
        s_pWatchedSteps->push_back({row.m_pszName, watch.GetElapsedMs()});
}
}  // namespace

void CWorldChunkTable::WatchSteps(std::vector<SStepTime>* steps) { s_pWatchedSteps = steps; }

void CWorldChunkTable::Store(KZ::CMapFile& file) const
{
    for (const SWorldChunkRow* row : m_SaveOrder)
    {
        CStopWatch watch;
        watch.Start();
        row->m_pfnStore(file);
        watch.Stop();
        // Noted before the trace name is looked at, so a step without one, such as the logos, is
        // timed too.
        NoteStep(*row, watch);
        if (row->m_pszSaveTrace == nullptr)
            continue;
        TraceF("\tSave %s\t\tok", row->m_pszSaveTrace);
        TraceF("--> %s ms", watch.FormatElapsed(0, 3));
    }
}

void CWorldChunkTable::Load(KZ::CMapFile& file, const SWorldLoadArgs& args, std::string* failed) const
{
    // "chunk 162 (buildings)", "chunks 162 and 182 (buildings)".
    const auto say = [failed](const SWorldChunkRow& row, const char* what) {
        std::string ids;
        for (size_t i = 0; i < row.m_ChunkIds.size(); ++i)
            ids += (i == 0 ? "" : i + 1 == row.m_ChunkIds.size() ? " and " : ", ") + std::to_string(row.m_ChunkIds[i]);
        const std::string text = std::string(row.m_ChunkIds.size() > 1 ? "chunks " : "chunk ") + ids + " (" +
                                 row.m_pszName + ") " + what;
        TraceWarningF("saved game: %s", text.c_str());
        // Written only on failure; after a load that succeeds the caller's string is as it was.
        if (failed)
            *failed = text;
    };
    const std::vector<KZ::SChunkInfo> present = file.ListChunks();
    const auto isPresent = [&present](uint16_t id) {
        // A chunk with the right id but another sub-id does not count.
        return std::any_of(present.begin(), present.end(),
                           [id](const KZ::SChunkInfo& chunk) { return chunk.m_uType == id && chunk.m_uSubId == 0; });
    };
    std::vector<const SWorldChunkRow*> due;
    for (const SWorldChunkRow* row : m_LoadOrder)
    {
        // A row needs all its chunks: with one of two present it counts as missing as a whole.
        if (std::all_of(row->m_ChunkIds.begin(), row->m_ChunkIds.end(), isPresent))
        {
            due.push_back(row);
            continue;
        }
        TraceF("%s: chunk missing", row->m_pszName);
        if (row->m_bRequired)
        {
            say(*row, "missing");
            // Thrown outside the try below, since no state has been set aside yet that would need
            // clearing.
            throw CKZInvalidMapException();
        }
    }
    // The tiling built from the layers takes the saved game's numbering of
    // its tiles and sectors, which our continuation chunk keeps, before the
    // sectors and what stands on them are read; whatever the load leaves of
    // it must not reach a later build.
    try
    {
        // The inner try names the continuation chunk as the damaged one; its rethrow reaches the
        // outer catch, which clears whatever the earlier of the three reads had already set.
        try
        {
            CGameChunkContinuation::ReadTilingAhead(file);
            GetBuildingMgr().SetStoredStandInKinds(CGameChunkContinuation::ReadStandInKindsAhead(file));
            CSettlerMgr::SetStandInSettlers(CGameChunkContinuation::ReadStandInSettlersAhead(file));
        }
        catch (...)
        {
            TraceWarningF("saved game: chunk %u (continuation) damaged", unsigned(CGameChunkContinuation::CHUNK_ID));
            if (failed)
                *failed = "chunk " + std::to_string(CGameChunkContinuation::CHUNK_ID) + " (continuation) damaged";
            throw;
        }
        for (const SWorldChunkRow* row : due)
        {
            CStopWatch watch;
            watch.Start();
            try
            {
                row->m_pfnLoad(file, args);
            }
            catch (...)
            {
                // The bare throw passes on the row's own exception, so the caller sees its type,
                // not a general one.
                say(*row, "damaged");
                throw;
            }
            watch.Stop();
            NoteStep(*row, watch);
            if (row->m_pszLoadTrace)
                TraceF("\tLoad %s\t\tok", row->m_pszLoadTrace);
        }
    }
    catch (...)
    {
        // Both ways out clear the same three things, here and after the catch; state added to the
        // reads ahead must be cleared in both places.
        g_Tiling.DropPendingState();
        GetBuildingMgr().SetStoredStandInKinds(0);
        CSettlerMgr::SetStandInSettlers({});
        throw;
    }
    g_Tiling.DropPendingState();
    GetBuildingMgr().SetStoredStandInKinds(0);
    CSettlerMgr::SetStandInSettlers({});
}
