// The working core of one sector's planner: it owns the task list and runs
// it, turns the sector's AI events into changes of the tasks and answers
// the tasks' questions about the list.
#pragma once

#include <cstdint>

#include <memory>

#include "libs/economyplanner/EcoTask.h"
#include "libs/economyplanner/GoodsRuleTable.h"
#include "libs/economyplanner/ItemList.h"
#include "libs/economyplanner/PlanStepTree.h"

class IAIEcoManager;
class CByteReader;
class CByteWriter;
struct SEcoEvent;
struct SEcoPackedList;
struct SPlacementCandidate;

class CEcoSectorEvaluator {
public:
    // Tasks one pass serves at most when each hands its turn on.
    static constexpr int32_t MAX_TASKS_PER_PASS = 21;

    CEcoSectorEvaluator(IAIEcoManager& manager, CPlanStepTree& stepTree, int32_t nPlayer, int32_t nPeople);
    ~CEcoSectorEvaluator();
    CEcoSectorEvaluator(const CEcoSectorEvaluator&) = delete;
    CEcoSectorEvaluator& operator=(const CEcoSectorEvaluator&) = delete;

    // One pass: the events, or else one task (a run of yielding tasks).
    // 0 when a task ended, else 1.
    uint8_t Update();
    bool ProcessEvents();

    uint32_t NextTaskId() { return m_nNextTaskId++; }
    uint32_t AddTask(CEcoTask* pTask);
    uint32_t AddSubTask(CEcoTask* pTask, uint32_t nCreatorId);
    bool ReportChildResult(uint32_t nTaskId, bool bSuccess);

    CEcoTask* FindTask(uint32_t nId);
    CEcoTask* FindTaskOfKind(int32_t nKind);
    CEcoTask* FindResourceTask(int32_t nAreaCode);
    CEcoTask* FindBuildingTask(int32_t nBuildingId, int32_t nSiteStatus);
    CEcoTask* FindExpansionTask(int32_t nAreaCode);
    CEcoTask* FindSiteTaskOfBuilding(int32_t nBuildingId, int32_t nSiteStatus);
    CEcoTask* FindSiteTaskAt(int32_t nX, int32_t nY);
    CEcoTask* FindBuildingTypeTask(int32_t nBuildingType);
    void CollectSiteEntries(SPathEntry* pEntries);
    void GetSiteTaskPosition(int32_t nBuildingId, int32_t* pX, int32_t* pY);
    // (building id, site status) pairs, ended by a 0 pair; room for
    // nPairs pairs and the end. Answers the count.
    int32_t ListBuildingTasksOfType(int32_t nBuildingType, int32_t* pPairs, int32_t nPairs);
    int32_t CountBuildingTasks(int32_t nBuildingType);
    int32_t CountFinishedBuildings(int32_t nBuildingType);
    int32_t CountSitesAbove(int32_t nBuildingType, int32_t nProgress, bool bWithFinished);
    void RenameBuildingTasks(int32_t nOldId, int32_t nNewId, int32_t nSiteStatus);
    uint32_t RootPlanTaskId(uint32_t nId);
    bool HasExpansionTask();
    void FinishPlanSubTasks(uint32_t nId);

    // Site rating and work areas (EcoSiteRating.cpp). Positions are packed,
    // x in the low 16 bits and y in the high 16 bits.
    int32_t ScoreSite(int32_t nType, int32_t nMode, uint32_t nPosition, uint32_t nReference, uint32_t nNear,
                      int32_t nNearFlag, int32_t nPlacementByte);
    bool ChooseBestCandidate(int32_t nType, const SPlacementCandidate& candidate, const SPathEntry* pEntries,
                             int32_t* pScore, int32_t* pIndex, uint32_t nReference, uint32_t nNear, int32_t nNearFlag);
    int32_t ResourceScore(int32_t nType, uint32_t nPosition, int32_t nScale);
    int32_t SitePenalty(int32_t nType, int32_t nX, int32_t nY);
    int32_t ResourceAtBuilding(int32_t nBuilding, int32_t nType);
    int32_t FarmCellsAround(int32_t nType, int32_t nX, int32_t nY);
    bool MoveResourceWorkArea(int32_t nBuilding, int32_t nType);
    bool MoveFarmWorkArea(int32_t nBuilding, int32_t nType);
    static bool IsSupplyShareGood(int32_t nGood);
    // The nearest open building or site of the type, other than one at
    // (nX, nY) itself; false and 0 when there is none.
    bool NearestSameTypeDistance(int32_t nType, int32_t nX, int32_t nY, int32_t* pDistance);

    // Positions, counts and residences of the sector's buildings
    // (EcoSupply.cpp).
    uint32_t GetGoodPosition(int32_t nGood);
    uint32_t GetPreferredPosition(int32_t nType);
    // (id, 3) per building of the type, then (id, 1) per unplaced site of
    // it, ended by a 0 pair; room for nPairs pairs and the end.
    int32_t ListBuildingsAndPlans(int32_t nType, int32_t* pPairs, int32_t nPairs);
    int32_t ChooseResidenceType();
    bool DemolishSpareResidence();
    int32_t GetRequiredCount(int32_t nType);
    bool HasRequiredCount(int32_t nType);
    int32_t CollectBlocksAroundBuildings(int32_t nType, SEcoPackedList* pOut);
    static int32_t CountBlockInList(int32_t nAreaCode, uint32_t nBlock, const SEcoPackedList& list);

    // The runner's own state; false when a task has no stored form.
    bool Store(CByteWriter& writer) const;
    bool Load(CByteReader& reader);

    void SetFocusTaskId(uint32_t nId) { m_nFocusTaskId = nId; }
    uint32_t GetFocusTaskId() const { return m_nFocusTaskId; }
    int32_t GetCursor() const { return m_nCursor; }
    int32_t GetPassCount() const { return m_nPassCount; }
    int32_t GetTaskCount() const { return m_tasks.GetCount(); }
    CEcoTask* GetTaskAt(int32_t nIndex) { return static_cast<CEcoTask*>(m_tasks.GetAt(nIndex)); }
    int32_t GetPlayer() const { return m_nPlayer; }
    int32_t GetPeople() const { return m_nPeople; }
    IAIEcoManager& GetManager() { return m_manager; }
    CGoodsRuleTable& GetGoodsRules() { return *m_pGoodsRules; }
    CPlanStepTree& GetStepTree() { return m_stepTree; }

private:
    bool HandleEvent(const SEcoEvent& event);
    bool IsInSector(int32_t nBuildingId);
    void SendWeaponOrders(int32_t nA, int32_t nB);
    template <typename PREDICATE>
    CEcoTask* FindFirst(PREDICATE predicate);

    IAIEcoManager& m_manager;
    CPlanStepTree& m_stepTree;
    CItemList m_tasks;  // CEcoTask
    std::unique_ptr<CGoodsRuleTable> m_pGoodsRules;
    int32_t m_nCursor = 0;
    int32_t m_nPassCount = 0;
    int32_t m_nPlayer;
    int32_t m_nPeople;
    uint32_t m_nNextTaskId = 1;
    uint32_t m_nFocusTaskId = 0;
};
