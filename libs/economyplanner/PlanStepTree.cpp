#include "libs/economyplanner/PlanStepTree.h"

#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"

namespace {

class CPlanStepRef : public CListItem {
public:
    CPlanStepRef(int32_t nId, CKeyedPlanStep* pStep) : m_nId(nId), m_pStep(pStep) {}
    int32_t m_nId;
    CKeyedPlanStep* m_pStep;  // not owned
};

CKeyedPlanStep* Keyed(CListItem* pItem) { return static_cast<CKeyedPlanStep*>(pItem); }

bool TypeMatches(const CPlanStep& step, int32_t nBuildingType) {
    return nBuildingType == 0 || step.m_nBuildingType == nBuildingType;
}

SPathEntry EntryOf(const CPlanStep& step) {
    return {step.m_nBuildingType, step.m_nX, step.m_nY, step.m_nId, step.m_nPosition, 0};
}

}  // namespace

bool AppendPathEntry(SPathEntry* pEntries, const SPathEntry& entry) {
    int32_t nEnd = 0;
    while (nEnd < PATH_ENTRY_LIMIT && pEntries[nEnd].nBuildingType != 0) ++nEnd;
    if (nEnd >= PATH_ENTRY_LIMIT) return false;
    pEntries[nEnd] = entry;
    return true;
}

bool CPlanStepTree::AreKeysRelated(int32_t nKeyA, int32_t nKeyB) {
    if (nKeyA == nKeyB) return true;
    int32_t nLarger = nKeyA > nKeyB ? nKeyA : nKeyB;
    const int32_t nSmaller = nKeyA > nKeyB ? nKeyB : nKeyA;
    while (nLarger != 0) {
        nLarger /= 10;
        if (nLarger == nSmaller) return nSmaller != 0;
    }
    return false;
}

bool CPlanStepTree::IsSameBlock8(uint32_t nPositionA, uint32_t nPositionB) {
    return (nPositionA & 0xFFF8u) == (nPositionB & 0xFFF8u) && (nPositionA >> 19) == (nPositionB >> 19);
}

int32_t CPlanStepTree::AddStep(int32_t nBuildingType, int32_t nX, int32_t nY, uint32_t nPosition, uint8_t nFlag,
                               int32_t nValue, int32_t nKey) {
    CPlanStep* pStep = nullptr;
    CKeyedPlanStep* pKeyed = nullptr;
    if (nKey != 0) {
        pKeyed = new CKeyedPlanStep();
        pKeyed->m_nKey = nKey;
        pStep = pKeyed;
    } else {
        pStep = new CPlanStep();
    }
    pStep->m_nBuildingType = nBuildingType;
    pStep->m_nX = nX;
    pStep->m_nY = nY;
    pStep->m_nId = ++m_nLastId;
    pStep->m_nFlag = nFlag;
    pStep->m_nPosition = nPosition;
    pStep->m_nValue = nValue;
    if (pKeyed) {
        // A step whose key the tree holds already stays outside the tree,
        // owned by its index entry alone.
        if (!InsertKeyedStep(pKeyed)) m_unplaced.Append(pKeyed);
        m_index.Append(new CPlanStepRef(pKeyed->m_nId, pKeyed));
    } else {
        m_unkeyed.Append(pStep);
    }
    return pStep->m_nId;
}

bool CPlanStepTree::FindKeyedStep(int32_t nKey, int32_t nBuildingType, CKeyedPlanStep** ppStep) {
    *ppStep = nullptr;
    CKeyedPlanStep* pCurrent = nullptr;
    for (CListItem* pItem = m_keyed.GetHead(); pItem; pItem = pItem->m_pNext) {
        CKeyedPlanStep* pTop = Keyed(pItem);
        if (pTop->m_nKey == nKey && TypeMatches(*pTop, nBuildingType)) {
            *ppStep = pTop;
            return true;
        }
        if (AreKeysRelated(pTop->m_nKey, nKey)) {
            pCurrent = pTop;
            break;
        }
    }
    if (!pCurrent) return false;
    *ppStep = pCurrent;
    CListItem* pChild = pCurrent->m_children.GetHead();
    while (pChild) {
        CKeyedPlanStep* pStep = Keyed(pChild);
        if (pStep->m_nKey == nKey && TypeMatches(*pStep, nBuildingType)) {
            *ppStep = pStep;
            return true;
        }
        if (AreKeysRelated(pStep->m_nKey, nKey)) {
            pCurrent = pStep;
            *ppStep = pStep;
            pChild = pStep->m_children.GetHead();
            continue;
        }
        pChild = pChild->m_pNext;
    }
    return false;
}

bool CPlanStepTree::InsertKeyedStep(CKeyedPlanStep* pStep) {
    CKeyedPlanStep* pRelated = nullptr;
    if (FindKeyedStep(pStep->m_nKey, 0, &pRelated)) return false;
    (pRelated ? pRelated->m_children : m_keyed).Append(pStep);
    return true;
}

