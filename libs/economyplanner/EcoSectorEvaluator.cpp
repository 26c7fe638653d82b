/*
 * Runs the tasks of one economy sector, a few in each pass. Update first drains the game's event
 * queue, whose events mark tasks as done or change their keys, and serves tasks at the cursor only
 * in a pass where no event was handled. Tasks refer to each other by id through m_nLink, and a
 * subtask's result travels back that way with ReportChildResult. A task marked done stays in the
 * list until Update reaches it and removes it, so many of the searches skip done tasks.
 */
#include "libs/economyplanner/EcoSectorEvaluator.h"

#include "libs/economyplanner/ByteStream.h"
#include "libs/economyplanner/include/Tradewit/IAIEcoManager.h"

namespace {

enum : int32_t {
    EVENT_BUILDING_GONE = 4,
    EVENT_SITE_PLACED = 5,
    EVENT_BUILDING_FINISHED = 6,
    EVENT_BUILDING_CHANGED = 7,
    EVENT_RESIDENCES_FULL = 8,
    EVENT_SECTOR_CHANGED = 10,
    EVENT_WEAPON_ORDERS = 30,
};

// These values are kept in a task's keys, and a building's construction task and building task
// each hold their own copy of the status. Both copies have to change together, or the searches by
// status miss one of them.
enum : int32_t { SITE_UNDER_CONSTRUCTION = 2, SITE_FINISHED = 3 };
enum : int32_t { STEP_FINISHED = 7 };

enum : int32_t {
    BUILDING_WEAPONSMITH = 22,
    GOOD_ARMOUR = 3,
    GOOD_BATTLEAXE = 5,
    GOOD_BLOWGUN = 6,
    GOOD_BOW = 8,
    GOOD_SWORD = 34,
};
enum : int32_t { PEOPLE_VIKING = 1, PEOPLE_MAYA = 2 };

// Marking a task done does not take it out of the list, so searches that want live tasks must ask
// this.
bool IsOpen(const CEcoTask& task) { return task.m_nState != TASK_DONE; }

}  // namespace

CEcoSectorEvaluator::CEcoSectorEvaluator(IAIEcoManager& manager, CPlanStepTree& stepTree, int32_t nPlayer,
                                         int32_t nPeople)
    : m_manager(manager),
      m_stepTree(stepTree),
      m_pGoodsRules(std::make_unique<CGoodsRuleTable>(*this)),
      m_nPlayer(nPlayer),
      m_nPeople(nPeople) {
    // The rule table was given a reference to this evaluator, so the rules are added here, when
    // all members have been set up.
    m_pGoodsRules->AddStandardRules(nPeople);
}

// The tasks go first; the goods rules after them.
CEcoSectorEvaluator::~CEcoSectorEvaluator() { m_tasks.Clear(); }

// Walks from the head, and AddTask appends, so with several matches the task added first wins.
template <typename PREDICATE>
CEcoTask* CEcoSectorEvaluator::FindFirst(PREDICATE predicate) {
    for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
        auto* pTask = static_cast<CEcoTask*>(pItem);
        if (predicate(*pTask)) return pTask;
    }
    return nullptr;
}

