#pragma once
// The world core's rows of the world's saved game: the world map's layers
// and the map-object manager's entity table.

#include "BaseLib/WorldChunk.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"

namespace WorldCoreRows
{
void StoreWorldMap(KZ::CMapFile& file);
void LoadWorldMap(KZ::CMapFile& file, const SWorldLoadArgs& args);
// Without a map-object manager both throw CKZInvalidMapException.
void StoreMapObjects(KZ::CMapFile& file);
void LoadMapObjects(KZ::CMapFile& file, const SWorldLoadArgs& args);

inline constexpr uint16_t WORLD_MAP_CHUNK_IDS[] = {
    WorldChunk::RENDER,      WorldChunk::STATIC_OBJECTS, WorldChunk::MOVING_ENTITIES, WorldChunk::ICONS,
    WorldChunk::FLAGS,       WorldChunk::TILES,          WorldChunk::TILING_WORK,     WorldChunk::RESOURCES,
    WorldChunk::WALK_COUNTS, WorldChunk::OWNERS};
inline constexpr uint16_t MAP_OBJECT_CHUNK_IDS[] = {CMapObjectMgr::CHUNK_ID};
inline constexpr SWorldChunk WORLD_MAP{"world map", WORLD_MAP_CHUNK_IDS, true, &StoreWorldMap, &LoadWorldMap};
inline constexpr SWorldChunk MAP_OBJECTS{"map objects", MAP_OBJECT_CHUNK_IDS, true, &StoreMapObjects,
                                         &LoadMapObjects};
}  // namespace WorldCoreRows