int32_t CPlanStepTree::FindStepIdByKey(int32_t nKey, int32_t nBuildingType) {
    CKeyedPlanStep* pStep = nullptr;
    return FindKeyedStep(nKey, nBuildingType, &pStep) ? pStep->m_nId : 0;
}

CKeyedPlanStep* CPlanStepTree::FindStepById(int32_t nId) {
    const int32_t nCount = m_index.GetCount();
    if (nCount == 0) return nullptr;
    int32_t nAt = nId - m_nIndexBase;
    if (nAt >= nCount) nAt = nCount - 1;
    for (; nAt >= 0; --nAt) {
        auto* pRef = static_cast<CPlanStepRef*>(m_index.GetAt(nAt));
        if (!pRef) return nullptr;
        if (pRef->m_nId == nId) return pRef->m_pStep;
    }
    return nullptr;
}

bool CPlanStepTree::GetStepCell(int32_t nId, int32_t* pX, int32_t* pY) {
    const CKeyedPlanStep* pStep = FindStepById(nId);
    *pX = pStep ? pStep->m_nX : 0;
    *pY = pStep ? pStep->m_nY : 0;
    return pStep != nullptr;
}

uint32_t CPlanStepTree::GetStepPosition(int32_t nId) {
    const CKeyedPlanStep* pStep = FindStepById(nId);
    return pStep ? pStep->m_nPosition : 0;
}

int32_t CPlanStepTree::GetStepKey(int32_t nId) {
    const CKeyedPlanStep* pStep = FindStepById(nId);
    return pStep ? pStep->m_nKey : 0;
}

int32_t CPlanStepTree::GetStepBuildingType(int32_t nId) {
    const CKeyedPlanStep* pStep = FindStepById(nId);
    return pStep ? pStep->m_nBuildingType : 0;
}

bool CPlanStepTree::CollectPath(int32_t nKey, SPathEntry* pEntries) {
    bool bWritten = false;
    auto append = [&](const CPlanStep& step) { bWritten = AppendPathEntry(pEntries, EntryOf(step)) || bWritten; };
    int32_t nChild = 0;  // runs on from one top-level step to the next
    for (CListItem* pItem = m_keyed.GetHead(); pItem; pItem = pItem->m_pNext) {
        CKeyedPlanStep* pTop = Keyed(pItem);
        if (!AreKeysRelated(pTop->m_nKey, nKey)) continue;
        append(*pTop);
        if (pTop->m_nKey == nKey) return true;
        CKeyedPlanStep* pCurrent = pTop;
        while (CListItem* pChildItem = pCurrent->m_children.GetAt(nChild)) {
            CKeyedPlanStep* pStep = Keyed(pChildItem);
            if (AreKeysRelated(pStep->m_nKey, nKey)) {
                append(*pStep);
                if (pStep->m_nKey != nKey) {
                    pCurrent = pStep;
                    nChild = 0;
                    continue;
                }
            }
            ++nChild;
        }
    }
    return bWritten;
}

bool CPlanStepTree::IsSiteFreeOfPath(IAIEcoManager& manager, int32_t nBuildingType, uint32_t nPosition,
                                     const SPathEntry* pEntries) {
    for (int32_t i = 0; i < PATH_ENTRY_COUNT && pEntries[i].nBuildingType != 0; ++i) {
        const SPathEntry& entry = pEntries[i];
        if (manager.FootprintsConflict(entry.nBuildingType, entry.nPosition, nBuildingType, nPosition)) return false;
        if (entry.nBuildingPosition != 0 && IsSameBlock8(nPosition, entry.nBuildingPosition)) return false;
    }
    return true;
}

bool CPlanStepTree::Claim(uint32_t nTaskId) {
    if (m_nOwner != 0 || (m_nReservation != 0 && m_nReservation != nTaskId)) return false;
    m_nOwner = nTaskId;
    m_nReservation = 0;
    return true;
}

bool CPlanStepTree::Release(uint32_t nTaskId) {
    if (m_nOwner != nTaskId || nTaskId == 0) return false;
    m_nOwner = 0;
    RemoveSteps(0, nullptr);
    m_unplaced.Clear();
    m_index.Clear();
    m_nLastId = 0;
    m_nIndexBase = 1;
    return true;
}

void CPlanStepTree::RemoveSteps(int32_t nKey, CKeyedPlanStep* pParent) {
    CItemList& children = pParent ? pParent->m_children : m_keyed;
    CListItem* pItem = children.GetHead();
    while (pItem) {
        CKeyedPlanStep* pStep = Keyed(pItem);
        if (nKey != 0 && !AreKeysRelated(pStep->m_nKey, nKey)) {
            pItem = pItem->m_pNext;
            continue;
        }
        if (pStep->m_children.GetCount() > 0) RemoveSteps(nKey, pStep);
        const int32_t nAt = pStep->m_nIndex;
        children.RemoveAt(nAt);
        pItem = children.GetAt(nAt);
    }
}
