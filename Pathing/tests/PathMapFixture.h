#pragma once
// A small world for the path tests, drawn as text: one character per cell,
// rows from the top. '.' grass, '~' water, '#' blocked rock, 's' slow
// ground, '=' worn path, '1'..'8' grass owned by that player. Cells not
// drawn are grass. The tiling is built over it exactly as for a map file.
// The shipped maps of data/Map are read from their sources instead.

#include <string>
#include <vector>

#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "tools/mapmaker/MapSource.h"
#include "TestWorld.h"

class CPathMap
{
public:
    static constexpr int GRASS = 16;
    static constexpr int SLOW = 17;
    static constexpr int WATER = 5;
    static constexpr int ROCK = 80;
    static constexpr int WORN = 29;

    explicit CPathMap(int size, const std::vector<std::string>& rows = {}, int fillOwner = 0)
    {
        CGameWorld::BuildNewWorld(SWorldMap::Blank(size));
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                const char c = y < int(rows.size()) && x < int(rows[size_t(y)].size()) ? rows[size_t(y)][size_t(x)] : '.';
                Paint(x, y, c, fillOwner);
            }
        }
        Build();
    }

    // A shipped map, built from its source by the map tool's reader exactly
    // as from a map file.
    struct SFromSource
    {
        const char* m_pFile;  // below data/Map/
    };
    explicit CPathMap(SFromSource source)
    {
        const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/") + source.m_pFile);
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()));
    }

    // A map that was built in a world another share owns leaves that world
    // without a map; the owner's share takes the whole world with it.
    ~CPathMap()
    {
        if (!m_World.IsOwner())
            CGameWorld::FreeWorldMap();
    }

    // Rebuilds the tiling after cells were changed with Paint.
    static void Build()
    {
        g_Tiling.Init(g_WorldManager.GetWidth(), g_WorldManager.GetRenderLayer()->GetCells(),
                      g_WorldManager.GetFlagLayer()->GetCells(), g_WorldManager.GetTileLayer()->GetCells(),
                      g_WorldManager.GetTilingWorkLayer()->GetCells(), g_WorldManager.GetTilingScratchLayer()->GetCells(),
                      false);
    }

    static void Paint(int x, int y, char c, int owner = 0)
    {
        const int cell = g_WorldManager.GetCellIndex(x, y);
        int ground = GRASS;
        uint8_t cost = MoveCost::NORMAL;
        switch (c)
        {
        case '~': ground = WATER; break;
        case '#': ground = ROCK; break;
        case 's': ground = SLOW; cost = MoveCost::SLOW; break;
        case '=': ground = WORN; cost = MoveCost::WORN_PATH; break;
        default:
            if (c >= '1' && c <= '8')
                owner = c - '0';
            break;
        }
        (*g_WorldManager.GetRenderLayer())[size_t(cell)].m_byGroundType = uint8_t(ground);
        uint8_t flags = g_WorldManager.GetFlags(cell) & uint8_t(~CellFlag::BLOCKED);
        if (c == '#')
            flags |= CellFlag::BLOCKED;
        (*g_WorldManager.GetFlagLayer())[size_t(cell)] = flags;
        g_WorldManager.GetWalkCountLayer()->SetMoveCost(size_t(cell), cost);
        (*g_WorldManager.GetTileLayer())[size_t(cell)] = uint16_t(ground <= 8 ? 0 : owner);
        (*g_WorldManager.GetTilingWorkLayer())[size_t(cell)] = 0;
    }

    static int32_t Pos(int x, int y) { return int32_t(uint32_t(x) | uint32_t(y) << 16); }
    static int X(int32_t p) { return int(uint32_t(p) & 0xFFFF); }
    static int Y(int32_t p) { return int(uint32_t(p) >> 16); }

private:
    CTestWorld m_World;
};
