#include "logic/WorldChunkTable.h"

#include <algorithm>
#include <stdexcept>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/TraceF.h"
#include "Pathing/PathingWorldRows.h"
#include "Units/Building/BuildingWorldRows.h"
#include "Units/Settler/SettlerWorldRows.h"
#include "WorldCore/WorldCoreRows.h"
#include "WorldObjects/Animal/AnimalWorldRows.h"
#include "WorldObjects/Deco/DecoWorldRows.h"
#include "WorldObjects/Effects/EffectsWorldRows.h"
#include "WorldObjects/FutureEvents/FutureEventWorldRows.h"
#include "WorldObjects/Group/GroupWorldRows.h"
#include "WorldObjects/Pile/PileWorldRows.h"
#include "economy/SectorWorldRows.h"
#include "logic/LogicWorldRows.h"

namespace
{
constexpr SWorldChunkRow Row(const SWorldChunk& chunk, int saveStep, int loadStep)
{
    return {chunk.m_pszName, chunk.m_ChunkIds, saveStep, loadStep, chunk.m_bRequired, chunk.m_pfnStore,
            chunk.m_pfnLoad};
}

// The parts in the saved game's order, with their steps in the save and the
// load order. The steps are those of the whole saved game, so the gaps are
// the parts not built yet: 1 general information, 2 logos, 7 computer
// players, 15 vehicles, 16 script, 22 trade; and when loading 6 trade, 9
// vehicles, 13 script, 18 computer players. A saved game without effects,
// decorations, piles, sectors, animals or settlers loads without them. The
// statistics row stores steps 18 and 19 (chunks 133 and 137) under step 18;
// the logic ring is not read back with the world.
constexpr SWorldChunkRow WORLD_ROWS[] = {
    Row(LogicWorldRows::RING, 3, 0),
    Row(WorldCoreRows::WORLD_MAP, 4, 1),
    Row(FutureEventWorldRows::CHUNK, 5, 10),
    Row(EffectsWorldRows::CHUNK, 6, 11),
    Row(SectorWorldRows::CHUNK, 8, 2),
    Row(WorldCoreRows::MAP_OBJECTS, 9, 3),
    Row(DecoWorldRows::CHUNK, 10, 12),
    Row(PileWorldRows::CHUNK, 11, 4),
    Row(AnimalWorldRows::CHUNK, 12, 5),
    Row(BuildingWorldRows::CHUNK, 13, 7),
    Row(SettlerWorldRows::CHUNK, 14, 8),
    Row(LogicWorldRows::PLAYERS, 17, 14),
    Row(LogicWorldRows::STATISTICS, 18, 15),
    Row(GroupWorldRows::CHUNK, 20, 16),
    Row(PathingWorldRows::FOG_CHUNK, 21, 17),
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
        row->m_pfnStore(file);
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
        TraceF("%s: chunk missing", row->m_pszName);
        if (row->m_bRequired)
            throw CKZInvalidMapException();
    }
    for (const SWorldChunkRow* row : due)
        row->m_pfnLoad(file, args);
}
