/*
 * Saving and loading hand the one group manager to the map file under its own chunk id, and a
 * reset empties it.
 */
#include "WorldObjects/Group/GroupWorldRows.h"

#include "BaseLib/MapFile.h"

namespace GroupWorldRows
{
void Store(KZ::CMapFile& file) { file.SaveChunkObject(uint16_t(CGroupMgr::CHUNK_ID), 0, g_cGroupMgr); }

void Load(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(uint16_t(CGroupMgr::CHUNK_ID), 0, g_cGroupMgr, false);
}

void Reset() { g_cGroupMgr.Clear(); }
}  // namespace GroupWorldRows
