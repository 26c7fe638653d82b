#pragma once
// The decorations' row of the world's saved game.

#include "BaseLib/WorldChunk.h"
#include "WorldObjects/Deco/DecoObjMgr.h"

namespace DecoWorldRows
{
void Store(KZ::CMapFile& file);
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);

inline constexpr uint16_t CHUNK_IDS[] = {DecoObjMgr::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"decorations", CHUNK_IDS, true, &Store, &Load};
}  // namespace DecoWorldRows
