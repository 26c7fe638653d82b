/*
 * Plans by depth-first search and then values or carries out the plan found. Plan starts Search,
 * which gathers candidates for the goal from the registered actions; a lone candidate is built in
 * Search itself, several go to ChooseBest, and both reach the next level through
 * SearchAlternative. Depth, bound and visited list are members shared by these calls, so Search
 * lowers the depth again on each way out. Actions must be registered before Plan can use them.
 */
#include "libs/economyplanner/EcoPlanner.h"

#include <memory>

void CEcoPlanner::RegisterAction(int32_t nActionId, int32_t nGoal) {
    m_actions.Append(new CPlanActionEntry(nActionId, nGoal));
}

// The visited list and the bound stay as earlier calls left them. The root goal goes straight to
// Search and is not offered to TryDirect.
CPlanNode* CEcoPlanner::Plan(int32_t nGoal, int32_t nP1, int32_t nP2, int32_t nP3, int32_t nP4) {
    const CPlanState state(nP1, nP2, nP3, nP4);
    CPlanCost cost;
    m_nDepth = 0;
    return Search(nGoal, state, cost);
}

CPlanNode* CEcoPlanner::TryDirect(int32_t nGoal, const CPlanState& state) {
    const int32_t nDirect = IsDirect(nGoal, state);
    return (nDirect == 1 || nDirect == 2) ? MakeDirect(nGoal, state) : nullptr;
}

// A bound is an absolute depth and 0 means none, so the tighter one holds: 10 with an own bound of
// 5 gives 5, 10 with 12 stays 10, and 0 with 12 gives 12. The old bound is put back for the
// sibling searched next.
CPlanNode* CEcoPlanner::SearchAlternative(CPlanAlternative& alternative) {
    const int32_t nSavedBound = m_nBound;
    const int32_t nOwnBound = alternative.m_pCost->m_nDepthBound;
    if ((nOwnBound != 0 && nOwnBound < m_nBound) || m_nBound == 0) m_nBound = nOwnBound;
    CPlanNode* pChild = TryDirect(alternative.m_nGoal, *alternative.m_pState);
    if (!pChild) pChild = Search(alternative.m_nGoal, *alternative.m_pState, *alternative.m_pCost);
    m_nBound = nSavedBound;
    return pChild;
}

CPlanNode* CEcoPlanner::Search(int32_t nGoal, const CPlanState& state, CPlanCost& cost) {
    ++m_nDepth;
    if (m_nDepth > m_nMaxDepth || (m_nBound != 0 && m_nDepth > m_nBound)) {
        --m_nDepth;
        return nullptr;
    }
    CPlanCandidateSet candidates;
    for (CListItem* pItem = m_actions.GetHead(); pItem; pItem = pItem->m_pNext) {
        const auto* pEntry = static_cast<CPlanActionEntry*>(pItem);
        if (pEntry->m_nGoal != nGoal) continue;
        // Null keeps the given state as a candidate, while a set without entries gives the action
        // no candidate at all.
        std::unique_ptr<CPlanStateSet> pStates(ExpandParameters(pEntry->m_nActionId, state));
        if (!pStates) {
            candidates.Append(new CPlanCandidate(pEntry->m_nActionId, state));
            continue;
        }
        for (int32_t i = 0; i < pStates->GetCount(); ++i)
            candidates.Append(new CPlanCandidate(pEntry->m_nActionId, *pStates->GetAt(i)));
    }
    if (candidates.GetCount() == 0) {
        --m_nDepth;
        return nullptr;
    }
    if (candidates.GetCount() > 1) {
        CPlanNode* pBest = ChooseBest(candidates, cost);
        --m_nDepth;
        return pBest;
    }
    CPlanCandidate& only = *candidates.GetAt(0);
    if (IsVisited(only.m_nActionId)) {
        const int32_t nAnswer = OnRevisit(only.m_nActionId, only.m_state);
        if (nAnswer == 0 || nAnswer == 2) {
            // The cost belongs to the alternative being searched, so clearing the mark lets the
            // calling Search skip it instead of failing.
            if (nAnswer == 2) cost.m_nRequired = 0;
            --m_nDepth;
            return nullptr;
        }
    }
    auto pNode = std::make_unique<CPlanNode>(only.m_nActionId, only.m_state);
    // The hook runs before the preconditions are asked for, so what it records already holds while
    // the children are searched.
    OnEnterAction(only.m_nActionId, only.m_state);
    std::unique_ptr<CPlanAlternativeList> pAlternatives(GetPreconditions(only.m_nActionId, only.m_state));
    const int32_t nCount = pAlternatives ? pAlternatives->GetCount() : 0;
    for (int32_t i = 0; i < nCount; ++i) {
        CPlanAlternative& alternative = *pAlternatives->GetAt(i);
        CPlanNode* pChild = SearchAlternative(alternative);
        // The required mark is read after the search, which may have cleared it. On failure the
        // half-built node goes with its unique_ptr.
        if (pChild) {
            pNode->AddChild(pChild);
        } else if (alternative.m_pCost->m_nRequired == 1) {
            --m_nDepth;
            return nullptr;
        }
    }
    --m_nDepth;
    return pNode.release();
}

