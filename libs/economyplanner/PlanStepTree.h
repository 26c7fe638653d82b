// The sector's notebook of decided plan steps (which building type goes to
// which cell), kept under decimal path keys: the children of key k carry
// k * 10 + a digit. One task holds the tree at a time and clears it when it
// lets go.
#pragma once

#include <cstdint>

#include "libs/economyplanner/ItemList.h"

class IAIEcoManager;
class CByteReader;
class CByteWriter;

class CPlanStep : public CListItem {
public:
    int32_t m_nBuildingType = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nId = 0;
    int32_t m_nValue = 0;
    uint32_t m_nPosition = 0;
    uint8_t m_nFlag = 0;
};

class CKeyedPlanStep : public CPlanStep {
public:
    int32_t m_nKey = 0;
    CItemList m_children;  // CKeyedPlanStep
};

// One entry of the fixed step arrays the planner passes around; the first
// entry of building type 0 ends an array.
struct SPathEntry {
    int32_t nBuildingType;
    int32_t nX;
    int32_t nY;
    int32_t nStepId;
    uint32_t nPosition;
    uint32_t nBuildingPosition;  // an existing building's position, 0 none
};

inline constexpr int32_t PATH_ENTRY_COUNT = 60;
// Entries written at most, so that the last one always ends the array.
inline constexpr int32_t PATH_ENTRY_LIMIT = PATH_ENTRY_COUNT - 1;

// Appends an entry at the array's end unless it is full; false when full.
bool AppendPathEntry(SPathEntry* pEntries, const SPathEntry& entry);

class CPlanStepTree {
public:
    static int32_t MakeChildKey(int32_t nParent, int32_t nDigit) { return nParent * 10 + nDigit; }
    static bool AreKeysRelated(int32_t nKeyA, int32_t nKeyB);
    static bool IsSameBlock8(uint32_t nPositionA, uint32_t nPositionB);

    CPlanStepTree() = default;
    CPlanStepTree(const CPlanStepTree&) = delete;
    CPlanStepTree& operator=(const CPlanStepTree&) = delete;

    int32_t AddStep(int32_t nBuildingType, int32_t nX, int32_t nY, uint32_t nPosition, uint8_t nFlag, int32_t nValue,
                    int32_t nKey);
    int32_t FindStepIdByKey(int32_t nKey, int32_t nBuildingType);
    CKeyedPlanStep* FindStepById(int32_t nId);
    bool GetStepCell(int32_t nId, int32_t* pX, int32_t* pY);
    uint32_t GetStepPosition(int32_t nId);
    int32_t GetStepKey(int32_t nId);
    int32_t GetStepBuildingType(int32_t nId);

    // Appends the steps on the line of descent of the key, top level first,
    // to the 60-entry array; true when it wrote one.
    bool CollectPath(int32_t nKey, SPathEntry* pEntries);
    bool IsSiteFreeOfPath(IAIEcoManager& manager, int32_t nBuildingType, uint32_t nPosition,
                          const SPathEntry* pEntries);

    uint32_t GetOwner() const { return m_nOwner; }
    bool Claim(uint32_t nTaskId);
    bool Release(uint32_t nTaskId);

    void Store(CByteWriter& writer) const;
    // Fills an empty tree from stored bytes; false on damage.
    bool Load(CByteReader& reader);

    int32_t GetUnkeyedCount() const { return m_unkeyed.GetCount(); }
    int32_t GetTopLevelCount() const { return m_keyed.GetCount(); }
    CKeyedPlanStep* GetTopLevel(int32_t nIndex) { return static_cast<CKeyedPlanStep*>(m_keyed.GetAt(nIndex)); }

private:
    bool FindKeyedStep(int32_t nKey, int32_t nBuildingType, CKeyedPlanStep** ppStep);
    bool InsertKeyedStep(CKeyedPlanStep* pStep);
    void RemoveSteps(int32_t nKey, CKeyedPlanStep* pParent);

    CItemList m_unkeyed;  // CPlanStep, in the order added
    CItemList m_keyed;    // CKeyedPlanStep, the top level
    CItemList m_index;    // CPlanStepRef, one per keyed step
    CItemList m_unplaced; // keyed steps whose key the tree held already
    int32_t m_nLastId = 0;
    int32_t m_nIndexBase = 1;
    uint32_t m_nOwner = 0;
    uint32_t m_nReservation = 0;
};
