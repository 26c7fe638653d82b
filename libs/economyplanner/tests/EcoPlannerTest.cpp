/*
 * Checks the planner's search, choice, valuation and execution against small scripted sets of
 * actions. A test registers actions for goals, lets the planner search from a goal, and compares
 * the plan's shape with the log the script kept on the way. Some tests skip the goal look-up and
 * hand candidates or a ready-made tree straight to the planner. Goals without a registered action
 * serve as preconditions that must fail. Several tests also check that depth and bound are back at
 * their starting values afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libs/economyplanner/EcoPlanner.h"

namespace {

// A planner whose actions are scripted: each action has its preconditions,
// the states it expands to and a step value; it records what it is asked.
class CScriptedPlanner : public CEcoPlanner {
public:
    // One precondition: the goal to reach and the cost that says whether it is required and how
    // deep its search may go.
    struct SAlternative {
        int32_t nGoal;
        CPlanCost cost;
    };
    struct SAction {
        // Needed because m_actions is read with operator[], which default-constructs an action for
        // an id it does not hold.
        SAction() = default;
        SAction(std::vector<SAlternative> alternativesIn, std::vector<int32_t> expansionsIn = {}, double dValueIn = 1.0)
            : alternatives(std::move(alternativesIn)), expansions(std::move(expansionsIn)), dValue(dValueIn) {}
        std::vector<SAlternative> alternatives;
        std::vector<int32_t> expansions;  // P1 of each expanded state; empty: none
        double dValue = 1.0;
    };

    std::map<int32_t, SAction> m_actions;
    std::vector<std::string> m_log;
    std::vector<int32_t> m_boundsSeen;  // the bound as each action is entered
    int32_t m_nMaxDepthSeen = 0;

    // Registers the action for the goal as well as storing its script. Tests that call ChooseBest
    // or Evaluate directly fill only m_actions, since no goal is looked up for the top candidates.
    void Add(int32_t nActionId, int32_t nGoal, SAction action) {
        RegisterAction(nActionId, nGoal);
        m_actions[nActionId] = std::move(action);
    }

    using CEcoPlanner::ChooseBest;
    using CEcoPlanner::Search;

protected:
    // Builds a new list with its own state and cost objects on each call, so the nested calls of a
    // recursive search share nothing and the script stays unchanged.
    CPlanAlternativeList* GetPreconditions(int32_t nActionId, const CPlanState&) override {
        auto* pList = new CPlanAlternativeList();
        for (const SAlternative& alternative : m_actions[nActionId].alternatives)
            pList->Add(alternative.nGoal, new CPlanState(), new CPlanCost(alternative.cost));
        return pList;
    }
    // Adding P1 gives the expanded states of one action different values: with a step value of 1,
    // P1 = 4 is worth 5.
    double GetStepValue(int32_t nActionId, const CPlanState& state, int32_t, int32_t) override {
        m_log.push_back("value " + std::to_string(nActionId) + "/" + std::to_string(state.m_nP1));
        return m_actions[nActionId].dValue + state.m_nP1;
    }
    int32_t OnRevisit(int32_t, const CPlanState&) override { return 0; }
    CPlanStateSet* ExpandParameters(int32_t nActionId, const CPlanState&) override {
        const SAction& action = m_actions[nActionId];
        if (action.expansions.empty()) return nullptr;
        auto* pSet = new CPlanStateSet();
        // A negative P1 is left out, so the expansions {-1} give a set that exists but is empty.
        // That differs from the null above, after which the planner goes on with the state it has.
        for (int32_t nP1 : action.expansions)
            if (nP1 >= 0) pSet->Append(new CPlanState(nP1, 0, 0, 0));
        return pSet;
    }
    // Notes the bound and depth in force at this moment; the planner changes both as it goes down
    // and back up, so they can't be read after the search.
    void OnEnterAction(int32_t nActionId, const CPlanState&) override {
        m_boundsSeen.push_back(GetBound());
        if (GetDepth() > m_nMaxDepthSeen) m_nMaxDepthSeen = GetDepth();
        m_log.push_back("enter " + std::to_string(nActionId));
    }
    int32_t ExecuteStep(int32_t nActionId, const CPlanState&) override {
        m_log.push_back("step " + std::to_string(nActionId));
        return 0;
    }
    int32_t ExecuteStepAlt(int32_t nActionId, const CPlanState&) override {
        m_log.push_back("alt " + std::to_string(nActionId));
        return 0;
    }
    int32_t IsDirect(int32_t, const CPlanState&) override { return 0; }
    CPlanNode* MakeDirect(int32_t, const CPlanState&) override { return nullptr; }
};

// A cost whose goal may fail without failing the node above it, if that node is the only
// candidate. A depth bound of 0 sets no bound of its own.
CPlanCost Optional(int32_t nDepthBound = 0) {
    CPlanCost cost;
    cost.m_nRequired = 0;
    cost.m_nDepthBound = nDepthBound;
    return cost;
}

// Counts nodes along the first children only, which is enough for the single-chain plans measured
// here; null counts 0.
int32_t Depth(CPlanNode* pNode) {
    int32_t nDepth = 0;
    for (; pNode; pNode = pNode->GetChildCount() ? pNode->GetChild(0) : nullptr) ++nDepth;
    return nDepth;
}

TEST(EcoPlanner, UnsolvedGoalIsNullAtOnce) {
    CScriptedPlanner planner;
    planner.Add(1, 1, {});
    EXPECT_EQ(planner.Plan(2, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(planner.GetDepth(), 0);
    EXPECT_TRUE(planner.m_log.empty());
}

TEST(EcoPlanner, DepthLimitFailsOnlyTheDeepestBranch) {
    // Goal 1 has itself as an optional precondition: the search goes down
    // until level 201 fails, and the 200 levels above stand.
    CScriptedPlanner planner;
    planner.Add(1, 1, {{{1, Optional()}}});
    std::unique_ptr<CPlanNode> pPlan(planner.Plan(1, 0, 0, 0, 0));
    ASSERT_NE(pPlan, nullptr);
    // Level 200 stays without a child, because its optional precondition fails. Level 201 is
    // refused before OnEnterAction, so the deepest level recorded is 200 too.
    EXPECT_EQ(Depth(pPlan.get()), 200);
    EXPECT_EQ(planner.m_nMaxDepthSeen, 200);
    EXPECT_EQ(planner.GetDepth(), 0);
}

TEST(EcoPlanner, AlternativeBoundsAreTheTighterOne) {
    CScriptedPlanner planner;
    planner.Add(1, 1, {{{2, Optional(0)}, {3, Optional(2)}, {4, Optional(5)}}});
    planner.Add(2, 2, {});
    planner.Add(3, 3, {});
    planner.Add(4, 4, {});
    planner.SetBound(3);
    std::unique_ptr<CPlanNode> pPlan(planner.Plan(1, 0, 0, 0, 0));
    ASSERT_NE(pPlan, nullptr);
    EXPECT_EQ(pPlan->GetChildCount(), 3);
    // In order of entry: action 1 under the planner's 3, then min(3, none) = 3, min(3, 2) = 2 and
    // min(3, 5) = 3. The last 3 also shows that the 2 was taken back before the next precondition.
    EXPECT_EQ(planner.m_boundsSeen, (std::vector<int32_t>{3, 3, 2, 3}));
    EXPECT_EQ(planner.GetBound(), 3);
}

TEST(EcoPlanner, BoundFromDepthCutsDeeperLevels) {
    CScriptedPlanner planner;
    planner.Add(1, 1, {{{1, Optional()}}});
    planner.SetBoundFromDepth(4);
    std::unique_ptr<CPlanNode> pPlan(planner.Plan(1, 0, 0, 0, 0));
    EXPECT_EQ(Depth(pPlan.get()), 4);
}

TEST(EcoPlanner, OneCandidateKeepsItsNodeWithoutAFailedOptional) {
    CScriptedPlanner planner;
    // Goal 2 has no action and fails, goal 3 succeeds; the node keeps the one child that was
    // built.
    planner.Add(1, 1, {{{2, Optional()}, {3, Optional()}}});
    planner.Add(3, 3, {});
    std::unique_ptr<CPlanNode> pPlan(planner.Plan(1, 0, 0, 0, 0));
    ASSERT_NE(pPlan, nullptr);
    ASSERT_EQ(pPlan->GetChildCount(), 1);
    EXPECT_EQ(pPlan->GetChild(0)->m_nActionId, 3);

    CScriptedPlanner strict;
    // A default cost is required. Goal 3 is built first, yet the failure of goal 2 after it
    // discards the whole node.
    strict.Add(1, 1, {{{3, Optional()}, {2, CPlanCost()}}});
    strict.Add(3, 3, {});
    EXPECT_EQ(strict.Plan(1, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(strict.GetDepth(), 0);
}

TEST(EcoPlanner, SeveralCandidatesRejectOneWithAFailedOptional) {
    CScriptedPlanner planner;
    // With 50 against 2 this action would win on value, so only its failed optional precondition
    // can explain why it loses.
    CScriptedPlanner::SAction failing{{{9, Optional()}}, {}, 50.0};
    planner.Add(1, 1, failing);
    planner.Add(2, 1, {{}, {}, 2.0});
    std::unique_ptr<CPlanNode> pPlan(planner.Plan(1, 0, 0, 0, 0));
    ASSERT_NE(pPlan, nullptr);
    EXPECT_EQ(pPlan->m_nActionId, 2);
}

TEST(EcoPlanner, TiesGoToTheLaterForHighestAndTheEarlierForLowest) {
    // Direction 1 picks the highest value and lets a later equal one replace it, 0 picks the
    // lowest and keeps the first, and 2 picks nothing.
    const struct {
        int32_t nDirection;
        int32_t nChosen;  // the chosen candidate's P1; -1 none
    } cases[] = {{1, 7}, {0, 5}, {2, -1}};
    for (const auto& c : cases) {
        // Both candidates are worth 8: 3 + 5 and 1 + 7.
        CScriptedPlanner planner;
        planner.m_actions[3] = {{}, {}, 3.0};
        planner.m_actions[4] = {{}, {}, 1.0};
        CPlanCandidateSet candidates;
        candidates.Append(new CPlanCandidate(3, CPlanState(5, 0, 0, 0)));
        candidates.Append(new CPlanCandidate(4, CPlanState(7, 0, 0, 0)));
        CPlanCost cost;
        cost.SetDirectionAndCombination(c.nDirection, 0);
        std::unique_ptr<CPlanNode> pBest(planner.ChooseBest(candidates, cost));
        if (c.nChosen < 0) {
            EXPECT_EQ(pBest, nullptr);
            continue;
        }
        ASSERT_NE(pBest, nullptr) << c.nDirection;
        EXPECT_EQ(pBest->m_state.m_nP1, c.nChosen) << c.nDirection;
    }
}

TEST(EcoPlanner, ExpandedStatesAreCandidates) {
    // Expansions 1, 4 and 2 of one action: the highest value (1 + 4) wins.
    CScriptedPlanner planner;
    // The values are 1 + 1 = 2, 1 + 4 = 5 and 1 + 2 = 3, so the winner is neither the first nor
    // the last.
    planner.Add(1, 1, {{}, {1, 4, 2}, 1.0});
    std::unique_ptr<CPlanNode> pPlan(planner.Plan(1, 0, 0, 0, 0));
    ASSERT_NE(pPlan, nullptr);
    EXPECT_EQ(pPlan->m_state.m_nP1, 4);
    // An empty expansion leaves no candidate.
    CScriptedPlanner empty;
    empty.Add(1, 1, {{}, {-1}, 1.0});
    EXPECT_EQ(empty.Plan(1, 0, 0, 0, 0), nullptr);
}

TEST(EcoPlanner, CandidateLimitValuesOnlyTheFirstBuilt) {
    CScriptedPlanner planner;
    planner.m_actions[1] = {{{9, Optional()}}, {}, 1.0};  // cannot be built
    planner.m_actions[2] = {{}, {}, 1.0};
    planner.m_actions[3] = {{}, {}, 100.0};
    planner.m_actions[4] = {{}, {}, 200.0};
    CPlanCandidateSet candidates;
    for (int32_t nAction = 1; nAction <= 4; ++nAction) candidates.Append(new CPlanCandidate(nAction, CPlanState()));
    CPlanCost cost;
    cost.SetCandidateLimit(1);
    std::unique_ptr<CPlanNode> pBest(planner.ChooseBest(candidates, cost));
    ASSERT_NE(pBest, nullptr);
    EXPECT_EQ(pBest->m_nActionId, 2);
    // Action 1 is entered but fails and doesn't use up the limit of 1. Action 2 is the first one
    // built; 3 and 4 are not even entered, though they are worth more.
    EXPECT_EQ(planner.m_log, (std::vector<std::string>{"enter 1", "enter 2", "value 2/0"}));
}

TEST(EcoPlanner, CombinationsOfNodeValues) {
    // The step values 0.5, 2 and 3 tell the combinations apart: 1 gives the largest, 3, and 0
    // gives the sum, 5.5.
    const struct {
        int32_t nCombination;
        double dValue;
    } cases[] = {{1, 3.0}, {0, 5.5}};
    for (const auto& c : cases) {
        CScriptedPlanner planner;
        planner.m_actions[1] = {{}, {}, 0.5};
        planner.m_actions[2] = {{}, {}, 2.0};
        planner.m_actions[3] = {{}, {}, 3.0};
        CPlanNode root(1, CPlanState());
        root.AddChild(new CPlanNode(2, CPlanState()));
        root.AddChild(new CPlanNode(3, CPlanState()));
        EXPECT_DOUBLE_EQ(planner.Evaluate(&root, 1, c.nCombination), c.dValue) << c.nCombination;
        // Children are valued before their node.
        EXPECT_EQ(planner.m_log, (std::vector<std::string>{"value 2/0", "value 3/0", "value 1/0"}));
    }
}

TEST(EcoPlanner, ExecuteWalksChildrenFirst) {
    CScriptedPlanner planner;
    CPlanNode root(1, CPlanState());
    auto* pChild = new CPlanNode(2, CPlanState());
    pChild->AddChild(new CPlanNode(3, CPlanState()));
    root.AddChild(pChild);
    root.AddChild(new CPlanNode(4, CPlanState()));
    planner.Execute(&root);
    planner.ExecuteAlt(&root);
    planner.Execute(nullptr);
    // The tree is 1 over 2 and 4, with 3 under 2, so a node's step runs once its whole subtree is
    // done. The null plan adds no entry.
    EXPECT_EQ(planner.m_log,
              (std::vector<std::string>{"step 3", "step 2", "step 4", "step 1", "alt 3", "alt 2", "alt 4", "alt 1"}));
    EXPECT_EQ(planner.GetDepth(), 0);
}

TEST(EcoPlanner, VisitedList) {
    CScriptedPlanner planner;
    EXPECT_FALSE(planner.IsVisited(1));
    planner.AddVisited(1, CPlanState(1, 2, 3, 4));
    EXPECT_TRUE(planner.IsVisited(1));
    EXPECT_TRUE(planner.IsVisitedState(1, CPlanState(1, 2, 3, 4)));
    EXPECT_FALSE(planner.IsVisitedState(1, CPlanState(1, 2, 3, 5)));
    // A mask of 0 leaves that parameter out: the states differ only in the fourth, 4 against 5.
    // The action id still counts, as the next check shows with everything masked.
    EXPECT_TRUE(planner.IsVisitedMasked(1, CPlanState(1, 2, 3, 5), 1, 1, 1, 0));
    EXPECT_FALSE(planner.IsVisitedMasked(2, CPlanState(1, 2, 3, 4), 0, 0, 0, 0));
    planner.ResetVisited();
    EXPECT_EQ(planner.FindVisited(1), nullptr);
}

}  // namespace
