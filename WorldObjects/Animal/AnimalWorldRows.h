#pragma once
// The animals' row of the world's saved game and their steps of the world's end.

#include "BaseLib/GameWorldStep.h"
#include "BaseLib/WorldChunk.h"
#include "WorldObjects/Animal/AnimalMgr.h"

namespace AnimalWorldRows
{
void Store(KZ::CMapFile& file);
// The counts are rebuilt by the animal manager's start of the game.
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);
void ResetCounters();
void FreeLists();

inline constexpr uint16_t CHUNK_IDS[] = {CAnimalMgr::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"animals", CHUNK_IDS, true, &Store, &Load};
inline constexpr SGameWorldStep RESET_COUNTERS{"animal counters", &ResetCounters};
inline constexpr SGameWorldStep FREE_LISTS{"animal lists freed", &FreeLists};
}  // namespace AnimalWorldRows
