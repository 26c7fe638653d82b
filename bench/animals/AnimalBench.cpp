// One logic tick of the animal manager, the resource map's scan step and
// the scheduling ring on the 512 by 512 bundled map, with its woods and
// other decorations, and its full population of land animals read from the
// bundled animal configuration.

#include <benchmark/benchmark.h>

#include <string>

#include "AI/AIResourceMap.h"
#include "BaseLib/ConfigManager.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoWorldRows.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
class CAnimalWorld
{
public:
    CAnimalWorld()
    {
        const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR) + "/data/Map/Varied512.txt");
        m_Clock.m_iMapSize = map.GetSize();
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        DecoWorldRows::Create();
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()));
        m_pMgr = g_pMapObjectMgr;
        m_ResourceMap.CInit();  // installs itself as the world's resource map
        m_Config.LoadFile((std::string(KS_SOURCE_DIR) + "/data/Config/Animals.cfg").c_str());
        g_cAnimalMgr.Init(m_Config, 0xF);
        for (int tick = 0; tick < 40000 && g_cAnimalMgr.GetTotal() < g_cAnimalMgr.GetMaxAnimals(); ++tick)
            Tick();
    }
    ~CAnimalWorld()
    {
        CGameWorld::Destroy();
        DecoWorldRows::Destroy();
    }
    void Tick()
    {
        ++m_Clock.m_uTick;
        m_ResourceMap.ScanStep();
        g_cAnimalMgr.LogicUpdate();
        m_pMgr->LogicUpdate();
    }

    CGameInfoRecord m_Clock;
    CMapObjectMgr* m_pMgr = nullptr;
    CAIResourceMap m_ResourceMap;
    CConfigManager m_Config;
};

void BM_AnimalTick(benchmark::State& state)
{
    CAnimalWorld world;
    for (auto _ : state)
        world.Tick();
    state.counters["animals"] = double(g_cAnimalMgr.GetTotal());
    state.counters["maximum"] = double(g_cAnimalMgr.GetMaxAnimals());
}
BENCHMARK(BM_AnimalTick)->Unit(benchmark::kMicrosecond);
}  // namespace
