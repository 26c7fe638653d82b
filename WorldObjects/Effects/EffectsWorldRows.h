#pragma once
// The effects' row of the world's saved game and their steps of the world's
// start and end. The effects cover the map the clock record names.

#include "BaseLib/GameWorldStep.h"
#include "BaseLib/WorldChunk.h"
#include "WorldObjects/Effects/Effects.h"

namespace EffectsWorldRows
{
// A world without its effects cannot be saved or loaded: both throw
// CKZInvalidMapException.
void Store(KZ::CMapFile& file);
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);
void Create();
void Destroy();

inline constexpr uint16_t CHUNK_IDS[] = {CEffects::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"effects", CHUNK_IDS, false, &Store, &Load};
inline constexpr SGameWorldStep DESTROY{"effects deleted", &Destroy};
}  // namespace EffectsWorldRows
