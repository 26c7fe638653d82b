// A game built from a bundled map with the computer players' steps
// installed: the resource map is built and scanned, the map has its animals
// and they move on each tick, the same game run twice stays in step, and
// the game's own resource writers keep the skipping scan equal to the plain.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AI/AIResourceMap.h"
#include "AI/AIMain.h"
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
    CAIMain m_Steps{g_cAIResourceMap, m_Config};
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

// The game's steps with a second resource map beside the game's, scanning
// plainly: built, stepped and released with it, installed first so that the
// animals read the game's.
class CStepsWithPlainMap final : public IComputerPlayerSteps
{
public:
    CStepsWithPlainMap(CAIResourceMap& plain, IConfigManager& config) : m_Game(g_cAIResourceMap, config), m_Plain(plain, config) {}

    void Init() override { m_Game.Init(); }
    void ResetAfterMap() override
    {
        m_Plain.ResetAfterMap();
        m_Game.ResetAfterMap();
    }
    void Update() override
    {
        m_Game.Update();
        m_Plain.Update();
    }
    void ActivatePlayer(int player) override { m_Game.ActivatePlayer(player); }
    void SetAIPlayerLevel(int player, int level) override { m_Game.SetAIPlayerLevel(player, level); }
    void Done() override
    {
        m_Plain.Done();
        m_Game.Done();
    }
    void OnEvent(int code, int player, int entityId, int value) override { m_Game.OnEvent(code, player, entityId, value); }
    bool GetAIFlag() const override { return m_Game.GetAIFlag(); }
    int GetAIPlayerLevel(int player) const override { return m_Game.GetAIPlayerLevel(player); }
    bool IsPlayerActive(int player) const override { return m_Game.IsPlayerActive(player); }

private:
    CAIMain m_Game;
    CAIMain m_Plain;
};

class GameResourceWritersTest : public GameFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Config.LoadFile(KS_SOURCE_DIR "/data/Config/Animals.cfg"));
        m_Plain.SetPlainScan(true);
    }

    static uint64_t WritesSoFar()
    {
        uint64_t sum = 0;
        for (int by = 0; by < CAIResourceMap::BLOCK_SIDE; ++by)
            for (int bx = 0; bx < CAIResourceMap::BLOCK_SIDE; ++bx)
                sum += g_WorldManager.GetResourceWrites(bx, by);
        return sum;
    }

    // The first block whose record differs between the two maps, or "".
    std::string FirstDifference() const
    {
        for (int by = 0; by < g_cAIResourceMap.GetBlocksPerSide(); ++by)
            for (int bx = 0; bx < CAIResourceMap::BLOCK_SIDE; ++bx)
            {
                const CAIResourceMap::SBlock& p = m_Plain.GetRecord(bx, by);
                const CAIResourceMap::SBlock& q = g_cAIResourceMap.GetRecord(bx, by);
                if (p.m_awOwnAmount != q.m_awOwnAmount || p.m_awAreaAmount != q.m_awAreaAmount ||
                    p.m_byAreaGroundFlags != q.m_byAreaGroundFlags)
                    return std::to_string(bx) + "," + std::to_string(by);
            }
        return "";
    }

    CConfigManager m_Config;
    CAIResourceMap m_Plain;
    CStepsWithPlainMap m_Steps{m_Plain, m_Config};
    TScopedService<IComputerPlayerSteps> m_Service{&m_Steps};
};

// The islands' sea full of fish, which the world step moves from cell to
// cell, beside the bundled maps as they are.
std::string FishSeaSource()
{
    std::ifstream in(KS_SOURCE_DIR "/data/Map/TwoIslands.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str() + "rect resource 0 0 127 40 5\nrect resource 50 0 77 127 9\n";
}

TEST_F(GameResourceWritersTest, TheSkippingScanKeepsToThePlainOneTickByTick)
{
    StartGame(WriteTestMap("FishSea", FishSeaSource()));
    ASSERT_FALSE(g_cAIResourceMap.IsPlainScan());
    const uint64_t writesAtStart = WritesSoFar();
    for (int tick = 0; tick < 1200; ++tick)
    {
        Tick();
        ASSERT_EQ(FirstDifference(), "") << "tick " << tick;
    }
    // The fish moved, so the scan had blocks to recount.
    EXPECT_GT(WritesSoFar(), writesAtStart + 1000);
}
}  // namespace
