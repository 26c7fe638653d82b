/*
 * Pins the numbers used to rate building sites and to move work areas. A test fills the fake
 * manager's maps and then calls an evaluator, so what the fake holds at that moment is the whole
 * map. Scores come back to the caller, while work area moves are read from the commands the fake
 * records. Commands and query counts pile up in the fake, so a test that makes several moves
 * clears them in between.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "libs/economyplanner/EcoSectorEvaluator.h"
#include "libs/economyplanner/SiteGeometry.h"
#include "libs/economyplanner/tests/MapFakeEcoManager.h"

namespace {

using SiteGeometry::Pack;

// When both axes move in the same sense the distance is the larger move, otherwise the sum: (3, 2)
// takes 3 steps, (3, -2) takes 3 + 2 = 5.
TEST(SiteGeometryTest, GridDistanceCountsSameSignMovesOnce) {
    const struct {
        int32_t nX1, nY1, nX2, nY2, nExpected;
    } cases[] = {
        {0, 0, 3, 2, 3}, {0, 0, -3, -2, 3}, {0, 0, 3, -2, 5}, {0, 0, -3, 2, 5},
        {5, 5, 5, 9, 4}, {5, 5, 1, 5, 4},   {7, 7, 7, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteGeometry::GridDistance(c.nX1, c.nY1, c.nX2, c.nY2), c.nExpected)
            << c.nX1 << "," << c.nY1 << " to " << c.nX2 << "," << c.nY2;
    // The packed word is y * 65536 + x without masking x, so a negative x borrows from the y half:
    // the upper 16 bits read 2 here, not 3.
    EXPECT_EQ(SiteGeometry::PackBlock(-2, 3), 3u * 65536u - 2u);
}

// Members are built in the order of their declaration and the evaluator's constructor takes the
// manager and the tree, so it has to stay last.
class SiteRatingTest : public ::testing::Test {
protected:
    explicit SiteRatingTest(int32_t nPeople = 0) : m_evaluator(m_manager, m_tree, 2, nPeople) {}

    CMapFakeEcoManager m_manager;
    CPlanStepTree m_tree;
    CEcoSectorEvaluator m_evaluator;
};

TEST_F(SiteRatingTest, ScoreSiteByBuildingType) {
    // Sawmill and stone cutter at (50, 50), block (3, 3); an iron mine's
    // spiral of three cells; a waterworks at (40, 40), block (2, 2), its
    // water cell 4 away.
    m_manager.m_blockSums[{96, 3, 3}] = 50;
    m_manager.m_flagB2.insert({3, 3});
    m_manager.m_spiral = {{0, 0}, {1, 0}, {0, 1}};
    m_manager.m_cellResources[{32, 50, 50}] = 15;
    m_manager.m_cellResources[{32, 51, 50}] = 20;
    m_manager.m_cellResources[{32, 50, 51}] = 5;
    m_manager.m_blockValues[{2, 3, 3}] = 1;
    m_manager.m_groundKind6[{2, 2}] = Pack(44, 40);

    const uint32_t nP = Pack(50, 50);
    const uint32_t nR = Pack(60, 50);
    // A lower byte rates better. Barracks lose 80 a step, so byte 2 gives 1000 - 160 = 840. The
    // sawmill's two parts give 1950 + 900 = 2850, the base of the two rows after it.
    const struct {
        const char* pName;
        int32_t nType;
        uint32_t nPosition, nReference, nNear;
        int32_t nFlag, nByte, nExpected;
    } cases[] = {
        {"barracks, byte 2", 24, nP, 0, 0, 0, 2, 840},
        {"medium residence, byte 0", 41, nP, 0, 0, 0, 0, 1000},
        {"sawmill, 10 from the reference", 3, nP, nR, 0, 0, 5, (200 - 5) * 10 + 90 * 10},
        // The near place is 20 from the site but 10 from the reference:
        // 2000 off; the near flag's low byte 1 adds (100 - 20) * 10.
        {"sawmill farther from the near place", 3, nP, nR, Pack(70, 50), 0x101, 5, 2850 - 2000 + 800},
        {"sawmill, near flag other than 1", 3, nP, nR, Pack(70, 50), 2, 5, 2850 - 2000},
        // Block (3, 3): B2 sets 2, block value 2 adds 30.
        {"stone cutter", 4, nP, 0, 0, 0, 0, (50 - 32) * 10},
        {"iron mine", 15, nP, 0, 0, 0, 0, (40 - 32) * 10},
        {"waterworks, both flags: the water rule", 5, Pack(40, 40), Pack(40, 50), 0, 0, 0, (80 - 4) * 25 - 10},
        {"a type without a rule", 23, nP, nR, 0, 0, 0, 0},
    };
    // With both flags set the waterworks row has to choose between two rules. Its reference is 10
    // cells away, which takes off the last 10.
    m_manager.m_flagA2.insert({2, 2});
    m_manager.m_flagB2.insert({2, 2});
    for (const auto& c : cases)
        EXPECT_EQ(m_evaluator.ScoreSite(c.nType, 1, c.nPosition, c.nReference, c.nNear, c.nFlag, c.nByte), c.nExpected)
            << c.pName;

    // Without the water flag the shore rule gives a distance of 25.
    m_manager.m_flagA2.clear();
    // The base falls from 80 to 60 and the stored cell (44, 40) no longer sets the distance: 35 *
    // 25 - 10 = 865.
    EXPECT_EQ(m_evaluator.ScoreSite(5, 1, Pack(40, 40), Pack(40, 50), 0, 0, 0), (60 - 25) * 25 - 10);
    m_manager.m_flagB2.erase({2, 2});
    // With neither flag the score is a plain 0; the reference's 10 is not taken off.
    EXPECT_EQ(m_evaluator.ScoreSite(5, 1, Pack(40, 40), Pack(40, 50), 0, 0, 0), 0);
}

TEST_F(SiteRatingTest, GuardTowerLosesAThousandPerTowerCloserThanTwenty) {
    CFakeEcoManager::SBuilding tower;
    tower.nType = 46;
    tower.nX = 119;
    tower.nY = 100;
    m_manager.AddBuilding(7, tower);
    tower.nX = 80;  // 20 away: no loss
    m_manager.AddBuilding(8, tower);
    const uint32_t nP = Pack(100, 100);
    // The tower at x 119 is 19 cells away and costs 1000, byte 4 costs 12, so the score is -12: a
    // site may rate below zero. In the next check the near place is 6 cells away and costs 30
    // more.
    EXPECT_EQ(m_evaluator.ScoreSite(46, 1, nP, 0, nP, 0, 4), 1000 - 12 - 1000);
    EXPECT_EQ(m_evaluator.ScoreSite(46, 1, nP, 0, Pack(100, 106), 0, 4), 1000 - 12 - 1000 - 30);
    // Towers of the other type do not count.
    EXPECT_EQ(m_evaluator.ScoreSite(47, 1, nP, 0, nP, 0, 4), 988);
}

// Both B flags and a block value meet on block (1, 1). Together the flags give 2, not 4, and types
// 5, 6 and 46 do not take it. The block value of 3 gives the same 30 as the value 1 does for the
// stone cutter above.
TEST_F(SiteRatingTest, SitePenaltyFlagsAreSetNotAdded) {
    m_manager.m_flagB1.insert({1, 1});
    m_manager.m_flagB2.insert({1, 1});
    m_manager.m_blockValues[{2, 1, 1}] = 3;
    const struct {
        int32_t nType, nExpected;
    } cases[] = {{1, 32}, {4, 32}, {5, 30}, {6, 30}, {7, 32}, {46, 30}, {47, 32}};
    for (const auto& c : cases) EXPECT_EQ(m_evaluator.SitePenalty(c.nType, 1, 1), c.nExpected) << c.nType;
    EXPECT_EQ(m_evaluator.SitePenalty(1, 2, 2), 0);
}

// Scale 16 takes the position as a block and goes to its centre, 2 * 16 + 8 = 40 and 3 * 16 + 8 =
// 56; scale 1 takes it as a cell. The mine adds its two spiral cells, 4 + 6 = 10.
TEST_F(SiteRatingTest, ResourceScoreScalesBlockPositionsAndSumsTheMineSpiral) {
    m_manager.m_blockSums[{112, 2, 3}] = 9;
    m_manager.m_spiral = {{0, 0}, {-1, 0}};
    m_manager.m_cellResources[{16, 40, 56}] = 4;
    m_manager.m_cellResources[{16, 39, 56}] = 6;
    // Block (2, 3) at scale 16 is the cell (40, 56).
    EXPECT_EQ(m_evaluator.ResourceScore(1, Pack(2, 3), 16), 9);
    EXPECT_EQ(m_evaluator.ResourceScore(1, Pack(40, 56), 1), 9);
    EXPECT_EQ(m_evaluator.ResourceScore(17, Pack(2, 3), 16), 10);
    EXPECT_EQ(m_manager.m_spiralRadii.back(), 3);
    // The farms rate by their area task alone, types without a code not at all.
    EXPECT_EQ(m_evaluator.ResourceScore(11, Pack(40, 56), 1), 0);
    EXPECT_EQ(m_evaluator.ResourceScore(3, Pack(40, 56), 1), 0);
}

// Of 45 positions the indexes 0, 3, up to 42 are scored, so a best place at 1, 43 or 44 is missed.
// The samples then tie at 1000 - 12 * 80 = 40, and a tie keeps the first, index 0.
TEST_F(SiteRatingTest, ChooseBestCandidateSamplesEveryThirdOfFortyFive) {
    for (const int32_t nWinner : {0, 1, 3, 42, 43, 44}) {
        SPlacementCandidate candidate{};
        candidate.nPositionCount = 45;
        for (int32_t i = 0; i < 45; ++i) {
            candidate.aPositions[i].nPosition = Pack(10 * i, 10);
            candidate.aPositions[i].nRating = i == nWinner ? 0x100 : 0x10C;  // bytes 0 and 12
        }
        SPathEntry entries[PATH_ENTRY_COUNT] = {};
        int32_t nScore = -1;
        int32_t nIndex = -1;
        EXPECT_TRUE(m_evaluator.ChooseBestCandidate(24, candidate, entries, &nScore, &nIndex, 0, 0, 0));
        const bool bSampled = nWinner % 3 == 0;
        EXPECT_EQ(nIndex, bSampled ? nWinner : 0) << nWinner;
        EXPECT_EQ(nScore, bSampled ? 1000 : 1000 - 960) << nWinner;

        // A planned building on the winner's place rules it out.
        entries[0] = {24, 0, 0, 0, Pack(10 * nWinner + 2, 10), 0};
        // The plan lies 2 cells from the winner, near enough to exclude it, so the best score left
        // is the 40 of the other samples.
        EXPECT_TRUE(m_evaluator.ChooseBestCandidate(24, candidate, entries, &nScore, &nIndex, 0, 0, 0));
        EXPECT_EQ(nScore, 40) << nWinner;
        EXPECT_NE(nIndex, nWinner);
    }
}

// Byte 13 gives 1000 - 13 * 80 = -40. With nothing above zero the call fails and writes 0, not the
// best negative score. A candidate without positions fails too.
TEST_F(SiteRatingTest, ChooseBestCandidateNeedsAScoreAboveZero) {
    SPlacementCandidate candidate{};
    candidate.nPositionCount = 3;
    for (int32_t i = 0; i < 3; ++i) candidate.aPositions[i] = {Pack(10 * i, 10), 13};  // 1000 - 1040
    SPathEntry entries[PATH_ENTRY_COUNT] = {};
    int32_t nScore = -1;
    int32_t nIndex = -1;
    EXPECT_FALSE(m_evaluator.ChooseBestCandidate(24, candidate, entries, &nScore, &nIndex, 0, 0, 0));
    EXPECT_EQ(nScore, 0);
    candidate.nPositionCount = 0;
    EXPECT_FALSE(m_evaluator.ChooseBestCandidate(24, candidate, entries, &nScore, &nIndex, 0, 0, 0));
}

// Node (5, 6) is the block of the position, as 84 / 16 = 5 and 100 / 16 = 6. The water is 6 cells
// away and the reference 10.
TEST_F(SiteRatingTest, ChooseBestCandidateRatesAWaterworksByItsBlocksWater) {
    m_manager.m_groundKind6[{5, 6}] = Pack(90, 100);
    SPlacementCandidate candidate{};
    candidate.nNodeX = 5;
    candidate.nNodeY = 6;
    candidate.nPositionCount = 1;
    candidate.aPositions[0] = {Pack(84, 100), 0};  // block (5, 6)
    m_manager.m_flagA2.insert({5, 6});
    SPathEntry entries[PATH_ENTRY_COUNT] = {};
    int32_t nScore = 0;
    int32_t nIndex = -1;
    EXPECT_TRUE(m_evaluator.ChooseBestCandidate(5, candidate, entries, &nScore, &nIndex, Pack(84, 110), 0, 0));
    EXPECT_EQ(nScore, (80 - 6) * 25 - 10);
}

// A vineyard (code -2) at (100, 100) whose work area is at (60, 60).
class FarmWorkAreaTest : public SiteRatingTest {
protected:
    // The search square is centred on the building, not on its work area: 100 - 16 = 84 to 116 on
    // both axes, 33 cells. The step is half the info value, which makes 9 places to an axis.
    FarmWorkAreaTest() {
        CFakeEcoManager::SBuilding farm;
        farm.nType = 35;
        farm.nX = 100;
        farm.nY = 100;
        m_manager.AddBuilding(9, farm);
        m_manager.m_workAreas[9] = {60, 60};
        m_manager.m_nInfoValueB = 8;  // steps of 4 from (84, 84)
    }
};

// The farm type's own threshold decides whether a search starts: 8, 51 or 111 cells. The richer
// place at (108, 96) is there in all cases, so a refusal comes from the current count.
TEST_F(FarmWorkAreaTest, AFarmFullEnoughStays) {
    const struct {
        int32_t nType, nCurrent;
        bool bSearches;
    } cases[] = {{35, 8, false}, {35, 7, true}, {11, 51, false}, {11, 50, true}, {36, 111, false}, {36, 110, true}};
    for (const auto& c : cases) {
        m_manager.m_farmCells = {{{60, 60}, c.nCurrent}, {{108, 96}, 200}};
        m_manager.m_commands.clear();
        m_manager.m_buildings[9].nType = c.nType;
        // The agave farm is the Maya's.
        CEcoSectorEvaluator evaluator(m_manager, m_tree, 2, c.nType == 36 ? 2 : 0);
        EXPECT_EQ(evaluator.MoveFarmWorkArea(9, c.nType), c.bSearches) << c.nType << " " << c.nCurrent;
        if (c.bSearches)
            EXPECT_EQ(m_manager.m_commands, (std::vector<CFakeEcoManager::SCommand>{{5001, 9, 108, 96}}));
        else
            EXPECT_TRUE(m_manager.m_commands.empty());
    }
}

TEST_F(FarmWorkAreaTest, SearchTakesTheFirstRichestCellOnTheStepGrid) {
    m_manager.m_farmCells = {{{60, 60}, 7}, {{86, 84}, 50}, {{92, 88}, 9}, {{88, 92}, 9}, {{116, 116}, 8}};
    EXPECT_TRUE(m_evaluator.MoveFarmWorkArea(9, 35));
    // (86, 84) is off the grid; x runs outside, so (88, 92) comes first.
    EXPECT_EQ(m_manager.m_commands, (std::vector<CFakeEcoManager::SCommand>{{5001, 9, 88, 92}}));
    // One query for the present work area and 81 for the grid, both edges included.
    EXPECT_EQ(m_manager.m_nFarmCellQueries, 1 + 9 * 9);

    // A count of 7 is below the threshold of 8, so the search runs, but an equal place is no gain
    // and no command is given.
    m_manager.m_farmCells = {{{60, 60}, 7}, {{116, 116}, 7}};
    m_manager.m_commands.clear();
    EXPECT_FALSE(m_evaluator.MoveFarmWorkArea(9, 35));
    EXPECT_TRUE(m_manager.m_commands.empty());
}

// Half of 0 or 1 is 0 in whole numbers, and a step of 0 would never leave the first cell. The step
// is then 1, which tries all 33 * 33 cells and finds (85, 115).
TEST_F(FarmWorkAreaTest, ARadiusBelowTwoStillEndsAndTriesEveryCell) {
    for (const int32_t nRadius : {0, 1}) {
        m_manager.m_nInfoValueB = nRadius;
        m_manager.m_nFarmCellQueries = 0;
        m_manager.m_commands.clear();
        m_manager.m_farmCells = {{{60, 60}, 3}, {{85, 115}, 4}};
        EXPECT_TRUE(m_evaluator.MoveFarmWorkArea(9, 35));
        EXPECT_EQ(m_manager.m_commands, (std::vector<CFakeEcoManager::SCommand>{{5001, 9, 85, 115}}));
        EXPECT_EQ(m_manager.m_nFarmCellQueries, 1 + 33 * 33);
    }
}

// The search runs x outside, so block (1, 3) is met before (3, 1), although both hold 9. The
// command names the block's centre: 1 * 16 + 8 = 24 and 3 * 16 + 8 = 56.
TEST_F(SiteRatingTest, MoveResourceWorkAreaTakesTheFirstRicherNeighbour) {
    CFakeEcoManager::SBuilding cutter;
    cutter.nType = 4;
    cutter.nX = 40;
    cutter.nY = 40;  // block (2, 2)
    m_manager.AddBuilding(5, cutter);
    m_manager.m_blockSums[{96, 2, 2}] = 5;
    m_manager.m_blockSums[{96, 3, 1}] = 9;
    m_manager.m_blockSums[{96, 1, 3}] = 9;
    m_manager.m_blockSums[{96, 4, 4}] = 99;  // not a neighbour
    EXPECT_TRUE(m_evaluator.MoveResourceWorkArea(5, 4));
    EXPECT_EQ(m_manager.m_commands, (std::vector<CFakeEcoManager::SCommand>{{5001, 5, 24, 56}}));

    // Measured at the work area: a work area already at 9 stays.
    m_manager.m_commands.clear();
    // (56, 24) lies in block (3, 1) with its sum of 9. Measured at the building, the 5 of block
    // (2, 2) would lead to a move.
    m_manager.m_workAreas[5] = {56, 24};
    EXPECT_FALSE(m_evaluator.MoveResourceWorkArea(5, 4));
    EXPECT_TRUE(m_manager.m_commands.empty());
}

// Both buildings stand in block (2, 2) but aim differently: the waterworks at the stored water
// cell (60, 40), the fisher at the block's centre (56, 40). For the waterworks the A2 block wins,
// although the B2 block comes first in the search and its cell is nearer.
TEST_F(SiteRatingTest, MoveResourceWorkAreaOfWaterworksAndFisher) {
    CFakeEcoManager::SBuilding building;
    building.nType = 5;
    building.nX = 40;
    building.nY = 40;
    m_manager.AddBuilding(5, building);
    building.nType = 6;
    m_manager.AddBuilding(6, building);
    m_manager.m_flagB2.insert({1, 1});
    m_manager.m_groundKind6[{1, 1}] = Pack(30, 30);
    m_manager.m_flagA2.insert({3, 2});
    m_manager.m_groundKind6[{3, 2}] = Pack(60, 40);
    EXPECT_TRUE(m_evaluator.MoveResourceWorkArea(5, 5));
    EXPECT_EQ(m_manager.m_commands, (std::vector<CFakeEcoManager::SCommand>{{5001, 5, 60, 40}}));

    // The fisher counts only water blocks; the richer dry block is passed.
    m_manager.m_commands.clear();
    m_manager.m_blockResourceA[{0, 1, 1}] = 50;
    m_manager.m_blockResourceA[{0, 3, 2}] = 7;
    EXPECT_TRUE(m_evaluator.MoveResourceWorkArea(6, 6));
    EXPECT_EQ(m_manager.m_commands, (std::vector<CFakeEcoManager::SCommand>{{5001, 6, 56, 40}}));
}

// Cell (11, 10) has the right ground but is outside the sector, which leaves 2. Grain takes its
// radius from the info value; agave asks for 20 although that value is still 6.
TEST_F(SiteRatingTest, FarmCellsAroundCountsByTheFarmsGround) {
    m_manager.m_spiral = {{0, 0}, {1, 0}, {0, 1}};
    m_manager.m_nInfoValueB = 6;
    m_manager.m_ground = {{2, 10, 10}, {2, 11, 10}, {2, 10, 11}, {5, 10, 10}};
    m_manager.m_inSector = {{10, 10}, {10, 11}};
    EXPECT_EQ(m_evaluator.FarmCellsAround(11, 10, 10), 2);  // grain: class 2 inside the sector
    EXPECT_EQ(m_manager.m_spiralRadii.back(), 6);
    CEcoSectorEvaluator maya(m_manager, m_tree, 2, 2);
    EXPECT_EQ(maya.FarmCellsAround(36, 10, 10), 1);  // agave: class 5
    EXPECT_EQ(m_manager.m_spiralRadii.back(), 20);
}

TEST_F(SiteRatingTest, NearestSameTypeIgnoresOneStandingOnTheCell) {
    const auto add = [this](int32_t nKind, int32_t nType, uint32_t nPosition, int32_t nState) {
        SEcoTaskKeys keys;
        keys.nBuildingType = nType;
        keys.nPosition = nPosition;
        auto* pTask = new CKeyedTask(nKind, keys);
        m_evaluator.AddTask(pTask);
        pTask->m_nState = nState;
    };
    // The -1 shows that a failed search also writes the distance, as 0, so a caller has to look at
    // the return value.
    int32_t nDistance = -1;
    EXPECT_FALSE(m_evaluator.NearestSameTypeDistance(3, 50, 50, &nDistance));
    EXPECT_EQ(nDistance, 0);
    add(TASK_KIND_BUILDING, 3, Pack(50, 50), TASK_RUNNING);     // on the cell itself
    EXPECT_FALSE(m_evaluator.NearestSameTypeDistance(3, 50, 50, &nDistance));
    add(TASK_KIND_BUILDING, 3, Pack(60, 40), TASK_RUNNING);     // 20: the axes go opposite ways
    add(TASK_KIND_CONSTRUCTION, 3, Pack(62, 62), TASK_WAITING); // 12
    add(TASK_KIND_BUILDING, 3, Pack(52, 52), TASK_DONE);        // closed
    add(TASK_KIND_BUILDING, 4, Pack(51, 51), TASK_RUNNING);     // another type
    add(TASK_KIND_TOOL, 3, Pack(51, 50), TASK_RUNNING);         // not a building
    // Two tasks remain, at 20 and 12. The nearer ones at 2, 1 and 1 fall out by state, type and
    // kind. A waiting construction counts like a finished building.
    EXPECT_TRUE(m_evaluator.NearestSameTypeDistance(3, 50, 50, &nDistance));
    EXPECT_EQ(nDistance, 12);
}

TEST(SupplyShareGoodTest, TheEightGoods) {
    for (int32_t nGood = 0; nGood < 40; ++nGood) {
        const bool bExpected = nGood == 7 || nGood == 9 || nGood == 10 || nGood == 11 || nGood == 16 || nGood == 20 ||
                               nGood == 24 || nGood == 36;
        EXPECT_EQ(CEcoSectorEvaluator::IsSupplyShareGood(nGood), bExpected) << nGood;
    }
}

}  // namespace
