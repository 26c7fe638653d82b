// The computer players in a saved game: the set-up hands the named players
// to them, the saved game carries them (chunk 150) with their levels, and
// the load gives them back as they were, whatever the set-up would give a
// new player.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AI/AIMain.h"
#include "AI/AIResourceMap.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/LittleEndian.h"
#include "logic/Game.h"
#include "logic/GameChunkContinuation.h"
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

// The computer players' part of chunk 138 holds its version, 1, and the
// outbox; a newer part or an outbox that does not read refuses the load.
// A saved game without chunk 150 loads with nobody computer-run.
TEST_F(ComputerPlayersSavedGameTest, TheirPartOfTheContinuationIsCheckedAndTheirChunkIsOptional)
{
    CGame::SetComputerPlayers({.m_uListed = 1u << 2});
    const std::string map = BundledMapPath("TestSmall");
    StartGame(map);
    Tick();
    ASSERT_TRUE(CGame::SaveGame("Parts.exe"));
    EndGame();
    CGame::SetComputerPlayers({});

    const std::vector<uint8_t> intact = ChunkOf("Save\\Parts.exe", 138);
    const uint32_t tag = CGameChunkContinuation::COMPUTER_PLAYERS_TAG;
    const uint8_t tagBytes[4] = {uint8_t(tag), uint8_t(tag >> 8), uint8_t(tag >> 16), uint8_t(tag >> 24)};
    const auto found = std::search(intact.begin(), intact.end(), std::begin(tagBytes), std::end(tagBytes));
    ASSERT_NE(found, intact.end());
    const size_t at = size_t(found - intact.begin());
    const auto word = [&intact](size_t offset) { return LittleEndian::Load32(intact.data() + offset); };
    EXPECT_EQ(word(at + 4), 1u) << "the part's own version";
    EXPECT_EQ(word(at + 8), 4u) << "the outbox: its group count alone";
    EXPECT_EQ(word(at + 12), 0u) << "nothing waits";

    const std::pair<const char*, std::pair<size_t, uint32_t>> damages[] = {
        {"a newer part", {at + 4, 2}},
        {"a group claimed that is not there", {at + 12, 1}},
    };
    for (const auto& [what, damage] : damages)
    {
        std::vector<uint8_t> bytes = intact;
        LittleEndian::Store32(bytes.data() + damage.first, damage.second);
        CopyReplacingChunk("Save\\Parts.exe", "Save/Damaged.exe", 138, bytes);
        StartSavedGame(map, "Damaged.exe");
        EXPECT_FALSE(m_bCreated) << what;
        EndGame();
    }

    CopyReplacingChunk("Save\\Parts.exe", "Save/NoAI.exe", 150, {});
    StartSavedGame(map, "NoAI.exe");
    ASSERT_TRUE(m_bCreated);
    EXPECT_EQ(m_AI.GetActiveMask(), 0u);
    EndGame();
    StartSavedGame(map, "Parts.exe");
    ASSERT_TRUE(m_bCreated);
    EXPECT_EQ(m_AI.GetActiveMask(), 1u << 2);
}
}  // namespace
