#include <gtest/gtest.h>

#include <vector>

#include "libs/economyplanner/EcoSectorEvaluator.h"
#include "libs/economyplanner/tests/FakeEcoManager.h"

namespace {

// A building task reduced to its type and site status, the two keys these tests vary. It does no
// work when executed and reports itself valid and resumable.
class CBuildingStandIn final : public CEcoTask {
public:
    CBuildingStandIn(int32_t nType, int32_t nStatus) : CEcoTask(TASK_KIND_BUILDING) {
        m_keys.nBuildingType = nType;
        m_keys.nSiteStatus = nStatus;
    }
    bool Execute() override { return false; }
    void OnExecuted() override {}
    bool Validate() override { return true; }
    bool CanResume() override { return true; }
};

enum : int32_t { SAWMILL = 3, STONECUTTER = 4, BARRACKS = 24, VINYARD = 35, MEADMAKER = 39 };
// The difference decides some blockers: a meadmaker at SITE leaves blocker 9 in force, one at
// FINISHED lifts it.
enum : int32_t { FINISHED = 3, SITE = 2 };

TEST(GoodsRules, SwordTargetsOfARomanSector) {
    const struct {
        // A type listed twice means two such buildings, since each entry becomes a task of its
        // own.
        std::vector<int32_t> finished;
        int32_t nTick;
        int32_t nTarget;
    } cases[] = {
        {{SAWMILL, SAWMILL, STONECUTTER, STONECUTTER, BARRACKS}, 11000, 50},
        {{SAWMILL, SAWMILL, STONECUTTER, STONECUTTER, BARRACKS, VINYARD}, 12001, 100},
        {{SAWMILL, SAWMILL, STONECUTTER, STONECUTTER, BARRACKS, VINYARD}, 12000, 50},
        {{SAWMILL, SAWMILL, STONECUTTER, STONECUTTER}, 4001, 25},
        {{SAWMILL, SAWMILL, STONECUTTER, STONECUTTER}, 11000, 25},
        {{SAWMILL, SAWMILL, STONECUTTER, STONECUTTER}, 4000, 0},
        // One sawmill blocks the first row; the barracks' row still holds.
        {{SAWMILL, STONECUTTER, STONECUTTER, BARRACKS}, 11000, 50},
        {{SAWMILL, STONECUTTER, STONECUTTER}, 11000, 0},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so buildings of one case can't satisfy the conditions of the
        // next.
        CFakeEcoManager manager;
        CPlanStepTree tree;
        CEcoSectorEvaluator evaluator(manager, tree, 2, 0);
        for (int32_t nType : c.finished) evaluator.AddTask(new CBuildingStandIn(nType, FINISHED));
        // The tick pairs pin the limits as exclusive: 4000 gives 0 and 4001 gives 25, 12000 gives
        // 50 and 12001 gives 100.
        EXPECT_EQ(evaluator.GetGoodsRules().GetTarget(0, 34, 0, c.nTick), c.nTarget) << c.nTick;
    }
}

TEST(GoodsRules, RowsByPeopleAndReplacement) {
    CFakeEcoManager manager;
    CPlanStepTree tree;
    // The last argument is the people; it decides which rows the table starts with, hence no Roman
    // targets further down.
    CEcoSectorEvaluator vikings(manager, tree, 2, 1);
    CGoodsRuleTable& rules = vikings.GetGoodsRules();
    EXPECT_EQ(rules.GetRowCount(), 12);
    EXPECT_EQ(rules.GetTarget(1, 32, 0, 1), 40);
    EXPECT_EQ(rules.GetTarget(1, 7, 0, 1), 160);
    EXPECT_EQ(rules.GetTarget(1, 32, 0, 0), 0);  // the tick must be past the from tick
    EXPECT_EQ(rules.GetTarget(0, 32, 0, 1), 0);  // no Roman rows here
    EXPECT_EQ(rules.GetTarget(1, 32, 1, 1), 0);  // another variant
    // Mead waits for a gold smelter.
    EXPECT_EQ(rules.GetTarget(1, 23, 0, 30000), 0);
    vikings.AddTask(new CBuildingStandIn(19, FINISHED));
    EXPECT_EQ(rules.GetTarget(1, 23, 0, 30000), 25);
    // Blocker 9 is the people's drink maker: a site is not enough.
    vikings.AddTask(new CBuildingStandIn(MEADMAKER, SITE));
    EXPECT_TRUE(rules.IsBlocked(9));
    vikings.AddTask(new CBuildingStandIn(MEADMAKER, FINISHED));
    EXPECT_FALSE(rules.IsBlocked(9));

    CGoodsRuleTable::SRow row;
    row.nPeople = 1;
    row.nGood = 32;
    row.nAmount = 7;
    // People and good match an existing row and the other fields keep their defaults, so the rule
    // replaces that row: the count stays 12 while the target drops from 40 to 7.
    EXPECT_TRUE(rules.AddRule(row));
    EXPECT_EQ(rules.GetRowCount(), 12);
    EXPECT_EQ(rules.GetTarget(1, 32, 0, 1), 7);
    for (int32_t nLevel = 1; nLevel <= 8; ++nLevel) {
        // A different level makes a different row, so these eight add up: 12 + 8 = 20.
        row.nLevel = nLevel;
        EXPECT_TRUE(rules.AddRule(row));
    }
    row.nLevel = 9;
    // Level 9 is out of range; the rule is refused and the count stays at 20.
    EXPECT_FALSE(rules.AddRule(row));
    EXPECT_EQ(rules.GetRowCount(), 20);
}

TEST(GoodsRules, Blockers) {
    CFakeEcoManager manager;
    CPlanStepTree tree;
    CEcoSectorEvaluator evaluator(manager, tree, 2, 2);
    CGoodsRuleTable& rules = evaluator.GetGoodsRules();
    // In a sector without buildings blocker 0, which sets no condition, is the single one not in
    // force.
    const struct {
        int32_t nBlocker;
        bool bBlocked;
    } empty[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true},
                 {6, true},  {7, true}, {8, true}, {9, true}, {10, true}, {11, true}};
    for (const auto& c : empty) EXPECT_EQ(rules.IsBlocked(c.nBlocker), c.bBlocked) << c.nBlocker;
    for (int32_t nType : {17, 15, 16, 43, 44}) evaluator.AddTask(new CBuildingStandIn(nType, SITE));
    // The one finished building here. Blocker 9 doesn't accept a site, so this is what lifts it
    // for this people.
    evaluator.AddTask(new CBuildingStandIn(37, FINISHED));
    for (int32_t nBlocker : {5, 6, 7, 9, 10}) EXPECT_FALSE(rules.IsBlocked(nBlocker)) << nBlocker;
    EXPECT_TRUE(rules.IsBlocked(8));  // a temple site is no finished temple
}

}  // namespace
