// The unit of work of a sector's economy: one task in the evaluator's list,
// driven through waiting, running and done by the evaluator's pass.
#pragma once

#include <cstdint>

#include "libs/economyplanner/ItemList.h"

class CEcoSectorEvaluator;

enum : int32_t { TASK_WAITING = 1, TASK_RUNNING = 2, TASK_DONE = 3 };
enum : int32_t { TASK_RESULT_NONE = 0, TASK_RESULT_NOTHING = 1, TASK_RESULT_DONE = 2 };

// The task kinds; 0 and 1 are not used.
enum : int32_t {
    TASK_KIND_BUILDING = 2,
    TASK_KIND_TOOL = 3,
    TASK_KIND_GOOD_GOAL = 4,
    TASK_KIND_AREA = 5,
    TASK_KIND_EXPANSION = 6,
    TASK_KIND_SITE_SEARCH = 7,
    TASK_KIND_HOUSING = 8,
    TASK_KIND_CONSTRUCTION = 9,
    TASK_KIND_PLAN = 10,
    TASK_KIND_PRECONDITION = 11,
    TASK_KIND_BUILDING_TYPE = 12,
};

// The fields by which the evaluator finds tasks and which its event step
// writes; each kind fills those it has and leaves the rest 0.
struct SEcoTaskKeys {
    int32_t nBuildingId = 0;
    int32_t nSiteStatus = 0;  // 1 not placed, 2 under construction, 3 finished
    int32_t nBuildingType = 0;
    uint32_t nPosition = 0;  // x + y * 65536
    int32_t nBlockX = 0;
    int32_t nBlockY = 0;
    int32_t nAreaCode = 0;
    int32_t nStep = 0;
    // The housing task's all-residences-full flag, the expansion task's
    // want-search flag.
    int32_t nFlag = 0;
};

class CEcoTask : public CListItem {
public:
    explicit CEcoTask(int32_t nKind) : m_nKind(nKind) {}

    // One step of a running task; true asks for OnExecuted.
    virtual bool Execute() = 0;
    // The follow-up of a step: children, waiting or done.
    virtual void OnExecuted() = 0;
    // The first test of a waiting task; it may set the task done.
    virtual bool Validate() = 0;
    // The second test of a waiting task, mostly whether its child reported.
    virtual bool CanResume() = 0;

    uint32_t m_nId = 0;
    int32_t m_nKind;
    int32_t m_nState = TASK_RUNNING;
    uint32_t m_nLink = 0;  // the parent, or the awaited child; 0xFFFFFFFF ordered by the game
    int32_t m_nYield = 0;
    CEcoSectorEvaluator* m_pOwner = nullptr;

    // What a child reported (kinds 2 to 8): TASK_RESULT_*.
    int32_t m_nChildResult = TASK_RESULT_NONE;
    SEcoTaskKeys m_keys;
};
