/*
 * Checks the planning of supply: which producer is the weak link, how many buildings of a type are
 * wanted, which residence to build or pull down, and where a building should stand. The slot
 * functions work on plain slot arrays. The rest goes through the evaluator, which draws on two
 * sources that the fixture fills apart: its own tasks and the buildings of the fake manager. Which
 * of them a test fills is part of what it checks.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "libs/economyplanner/EcoSectorEvaluator.h"
#include "libs/economyplanner/EcoTables.h"
#include "libs/economyplanner/SiteGeometry.h"
#include "libs/economyplanner/SupplySlots.h"
#include "libs/economyplanner/tests/MapFakeEcoManager.h"

namespace {

using SiteGeometry::Pack;
using SupplySlots::NO_SLOT;

// Slot 0 is the root, slots 1 and 2 supply it, and slots 3 and 4 supply slot 1. For smith 22 these
// are smelter 20 and coal 17, then coal 17 and iron 15. Type 0 marks an empty slot, and link 7,
// past the last slot, means no twin.
TEST(SupplySlotsTest, TreeOfProducersWithLinkedTwins) {
    const struct {
        const char* pName;
        int32_t nPeople, nRoot;
        std::array<int32_t, 7> aTypes;
        std::array<int32_t, 7> aLinks;
    } cases[] = {
        // Goats from the ranch; water's producer counts as none.
        {"Maya slaughterhouse", 2, 8, {8, 12, 0, 11, 0, 0, 0}, {7, 7, 7, 7, 7, 7, 7}},
        {"bakery", 0, 10, {10, 9, 0, 11, 0, 0, 0}, {7, 7, 7, 7, 7, 7, 7}},
        // Coal for the smith and for its smelter: slots 2 and 3 linked.
        {"weapon smith", 1, 22, {22, 20, 17, 17, 15, 0, 0}, {7, 7, 3, 2, 7, 7, 7}},
        {"woodcutter", 0, 1, {1, 0, 0, 0, 0, 0, 0}, {7, 7, 7, 7, 7, 7, 7}},
    };
    for (const auto& c : cases) {
        SupplySlots::CSlots slots;
        SupplySlots::SetUp(slots, c.nPeople, c.nRoot);
        for (int32_t i = 0; i < 7; ++i) {
            EXPECT_EQ(slots[i].nBuildingType, c.aTypes[i]) << c.pName << " slot " << i;
            EXPECT_EQ(slots[i].nLink, c.aLinks[i]) << c.pName << " slot " << i;
        }
    }
    SupplySlots::CSlots slots;
    SupplySlots::SetUp(slots, 1, 22);
    EXPECT_EQ(SupplySlots::FindSlotOfType(slots, 17), 2);
    EXPECT_EQ(SupplySlots::FindSlotOfType(slots, 15), 4);
    EXPECT_EQ(SupplySlots::FindSlotOfType(slots, 9), NO_SLOT);
}

// Slots 1 and 3 both have a sum of 0. Slot 3 is named first, since the ranch in slot 1 depends on
// what it delivers.
TEST(SupplySlotsTest, TheDeepestProducerWithoutBuildingsComesFirst) {
    SupplySlots::CSlots slots;
    SupplySlots::SetUp(slots, 2, 8);
    slots[0].nSum = 10;
    int32_t nFigure = 0;
    EXPECT_EQ(SupplySlots::ChooseSlot(slots, 2, 24, &nFigure), 3);
    EXPECT_EQ(nFigure, 0);  // the walk stopped before the root
}

// The sums stand for smith, smelter, coal, coal and iron. Both coal slots hold the same 8, which
// is then split: 8 * 10 / 16 = 5 and 8 * 6 / 16 = 3. The figure belongs to the good asked for, so
// coal adds up both twins.
TEST(SupplySlotsTest, WeakestLinkCutsTheFigureAndTwinsShareTheirWork) {
    const int32_t nSword = EcoTables::BuildingRowFor(1, 22).nOutputGood;
    const int32_t nCoal = EcoTables::BuildingRowFor(1, 17).nOutputGood;
    const struct {
        const char* pName;
        std::array<int32_t, 5> aSums;
        int32_t nGood, nChosen, nFigure;
    } cases[] = {
        // Coal 8 shared 10 : 6 between smith and smelter gives 5 and 3;
        // the smelter is cut to 3 (short 3), the smith to 3 (short 7).
        {"smelter short", {10, 6, 8, 8, 4}, nSword, 1, 3},
        {"coal of both twins", {10, 6, 8, 8, 4}, nCoal, 1, 5 + 3},
        // Everything ample: nothing to build, the smith's own range counts.
        {"all ample", {4, 20, 40, 40, 30}, nSword, 0, 4},
        // No iron mine at all: it is chosen whatever the rest.
        {"no iron mine", {10, 6, 8, 8, 0}, nSword, 4, 0},
        // Twins of sum 0 are not missing: the link stands in for them.
        {"no coal at all", {10, 6, 0, 0, 4}, nSword, 1, 0},
    };
    for (const auto& c : cases) {
        SupplySlots::CSlots slots;
        SupplySlots::SetUp(slots, 1, 22);
        for (int32_t i = 0; i < 5; ++i) slots[i].nSum = c.aSums[i];
        int32_t nFigure = 0;
        EXPECT_EQ(SupplySlots::ChooseSlot(slots, 1, c.nGood, &nFigure), c.nChosen) << c.pName;
        EXPECT_EQ(nFigure, c.nFigure) << c.pName;
    }
}

// Neither helper touches the other's side: a building that must be found as a task and in the
// manager needs both calls with the same id.
class SupplyTest : public ::testing::Test {
protected:
    explicit SupplyTest(int32_t nPeople = 0) : m_evaluator(m_manager, m_tree, 2, nPeople) {}

    CKeyedTask* AddTask(int32_t nKind, int32_t nType, int32_t nBuilding, int32_t nStatus, uint32_t nPosition = 0,
                        int32_t nStep = 0) {
        SEcoTaskKeys keys;
        keys.nBuildingType = nType;
        keys.nBuildingId = nBuilding;
        keys.nSiteStatus = nStatus;
        keys.nPosition = nPosition;
        keys.nStep = nStep;
        auto* pTask = new CKeyedTask(nKind, keys);
        m_evaluator.AddTask(pTask);
        return pTask;
    }
    void AddBuilding(int32_t nId, int32_t nType, int32_t nX, int32_t nY, bool bWorking = true) {
        CFakeEcoManager::SBuilding building;
        building.nType = nType;
        building.nX = nX;
        building.nY = nY;
        building.bWorking = bWorking;
        m_manager.AddBuilding(nId, building);
    }

    CMapFakeEcoManager m_manager;
    CPlanStepTree m_tree;
    CEcoSectorEvaluator m_evaluator;
};

// Rows for people 0 use the fixture's evaluator and its tasks. The others get a fresh evaluator
// without tasks, so their counts rest on people and type alone.
TEST_F(SupplyTest, RequiredCounts) {
    for (int32_t i = 0; i < 3; ++i) AddTask(TASK_KIND_BUILDING, 10, 100 + i, 3);
    AddTask(TASK_KIND_BUILDING, 12, 110, 3);
    for (int32_t i = 0; i < 3; ++i) AddTask(TASK_KIND_BUILDING, 1, 120 + i, 3);
    AddTask(TASK_KIND_BUILDING, 9, 130, 3)->m_nState = TASK_DONE;  // a closed task counts not
    AddTask(TASK_KIND_CONSTRUCTION, 12, 140, 1);                  // nor a site
    const struct {
        int32_t nPeople, nType, nExpected;
    } cases[] = {
        {0, 5, 3},  {0, 2, 2},  {0, 7, 2},  {0, 11, 2}, {0, 14, 1}, {1, 14, 0}, {2, 14, 2},
        {1, 25, 2}, {0, 25, 0}, {0, 1, 0},  {0, 26, 0}, {0, 3, 0},
    };
    for (const auto& c : cases) {
        CEcoSectorEvaluator evaluator(m_manager, m_tree, 2, c.nPeople);
        if (c.nPeople == 0) {
            EXPECT_EQ(m_evaluator.GetRequiredCount(c.nType), c.nExpected) << c.nType;
        } else {
            EXPECT_EQ(evaluator.GetRequiredCount(c.nType), c.nExpected) << c.nPeople << " " << c.nType;
        }
    }
    EXPECT_FALSE(m_evaluator.HasRequiredCount(5));
    EXPECT_TRUE(m_evaluator.HasRequiredCount(10));
    EXPECT_FALSE(m_evaluator.HasRequiredCount(7));
}

// The big residence, type 42, is tried first and needs 41 free places; a medium one, type 41,
// needs 16. Building 22 works in all cases, yet the last row expects no command: the first medium
// residence decides.
TEST_F(SupplyTest, DemolishSpareResidence) {
    const struct {
        const char* pName;
        int32_t nFree;
        bool bBigWorks, bMediumWorks;
        int32_t nDemolished;  // 0 none
    } cases[] = {
        {"41 free, big idle: the medium", 41, false, true, 21},
        {"41 free, big working", 41, true, true, 20},
        {"40 free: not the big", 40, true, true, 21},
        {"16 free", 16, true, true, 21},
        {"15 free", 15, true, true, 0},
        {"41 free, nothing working", 41, false, false, 0},
    };
    for (const auto& c : cases) {
        m_manager.m_buildings.clear();
        m_manager.m_commands.clear();
        AddBuilding(20, 42, 0, 0, c.bBigWorks);
        AddBuilding(21, 41, 0, 0, c.bMediumWorks);
        AddBuilding(22, 41, 0, 0, true);
        m_manager.m_nHousingCapacity = 100;
        m_manager.m_nPlayerCounter = 100 - c.nFree;
        EXPECT_EQ(m_evaluator.DemolishSpareResidence(), c.nDemolished != 0) << c.pName;
        if (c.nDemolished != 0)
            EXPECT_EQ(m_manager.m_commands, (std::vector<CFakeEcoManager::SCommand>{{5002, c.nDemolished, 0, 0}}))
                << c.pName;
        else
            EXPECT_TRUE(m_manager.m_commands.empty()) << c.pName;
    }
}

// Two sawmills do not change the answer, but two stone cutters besides them do. The second
// evaluator has no tasks, so there the three medium residences in the manager bring the change.
TEST_F(SupplyTest, ResidenceType) {
    EXPECT_EQ(m_evaluator.ChooseResidenceType(), 41);
    for (int32_t i = 0; i < 2; ++i) AddTask(TASK_KIND_BUILDING, 3, 100 + i, 3);
    EXPECT_EQ(m_evaluator.ChooseResidenceType(), 41);
    for (int32_t i = 0; i < 2; ++i) AddTask(TASK_KIND_BUILDING, 4, 110 + i, 3);
    EXPECT_EQ(m_evaluator.ChooseResidenceType(), 42);
    CEcoSectorEvaluator fresh(m_manager, m_tree, 2, 0);
    for (int32_t i = 0; i < 3; ++i) AddBuilding(30 + i, 41, 0, 0);
    EXPECT_EQ(fresh.ChooseResidenceType(), 42);
}

TEST_F(SupplyTest, GoodPositionAveragesRealBuildingsOnly) {
    AddBuilding(50, 1, 10, 20);
    AddBuilding(51, 1, 30, 40);
    AddBuilding(52, 1, 90, 90);
    // A site not placed yet: its id is no building of the game.
    AddTask(TASK_KIND_CONSTRUCTION, 1, 777, 1, Pack(200, 200), 1);
    AddTask(TASK_KIND_BUILDING, 1, 777, 1);
    AddTask(TASK_KIND_BUILDING, 1, 50, 3);
    AddTask(TASK_KIND_BUILDING, 1, 51, 3);  // beyond the first two pairs
    // Id 777 uses up one of the two pairs although the manager does not know it, so building 50
    // stands alone. Without 777 the mean of 50 and 51 would be (20, 30).
    EXPECT_EQ(m_evaluator.GetGoodPosition(22), Pack(10, 20));

    AddTask(TASK_KIND_BUILDING, 3, 51, 3);
    AddTask(TASK_KIND_BUILDING, 3, 52, 2);
    // The mean of (30, 40) and (90, 90); building 52 counts with its status 2 as well.
    EXPECT_EQ(m_evaluator.GetGoodPosition(7), Pack(60, 65));
    EXPECT_EQ(m_evaluator.GetGoodPosition(9), 0u);   // no coal mine
    EXPECT_EQ(m_evaluator.GetGoodPosition(32), 0u);  // no type for stone
}

TEST_F(SupplyTest, BuildingsComeBeforeUnplacedSites) {
    AddTask(TASK_KIND_CONSTRUCTION, 20, 601, 1, Pack(70, 80), 1);
    AddTask(TASK_KIND_CONSTRUCTION, 20, 602, 2, Pack(5, 5), 2);  // placed: not a plan
    AddBuilding(40, 20, 10, 10);
    AddBuilding(41, 20, 30, 20);
    // Room for eight pairs of id and status, and one more for the zeros that end the list, even a
    // full one.
    int32_t aPairs[2 * 8 + 2];
    ASSERT_EQ(m_evaluator.ListBuildingsAndPlans(20, aPairs, 8), 3);
    EXPECT_EQ((std::vector<int32_t>(aPairs, aPairs + 8)), (std::vector<int32_t>{40, 3, 41, 3, 601, 1, 0, 0}));
    ASSERT_EQ(m_evaluator.ListBuildingsAndPlans(20, aPairs, 1), 1);
    EXPECT_EQ(aPairs[2], 0);

    // The two buildings average to (20, 15) and the site at (70, 80) is left out. It counts once
    // the manager has no such building.
    EXPECT_EQ(m_evaluator.GetPreferredPosition(21), Pack(20, 15));
    EXPECT_EQ(m_evaluator.GetPreferredPosition(22), 0u);
    m_manager.m_buildings.clear();
    EXPECT_EQ(m_evaluator.GetPreferredPosition(21), Pack(70, 80));
}

// Towers are not averaged: the first, at (7, 8), is taken as it stands. A planned sawmill then
// outranks it.
TEST_F(SupplyTest, ResidencesGoBySawmillsElseTheFirstSmallTower) {
    EXPECT_EQ(m_evaluator.GetPreferredPosition(41), 0u);
    AddBuilding(70, 46, 7, 8);
    AddBuilding(71, 46, 99, 99);
    EXPECT_EQ(m_evaluator.GetPreferredPosition(40), Pack(7, 8));
    AddTask(TASK_KIND_CONSTRUCTION, 3, 603, 1, Pack(50, 60), 1);
    EXPECT_EQ(m_evaluator.GetPreferredPosition(42), Pack(50, 60));
    // The manager is shared and still holds both towers, so the 0 shows that people 3 does not go
    // by them.
    CEcoSectorEvaluator darkTribe(m_manager, m_tree, 2, 3);
    EXPECT_EQ(darkTribe.GetPreferredPosition(42), 0u);
}

// A building covers 4 by 4 blocks, from two before its own to one after: block (2, 2) gives (0, 0)
// to (3, 3), block (3, 2) gives (1, 0) to (4, 3). Blocks in both squares stay in the list twice,
// and the count relies on that: (1, 1) is hit twice, (0, 0) once. A hit weighs 20 for code 96, 5
// for 112 and 1 for 16.
TEST_F(SupplyTest, BlocksAroundBuildingsAndTheirWeightedCount) {
    AddTask(TASK_KIND_BUILDING, 4, 80, 3, Pack(40, 40));  // block (2, 2)
    AddTask(TASK_KIND_BUILDING, 4, 81, 3, Pack(56, 40));  // block (3, 2)
    AddTask(TASK_KIND_BUILDING, 1, 82, 3, Pack(8, 8));    // another type
    SEcoPackedList list;
    ASSERT_EQ(m_evaluator.CollectBlocksAroundBuildings(4, &list), 2);
    ASSERT_EQ(list.nCount, 32);
    EXPECT_EQ(list.aValues[0], SiteGeometry::PackBlock(0, 0));
    EXPECT_EQ(list.aValues[15], SiteGeometry::PackBlock(3, 3));
    const struct {
        int32_t nCode, nX, nY, nExpected;
    } cases[] = {
        {96, 1, 1, 20 * 2}, {112, 1, 1, 5 * 2}, {16, 1, 1, 2}, {96, 0, 0, 20}, {96, 4, 3, 20}, {96, 5, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CEcoSectorEvaluator::CountBlockInList(c.nCode, SiteGeometry::PackBlock(c.nX, c.nY), list),
                  c.nExpected)
            << c.nCode << " " << c.nX << "," << c.nY;

    // Blocks left of the map's edge wrap as the lists hold them.
    ASSERT_EQ(m_evaluator.CollectBlocksAroundBuildings(1, &list), 1);
    EXPECT_EQ(list.aValues[0], SiteGeometry::PackBlock(-2, -2));
}

}  // namespace