// Here a child that cannot be planned rejects its candidate whether it was required or not, unlike
// in Search. Null comes back when no candidate is taken.
CPlanNode* CEcoPlanner::ChooseBest(CPlanCandidateSet& candidates, CPlanCost& cost) {
    std::unique_ptr<CPlanNode> pBest;
    // The start value is also a limit: with direction 0 a plan must be worth less than 100000 to
    // be taken, with direction 1 at least -100000.
    double dBestValue = cost.m_nDirection == 0 ? 100000.0 : -100000.0;
    int32_t nBuilt = 0;
    for (int32_t c = 0; c < candidates.GetCount(); ++c) {
        CPlanCandidate& candidate = *candidates.GetAt(c);
        if (IsVisited(candidate.m_nActionId)) {
            const int32_t nAnswer = OnRevisit(candidate.m_nActionId, candidate.m_state);
            if (nAnswer == 0) continue;
            // Answer 2 ends the whole choice, and the best plan found so far is dropped with it.
            if (nAnswer == 2) {
                cost.m_nRequired = 0;
                return nullptr;
            }
        }
        OnEnterAction(candidate.m_nActionId, candidate.m_state);
        std::unique_ptr<CPlanAlternativeList> pAlternatives(GetPreconditions(candidate.m_nActionId, candidate.m_state));
        auto pNode = std::make_unique<CPlanNode>(candidate.m_nActionId, candidate.m_state);
        const int32_t nCount = pAlternatives ? pAlternatives->GetCount() : 0;
        bool bRejected = false;
        for (int32_t i = 0; i < nCount && !bRejected; ++i) {
            CPlanNode* pChild = SearchAlternative(*pAlternatives->GetAt(i));
            if (pChild)
                pNode->AddChild(pChild);
            else
                bRejected = true;
        }
        if (bRejected) continue;
        ++nBuilt;
        const double dValue = Evaluate(pNode.get(), cost.m_nDirection, cost.m_nCombination);
        // On a tie direction 1 takes the later candidate and direction 0 keeps the earlier one.
        const bool bBetter = (cost.m_nDirection == 1 && !(dValue < dBestValue)) ||
                             (cost.m_nDirection == 0 && dValue < dBestValue);
        if (bBetter) {
            dBestValue = dValue;
            pBest = std::move(pNode);
        }
        // Rejected candidates do not use up the limit: with a limit of 2 and the first of four
        // rejected, the second and third are compared and the fourth is not tried.
        if (cost.m_nCandidateLimit != 0 && nBuilt == cost.m_nCandidateLimit) break;
    }
    return pBest.release();
}

// Children worth 2 and 3 under a node worth 4 give 9 as a sum and 24 as a product.
double CEcoPlanner::Evaluate(CPlanNode* pNode, int32_t nDirection, int32_t nCombination) {
    if (pNode->GetChildCount() == 0)
        return GetStepValue(pNode->m_nActionId, pNode->m_state, nDirection, nCombination);
    const bool bProduct = nCombination == 1;
    double dChildren = bProduct ? 1.0 : 0.0;
    for (int32_t i = 0; i < pNode->GetChildCount(); ++i) {
        const double dChild = Evaluate(pNode->GetChild(i), nDirection, nCombination);
        dChildren = bProduct ? dChildren * dChild : dChildren + dChild;
    }
    const double dOwn = GetStepValue(pNode->m_nActionId, pNode->m_state, nDirection, nCombination);
    return bProduct ? dChildren * dOwn : dChildren + dOwn;
}

