// A game built from a bundled map with the computer players' steps
// installed: the resource map is built and scanned, the map has its animals
// and they move on each tick, and the same game run twice stays in step.

#include <gtest/gtest.h>

#include <vector>

#include "AI/AIResourceMap.h"
#include "AI/ComputerPlayerSteps.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "logic/tests/GameFixture.h"

namespace
{
class GameWithComputerPlayersTest : public GameFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Config.LoadFile(KS_SOURCE_DIR "/data/Config/Animals.cfg")); }

    // The map objects, the random state, the animals and the scan position.
    uint32_t Sync() const
    {
        uint32_t value = g_pMapObjectMgr->GetSyncValue() ^ m_pClock->m_uRandomState;
        value = value * 31 + uint32_t(g_cAnimalMgr.GetTotal());
        value = value * 31 + uint32_t(g_cAnimalMgr.GetUpdateCounter());
        value = value * 31 + uint32_t(g_cAIResourceMap.GetScanColumn() * 64 + g_cAIResourceMap.GetScanRow());
        return value;
    }

    std::vector<uint32_t> Run(int ticks)
    {
        StartGame(BundledMapPath("TestSmall"));
        std::vector<uint32_t> syncs;
        for (int i = 0; i < ticks; ++i)
        {
            Tick();
            syncs.push_back(Sync());
        }
        EndGame();
        return syncs;
    }

    CConfigManager m_Config;
    CComputerPlayerSteps m_Steps{g_cAIResourceMap, m_Config};
    TScopedService<IComputerPlayerSteps> m_Service{&m_Steps};
};

TEST_F(GameWithComputerPlayersTest, CreateBuildsTheResourceMapAndPopulatesTheAnimals)
{
    StartGame(BundledMapPath("TestSmall"));
    EXPECT_TRUE(g_cAIResourceMap.IsRunning());
    EXPECT_EQ(g_cAIResourceMap.GetLightTrees(), 4);  // read from the animals' configuration
    EXPECT_EQ(g_cAnimalMgr.GetLandPop(), m_Config.GetInt("ANIMAL_DATA", "LAND_POP", -1));
    EXPECT_GT(g_cAnimalMgr.GetMaxAnimals(), 0);  // the map's land bounds them
    EXPECT_TRUE(g_cAnimalMgr.IsPopulated());

    const int column = g_cAIResourceMap.GetScanColumn();
    const int row = g_cAIResourceMap.GetScanRow();
    const int counter = g_cAnimalMgr.GetUpdateCounter();
    Tick();
    EXPECT_NE(g_cAIResourceMap.GetScanColumn() * 64 + g_cAIResourceMap.GetScanRow(), column * 64 + row);
    EXPECT_NE(g_cAnimalMgr.GetUpdateCounter(), counter);

    for (int tick = 1; tick < 300; ++tick)
        Tick();
    EXPECT_GT(g_cAnimalMgr.GetTotal(), 0);

    EndGame();
    EXPECT_FALSE(g_cAIResourceMap.IsRunning());
    EXPECT_FALSE(g_cAnimalMgr.IsPopulated());
}

TEST_F(GameWithComputerPlayersTest, TwoRunsOfTheSameGameGiveTheSameSyncValues)
{
    const std::vector<uint32_t> first = Run(300);
    const std::vector<uint32_t> second = Run(300);
    EXPECT_EQ(first, second);
}
}  // namespace
