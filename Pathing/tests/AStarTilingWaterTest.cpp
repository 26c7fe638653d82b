#include <gtest/gtest.h>

#include <vector>

#include "WorldCore/BlockInfluence.h"
#include "Pathing/AStarTiling.h"
#include "Pathing/PathServices.h"
#include "PathMapFixture.h"

namespace
{
using P = CPathMap;

uint32_t KindAt(int32_t p)
{
    return g_Tiling.GetTile(g_Tiling.GetLandTile(g_WorldManager.GetCellIndex(P::X(p), P::Y(p)))).m_uKind;
}

// The shipped two-island map: the west island a disc of radius 22 around
// (32, 64), the east one around (96, 64), open sea around and between them.
class CTwoIslands : public ::testing::Test
{
protected:
    P m_Map{P::SFromSource{"TwoIslands.txt"}};
};
}  // namespace

TEST_F(CTwoIslands, WaterRouteStaysOnOpenWater)
{
    SAStarPath path;
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(64, 10), P::Pos(64, 118), path, TileSearch::Mode(TileSearch::MODE_WATER)), 1);
    for (int i = 0; i < path.m_iStored; ++i)
        EXPECT_TRUE(KindAt(path.GetWaypoint(i)) & TileKind::WATER);
    // Land is refused in water mode, water in land mode.
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(64, 10), P::Pos(96, 64), path, TileSearch::Mode(TileSearch::MODE_WATER)), 0);
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(64, 10), P::Pos(96, 64), path, 0), 0);
    // The islands are not linked over land.
    EXPECT_EQ(AStarTiling::FindPath(P::Pos(32, 64), P::Pos(96, 64), path, 0), 0);
}

TEST_F(CTwoIslands, RouteToTheWaterEndsOnACoastTile)
{
    SAStarPath path;
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(24, 64), P::Pos(64, 64), path, TileSearch::Mode(TileSearch::MODE_TO_WATER)), 1);
    EXPECT_EQ(path.m_iStored, 1);
    EXPECT_EQ(path.m_iCost, 0);
    EXPECT_TRUE(KindAt(path.m_iTarget) & TileKind::COAST);
    EXPECT_LT(P::X(path.m_iTarget), 64);  // the near coast
}

TEST_F(CTwoIslands, CrossingEndsOnTheFirstLandTileOfTheFarShore)
{
    SAStarPath path;
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(24, 64), P::Pos(110, 64), path, TileSearch::Mode(TileSearch::MODE_ACROSS_WATER)), 1);
    EXPECT_TRUE(KindAt(path.m_iTarget) & TileKind::LAND);
    EXPECT_GE(P::X(path.m_iTarget), 72);
    EXPECT_LT(P::X(path.m_iTarget), 96);
    // The route runs over land, a coast, water, a coast and that land tile.
    bool sawWater = false;
    for (int i = 0; i < path.m_iStored; ++i)
        sawWater |= (KindAt(path.GetWaypoint(i)) & TileKind::WATER) != 0;
    EXPECT_TRUE(sawWater);
}

TEST(AStarTilingDangerTest, DangerCostGrowsWithForeignStrengthAndStaysPositive)
{
    P map(64);
    int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SetPlayerAlliances(alliance);
    ResetBlockInfluence();
    SAStarPath plain;
    ASSERT_EQ(AStarTiling::FindPath(P::Pos(5, 5), P::Pos(60, 5), plain, 1), 1);

    struct SCase
    {
        int16_t m_sTotal;
        int16_t m_sOwn;
        int m_iFactor16;  // expected step factor in 1/16 for the strength
    };
    // Strength s = total - own: (s + 16) / 16 below 48, 4 from 48 on; a
    // counter reading below the own team's counts as no strength.
    const SCase cases[] = {{0, 0, 16}, {16, 0, 32}, {47, 0, 63}, {48, 0, 64}, {500, 0, 64}, {0, 30, 16}, {-32768, 0, 16}};
    for (const SCase& c : cases)
    {
        for (int by = 0; by < 4; ++by)
            for (int bx = 0; bx < 4; ++bx)
            {
                g_aBlockInfluence[by + 1][bx].m_asCounter[0] = c.m_sTotal;
                g_aBlockInfluence[by + 1][bx].m_asCounter[1] = c.m_sOwn;
            }
        SAStarPath danger;
        ASSERT_EQ(AStarTiling::FindPath(P::Pos(5, 5), P::Pos(60, 5), danger, 1 | TileSearch::DANGER), 1);
        EXPECT_GT(danger.m_iCost, 0);
        EXPECT_GE(danger.m_iCost, plain.m_iCost);
        EXPECT_LE(danger.m_iCost, plain.m_iCost * c.m_iFactor16 / 16 + 3) << c.m_sTotal << " " << c.m_sOwn;
        EXPECT_GE(danger.m_iCost, plain.m_iCost * c.m_iFactor16 / 16 - 3) << c.m_sTotal << " " << c.m_sOwn;
    }
    ResetBlockInfluence();
    ResetPlayerTables();
}
