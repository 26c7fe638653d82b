/*
 * Places settlers, buildings and animals on a 128-cell map and checks the searches that look for
 * them around a cell. The single-shot queries answer with a packed position, a count or a yes or
 * no, with -1 for no position; the search objects are started with Init and then hand out one
 * entity per Next until it returns false. Hostility follows from the player alliances, and the
 * enemy test consults the block influence counters before it looks at entities.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WorldCore/BlockInfluence.h"
#include "Pathing/BlockQueries.h"
#include "Pathing/RadiusSearches.h"
#include "PathEntityFixture.h"
#include "PathMapFixture.h"

namespace
{
using P = CPathMap;
constexpr uint32_t SOLDIER_2 = 2;  // state-flag categories
constexpr uint32_t SOLDIER_3 = 3;
constexpr uint8_t SWORDSMAN_3 = 31;
constexpr uint32_t UNIT = EntityFlag::COMMANDABLE | EntityFlag::VISIBLE;

class BlockQueriesTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so the map exists for the whole
    // life of the game placed on it.
    P m_Map{128};
    CPathGame m_Game;
};
}  // namespace

TEST_F(BlockQueriesTest, NearestSettlerWithinTheRadius)
{
    m_Game.Place(50, 40, EntityKind::SETTLER, 2, SOLDIER_2);
    m_Game.Place(44, 40, EntityKind::SETTLER, 2, SOLDIER_3);
    m_Game.Place(41, 40, EntityKind::SETTLER, 1, SOLDIER_2);
    // Player n has bit n - 1 in a player mask.
    const uint32_t player2 = 1u << 1;
    // The player 1 soldier at distance 1 is masked out. Of player 2's two, the category 3 soldier
    // at distance 4 wins when all soldiers count; asking for category 2 alone leaves the one at
    // distance 10, which a radius of 10 still includes.
    EXPECT_EQ(FindNearestSettlerPos(40, 40, 10, SettlerCategory::SOLDIERS, player2), P::Pos(44, 40));
    EXPECT_EQ(FindNearestSettlerPos(40, 40, 10, SettlerCategory::MASK_CATEGORY_2, player2), P::Pos(50, 40));
    // One cell beyond the radius: none.
    EXPECT_EQ(FindNearestSettlerPos(40, 40, 9, SettlerCategory::MASK_CATEGORY_2, player2), -1);
    EXPECT_EQ(FindNearestEnemySoldierPos(40, 40, 20, 1), P::Pos(44, 40));
    EXPECT_EQ(FindNearestEnemyCategory2Pos(40, 40, 20, 1), P::Pos(50, 40));
    EXPECT_EQ(FindNearestEnemyCategory3Pos(40, 40, 20, 1), P::Pos(44, 40));
    EXPECT_EQ(FindNearestSoldierPosOfPlayer(40, 40, 20, 1), P::Pos(41, 40));
    EXPECT_EQ(FindNearestAlliedSoldierPos(40, 40, 20, 1), P::Pos(41, 40));
    EXPECT_EQ(FindNearestEnemySoldierPos(40, 40, 20, 2), P::Pos(41, 40));
}

TEST_F(BlockQueriesTest, EnemyTestsReadTheInfluenceCountersFirst)
{
    // An enemy soldier filed in the grid adds its strength around its block.
    // A level-3 swordsman: strength 4, 32 in its block.
    m_Game.Place(70, 40, EntityKind::SETTLER, 2, SOLDIER_2, SWORDSMAN_3);
    EXPECT_TRUE(IsEnemyInRadius(66, 40, 10, SettlerCategory::SOLDIERS, 1));
    // The soldier stands 4 cells away, so radius 3 misses it although its strength is counted in
    // this very block.
    EXPECT_FALSE(IsEnemyInRadius(66, 40, 3, SettlerCategory::SOLDIERS, 1));
    EXPECT_FALSE(IsEnemyInRadius(66, 40, 10, SettlerCategory::MASK_CATEGORY_3, 1));
    EXPECT_FALSE(IsEnemyInRadius(66, 40, 10, SettlerCategory::SOLDIERS, 2));
    EXPECT_TRUE(IsHostileStrengthNear(66, 40, 10, 1));
    EXPECT_FALSE(IsHostileStrengthNear(10, 100, 10, 1));

    // Only the player's own team's strength in the block: false without
    // reading any entity, even when an entity is filed there.
    m_Game.Place(20, 100, EntityKind::SETTLER, 1, SOLDIER_2, SWORDSMAN_3);
    m_Game.Place(22, 100, EntityKind::SETTLER, 2, 0);
    // Mask 1u asks for category 0, which the player 2 settler two cells away has. The answer is
    // still false, because the counters show no hostile strength here and end the test early.
    EXPECT_FALSE(IsEnemyInRadius(20, 100, 10, 1u, 1));
    // This query finds the same settler despite the counters; its distance of 2 lies between the
    // two radii tried.
    EXPECT_TRUE(IsPlayerUnitInRadius(20, 100, 3, 2));
    EXPECT_FALSE(IsPlayerUnitInRadius(20, 100, 1, 2));
}

TEST_F(BlockQueriesTest, CountsInRadiusAndSector)
{
    // A rock wall splits the map at x = 64.
    for (int y = 0; y < 128; ++y)
        P::Paint(64, y, '#');
    P::Build();
    m_Game.Place(60, 40, EntityKind::SETTLER, 1, UNIT);
    m_Game.Place(58, 40, EntityKind::SETTLER, 1, UNIT);
    m_Game.Place(66, 40, EntityKind::SETTLER, 1, UNIT);  // beyond the wall
    m_Game.Place(57, 40, EntityKind::SETTLER, 1, EntityFlag::VISIBLE);  // not commandable
    m_Game.Place(59, 41, EntityKind::SETTLER, 1, UNIT | SOLDIER_2);
    m_Game.Place(61, 42, EntityKind::SETTLER, 2, SOLDIER_3);
    m_Game.Place(62, 38, EntityKind::SETTLER, 3, SOLDIER_2);
    int32_t nearest = 0;
    // Only the units at x 60 and 58 count: the others within reach are behind the wall, not
    // commandable, soldiers, or another player's.
    EXPECT_EQ(CountCiviliansInSector(62, 40, 10, 1u, &nearest), 2);
    EXPECT_EQ(nearest, P::Pos(60, 40));
    EXPECT_EQ(CountCiviliansInSector(64, 40, 10, 1u, &nearest), 0);  // blocked cell: no sector
    EXPECT_EQ(nearest, -1);

    // The six numbers form three pairs: the player's own soldiers, the allies' and the enemies'.
    // In each pair the first counts category 3 and the second all soldiers, so enemies give 1, 2
    // while players 2 and 3 are both hostile.
    int counts[6];
    // The allies mask holds the player itself: its soldiers count there too.
    CountSoldiersInRadius(counts, 60, 40, 10, 1);
    EXPECT_EQ(std::vector<int>(counts, counts + 6), (std::vector<int>{0, 1, 0, 1, 1, 2}));
    // Player 3 joins player 1's team, so its soldier moves from the enemy pair to the allied one:
    // allies go from 1 to 2, enemies from 2 to 1.
    int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 1, 4, 5, 6, 7, 8};
    SetPlayerAlliances(alliance);
    CountSoldiersInRadius(counts, 60, 40, 10, 1);
    EXPECT_EQ(std::vector<int>(counts, counts + 6), (std::vector<int>{0, 1, 0, 2, 1, 1}));
    EvaluateSoldiersInSector(counts, 60, 40, 10, 1);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 1);
}

TEST_F(BlockQueriesTest, IteratorsGoOnFromTheLastFind)
{
    CPathUnit* a = m_Game.Place(40, 40, EntityKind::SETTLER, 2, UNIT | SOLDIER_2, SWORDSMAN_3);
    CPathUnit* b = m_Game.Place(45, 40, EntityKind::SETTLER, 2, UNIT | SOLDIER_2, SWORDSMAN_3);
    m_Game.Place(42, 40, EntityKind::SETTLER, 1, UNIT | SOLDIER_2, SWORDSMAN_3);
    CSettlerRadiusSearch search;
    search.Init(41, 40, 10, SettlerCategory::SOLDIERS, 1);
    std::vector<IEntity*> found;
    IEntity* e = nullptr;
    while (search.Next(e))
        found.push_back(e);
    EXPECT_EQ(found.size(), 2u);

    CSpiralEntitySearch spiral;
    spiral.Init(41, 40, 5, 1u << 1, SettlerCategory::SOLDIERS);
    ASSERT_TRUE(spiral.Next(e));
    EXPECT_EQ(e, a);  // distance 1 comes before distance 4
    // Read before the following Next call, which moves the search on to another cell.
    EXPECT_EQ(spiral.GetLastCell(), P::Pos(40, 40));
    ASSERT_TRUE(spiral.Next(e));
    EXPECT_EQ(e, b);
    EXPECT_FALSE(spiral.Next(e));

    CPathUnit* tower = m_Game.Place(44, 44, EntityKind::BUILDING, 2, UNIT | 12);
    CPathUnit* hut = m_Game.Place(48, 44, EntityKind::BUILDING, 2, UNIT);
    CHostileBuildingSearch buildings;
    buildings.Init(44, 44, 10, 1, true);
    // The hut is hostile and in range as well, but has no category in its state flags, and this
    // search passes over it.
    ASSERT_TRUE(buildings.Next(e));
    EXPECT_EQ(e, tower);
    EXPECT_FALSE(buildings.Next(e));
    CBuildingRadiusSearch any;
    any.Init(44, 44, 10);
    found.clear();
    while (any.Next(e))
        found.push_back(e);
    // Settlers also stand within this radius, so a count of two shows that only buildings are
    // returned, whatever their category.
    EXPECT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), hut), found.end());
}

TEST_F(BlockQueriesTest, NearestAnimalInAnEconomySector)
{
    std::vector<std::string> rows(128, std::string(128, '1'));
    // Every cell belongs to player 1 here, and the assertion below makes sure that the start cell
    // has an economy sector to search in.
    CPathMap owned(128, rows);
    const uint16_t sector = g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(40, 40));
    ASSERT_NE(sector, 0);
    m_Game.Place(44, 40, EntityKind::ANIMAL, 0, 0);
    m_Game.Place(46, 40, EntityKind::ANIMAL, 0, 0x20000);
    EXPECT_EQ(FindNearestAnimalInSector(40, 40, 10, sector, false), P::Pos(44, 40));
    // With the last argument true the nearer animal is skipped, as it lacks the 0x20000 state
    // flag.
    EXPECT_EQ(FindNearestAnimalInSector(40, 40, 10, sector, true), P::Pos(46, 40));
    EXPECT_EQ(FindNearestAnimalInSector(40, 40, 10, sector + 1, false), -1);
}
