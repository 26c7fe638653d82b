#pragma once
// The unit groups' row of the world's saved game and their step of the world's start.

#include "BaseLib/GameWorldStep.h"
#include "BaseLib/WorldChunk.h"
#include "WorldObjects/Group/GroupMgr.h"

namespace GroupWorldRows
{
void Store(KZ::CMapFile& file);
void Load(KZ::CMapFile& file, const SWorldLoadArgs& args);
void Reset();

inline constexpr uint16_t CHUNK_IDS[] = {CGroupMgr::CHUNK_ID};
inline constexpr SWorldChunk CHUNK{"groups", CHUNK_IDS, true, &Store, &Load};
inline constexpr SGameWorldStep RESET{"group manager reset", &Reset};
}  // namespace GroupWorldRows
