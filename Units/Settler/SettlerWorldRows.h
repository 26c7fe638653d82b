#pragma once
// The settlers' row of the world's saved game and their step of the world's end.

#include "BaseLib/GameWorldStep.h"
#include "BaseLib/WorldChunk.h"
#include "Units/Settler/SettlerMgr.h"

namespace SettlerWorldRows
{
// A world without a settler manager stores an empty one's chunk, so that
// every saved game holds the settlers' chunk.
void Store(KZ::CMapFile& file);
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);
void ResetCounters();

inline constexpr uint16_t CHUNK_IDS[] = {CSettlerMgr::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"settlers", CHUNK_IDS, true, &Store, &Load};
inline constexpr SGameWorldStep RESET_COUNTERS{"settler counters", &ResetCounters};
}  // namespace SettlerWorldRows
