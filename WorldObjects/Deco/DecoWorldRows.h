#pragma once
// The decorations' row of the world's saved game, and their create and
// destroy: the manager's game content with the world build's creator
// service, installed after the one and removed before the other.

#include "BaseLib/WorldChunk.h"
#include "WorldObjects/Deco/DecoObjMgr.h"

namespace DecoWorldRows
{
void Store(KZ::CMapFile& file);
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);
void Create();
void Destroy();

inline constexpr uint16_t CHUNK_IDS[] = {DecoObjMgr::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"decorations", CHUNK_IDS, true, &Store, &Load};
}  // namespace DecoWorldRows
