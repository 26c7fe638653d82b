#pragma once
// The buildings' row of the world's saved game: the buildings and the
// diggers' tables.

#include "BaseLib/WorldChunk.h"
#include "Units/Building/BuildingMgr.h"

namespace BuildingWorldRows
{
void Store(KZ::CMapFile& file);
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);

inline constexpr uint16_t CHUNK_IDS[] = {CBuildingMgr::CHUNK_BUILDINGS, CBuildingMgr::CHUNK_DIGGERTABS};
inline constexpr SWorldChunk CHUNK{"buildings", CHUNK_IDS, true, &Store, &Load};
}  // namespace BuildingWorldRows
