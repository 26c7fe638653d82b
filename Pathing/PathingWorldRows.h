#pragma once
// The fog of war's row of the world's saved game, and the steps of the
// world's end of the fog and the tiling.

#include "BaseLib/GameWorldStep.h"
#include "BaseLib/WorldChunk.h"
#include "Pathing/Fogging.h"

namespace PathingWorldRows
{
void StoreFog(KZ::CMapFile& file);
void LoadFog(KZ::CMapFile& file, const SWorldLoadArgs& args);
void FogDone();
void TilingDone();

inline constexpr uint16_t FOG_CHUNK_IDS[] = {CFogging::CHUNK_ID};
inline constexpr SWorldChunk FOG_CHUNK{"fog of war", FOG_CHUNK_IDS, true, &StoreFog, &LoadFog};
inline constexpr SGameWorldStep FOG_DONE{"fog of war done", &FogDone};
inline constexpr SGameWorldStep TILING_DONE{"tiling done", &TilingDone};
}  // namespace PathingWorldRows
