/*
 * Keeps decided building steps, those with key 0 in a flat list and those with another key in a
 * tree whose levels follow the decimal prefixes of the keys. AddStep numbers both kinds from one
 * counter and enters the keyed ones in an index, which FindStepById and the getters search.
 * CollectPath writes a key's line into an array, and IsSiteFreeOfPath tests a site against such an
 * array. Claim and Release pass the tree between tasks, and Release empties its keyed part. Store
 * and Load work in index order, so a parent comes before its children.
 */
#include "libs/economyplanner/PlanStepTree.h"

#include "libs/economyplanner/ByteStream.h"
#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"

#include <map>
#include <memory>

namespace {

// Index entry that pairs an id with its step, so a step can be found without walking the tree.
class CPlanStepRef : public CListItem {
public:
    CPlanStepRef(int32_t nId, CKeyedPlanStep* pStep) : m_nId(nId), m_pStep(pStep) {}
    int32_t m_nId;
    CKeyedPlanStep* m_pStep;  // not owned
};

CKeyedPlanStep* Keyed(CListItem* pItem) { return static_cast<CKeyedPlanStep*>(pItem); }

// Type 0 is a wildcard here, which lets InsertKeyedStep look for a key whatever is built there.
bool TypeMatches(const CPlanStep& step, int32_t nBuildingType) {
    return nBuildingType == 0 || step.m_nBuildingType == nBuildingType;
}

// The last field, the existing building's position, is 0 for a planned step, so IsSiteFreeOfPath
// skips its block test for these entries.
SPathEntry EntryOf(const CPlanStep& step) {
    return {step.m_nBuildingType, step.m_nX, step.m_nY, step.m_nId, step.m_nPosition, 0};
}

}  // namespace

// The end is found by scanning for type 0, so the caller must zero the array before the first
// append; later calls add behind the earlier entries. An entry that itself has type 0 does not
// move the end, and the next append overwrites it.
bool AppendPathEntry(SPathEntry* pEntries, const SPathEntry& entry) {
    int32_t nEnd = 0;
    while (nEnd < PATH_ENTRY_LIMIT && pEntries[nEnd].nBuildingType != 0) ++nEnd;
    if (nEnd >= PATH_ENTRY_LIMIT) return false;
    pEntries[nEnd] = entry;
    return true;
}

// Two keys are related when they are equal or one is a decimal prefix of the other. For 1234 and
// 12 the larger shrinks to 123 and then 12, a match; for 123 and 13 it runs 12, 1, 0 without one.
bool CPlanStepTree::AreKeysRelated(int32_t nKeyA, int32_t nKeyB) {
    if (nKeyA == nKeyB) return true;
    int32_t nLarger = nKeyA > nKeyB ? nKeyA : nKeyB;
    const int32_t nSmaller = nKeyA > nKeyB ? nKeyB : nKeyA;
    while (nLarger != 0) {
        nLarger /= 10;
        // Every positive key shrinks to 0 in the end, so a match on 0 must not count, or key 0
        // would be related to all of them.
        if (nLarger == nSmaller) return nSmaller != 0;
    }
    return false;
}

// Drops the low three bits of x (low half) and of y (high half), so x 8 and x 15 share a block
// while x 16 starts the next.
bool CPlanStepTree::IsSameBlock8(uint32_t nPositionA, uint32_t nPositionB) {
    return (nPositionA & 0xFFF8u) == (nPositionB & 0xFFF8u) && (nPositionA >> 19) == (nPositionB >> 19);
}

// Returns the new id, at least 1 in a fresh tree. Only keyed steps enter the index, so the id of a
// step added with key 0 finds nothing in FindStepById. Add a parent key before its children: 1 and
// then 12 puts 12 below 1, the other order puts 1 below 12.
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

// True with the step when key and type both fit. On false *ppStep is the deepest related step
// reached, or null if no top-level key is related; InsertKeyedStep uses that step as the parent.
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
        // Goes down into the first related child and does not come back to its siblings. With 1
        // and 12 in the tree, a search for 123 passes 1, stops at 12 and returns false with 12 as
        // the place to insert.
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

// 0 can stand for not found because ids start at 1.
int32_t CPlanStepTree::FindStepIdByKey(int32_t nKey, int32_t nBuildingType) {
    CKeyedPlanStep* pStep = nullptr;
    return FindKeyedStep(nKey, nBuildingType, &pStep) ? pStep->m_nId : 0;
}

