/*
 * Checks the strength counters kept for each block: an update for a player changes counter 0 and
 * the counter of that player's team, in the block itself and in those around it. The fixture sets
 * the alliances first, because they decide which team counter an update reaches, and then clears
 * the grid. Grid and player tables are global, so they are reset before and after each test.
 */
#include "WorldCore/BlockInfluence.h"

#include <gtest/gtest.h>

#include "WorldCore/PlayerTables.h"

namespace
{
class BlockInfluenceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetPlayerTables();
        // Players 1 and 2 are team 1, player 3 team 2.
        const int32_t teams[PLAYER_TABLE_SIZE] = {0, 1, 1, 2, 3, 4, 5, 6, 7};
        SetPlayerAlliances(teams);
        ResetBlockInfluence();
    }
    void TearDown() override
    {
        DisableBlockInfluence();
        ResetPlayerTables();
    }

    // Walks the raw array, margin rows included, so a stray write shows wherever it lands.
    static bool AllZero()
    {
        for (const auto& row : g_aBlockInfluence)
            for (const SBlockInfluence& b : row)
                for (int16_t c : b.m_asCounter)
                    if (c != 0)
                        return false;
        return true;
    }
};

TEST_F(BlockInfluenceTest, ResetZeroesAndActivates)
{
    // Leaves nonzero counters behind, so that the zero check after the reset proves something.
    UpdateBlockInfluence(3, 3, 1, 5);
    DisableBlockInfluence();
    EXPECT_EQ(g_iBlockInfluenceActive, 0);
    ResetBlockInfluence();
    EXPECT_EQ(g_iBlockInfluenceActive, 1);
    EXPECT_TRUE(AllZero());
}

TEST_F(BlockInfluenceTest, StrengthFiveAddsFortyAtCentreAndFiveAround)
{
    // Player 3 is in team 2, hence counters 0 and 2; the centre gets 8 * 5 = 40.
    UpdateBlockInfluence(10, 20, 3, 5);
    for (int bx = 9; bx <= 11; ++bx)
        for (int by = 19; by <= 21; ++by)
        {
            const bool centre = bx == 10 && by == 20;
            const SBlockInfluence& b = GetBlockInfluence(bx, by);
            EXPECT_EQ(b.m_asCounter[0], centre ? 40 : 5) << bx << "," << by;
            EXPECT_EQ(b.m_asCounter[2], centre ? 40 : 5);
            EXPECT_EQ(b.m_asCounter[1], 0);
        }
    EXPECT_EQ(GetBlockInfluence(12, 20).m_asCounter[0], 0);
    EXPECT_EQ(GetBlockInfluence(10, 22).m_asCounter[0], 0);
}

TEST_F(BlockInfluenceTest, UnitStrengthsOfOneAreNotMultiplied)
{
    UpdateBlockInfluence(5, 5, 1, -1);
    EXPECT_EQ(GetBlockInfluence(5, 5).m_asCounter[0], -1);
    EXPECT_EQ(GetBlockInfluence(5, 5).m_asCounter[1], -1);
    // The opposite strength has to cancel the first one in the neighbouring blocks too.
    UpdateBlockInfluence(5, 5, 1, 1);
    EXPECT_TRUE(AllZero());
}

TEST_F(BlockInfluenceTest, EdgeColumnsAndMarginRows)
{
    UpdateBlockInfluence(0, 0, 2, 2);
    EXPECT_EQ(GetBlockInfluence(0, -1).m_asCounter[0], 2);  // margin row above
    EXPECT_EQ(GetBlockInfluence(1, 1).m_asCounter[0], 2);
    // Column 63 of the row above must stay untouched: no wrap to the left.
    EXPECT_EQ(g_aBlockInfluence[0][63].m_asCounter[0], 0);
    // Array row 1 holds block row 0, as array row 0 is the margin.
    EXPECT_EQ(g_aBlockInfluence[1][63].m_asCounter[0], 0);

    UpdateBlockInfluence(63, 63, 2, 2);
    EXPECT_EQ(GetBlockInfluence(63, 64).m_asCounter[0], 2);  // margin row below
    EXPECT_EQ(GetBlockInfluence(62, 62).m_asCounter[0], 2);
    EXPECT_EQ(GetBlockInfluence(63, 63).m_asCounter[1], 16);
}

TEST_F(BlockInfluenceTest, CountersWrapAsSixteenBits)
{
    for (int i = 0; i < 4097; ++i)
        UpdateBlockInfluence(7, 7, 1, 1);
    EXPECT_EQ(GetBlockInfluence(7, 7).m_asCounter[0], 4097);
    UpdateBlockInfluence(7, 7, 1, 4096);  // centre gets 8 * 4096 = 32768, wrapping
    // 4097 + 32768 = 36865, which reads as 36865 - 65536 = -28671 in a signed 16-bit counter.
    EXPECT_EQ(GetBlockInfluence(7, 7).m_asCounter[0], int16_t(4097 + 32768));
}
}  // namespace
