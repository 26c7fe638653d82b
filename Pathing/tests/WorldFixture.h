#pragma once
// Builds a world from a map source text, as a map file would give it, in
// the running world or a new one.

#include <string>

#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

inline void BuildWorld(const std::string& source)
{
    const CMapSource map = CMapSource::Parse(source);
    const auto land = map.GetLandscapeChunk();
    const auto objects = map.GetObjectChunk();
    const SWorldMap world = SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size());
    if (CGameWorld::Exists())
        CGameWorld::BuildNewWorld(world);
    else
        CGameWorld::Create(world.WithData(WORLD_DATA_NONE));
}

inline void TearDownWorld()
{
    CGameWorld::Destroy();
}

inline int Cell(int x, int y)
{
    return g_WorldManager.GetCellIndex(x, y);
}
