/*
 * Thin adapters that give the world manager and the map-object manager the common store and load
 * signatures which the chunk rows point to.
 */
#include "WorldCore/WorldCoreRows.h"

namespace WorldCoreRows
{
void StoreWorldMap(KZ::CMapFile& file) { g_WorldManager.SaveMap(file); }
void LoadWorldMap(KZ::CMapFile& file, const SWorldLoadArgs& args) { g_WorldManager.LoadMap(file, args.m_iMapSize); }
void StoreMapObjects(KZ::CMapFile& file) { RequireMapObjectMgr().Store(file); }
void LoadMapObjects(KZ::CMapFile& file, const SWorldLoadArgs&) { RequireMapObjectMgr().Load(file); }
}  // namespace WorldCoreRows
