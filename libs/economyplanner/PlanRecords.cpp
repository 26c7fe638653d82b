/*
 * Implements the plan state's field access and the alternatives with their priority-ordered list.
 * Whatever state and cost are handed to the list belong to it from then on and are deleted with
 * their alternative, so each needs its own heap objects.
 */
#include "libs/economyplanner/PlanRecords.h"

void CPlanState::SetField(int32_t n, int32_t nValue) {
    switch (n) {
    case 1: m_nP1 = nValue; break;
    case 2: m_nP2 = nValue; break;
    case 3: m_nP3 = nValue; break;
    case 4: m_nP4 = nValue; break;
    default: break;
    }
}

bool CPlanState::Equals(const CPlanState& other) const {
    return m_nP1 == other.m_nP1 && m_nP2 == other.m_nP2 && m_nP3 == other.m_nP3 && m_nP4 == other.m_nP4;
}

CPlanAlternative::CPlanAlternative(int32_t nGoal, CPlanState* pState, CPlanCost* pCost)
    : m_nGoal(nGoal), m_pState(pState), m_pCost(pCost) {}

CPlanAlternative::~CPlanAlternative() {
    delete m_pState;
    delete m_pCost;
}

void CPlanAlternativeList::Add(int32_t nGoal, CPlanState* pState, CPlanCost* pCost) {
    auto* pAlternative = new CPlanAlternative(nGoal, pState, pCost);
    for (CListItem* pItem = m_items.GetHead(); pItem; pItem = pItem->m_pNext) {
        // Strictly lower, so equals keep their order: with priorities 5 and 3, a new 3 goes last
        // and a new 4 to index 1. Set the priority before adding; later changes move nothing.
        if (static_cast<CPlanAlternative*>(pItem)->m_pCost->m_nPriority < pCost->m_nPriority) {
            m_items.InsertAt(pAlternative, pItem->m_nIndex);
            return;
        }
    }
    m_items.Append(pAlternative);
}

void CPlanAlternativeList::AddRequired(int32_t nGoal, CPlanState* pState) { Add(nGoal, pState, new CPlanCost()); }

void CPlanAlternativeList::AddOptional(int32_t nGoal, CPlanState* pState) { AddOptional(nGoal, pState, new CPlanCost()); }

void CPlanAlternativeList::AddOptional(int32_t nGoal, CPlanState* pState, CPlanCost* pCost) {
    // Changes the caller's cost object itself.
    pCost->m_nRequired = 0;
    Add(nGoal, pState, pCost);
}
