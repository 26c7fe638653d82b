#pragma once
// Builds a world from a map source text, as a map file would give it.

#include <string>

#include "MapObjects/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "tools/mapmaker/MapSource.h"

inline void BuildWorld(const std::string& source)
{
    const CMapSource map = CMapSource::Parse(source);
    const auto land = map.GetLandscapeChunk();
    const auto objects = map.GetObjectChunk();
    g_ESMgr.Reset();
    g_WorldManager.BuildFromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size());
}

inline void TearDownWorld()
{
    g_Tiling.Done();
    g_WorldManager.FreeLayers();
    g_ESMgr.Reset();
}

inline int Cell(int x, int y)
{
    return g_WorldManager.GetCellIndex(x, y);
}
