#pragma once
// A fresh game for decoration tests: a clock, the map-object manager, a
// world of grass built from map chunks (so the tiling is set up), the
// bundled object data, and a small frame-count table in place of the
// graphics sets: type t's first sprite is 10 t, each sprite has 4 frames
// unless the test says otherwise.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/Persistence.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/SymbolTables.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoWorldRows.h"
#include "WorldObjects/Deco/IDecoObject.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"

class CTestFrameCounts final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int) override { return 1; }
    int GetVehicleFrameCount(int, int) override { return 1; }
    int GetAnimalFrameCount(int) override { return 1; }
    int GetBuildingFrameCount(int, int) override { return 1; }
    int GetDecoFirstSprite(int objectType) override { return objectType * 10; }
    int GetDecoFrameCount(int sprite) override
    {
        const auto it = m_Frames.find(sprite);
        return it != m_Frames.end() ? it->second : m_iDefault;
    }
    int GetSet3FrameCount(int) override { return 1; }
    int GetEffectFrameCount(int) override { return 1; }

    std::map<int, int> m_Frames;
    int m_iDefault = 4;
};

inline std::string ReadSourceFile(const std::string& relative)
{
    std::ifstream file(std::string(KS_SOURCE_DIR "/") + relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The symbol tables with the object-type family, as the shell sets them up.
inline const CConfigManager& ObjectSymbols()
{
    static CConfigManager* s_pSymbols = [] {
        auto* symbols = new CConfigManager();
        symbols->AddDefines(g_aObjectDefines, OBJECT_DEFINE_COUNT);
        return symbols;
    }();
    return *s_pSymbols;
}

class DecoTestFixture : public testing::Test
{
protected:
    static constexpr int SIZE = 32;

    void SetUp() override
    {
        const std::string info = ReadSourceFile("data/GameData/ObjectInfo.xml");
        DecoObjMgr::Get().LoadObjectInfoText(info.data(), info.size(), ObjectSymbols());
        m_pClock = std::make_unique<CGameInfoRecord>();
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), m_pClock.get());
        m_pMgr = g_pMapObjectMgr;
        DecoWorldRows::Create();
        BuildWorld(std::vector<uint8_t>(size_t(SIZE * SIZE * 4), 0));
    }

    void TearDown() override
    {
        CGameWorld::Destroy();
        m_pMgr = nullptr;
        DecoWorldRows::Destroy();
    }

    // A fresh game on the same clock record, without a map.
    void ResetWorld()
    {
        CGameWorld::Reset();
        m_pMgr = g_pMapObjectMgr;
    }

    // Grass at height 20 everywhere; objects as given (4 bytes a cell).
    void BuildWorld(const std::vector<uint8_t>& objects, int size = SIZE)
    {
        std::vector<uint8_t> land(size_t(size * size * 4), 0);
        for (size_t i = 0; i < land.size(); i += 4)
        {
            land[i] = 20;
            land[i + 1] = 16;
        }
        CGameWorld::BuildNewWorld(SWorldMap::FromChunks(size, land.data(), land.size(), objects.data(), objects.size()));
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_pMgr->LogicUpdate();
            ++m_pClock->m_uTick;
        }
    }

    IDecoObject* At(int x, int y) const
    {
        IEntity* entity = m_pMgr->GetEntity(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)));
        return entity && entity->GetKind() == EntityKind::DECORATION ? static_cast<IDecoObject*>(entity) : nullptr;
    }

    int CountDecorations() const
    {
        int count = 0;
        for (int id = 1; id <= LAST_ENTITY_ID; ++id)
            if (const IEntity* entity = m_pMgr->GetEntity(id); entity && entity->GetKind() == EntityKind::DECORATION)
                ++count;
        return count;
    }

    uint8_t Resource(int x, int y) const { return g_WorldManager.GetResource(g_WorldManager.GetCellIndex(x, y)); }
    uint8_t Flags(int x, int y) const { return g_WorldManager.GetFlags(g_WorldManager.GetCellIndex(x, y)); }

    // Sets the random state so that the next draw's upper 16 bits are value.
    void NextDrawIs(uint32_t value)
    {
        // The inverse of the generator's multiplier modulo 2^32.
        uint32_t inverse = 1812433253u;
        for (int i = 0; i < 5; ++i)
            inverse *= 2u - 1812433253u * inverse;
        m_pClock->m_uRandomState = ((value << 16) - 1u) * inverse;
    }

    CTestFrameCounts m_Frames;
    TScopedService<IGfxFrameCounts> m_FrameService{&m_Frames};
    std::unique_ptr<CGameInfoRecord> m_pClock;
    CMapObjectMgr* m_pMgr = nullptr;
};