// Ids rise along the index but have gaps where unkeyed steps took numbers, so an id sits at or
// before slot nId - m_nIndexBase. If step 1 is unkeyed and 2 and 3 are keyed, the search for 2
// starts at slot 1, sees id 3 and steps back to slot 0.
CKeyedPlanStep* CPlanStepTree::FindStepById(int32_t nId) {
    const int32_t nCount = m_index.GetCount();
    if (nCount == 0) return nullptr;
    int32_t nAt = nId - m_nIndexBase;
    // Ids can run past the number of entries, so the start is clamped to the last one.
    if (nAt >= nCount) nAt = nCount - 1;
    for (; nAt >= 0; --nAt) {
        auto* pRef = static_cast<CPlanStepRef*>(m_index.GetAt(nAt));
        if (!pRef) return nullptr;
        if (pRef->m_nId == nId) return pRef->m_pStep;
    }
    return nullptr;
}

// An unknown id gives cell 0, 0, which may also be a real cell; the return value tells them apart.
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
    // The append stands left of the || on purpose: the other way round, the first success would
    // short-circuit all later appends.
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
                // A step with the key itself is added but not entered, so steps below it stay out.
                // For key 123 the array gets 1, 12 and 123; for key 12 it gets 1 and 12.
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

// An empty array leaves the site free. Otherwise each entry must pass the footprint test, and an
// entry with an existing building also keeps its whole 8 by 8 block closed to the site.
bool CPlanStepTree::IsSiteFreeOfPath(IAIEcoManager& manager, int32_t nBuildingType, uint32_t nPosition,
                                     const SPathEntry* pEntries) {
    for (int32_t i = 0; i < PATH_ENTRY_COUNT && pEntries[i].nBuildingType != 0; ++i) {
        const SPathEntry& entry = pEntries[i];
        if (manager.FootprintsConflict(entry.nBuildingType, entry.nPosition, nBuildingType, nPosition)) return false;
        if (entry.nBuildingPosition != 0 && IsSameBlock8(nPosition, entry.nBuildingPosition)) return false;
    }
    return true;
}

// Fails while anyone holds the tree, the same task included, and while it is reserved for another
// task. Success uses up the reservation.
bool CPlanStepTree::Claim(uint32_t nTaskId) {
    if (m_nOwner != 0 || (m_nReservation != 0 && m_nReservation != nTaskId)) return false;
    m_nOwner = nTaskId;
    m_nReservation = 0;
    return true;
}

bool CPlanStepTree::Release(uint32_t nTaskId) {
    // The test for 0 matters because an unheld tree has owner 0 and would otherwise match task 0.
    if (m_nOwner != nTaskId || nTaskId == 0) return false;
    m_nOwner = 0;
    RemoveSteps(0, nullptr);
    m_unplaced.Clear();
    m_index.Clear();
    // The counter restarts together with the emptied index, since FindStepById needs the first
    // entry's id to be no lower than the base.
    m_nLastId = 0;
    m_nIndexBase = 1;
    return true;
}

void CPlanStepTree::RemoveSteps(int32_t nKey, CKeyedPlanStep* pParent) {
    CItemList& children = pParent ? pParent->m_children : m_keyed;
    CListItem* pItem = children.GetHead();
    while (pItem) {
        CKeyedPlanStep* pStep = Keyed(pItem);
        // Key 0 takes every step of the level; it needs its own test because AreKeysRelated never
        // relates 0 to another key.
        if (nKey != 0 && !AreKeysRelated(pStep->m_nKey, nKey)) {
            pItem = pItem->m_pNext;
            continue;
        }
        if (pStep->m_children.GetCount() > 0) RemoveSteps(nKey, pStep);
        // The position is read before the removal. The following step then moves into that place,
        // so GetAt with the same number continues the walk, and gives null after the last.
        const int32_t nAt = pStep->m_nIndex;
        children.RemoveAt(nAt);
        pItem = children.GetAt(nAt);
    }
}

