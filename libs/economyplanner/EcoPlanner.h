// The goal-driven planner: goals are solved by registered actions whose
// precondition alternatives are searched depth first; the result is a plan
// tree of CPlanNode. What goals, actions and states mean lies in the
// derived planner.
#pragma once

#include <cstdint>

#include "libs/economyplanner/ItemList.h"
#include "libs/economyplanner/PlanRecords.h"

class CEcoPlanner {
public:
    static constexpr int32_t MAX_DEPTH = 200;

    CEcoPlanner() = default;
    CEcoPlanner(const CEcoPlanner&) = delete;
    CEcoPlanner& operator=(const CEcoPlanner&) = delete;
    virtual ~CEcoPlanner() = default;

    void RegisterAction(int32_t nActionId, int32_t nGoal);
    // A plan tree for the goal from (P1..P4), owned by the caller, or null.
    CPlanNode* Plan(int32_t nGoal, int32_t nP1, int32_t nP2, int32_t nP3, int32_t nP4);
    // Carries the plan out, children before their node.
    void Execute(CPlanNode* pPlan);
    void ExecuteAlt(CPlanNode* pPlan);
    // The value of a plan: leaves by their step value, inner nodes by their
    // children's sum (or product) with their own value added (multiplied).
    double Evaluate(CPlanNode* pNode, int32_t nDirection, int32_t nCombination);

    void ResetVisited();
    void AddVisited(int32_t nNumber, const CPlanState& state);
    void AddVisitedPlan(CPlanNode* pPlan);
    bool IsVisited(int32_t nNumber);
    bool IsVisitedState(int32_t nNumber, const CPlanState& state);
    bool IsVisitedMasked(int32_t nNumber, const CPlanState& state, int32_t nF1, int32_t nF2, int32_t nF3, int32_t nF4);
    CPlanVisitedEntry* FindVisited(int32_t nNumber);
    CItemList* CopyVisitedList(CItemList* pList);
    CPlanActionEntry* GetLastAction();

    void SetBound(int32_t nBound) { m_nBound = nBound; }
    void SetBoundFromDepth(int32_t nMore) { m_nBound = m_nDepth + nMore; }
    int32_t GetBound() const { return m_nBound; }
    int32_t GetDepth() const { return m_nDepth; }

protected:
    virtual CPlanAlternativeList* GetPreconditions(int32_t nActionId, const CPlanState& state) = 0;
    virtual double GetStepValue(int32_t nActionId, const CPlanState& state, int32_t nDirection,
                                int32_t nCombination) = 0;
    // 0 reject, 1 go on, 2 give up the goal and make it optional.
    virtual int32_t OnRevisit(int32_t nActionId, const CPlanState& state) = 0;
    // Concrete states for the action, or null for the given state unchanged.
    virtual CPlanStateSet* ExpandParameters(int32_t nActionId, const CPlanState& state) = 0;
    virtual void OnEnterAction(int32_t nActionId, const CPlanState& state) = 0;
    virtual int32_t ExecuteStep(int32_t nActionId, const CPlanState& state) = 0;
    virtual int32_t ExecuteStepAlt(int32_t nActionId, const CPlanState& state) = 0;
    virtual int32_t IsDirect(int32_t nGoal, const CPlanState& state) = 0;
    virtual CPlanNode* MakeDirect(int32_t nGoal, const CPlanState& state) = 0;

    CPlanNode* Search(int32_t nGoal, const CPlanState& state, CPlanCost& cost);
    CPlanNode* ChooseBest(CPlanCandidateSet& candidates, CPlanCost& cost);
    CPlanNode* TryDirect(int32_t nGoal, const CPlanState& state);

private:
    // Searches one alternative under its own bound; the bound comes back.
    CPlanNode* SearchAlternative(CPlanAlternative& alternative);
    void Walk(CPlanNode* pNode, bool bAlt);

    CItemList m_actions;  // CPlanActionEntry, in registration order
    CItemList m_visited;  // CPlanVisitedEntry
    int32_t m_nDepth = 0;
    int32_t m_nMaxDepth = MAX_DEPTH;
    int32_t m_nBound = MAX_DEPTH;
};