// Answers 0 when a task was removed and 1 otherwise. A pass that handled an event serves no task.
uint8_t CEcoSectorEvaluator::Update() {
    ++m_nPassCount;
    if (ProcessEvents()) return 1;
    // Wraps a cursor that has run past the tail: with 3 tasks a cursor of 2 stays, as 3 > 3 is
    // false, and a cursor of 3 goes back to 0.
    if (m_nCursor + 1 > m_tasks.GetCount()) m_nCursor = 0;
    for (int32_t nServed = 0; nServed < MAX_TASKS_PER_PASS; ++nServed) {
        CEcoTask* pTask = nullptr;
        // While a focus id is set its task is served in place of the one at the cursor, which
        // moves along to it. An id without a task ends the pass.
        if (m_nFocusTaskId != 0) {
            pTask = FindTask(m_nFocusTaskId);
            if (pTask) m_nCursor = pTask->m_nIndex;
        } else {
            pTask = GetTaskAt(m_nCursor);
        }
        if (!pTask) return 1;
        // Cleared before the task runs, so a yield left from an earlier pass does not count in
        // this one.
        pTask->m_nYield = 0;
        // A waiting task that validates and can resume also runs in this same pass.
        if (pTask->m_nState == TASK_WAITING && pTask->Validate() && pTask->CanResume())
            pTask->m_nState = TASK_RUNNING;
        if (pTask->m_nState == TASK_RUNNING && pTask->Execute()) pTask->OnExecuted();
        // Checked after running, so it catches a task that has just finished as well as one that
        // an event closed earlier.
        if (pTask->m_nState == TASK_DONE) {
            m_tasks.Remove(pTask);
            // The next pass serves the task before the removed one; the
            // cursor never goes below the head.
            if (m_nCursor > 0) --m_nCursor;
            return 0;
        }
        ++m_nCursor;
        // A yield of 1 passes the turn to the next task, up to MAX_TASKS_PER_PASS; otherwise one
        // served task ends the pass.
        if (pTask->m_nYield != 1) return 1;
    }
    return 1;
}

// HandleEvent stands on the left of the || so that it runs for each event taken; the other way
// round, the first handled event would keep the rest from being processed.
bool CEcoSectorEvaluator::ProcessEvents() {
    IAIEcoEventQueue* pQueue = m_manager.GetEventQueue();
    if (!pQueue) return false;
    bool bHandled = false;
    SEcoEvent event{};
    while (pQueue->Take(&event)) bHandled = HandleEvent(event) || bHandled;
    return bHandled;
}

bool CEcoSectorEvaluator::IsInSector(int32_t nBuildingId) {
    return m_manager.GetBuildingEcoSector(nBuildingId) == m_manager.GetEcoSectorId();
}

// True means the event counts as handled and uses up the pass, even if it changed no task. Events
// about a building of another sector answer false.
bool CEcoSectorEvaluator::HandleEvent(const SEcoEvent& event) {
    // For most cases nB is a building id; weapon orders carry packed amounts in it instead.
    const int32_t nBuilding = event.nB;
    switch (event.nType) {
    case EVENT_BUILDING_GONE: {
        if (!IsInSector(nBuilding)) return false;
        // A building still under construction has a construction task and may have a building
        // task, and both are closed. Only without such a construction task is a finished building
        // looked for.
        if (CEcoTask* pSite = FindSiteTaskOfBuilding(nBuilding, SITE_UNDER_CONSTRUCTION)) {
            pSite->m_nState = TASK_DONE;
            if (CEcoTask* pBuilding = FindBuildingTask(nBuilding, SITE_UNDER_CONSTRUCTION))
                pBuilding->m_nState = TASK_DONE;
        } else if (CEcoTask* pBuilding = FindBuildingTask(nBuilding, SITE_FINISHED)) {
            pBuilding->m_nState = TASK_DONE;
        }
        return true;
    }
    case EVENT_BUILDING_FINISHED: {
        if (!m_manager.IsOwnBuilding(nBuilding) || !IsInSector(nBuilding)) return false;
        // With the status moved to finished, a later BUILDING_GONE for this id no longer matches
        // the construction task and takes the branch for finished buildings.
        if (CEcoTask* pSite = FindSiteTaskOfBuilding(nBuilding, SITE_UNDER_CONSTRUCTION)) {
            pSite->m_keys.nStep = STEP_FINISHED;
            pSite->m_keys.nSiteStatus = SITE_FINISHED;
        }
        // Goes through the whole list because any open building task of this id is updated,
        // whatever its status was; FindBuildingTask would need the status and stop at the first.
        for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
            auto* pTask = static_cast<CEcoTask*>(pItem);
            if (pTask->m_nKind == TASK_KIND_BUILDING && IsOpen(*pTask) && pTask->m_keys.nBuildingId == nBuilding)
                pTask->m_keys.nSiteStatus = SITE_FINISHED;
        }
        return true;
    }
    case EVENT_BUILDING_CHANGED:
        // Changes nothing; the event is handled just when a finished building of ours is known by
        // that id.
        return IsInSector(nBuilding) && FindBuildingTask(nBuilding, SITE_FINISHED) != nullptr;
    case EVENT_RESIDENCES_FULL: {
        if (!IsInSector(nBuilding)) return false;
        if (CEcoTask* pHousing = FindTaskOfKind(TASK_KIND_HOUSING)) pHousing->m_keys.nFlag = 1;
        return true;
    }
    case EVENT_SECTOR_CHANGED: {
        if (!IsInSector(nBuilding)) return false;
        for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
            auto* pTask = static_cast<CEcoTask*>(pItem);
            if (pTask->m_nKind != TASK_KIND_SITE_SEARCH) continue;
            // Each site search is closed and its creator told of success, so that the creator gets
            // an answer although the search did not run to its end.
            pTask->m_nState = TASK_DONE;
            ReportChildResult(pTask->m_nLink, true);
        }
        if (CEcoTask* pExpansion = FindTaskOfKind(TASK_KIND_EXPANSION)) pExpansion->m_keys.nFlag = 1;
        return true;
    }
    case EVENT_WEAPON_ORDERS:
        SendWeaponOrders(event.nA, event.nB);
        return true;
    default:
        return true;
    }
}

