// The small records of the planner: parameter states, costs, actions,
// candidates, alternatives and plan-tree nodes.
#pragma once

#include <cstdint>

#include "libs/economyplanner/ItemList.h"

// How an alternative is searched and valued.
struct CPlanCost {
    int32_t m_nPriority = 0;
    int32_t m_nDirection = 1;    // 1 highest value wins, 0 lowest, else none
    int32_t m_nCombination = 0;  // 1 product of the node values, else sum
    int32_t m_nDepthBound = 0;   // 0: no bound of its own
    int32_t m_nRequired = 1;
    int32_t m_nCandidateLimit = 0;  // 0: all candidates

    void SetDirectionAndCombination(int32_t nDirection, int32_t nCombination) {
        m_nDirection = nDirection;
        m_nCombination = nCombination;
    }
    void SetPriority(int32_t nPriority) { m_nPriority = nPriority; }
    void SetCandidateLimit(int32_t nLimit) { m_nCandidateLimit = nLimit; }
};

class CPlanState : public CListItem {
public:
    CPlanState() = default;
    CPlanState(int32_t nP1, int32_t nP2, int32_t nP3, int32_t nP4) : m_nP1(nP1), m_nP2(nP2), m_nP3(nP3), m_nP4(nP4) {}
    explicit CPlanState(const CPlanState& other)
        : CListItem(), m_nP1(other.m_nP1), m_nP2(other.m_nP2), m_nP3(other.m_nP3), m_nP4(other.m_nP4) {}

    void SetField(int32_t n, int32_t nValue);
    bool Equals(const CPlanState& other) const;

    int32_t m_nP1 = 0;
    int32_t m_nP2 = 0;
    int32_t m_nP3 = 0;
    int32_t m_nP4 = 0;
};

class CPlanActionEntry : public CListItem {
public:
    CPlanActionEntry(int32_t nActionId, int32_t nGoal) : m_nActionId(nActionId), m_nGoal(nGoal) {}
    int32_t m_nActionId;
    int32_t m_nGoal;
};

class CPlanCandidate : public CListItem {
public:
    CPlanCandidate(int32_t nActionId, const CPlanState& state) : m_nActionId(nActionId), m_state(state) {}
    int32_t m_nActionId;
    CPlanState m_state;
};

class CPlanVisitedEntry : public CListItem {
public:
    CPlanVisitedEntry(int32_t nNumber, const CPlanState& state) : m_nNumber(nNumber), m_state(state) {}
    int32_t m_nNumber;
    CPlanState m_state;
};

// One precondition: a sub-goal with the state and cost it is searched with.
class CPlanAlternative : public CListItem {
public:
    CPlanAlternative(int32_t nGoal, CPlanState* pState, CPlanCost* pCost);
    ~CPlanAlternative() override;
    int32_t m_nGoal;
    CPlanState* m_pState;  // owned
    CPlanCost* m_pCost;    // owned
};

class CPlanCandidateSet : public CListItem {
public:
    int32_t GetCount() const { return m_items.GetCount(); }
    CPlanCandidate* GetAt(int32_t nIndex) { return static_cast<CPlanCandidate*>(m_items.GetAt(nIndex)); }
    void Append(CPlanCandidate* pCandidate) { m_items.Append(pCandidate); }

private:
    CItemList m_items;
};

class CPlanStateSet : public CListItem {
public:
    int32_t GetCount() const { return m_items.GetCount(); }
    CPlanState* GetAt(int32_t nIndex) { return static_cast<CPlanState*>(m_items.GetAt(nIndex)); }
    void Append(CPlanState* pState) { m_items.Append(pState); }

private:
    CItemList m_items;
};

// A node of a plan tree: the chosen action, its parameters and the plans of
// its preconditions.
class CPlanNode : public CListItem {
public:
    CPlanNode(int32_t nActionId, const CPlanState& state) : m_state(state), m_nActionId(nActionId) {}
    int32_t GetChildCount() const { return m_children.GetCount(); }
    CPlanNode* GetChild(int32_t nIndex) { return static_cast<CPlanNode*>(m_children.GetAt(nIndex)); }
    void AddChild(CPlanNode* pChild) { m_children.Append(pChild); }

    CPlanState m_state;
    int32_t m_nActionId;

private:
    CItemList m_children;
};

// What a planner's precondition operation answers: alternatives in
// descending priority, equal priorities in the order added.
class CPlanAlternativeList {
public:
    void Add(int32_t nGoal, CPlanState* pState, CPlanCost* pCost);
    void AddRequired(int32_t nGoal, CPlanState* pState);
    void AddOptional(int32_t nGoal, CPlanState* pState);
    void AddOptional(int32_t nGoal, CPlanState* pState, CPlanCost* pCost);

    int32_t GetCount() const { return m_items.GetCount(); }
    CPlanAlternative* GetAt(int32_t nIndex) { return static_cast<CPlanAlternative*>(m_items.GetAt(nIndex)); }

private:
    CItemList m_items;
};