void CEcoPlanner::Execute(CPlanNode* pPlan) { Walk(pPlan, false); }

void CEcoPlanner::ExecuteAlt(CPlanNode* pPlan) { Walk(pPlan, true); }

// The result of a step is not looked at, so the walk goes on after a failed one. The depth is
// lowered before the step, which therefore sees the level of its own node.
void CEcoPlanner::Walk(CPlanNode* pNode, bool bAlt) {
    if (!pNode) return;
    ++m_nDepth;
    for (int32_t i = 0; i < pNode->GetChildCount(); ++i) Walk(pNode->GetChild(i), bAlt);
    --m_nDepth;
    if (bAlt)
        ExecuteStepAlt(pNode->m_nActionId, pNode->m_state);
    else
        ExecuteStep(pNode->m_nActionId, pNode->m_state);
}

void CEcoPlanner::ResetVisited() { m_visited.Clear(); }

void CEcoPlanner::AddVisited(int32_t nNumber, const CPlanState& state) {
    m_visited.Append(new CPlanVisitedEntry(nNumber, state));
}

void CEcoPlanner::AddVisitedPlan(CPlanNode* pPlan) {
    if (!pPlan) return;
    for (int32_t i = 0; i < pPlan->GetChildCount(); ++i) AddVisitedPlan(pPlan->GetChild(i));
    AddVisited(pPlan->m_nActionId, pPlan->m_state);
}

// AddVisited does not look for duplicates, so several entries can share a number; the first in the
// list is answered.
CPlanVisitedEntry* CEcoPlanner::FindVisited(int32_t nNumber) {
    for (CListItem* pItem = m_visited.GetHead(); pItem; pItem = pItem->m_pNext) {
        auto* pEntry = static_cast<CPlanVisitedEntry*>(pItem);
        if (pEntry->m_nNumber == nNumber) return pEntry;
    }
    return nullptr;
}

bool CEcoPlanner::IsVisited(int32_t nNumber) { return FindVisited(nNumber) != nullptr; }

bool CEcoPlanner::IsVisitedState(int32_t nNumber, const CPlanState& state) {
    return IsVisitedMasked(nNumber, state, 1, 1, 1, 1);
}

// A flag of 0 leaves its parameter out of the comparison: flags 1, 0, 0, 0 match an entry with the
// same number and P1, whatever P2 to P4 are.
bool CEcoPlanner::IsVisitedMasked(int32_t nNumber, const CPlanState& state, int32_t nF1, int32_t nF2, int32_t nF3,
                                  int32_t nF4) {
    for (CListItem* pItem = m_visited.GetHead(); pItem; pItem = pItem->m_pNext) {
        const auto* pEntry = static_cast<CPlanVisitedEntry*>(pItem);
        const CPlanState& seen = pEntry->m_state;
        if (pEntry->m_nNumber == nNumber && (nF1 == 0 || seen.m_nP1 == state.m_nP1) &&
            (nF2 == 0 || seen.m_nP2 == state.m_nP2) && (nF3 == 0 || seen.m_nP3 == state.m_nP3) &&
            (nF4 == 0 || seen.m_nP4 == state.m_nP4))
            return true;
    }
    return false;
}

// The answer is a new list with its own entries, owned by the caller, and is empty rather than
// null for a null list. The items must be CPlanVisitedEntry, as the cast is unchecked.
CItemList* CEcoPlanner::CopyVisitedList(CItemList* pList) {
    auto* pCopy = new CItemList();
    if (!pList) return pCopy;
    for (CListItem* pItem = pList->GetHead(); pItem; pItem = pItem->m_pNext) {
        const auto* pEntry = static_cast<CPlanVisitedEntry*>(pItem);
        pCopy->Append(new CPlanVisitedEntry(pEntry->m_nNumber, pEntry->m_state));
    }
    return pCopy;
}

CPlanActionEntry* CEcoPlanner::GetLastAction() {
    CListItem* pLast = m_actions.GetHead();
    while (pLast && pLast->m_pNext) pLast = pLast->m_pNext;
    return static_cast<CPlanActionEntry*>(pLast);
}
