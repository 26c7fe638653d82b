#include <gtest/gtest.h>

#include <memory>

#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "WorldCore/WorldManager.h"
#include "economy/DarkTribe.h"
#include "logic/GameWorld.h"

namespace
{
class CDarkTribeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Description.m_iMapSize = 32;
        m_pRecord = std::make_unique<CGameInfoRecord>(m_Description);
        CGameWorld::Create(SWorldMap::Blank(32).WithData(WORLD_DATA_NONE), m_pRecord.get());
        for (int cell = 0; cell < 32 * 32; ++cell)
            g_WorldManager.GetRenderLayer()->GetCells()[cell].m_byGroundType = 16;
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
    }
    CGameType m_Description;
    std::unique_ptr<CGameInfoRecord> m_pRecord;
    static bool Dark(int x, int y) { return g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND); }
};
}  // namespace

TEST_F(CDarkTribeTest, AGardenerDarkensOnlyItsOwnCell)
{
    g_DarkTribe.SpreadDarkLand(10, 10, false);
    EXPECT_TRUE(Dark(10, 10));
    int dark = 0;
    for (int cell = 0; cell < 32 * 32; ++cell)
        dark += g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND);
    EXPECT_EQ(dark, 1);
}

TEST_F(CDarkTribeTest, AHerbAlwaysTakesItsCellAndTheSixthNeighbour)
{
    int taken[7] = {};
    for (int round = 0; round < 200; ++round)
    {
        for (int cell = 0; cell < 32 * 32; ++cell)
            g_WorldManager.ClearFlag(cell, CellFlag::DARK_LAND);
        g_DarkTribe.SpreadDarkLand(10, 10, true);
        const int dx[7] = {0, 1, 1, 0, -1, -1, 0};
        const int dy[7] = {0, 0, 1, 1, 0, -1, -1};
        for (int i = 0; i < 7; ++i)
            taken[i] += Dark(10 + dx[i], 10 + dy[i]);
    }
    EXPECT_EQ(taken[0], 200);
    EXPECT_EQ(taken[6], 200);
    for (int i = 1; i <= 5; ++i)
    {
        EXPECT_GT(taken[i], 120) << i;  // three in four, drawn
        EXPECT_LT(taken[i], 200) << i;
    }
}

TEST_F(CDarkTribeTest, BlockingGroundAndGroundTypes32To47StayGreen)
{
    for (int ground : {80, 32, 47})
    {
        g_WorldManager.GetRenderLayer()->At(5, 5).m_byGroundType = uint8_t(ground);
        g_DarkTribe.SpreadDarkLand(5, 5, false);
        EXPECT_FALSE(Dark(5, 5)) << ground;
    }
}

TEST_F(CDarkTribeTest, EnclosedCellsFollowAndGreeningWorks)
{
    // Darken the six neighbours of (8, 8) but the last; then that one.
    const int dx[6] = {1, 1, 0, -1, -1, 0};
    const int dy[6] = {0, 1, 1, 0, -1, -1};
    for (int i = 0; i < 5; ++i)
        g_DarkTribe.SpreadDarkLand(8 + dx[i], 8 + dy[i], false);
    EXPECT_FALSE(Dark(8, 8));
    g_DarkTribe.SpreadDarkLand(8 + dx[5], 8 + dy[5], false);
    EXPECT_TRUE(Dark(8, 8));
    g_DarkTribe.MakeLandGreen(8, 8, 1);
    EXPECT_FALSE(Dark(8, 8));
}