// Both arguments pack two 16-bit amounts: nA = 0x00030005 asks for 5 swords and 3 bows, while nB
// holds armour in its high half and the people's own weapon in its low half. Nothing is sent
// unless a working smith is found.
void CEcoSectorEvaluator::SendWeaponOrders(int32_t nA, int32_t nB) {
    if (m_manager.CountSectorBuildings(BUILDING_WEAPONSMITH) < 1) return;
    SEcoIdList smiths{};
    const int32_t nSmiths = m_manager.ListSectorBuildings(BUILDING_WEAPONSMITH, &smiths);
    int32_t nSmith = 0;
    // Stops at the first working smith, with 0 meaning none yet. ECO_MAX_IDS keeps the index
    // inside the array if the count is larger.
    for (int32_t i = 0; i < nSmiths && i < ECO_MAX_IDS && nSmith == 0; ++i)
        if (m_manager.IsBuildingWorking(smiths.aIds[i])) nSmith = smiths.aIds[i];
    if (nSmith == 0) return;

    struct SOrder {
        int32_t nGood;
        int32_t nWanted;
    };
    SOrder aOrders[4] = {{GOOD_SWORD, nA & 0xFFFF}, {GOOD_BOW, (nA >> 16) & 0xFFFF}, {GOOD_ARMOUR, (nB >> 16) & 0xFFFF},
                         {0, nB & 0xFFFF}};
    if (m_nPeople == PEOPLE_VIKING) aOrders[3].nGood = GOOD_BATTLEAXE;
    if (m_nPeople == PEOPLE_MAYA) aOrders[3].nGood = GOOD_BLOWGUN;
    // A people that is neither Viking nor Maya has no fourth good, so the last entry is left out.
    const int32_t nOrders = aOrders[3].nGood != 0 ? 4 : 3;
    // Each good is set to 0 before the amounts go out, so a good that is not missing is left with
    // 0 as the last amount sent.
    for (int32_t i = 0; i < nOrders; ++i) m_manager.SendCommand5033(nSmith, aOrders[i].nGood, 0);
    for (int32_t i = 0; i < nOrders; ++i) {
        // Goods already in the sector's piles count towards the wish: 5 wanted with 2 in piles
        // sends 3, and 5 wanted with 6 in piles sends nothing more.
        const int32_t nMissing = aOrders[i].nWanted - m_manager.GetSectorGoodInPiles(aOrders[i].nGood);
        if (nMissing > 0) m_manager.SendCommand5033(nSmith, aOrders[i].nGood, nMissing);
    }
}

// The id and owner are set before the task joins the list, where searches can find it. The task
// must not be in a list already.
uint32_t CEcoSectorEvaluator::AddTask(CEcoTask* pTask) {
    pTask->m_nId = NextTaskId();
    pTask->m_pOwner = this;
    m_tasks.Append(pTask);
    return pTask->m_nId;
}

