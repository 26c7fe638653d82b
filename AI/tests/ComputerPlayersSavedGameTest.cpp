// The computer players in a saved game: the set-up hands the named players
// to them, the saved game carries them (chunk 150) with their levels, and
// the load gives them back as they were, whatever the set-up would give a
// new player.

#include <gtest/gtest.h>

#include "AI/AIMain.h"
#include "AI/AIResourceMap.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "logic/Game.h"
#include "logic/tests/RoundTripFixture.h"

namespace
{
class ComputerPlayersSavedGameTest : public RoundTripFixture
{
protected:
    void TearDown() override
    {
        CGame::SetComputerPlayers({});
        RoundTripFixture::TearDown();
    }

    CConfigManager m_Config;
    CAIMain m_AI{g_cAIResourceMap, m_Config};
    TScopedService<IComputerPlayerSteps> m_Service{&m_AI};
};

TEST_F(ComputerPlayersSavedGameTest, ALoadedComputerPlayerKeepsItsLevel)
{
    CGame::SetComputerPlayers({.m_uListed = 1u << 2, .m_iLevel = 3});
    StartGame(BundledMapPath("TestSmall"));
    ASSERT_TRUE(m_bCreated);
    EXPECT_TRUE(m_AI.IsPlayerActive(2));
    EXPECT_FALSE(m_AI.IsPlayerActive(1));
    EXPECT_EQ(m_AI.GetAIPlayerLevel(2), 3);
    for (int tick = 0; tick < 20; ++tick)
        Tick();

    // Told to give new players level 1, the load keeps player 2's 3.
    CGame::SetComputerPlayers({.m_uListed = 1u << 2, .m_iLevel = 1});
    StoreAndStartAgain();
    EXPECT_TRUE(m_AI.IsPlayerActive(2));
    EXPECT_EQ(m_AI.GetAIPlayerLevel(2), 3);
    EXPECT_FALSE(m_AI.IsPlayerActive(1));
}

// Nobody named: nobody played by the computer, before and after a load.
TEST_F(ComputerPlayersSavedGameTest, WithoutAChoiceNobodyIsComputerRun)
{
    StartGame(BundledMapPath("TestSmall"));
    ASSERT_TRUE(m_bCreated);
    EXPECT_EQ(m_AI.GetActiveMask(), 0u);
    EXPECT_EQ(m_AI.GetAIPlayerLevel(2), 0) << "the computer slot's player reads level 0";
    Tick();
    StoreAndStartAgain();
    EXPECT_EQ(m_AI.GetActiveMask(), 0u);
    EXPECT_TRUE(m_AI.IsInitialised());
}
}  // namespace
