/*
 * Moves the session's global objects to and from the map file, each under its own chunk id. A
 * store and its load must agree on the id and the number after it.
 */
#include "logic/LogicWorldRows.h"

#include "BaseLib/MapFile.h"

namespace LogicWorldRows
{
void StoreRing(KZ::CMapFile& file)
{
    // Saved when no ring exists, which writes a count of 0 and no events.
    CLogicRingBuffer empty;
    file.SaveChunkObject(CLogicRingBuffer::CHUNK_ID, 0, g_pLogicRingBuffer ? *g_pLogicRingBuffer : empty);
}

void StorePlayers(KZ::CMapFile& file) { file.SaveChunkObject(CPlayerManager::CHUNK_ID, 0, g_cPlayerManager); }

void LoadPlayers(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(CPlayerManager::CHUNK_ID, 0, g_cPlayerManager, false);
}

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
}  // namespace LogicWorldRows