// The link holds the creator's id and not a pointer, so a creator that has been removed is simply
// not found later.
uint32_t CEcoSectorEvaluator::AddSubTask(CEcoTask* pTask, uint32_t nCreatorId) {
    pTask->m_nLink = nCreatorId;
    return AddTask(pTask);
}

// False means there is no such task or its kind lies outside the range from BUILDING to HOUSING,
// which relies on the order of the kind values. A building task that is already done answers true
// but keeps its old result.
bool CEcoSectorEvaluator::ReportChildResult(uint32_t nTaskId, bool bSuccess) {
    CEcoTask* pTask = FindTask(nTaskId);
    if (!pTask || pTask->m_nKind < TASK_KIND_BUILDING || pTask->m_nKind > TASK_KIND_HOUSING) return false;
    if (pTask->m_nKind == TASK_KIND_BUILDING && pTask->m_nState == TASK_DONE) return true;
    pTask->m_nChildResult = bSuccess ? TASK_RESULT_DONE : TASK_RESULT_NOTHING;
    if (pTask->m_nKind == TASK_KIND_AREA || pTask->m_nKind == TASK_KIND_HOUSING) pTask->m_nLink = 0;
    return true;
}

CEcoTask* CEcoSectorEvaluator::FindTask(uint32_t nId) {
    return FindFirst([nId](const CEcoTask& task) { return task.m_nId == nId; });
}

// Does not ask whether the task is open, so a done task still in the list is found too.
CEcoTask* CEcoSectorEvaluator::FindTaskOfKind(int32_t nKind) {
    return FindFirst([nKind](const CEcoTask& task) { return task.m_nKind == nKind; });
}

CEcoTask* CEcoSectorEvaluator::FindResourceTask(int32_t nAreaCode) {
    return FindFirst([nAreaCode](const CEcoTask& task) {
        return task.m_nKind == TASK_KIND_AREA && task.m_keys.nAreaCode == nAreaCode;
    });
}

CEcoTask* CEcoSectorEvaluator::FindBuildingTask(int32_t nBuildingId, int32_t nSiteStatus) {
    return FindFirst([=](const CEcoTask& task) {
        return task.m_nKind == TASK_KIND_BUILDING && IsOpen(task) && task.m_keys.nBuildingId == nBuildingId &&
               task.m_keys.nSiteStatus == nSiteStatus;
    });
}

// Looks through the site search tasks, done ones included; tasks of the expansion kind are not
// matched.
CEcoTask* CEcoSectorEvaluator::FindExpansionTask(int32_t nAreaCode) {
    return FindFirst([nAreaCode](const CEcoTask& task) {
        return task.m_nKind == TASK_KIND_SITE_SEARCH && task.m_keys.nAreaCode == nAreaCode;
    });
}

CEcoTask* CEcoSectorEvaluator::FindSiteTaskOfBuilding(int32_t nBuildingId, int32_t nSiteStatus) {
    return FindFirst([=](const CEcoTask& task) {
        return task.m_nKind == TASK_KIND_CONSTRUCTION && IsOpen(task) && task.m_keys.nBuildingId == nBuildingId &&
               task.m_keys.nSiteStatus == nSiteStatus;
    });
}

CEcoTask* CEcoSectorEvaluator::FindSiteTaskAt(int32_t nX, int32_t nY) {
    // Packs x into the low and y into the high 16 bits, as the stored key has it: x 45 and y 64
    // give 64 * 65536 + 45 = 4194349.
    const uint32_t nPosition = static_cast<uint32_t>(nX & 0xFFFF) | (static_cast<uint32_t>(nY & 0xFFFF) << 16);
    return FindFirst([nPosition](const CEcoTask& task) {
        return task.m_nKind == TASK_KIND_CONSTRUCTION && IsOpen(task) && task.m_keys.nPosition == nPosition;
    });
}

