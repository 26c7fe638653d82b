#pragma once
// The future events' row of the world's saved game and their steps of the
// world's start and end.

#include "BaseLib/GameWorldStep.h"
#include "BaseLib/WorldChunk.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"

namespace FutureEventWorldRows
{
// The future events live as long as a game; a store or load without them
// is a broken life cycle and throws CKZInvalidMapException.
void Store(KZ::CMapFile& file);
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);
void Create();
void Destroy();

inline constexpr uint16_t CHUNK_IDS[] = {CFutureEvents::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"future events", CHUNK_IDS, false, &Store, &Load};
inline constexpr SGameWorldStep DESTROY{"future events deleted", &Destroy};
}  // namespace FutureEventWorldRows
