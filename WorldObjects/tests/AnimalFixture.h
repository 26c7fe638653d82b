#pragma once
// A running game for the animal tests: a map built from a map source with
// its tiling, the map-object manager and the position grid, a table of
// frame counts, a resource map whose blocks the test sets, a recording
// effects manager and a configuration given as text.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/Persistence.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Animal/IAnimalSounds.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/EntityGrid.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IAIResourceMap.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "logic/GameWorld.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"
#include "tools/mapmaker/MapSource.h"

class CAnimalFrameTable final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int) override { return 4; }
    int GetVehicleFrameCount(int, int) override { return 4; }
    int GetAnimalFrameCount(int animation) override { return 6 + animation % 3; }
    int GetBuildingFrameCount(int, int) override { return 4; }
    int GetDecoFirstSprite(int objectType) override { return objectType; }
    int GetDecoFrameCount(int) override { return 4; }
    int GetSet3FrameCount(int) override { return 4; }
    int GetEffectFrameCount(int) override { return 5; }
};

class CTestResourceMap final : public IAIResourceMap
{
public:
    SAIResourceMapBlock GetBlock(int bx, int by) const override
    {
        return bx >= 0 && by >= 0 && bx < 64 && by < 64 ? m_aBlocks[by][bx] : SAIResourceMapBlock{};
    }
    bool TestBlock(int kind, int bx, int by) const override { return m_Tests.count({kind, bx, by}) != 0; }
    void SetAll(const SAIResourceMapBlock& block)
    {
        for (auto& row : m_aBlocks)
            for (auto& b : row)
                b = block;
    }
    SAIResourceMapBlock m_aBlocks[64][64];
    std::set<std::tuple<int, int, int>> m_Tests;  // (test kind, bx, by) that pass
};

class CRecordingAnimalSounds final : public IAnimalSounds
{
public:
    int PlaySoundAtPosition(int sound, int x, int y) override
    {
        m_Played.push_back({sound, x, y});
        return int(m_Played.size());
    }
    bool IsSoundRunning(int) const override { return false; }
    std::vector<std::array<int, 3>> m_Played;
};

class CAnimalGame
{
public:
    // The world's life cycle builds the game and its map; the frame counts
    // and the resource map of the test are in place before it starts.
    explicit CAnimalGame(const std::string& mapSource)
    {
        const CMapSource map = CMapSource::Parse(mapSource);
        // The game description's map size, which the effects are made for.
        m_Clock.m_iMapSize = map.GetSize();
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()));
        m_pMgr = g_pMapObjectMgr;
        SAIResourceMapBlock land255;
        land255.m_byLandValue = 255;
        m_ResourceMap.SetAll(land255);
    }
    ~CAnimalGame() { CGameWorld::Destroy(); }
    void Configure(const std::string& text)
    {
        m_Config.ParseText(text.data(), text.size());
    }
    void Init(uint32_t raceMask = 0xF) { g_cAnimalMgr.Init(m_Config, raceMask); }
    // One logic tick in the game's order: the animal manager, then the ring.
    void Tick()
    {
        ++m_Clock.m_uTick;
        g_pFutureEvents->ProcessTick();
        g_cAnimalMgr.LogicUpdate();
        m_pMgr->LogicUpdate();
    }

    CGameInfoRecord m_Clock;
    CMapObjectMgr* m_pMgr = nullptr;
    CConfigManager m_Config;
    CAnimalFrameTable m_Frames;
    CTestResourceMap m_ResourceMap;
    CRecordingAnimalSounds m_Sounds;
    TScopedService<IGfxFrameCounts> m_FramesSlot{&m_Frames};
    TScopedService<IAIResourceMap> m_MapSlot{&m_ResourceMap};
    TScopedService<IAnimalSounds> m_SoundsSlot{&m_Sounds};
};

// A configuration with one land type per animal as the tests need it.
inline std::string AnimalConfig(const std::string& data, const std::string& sections)
{
    return "[ANIMAL_DATA]\r\n{\r\n" + data + "}\r\n" + sections;
}

inline std::string AnimalSection(const char* name, int land, int huntable, int runaway = 0, int race = -1)
{
    return std::string("[") + name + "]\r\n{\r\n    LAND_TYPE = " + std::to_string(land) +
           "\r\n    HUNTABLE = " + std::to_string(huntable) + "\r\n    RUNAWAY = " + std::to_string(runaway) +
           "\r\n    RACE = " + std::to_string(race) + "\r\n}\r\n";
}

// The graphics library looking at a fixed map cell: the centre of the
// output is that cell, and cells within 20 of it are on screen. Installed
// for its lifetime.
class CTestView final : public CHeadlessLumenforge
{
public:
    CTestView(int x, int y) : CHeadlessLumenforge(640, 480), m_iX(x), m_iY(y), m_pPrevious(g_pLumenforge)
    {
        g_pLumenforge = this;
    }
    ~CTestView() override { g_pLumenforge = m_pPrevious; }
    int GetScreenOffsetsByMapIndices(int x, int y, int& sx, int& sy) override
    {
        sx = x;
        sy = y;
        return std::abs(x - m_iX) <= 20 && std::abs(y - m_iY) <= 20 ? ScreenResult::ON_SCREEN : ScreenResult::OFF_SCREEN;
    }
    uint32_t GetClosestMapPoint(int sx, int sy) override
    {
        return sx == GetOutputWidth() / 2 && sy == GetOutputHeight() / 2 ? PackMapPos(m_iX, m_iY) : 0;
    }

private:
    int m_iX, m_iY;
    ILumenforge* m_pPrevious;
};