CEcoTask* CEcoSectorEvaluator::FindBuildingTypeTask(int32_t nBuildingType) {
    return FindFirst([nBuildingType](const CEcoTask& task) {
        return task.m_nKind == TASK_KIND_BUILDING_TYPE && task.m_keys.nBuildingType == nBuildingType;
    });
}

void CEcoSectorEvaluator::CollectSiteEntries(SPathEntry* pEntries) {
    for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
        const auto* pTask = static_cast<CEcoTask*>(pItem);
        if (pTask->m_nKind != TASK_KIND_CONSTRUCTION || !IsOpen(*pTask)) continue;
        const SEcoTaskKeys& keys = pTask->m_keys;
        // Stops at the first entry that cannot be appended, so later sites are left out.
        if (!AppendPathEntry(pEntries, {keys.nBuildingType, keys.nBlockX, keys.nBlockY, 0, keys.nPosition, 0})) return;
    }
}

// Leaves *pX and *pY untouched when no open construction task has this building, so the caller
// should set them beforehand.
void CEcoSectorEvaluator::GetSiteTaskPosition(int32_t nBuildingId, int32_t* pX, int32_t* pY) {
    const CEcoTask* pTask = FindFirst([nBuildingId](const CEcoTask& task) {
        return task.m_nKind == TASK_KIND_CONSTRUCTION && IsOpen(task) && task.m_keys.nBuildingId == nBuildingId;
    });
    if (!pTask) return;
    *pX = static_cast<int32_t>(pTask->m_keys.nPosition & 0xFFFF);
    *pY = static_cast<int32_t>(pTask->m_keys.nPosition >> 16);
}

// Writes pairs of building id and status and closes them with a pair of zeros that is not counted.
// The buffer therefore needs room for nPairs + 1 pairs: 10 values for nPairs 4.
int32_t CEcoSectorEvaluator::ListBuildingTasksOfType(int32_t nBuildingType, int32_t* pPairs, int32_t nPairs) {
    int32_t nCount = 0;
    for (CListItem* pItem = m_tasks.GetHead(); pItem && nCount < nPairs; pItem = pItem->m_pNext) {
        const auto* pTask = static_cast<CEcoTask*>(pItem);
        if (pTask->m_nKind != TASK_KIND_BUILDING || !IsOpen(*pTask) || pTask->m_keys.nBuildingType != nBuildingType)
            continue;
        pPairs[2 * nCount] = pTask->m_keys.nBuildingId;
        pPairs[2 * nCount + 1] = pTask->m_keys.nSiteStatus;
        ++nCount;
    }
    pPairs[2 * nCount] = 0;
    pPairs[2 * nCount + 1] = 0;
    return nCount;
}

// Counts open building tasks of any status, so sites under construction are included;
// CountFinishedBuildings leaves them out.
int32_t CEcoSectorEvaluator::CountBuildingTasks(int32_t nBuildingType) {
    int32_t nCount = 0;
    for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
        const auto* pTask = static_cast<CEcoTask*>(pItem);
        if (pTask->m_nKind == TASK_KIND_BUILDING && IsOpen(*pTask) && pTask->m_keys.nBuildingType == nBuildingType)
            ++nCount;
    }
    return nCount;
}

int32_t CEcoSectorEvaluator::CountFinishedBuildings(int32_t nBuildingType) {
    int32_t nCount = 0;
    for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
        const auto* pTask = static_cast<CEcoTask*>(pItem);
        if (pTask->m_nKind == TASK_KIND_BUILDING && IsOpen(*pTask) && pTask->m_keys.nBuildingType == nBuildingType &&
            pTask->m_keys.nSiteStatus == SITE_FINISHED)
            ++nCount;
    }
    return nCount;
}

