#pragma once
// The economy sectors' row of the world's saved game. They load after the
// tiling, whose tiles give them back their ids.

#include "BaseLib/WorldChunk.h"
#include "economy/ESMgr.h"

namespace SectorWorldRows
{
void Store(KZ::CMapFile& file);
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);

inline constexpr uint16_t CHUNK_IDS[] = {CESMgr::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"sectors", CHUNK_IDS, true, &Store, &Load};
}  // namespace SectorWorldRows