namespace {

// type, x, y, id, value, position, flag
constexpr int32_t STEP_BYTES = 5 * 4 + 4 + 1;
// and the key and the parent's id (0 top level, -1 outside the tree)
constexpr int32_t KEYED_STEP_BYTES = STEP_BYTES + 8;
// Neither value can clash with a parent's id, as ids start at 1.
constexpr int32_t PARENT_NONE = 0;
constexpr int32_t PARENT_UNPLACED = -1;

// LoadStep must read the same fields in the same order, and STEP_BYTES must match their total, 25
// bytes.
void StoreStep(CByteWriter& writer, const CPlanStep& step) {
    writer.I32(step.m_nBuildingType);
    writer.I32(step.m_nX);
    writer.I32(step.m_nY);
    writer.I32(step.m_nId);
    writer.I32(step.m_nValue);
    writer.U32(step.m_nPosition);
    writer.U8(step.m_nFlag);
}

void LoadStep(CByteReader& reader, CPlanStep& step) {
    step.m_nBuildingType = reader.I32();
    step.m_nX = reader.I32();
    step.m_nY = reader.I32();
    step.m_nId = reader.I32();
    step.m_nValue = reader.I32();
    step.m_nPosition = reader.U32();
    step.m_nFlag = reader.U8();
}

// Records each step's parent by walking down the tree. Steps set aside in m_unplaced are not
// reached, and Store tells them by their absence from the map.
void NoteParents(const CItemList& children, int32_t nParentId, std::map<const CPlanStep*, int32_t>& parents) {
    for (CListItem* pItem = children.GetHead(); pItem; pItem = pItem->m_pNext) {
        const CKeyedPlanStep* pStep = Keyed(pItem);
        parents[pStep] = nParentId;
        NoteParents(pStep->m_children, pStep->m_nId, parents);
    }
}

}  // namespace

void CPlanStepTree::Store(CByteWriter& writer) const {
    writer.I32(m_nLastId);
    writer.I32(m_nIndexBase);
    writer.U32(m_nOwner);
    writer.U32(m_nReservation);
    writer.I32(m_unkeyed.GetCount());
    for (CListItem* pItem = m_unkeyed.GetHead(); pItem; pItem = pItem->m_pNext)
        StoreStep(writer, *static_cast<CPlanStep*>(pItem));
    std::map<const CPlanStep*, int32_t> parents;
    NoteParents(m_keyed, PARENT_NONE, parents);
    writer.I32(m_index.GetCount());
    // Going by the index instead of the tree covers unplaced steps too and keeps ids rising. A
    // parent was in the tree before its child was added, so its id is lower and it is written
    // first.
    for (CListItem* pItem = m_index.GetHead(); pItem; pItem = pItem->m_pNext) {
        const CKeyedPlanStep& step = *static_cast<CPlanStepRef*>(pItem)->m_pStep;
        StoreStep(writer, step);
        writer.I32(step.m_nKey);
        const auto it = parents.find(&step);
        writer.I32(it == parents.end() ? PARENT_UNPLACED : it->second);
    }
}

// On failure the steps read so far remain in the tree, so a caller should not go on using it after
// false.
bool CPlanStepTree::Load(CByteReader& reader) {
    m_nLastId = reader.I32();
    m_nIndexBase = reader.I32();
    m_nOwner = reader.U32();
    m_nReservation = reader.U32();
    if (m_nLastId < 0 || m_nIndexBase != 1) reader.Fail();
    const int32_t nUnkeyed = reader.Count(STEP_BYTES);
    for (int32_t i = 0; i < nUnkeyed && !reader.Failed(); ++i) {
        auto* pStep = new CPlanStep();
        m_unkeyed.Append(pStep);
        LoadStep(reader, *pStep);
        if (pStep->m_nId < 1 || pStep->m_nId > m_nLastId) reader.Fail();
    }
    // Keyed steps come in the order of their ids; a child follows its parent.
    std::map<int32_t, CKeyedPlanStep*> loaded;
    int32_t nPreviousId = 0;
    const int32_t nKeyed = reader.Count(KEYED_STEP_BYTES);
    for (int32_t i = 0; i < nKeyed && !reader.Failed(); ++i) {
        auto pStep = std::make_unique<CKeyedPlanStep>();
        LoadStep(reader, *pStep);
        pStep->m_nKey = reader.I32();
        const int32_t nParent = reader.I32();
        const auto itParent = loaded.find(nParent);
        // Strictly rising ids rule out duplicates and keep the order FindStepById depends on. The
        // parent must already be loaded, so no step can become its own ancestor.
        if (reader.Failed() || pStep->m_nKey == 0 || pStep->m_nId <= nPreviousId || pStep->m_nId > m_nLastId ||
            (nParent != PARENT_NONE && nParent != PARENT_UNPLACED && itParent == loaded.end())) {
            reader.Fail();
            break;
        }
        nPreviousId = pStep->m_nId;
        // Until the checks have passed the unique_ptr owns the step, so a rejected one is freed on
        // the break.
        CKeyedPlanStep* pPlaced = pStep.release();
        if (nParent == PARENT_NONE)
            m_keyed.Append(pPlaced);
        else if (nParent == PARENT_UNPLACED)
            m_unplaced.Append(pPlaced);
        else
            itParent->second->m_children.Append(pPlaced);
        loaded[pPlaced->m_nId] = pPlaced;
        m_index.Append(new CPlanStepRef(pPlaced->m_nId, pPlaced));
    }
    return !reader.Failed();
}