// The progress must be strictly above nProgress. With one finished building and sites at 40 and
// 70, a limit of 50 gives 1, or 2 with the finished one. A limit of 0 skips the sites altogether.
int32_t CEcoSectorEvaluator::CountSitesAbove(int32_t nBuildingType, int32_t nProgress, bool bWithFinished) {
    int32_t nCount = bWithFinished ? CountFinishedBuildings(nBuildingType) : 0;
    if (nProgress == 0) return nCount;
    for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
        const auto* pTask = static_cast<CEcoTask*>(pItem);
        const SEcoTaskKeys& keys = pTask->m_keys;
        if (pTask->m_nKind == TASK_KIND_CONSTRUCTION && IsOpen(*pTask) && keys.nBuildingType == nBuildingType &&
            keys.nStep >= 2 && keys.nSiteStatus != 1 && m_manager.GetConstructionProgress(keys.nBuildingId) > nProgress)
            ++nCount;
    }
    return nCount;
}

// Moves all open building tasks of the old id to the new one; construction tasks keep the id they
// have.
void CEcoSectorEvaluator::RenameBuildingTasks(int32_t nOldId, int32_t nNewId, int32_t nSiteStatus) {
    for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
        auto* pTask = static_cast<CEcoTask*>(pItem);
        if (pTask->m_nKind != TASK_KIND_BUILDING || !IsOpen(*pTask) || pTask->m_keys.nBuildingId != nOldId) continue;
        pTask->m_keys.nBuildingId = nNewId;
        pTask->m_keys.nSiteStatus = nSiteStatus;
    }
}

// Climbs from a precondition task to the first task of another kind. An unknown id gives 0; if a
// parent is gone, the id it had is answered although no task carries it any more.
uint32_t CEcoSectorEvaluator::RootPlanTaskId(uint32_t nId) {
    CEcoTask* pTask = FindTask(nId);
    if (!pTask) return 0;
    // Links only point at older tasks, so the walk ends within the list's
    // length; the bound keeps a damaged link cycle from holding the pass.
    for (int32_t nSteps = 0; pTask->m_nKind == TASK_KIND_PRECONDITION && nSteps <= m_tasks.GetCount(); ++nSteps) {
        CEcoTask* pParent = FindTask(pTask->m_nLink);
        if (!pParent) return pTask->m_nLink;
        pTask = pParent;
    }
    return pTask->m_nId;
}

bool CEcoSectorEvaluator::HasExpansionTask() { return FindTaskOfKind(TASK_KIND_SITE_SEARCH) != nullptr; }

// Reaches the direct subtasks only, not those linked to them in turn. They are marked and not
// removed, so the walk keeps its place in the list and Update takes them out later.
void CEcoSectorEvaluator::FinishPlanSubTasks(uint32_t nId) {
    for (CListItem* pItem = m_tasks.GetHead(); pItem; pItem = pItem->m_pNext) {
        auto* pTask = static_cast<CEcoTask*>(pItem);
        if (pTask->m_nKind == TASK_KIND_PRECONDITION && pTask->m_nLink == nId) pTask->m_nState = TASK_DONE;
    }
}

bool CEcoSectorEvaluator::Store(CByteWriter& writer) const {
    // The task kinds have no stored form yet; a runner with tasks cannot
    // be stored whole, and is not stored at all.
    if (m_tasks.GetCount() != 0) return false;
    // The task count written last is 0 at this point, and Load insists on it.
    writer.I32(m_nCursor);
    writer.I32(m_nPassCount);
    writer.U32(m_nNextTaskId);
    writer.U32(m_nFocusTaskId);
    writer.I32(m_tasks.GetCount());
    return true;
}

// The members are overwritten before they are checked, so after a failed load this evaluator must
// not be used further. Tradewit_Load releases the whole object in that case.
bool CEcoSectorEvaluator::Load(CByteReader& reader) {
    m_nCursor = reader.I32();
    m_nPassCount = reader.I32();
    m_nNextTaskId = reader.U32();
    m_nFocusTaskId = reader.U32();
    // A reader that ran short yields zeros, and a next id of 0 is refused as well. A focus id must
    // have been given out already: with a next id of 5, focus 4 passes and 5 fails.
    if (reader.I32() != 0 || m_nCursor < 0 || m_nPassCount < 0 || m_nNextTaskId < 1 ||
        (m_nFocusTaskId != 0 && m_nFocusTaskId >= m_nNextTaskId))
        reader.Fail();
    return !reader.Failed();
}
