#pragma once
// The piles' row of the world's saved game and their step of the world's end.

#include "BaseLib/GameWorldStep.h"
#include "BaseLib/WorldChunk.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace PileWorldRows
{
void Store(KZ::CMapFile& file);
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);
void Reset();

inline constexpr uint16_t CHUNK_IDS[] = {PileMgr::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"piles", CHUNK_IDS, true, &Store, &Load};
inline constexpr SGameWorldStep RESET{"piles", &Reset};
}  // namespace PileWorldRows
