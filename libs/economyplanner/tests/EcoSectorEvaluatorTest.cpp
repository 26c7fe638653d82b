/*
 * Drives the evaluator pass by pass with scripted tasks and a fake manager, and checks which task
 * each pass serves and what events do to the tasks. A pass first takes the manager's events; if
 * one was handled it ends there, otherwise it serves tasks from the cursor on. The tasks write
 * their calls to a shared log, from which the tests read the order. Update returns 0 when the pass
 * removed a finished task and 1 otherwise. Once a task has been removed, the pointer a test holds
 * to it must not be used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/economyplanner/EcoSectorEvaluator.h"
#include "libs/economyplanner/tests/FakeEcoManager.h"

namespace {

// A task that does what its script says and logs each call.
class CScriptedTask : public CEcoTask {
public:
    CScriptedTask(int32_t nKind, std::vector<std::string>& log, char cName) : CEcoTask(nKind), m_log(log), m_cName(cName) {}

    // Setting m_nYield lets the pass go on to the next task; without it the pass ends here. A true
    // result makes the evaluator call OnExecuted.
    bool Execute() override {
        m_log.push_back(std::string(1, m_cName) + "x");
        if (m_bYield) m_nYield = 1;
        if (m_bDoneOnExecute) m_nState = TASK_DONE;
        return m_bFollowUp;
    }
    void OnExecuted() override { m_log.push_back(std::string(1, m_cName) + "o"); }
    // Answers false when it finishes the task, so a task that ended while it was waiting is not
    // run afterwards.
    bool Validate() override {
        m_log.push_back(std::string(1, m_cName) + "v");
        if (m_bDoneOnValidate) m_nState = TASK_DONE;
        return m_bValid && !m_bDoneOnValidate;
    }
    bool CanResume() override {
        m_log.push_back(std::string(1, m_cName) + "r");
        return true;
    }

    std::vector<std::string>& m_log;
    char m_cName;
    bool m_bYield = false;
    bool m_bFollowUp = false;
    bool m_bDoneOnExecute = false;
    bool m_bDoneOnValidate = false;
    bool m_bValid = true;
};

class EvaluatorTest : public ::testing::Test {
protected:
    // Ids are given in the order of adding, starting at 1, so tests can name a task by its place.
    // The evaluator holds the task from here on.
    CScriptedTask* Add(char cName, int32_t nKind = TASK_KIND_TOOL) {
        auto* pTask = new CScriptedTask(nKind, m_log, cName);
        m_evaluator.AddTask(pTask);
        return pTask;
    }
    // Keeps only the Execute entries, whose second character is x, and returns the task names in
    // order: "ax", "ao", "bx" gives "ab". It also empties the log, so each call covers the passes
    // since the last one.
    std::string Served() {
        std::string served;
        for (const std::string& call : m_log)
            if (call[1] == 'x') served += call[0];
        m_log.clear();
        return served;
    }

    CFakeEcoManager m_manager;
    CPlanStepTree m_tree;
    // Player 2, people 0. The manager and the tree are declared above it because it is constructed
    // from them.
    CEcoSectorEvaluator m_evaluator{m_manager, m_tree, 2, 0};
    // Destroyed before the evaluator, as it is declared after it, so a scripted task must not
    // write to the log from its destructor.
    std::vector<std::string> m_log;
};

TEST_F(EvaluatorTest, EmptyListPassIsOne) {
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(m_evaluator.GetPassCount(), 1);
    EXPECT_EQ(m_evaluator.GetCursor(), 0);
}

TEST_F(EvaluatorTest, TasksGetIdsOwnerAndLinks) {
    CScriptedTask* pFirst = Add('a');
    EXPECT_EQ(pFirst->m_nId, 1u);
    EXPECT_EQ(pFirst->m_pOwner, &m_evaluator);
    auto* pChild = new CScriptedTask(TASK_KIND_SITE_SEARCH, m_log, 'b');
    EXPECT_EQ(m_evaluator.AddSubTask(pChild, pFirst->m_nId), 2u);
    // The link of a subtask holds its parent's id, not a pointer, so it can outlast the parent
    // without harm.
    EXPECT_EQ(pChild->m_nLink, 1u);
    EXPECT_EQ(m_evaluator.FindTask(2), pChild);
    EXPECT_EQ(m_evaluator.FindTask(3), nullptr);
    EXPECT_EQ(m_evaluator.FindTaskOfKind(TASK_KIND_SITE_SEARCH), pChild);
    // The first task is of the tool kind, so the site search alone is enough for a yes.
    EXPECT_TRUE(m_evaluator.HasExpansionTask());
}

TEST_F(EvaluatorTest, YieldingTasksRunTwentyOneAPass) {
    for (int32_t i = 0; i < 25; ++i) Add(static_cast<char>('A' + i))->m_bYield = true;
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(Served(), "ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(m_evaluator.Update(), 1);
    // The second pass serves the four tasks left and stops at the end of the list, although 21
    // would be allowed; only the next pass starts again at the head.
    EXPECT_EQ(Served(), "VWXY");
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(Served().substr(0, 2), "AB");
}

TEST_F(EvaluatorTest, OneTaskAPassWithoutYield) {
    Add('a');
    // The follow-up is asked for by b only, so "bo" appears in the second pass and a's passes have
    // no such entry.
    Add('b')->m_bFollowUp = true;
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"ax"}));
    m_log.clear();
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"bx", "bo"}));
    m_log.clear();
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"ax"}));
}

TEST_F(EvaluatorTest, FinishedTaskGoesInItsOwnTurn) {
    Add('a');
    Add('b');
    Add('c')->m_bDoneOnExecute = true;
    Add('d');
    // Two passes bring the cursor to c, as a and b don't yield and take one pass each.
    m_evaluator.Update();
    m_evaluator.Update();
    Served();
    EXPECT_EQ(m_evaluator.Update(), 0);
    EXPECT_EQ(Served(), "c");
    EXPECT_EQ(m_evaluator.GetTaskCount(), 3);
    EXPECT_EQ(m_evaluator.FindTask(3), nullptr);
    // The next pass serves the task before the removed one once more.
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(Served(), "b");
}

TEST_F(EvaluatorTest, FinishedHeadLeavesTheCursorAtTheHead) {
    Add('a')->m_bDoneOnExecute = true;
    Add('b');
    EXPECT_EQ(m_evaluator.Update(), 0);
    // Removal moves the cursor back by one, as the test above shows; at index 0 it has to stay
    // there, or the next pass would start at -1.
    EXPECT_EQ(m_evaluator.GetCursor(), 0);
    Served();
    // The pass after serves the new head, not an index before it.
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(Served(), "b");
}

TEST_F(EvaluatorTest, WaitingTasksAreTestedBeforeTheyRun) {
    CScriptedTask* pInvalid = Add('a');
    pInvalid->m_nState = TASK_WAITING;
    pInvalid->m_bValid = false;
    CScriptedTask* pGone = Add('b');
    pGone->m_nState = TASK_WAITING;
    pGone->m_bDoneOnValidate = true;
    CScriptedTask* pReady = Add('c');
    pReady->m_nState = TASK_WAITING;

    // A waiting task that isn't valid uses up the pass without running, and stays in the list to
    // be tested again.
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"av"}));
    EXPECT_EQ(pInvalid->m_nState, TASK_WAITING);
    m_log.clear();
    // Validate finishes b, so it is removed without Execute, and the pass returns 0 as it does for
    // a task that finished while running.
    EXPECT_EQ(m_evaluator.Update(), 0);
    EXPECT_EQ(m_log, (std::vector<std::string>{"bv"}));
    m_log.clear();
    m_evaluator.Update();  // the task before the removed one
    m_log.clear();
    EXPECT_EQ(m_evaluator.Update(), 1);
    // The full way back from waiting: Validate, then CanResume, then the state turns to running
    // and the task executes in the same pass.
    EXPECT_EQ(m_log, (std::vector<std::string>{"cv", "cr", "cx"}));
    EXPECT_EQ(pReady->m_nState, TASK_RUNNING);
}

TEST_F(EvaluatorTest, FocusTaskIsServed) {
    Add('a');
    Add('b');
    // Id 2 is served although the cursor is still at the head.
    m_evaluator.SetFocusTaskId(2);
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(Served(), "b");
    // No task has id 9. The pass does not fall back to the cursor: it serves nothing and still
    // returns 1.
    m_evaluator.SetFocusTaskId(9);
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(Served(), "");
}

TEST_F(EvaluatorTest, ChildResultsByParentKind) {
    // A result is stored for parents of kinds 2 to 8 only, and of these just 5 and 8 lose their
    // link.
    const struct {
        int32_t nKind;
        bool bWritten;
        bool bLinkCleared;
    } cases[] = {{2, true, false},  {3, true, false},  {4, true, false},  {5, true, true},
                 {6, true, false},  {7, true, false},  {8, true, true},   {9, false, false},
                 {10, false, false}, {11, false, false}, {12, false, false}};
    for (const auto& c : cases) {
        CScriptedTask* pParent = Add('p', c.nKind);
        // An arbitrary value other than 0, so that a cleared link can be told from one left alone.
        pParent->m_nLink = 77;
        EXPECT_EQ(m_evaluator.ReportChildResult(pParent->m_nId, false), c.bWritten) << c.nKind;
        EXPECT_EQ(pParent->m_nChildResult, c.bWritten ? TASK_RESULT_NOTHING : TASK_RESULT_NONE) << c.nKind;
        m_evaluator.ReportChildResult(pParent->m_nId, true);
        EXPECT_EQ(pParent->m_nChildResult, c.bWritten ? TASK_RESULT_DONE : TASK_RESULT_NONE) << c.nKind;
        EXPECT_EQ(pParent->m_nLink, c.bLinkCleared ? 0u : 77u) << c.nKind;
    }
    CScriptedTask* pDone = Add('d', TASK_KIND_BUILDING);
    // A finished parent takes no result, not even a success.
    pDone->m_nState = TASK_DONE;
    m_evaluator.ReportChildResult(pDone->m_nId, true);
    EXPECT_EQ(pDone->m_nChildResult, TASK_RESULT_NONE);
}

TEST_F(EvaluatorTest, ReportToARemovedParentDoesNothing) {
    CScriptedTask* pParent = Add('p', TASK_KIND_GOOD_GOAL);
    pParent->m_bDoneOnExecute = true;
    // Copied now because the pass below removes the task, after which pParent must not be read.
    const uint32_t nParent = pParent->m_nId;
    CScriptedTask* pOther = Add('q', TASK_KIND_GOOD_GOAL);
    EXPECT_EQ(m_evaluator.Update(), 0);
    // The id is looked up and not found; the report must not land on the task that has moved into
    // the first place.
    EXPECT_FALSE(m_evaluator.ReportChildResult(nParent, true));
    EXPECT_EQ(pOther->m_nChildResult, TASK_RESULT_NONE);
}

TEST_F(EvaluatorTest, SiteEntriesStopBeforeTheArraysEnd) {
    for (int32_t i = 0; i < 61; ++i) {
        CScriptedTask* pSite = Add('s', TASK_KIND_CONSTRUCTION);
        // Runs through 1 to 40 and starts again, so i = 40 gives 1. It is never 0, which leaves 0
        // to mark an entry that was not filled.
        pSite->m_keys.nBuildingType = 1 + i % 40;
        pSite->m_keys.nBlockX = i;
        pSite->m_keys.nPosition = static_cast<uint32_t>(i);
    }
    SPathEntry entries[PATH_ENTRY_COUNT];
    for (SPathEntry& entry : entries) entry = {0, -1, -1, -1, 0xFFFFFFFFu, 0};
    m_evaluator.CollectSiteEntries(entries);
    for (int32_t i = 0; i < PATH_ENTRY_LIMIT; ++i) {
        EXPECT_EQ(entries[i].nBuildingType, 1 + i % 40);
        EXPECT_EQ(entries[i].nX, i);
        EXPECT_EQ(entries[i].nStepId, 0);
    }
    // Still 0 from the set-up loop: filling stops at the limit although there are more sites, and
    // this entry stays free behind the last one.
    EXPECT_EQ(entries[PATH_ENTRY_LIMIT].nBuildingType, 0);
}

TEST_F(EvaluatorTest, BuildingLookUpsSkipFinishedTasks) {
    // Status 3 stands for a finished building and 2 for a site. Building 12 would match on type
    // and status, but its task is done, so the look-ups pass it over.
    const struct {
        int32_t nBuilding;
        int32_t nStatus;
        int32_t nType;
        bool bDone;
    } tasks[] = {{10, 3, 3, false}, {11, 2, 3, false}, {12, 3, 3, true}, {13, 3, 4, false}};
    for (const auto& t : tasks) {
        CScriptedTask* pTask = Add('b', TASK_KIND_BUILDING);
        pTask->m_keys.nBuildingId = t.nBuilding;
        pTask->m_keys.nSiteStatus = t.nStatus;
        pTask->m_keys.nBuildingType = t.nType;
        if (t.bDone) pTask->m_nState = TASK_DONE;
    }
    EXPECT_NE(m_evaluator.FindBuildingTask(10, 3), nullptr);
    EXPECT_EQ(m_evaluator.FindBuildingTask(10, 2), nullptr);
    EXPECT_EQ(m_evaluator.FindBuildingTask(12, 3), nullptr);
    EXPECT_EQ(m_evaluator.CountBuildingTasks(3), 2);
    EXPECT_EQ(m_evaluator.CountFinishedBuildings(3), 1);
    int32_t aPairs[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(m_evaluator.ListBuildingTasksOfType(3, aPairs, 3), 2);
    // Pairs of building id and status, in task order, with a pair of zeros after the last.
    // Building 12 is missing as its task is done, 13 because its type is 4.
    EXPECT_EQ(std::vector<int32_t>(aPairs, aPairs + 6), (std::vector<int32_t>{10, 3, 11, 2, 0, 0}));
    // Gives the task of building 11 the id 20 and status 3, which raises the finished count of
    // type 3 from 1 to 2.
    m_evaluator.RenameBuildingTasks(11, 20, 3);
    EXPECT_NE(m_evaluator.FindBuildingTask(20, 3), nullptr);
    EXPECT_EQ(m_evaluator.CountFinishedBuildings(3), 2);
}

TEST_F(EvaluatorTest, RootPlanTaskFollowsPreconditions) {
    CScriptedTask* pPlan = Add('p', TASK_KIND_PLAN);
    auto* pFirst = new CScriptedTask(TASK_KIND_PRECONDITION, m_log, 'q');
    m_evaluator.AddSubTask(pFirst, pPlan->m_nId);
    auto* pSecond = new CScriptedTask(TASK_KIND_PRECONDITION, m_log, 'r');
    m_evaluator.AddSubTask(pSecond, pFirst->m_nId);
    // Climbs the links from the second precondition over the first to the plan task. A plan task
    // is its own root, and an unknown id gives 0.
    EXPECT_EQ(m_evaluator.RootPlanTaskId(pSecond->m_nId), pPlan->m_nId);
    EXPECT_EQ(m_evaluator.RootPlanTaskId(pPlan->m_nId), pPlan->m_nId);
    EXPECT_EQ(m_evaluator.RootPlanTaskId(99), 0u);
    m_evaluator.FinishPlanSubTasks(pPlan->m_nId);
    EXPECT_EQ(pFirst->m_nState, TASK_DONE);
    // Only subtasks linked directly to the plan are finished; this one is linked to the first
    // precondition and keeps running.
    EXPECT_EQ(pSecond->m_nState, TASK_RUNNING);
}

// The event step.

class EventTest : public EvaluatorTest {
protected:
    // For events about a building, nB carries its id; for event 30 both values carry amounts.
    void Queue(int32_t nType, int32_t nA, int32_t nB) { m_manager.m_events.push_back({nType, nA, nB, 0}); }
    CScriptedTask* AddKeyed(int32_t nKind, int32_t nBuilding, int32_t nStatus) {
        CScriptedTask* pTask = Add('k', nKind);
        pTask->m_keys.nBuildingId = nBuilding;
        pTask->m_keys.nSiteStatus = nStatus;
        return pTask;
    }
};

TEST_F(EventTest, HandledEventsEndThePass) {
    Add('a');
    m_manager.AddBuilding(5, {.nType = 3, .nSector = 9});
    Queue(12, 0, 0);
    // Event 12 counts as handled, so the pass returns before it serves a.
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(Served(), "");
    // A building of another sector is no business of this one.
    Queue(4, 0, 5);
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(Served(), "a");
    // Without a queue the pass goes on to its tasks.
    m_manager.m_bHasQueue = false;
    Queue(12, 0, 0);
    m_evaluator.Update();
    EXPECT_EQ(Served(), "a");
}

TEST_F(EventTest, BuildingGoneEndsItsTasks) {
    m_manager.AddBuilding(5, {.nType = 3});
    m_manager.AddBuilding(6, {.nType = 3});
    CScriptedTask* pSite = AddKeyed(TASK_KIND_CONSTRUCTION, 5, 2);
    CScriptedTask* pSiteBuilding = AddKeyed(TASK_KIND_BUILDING, 5, 2);
    CScriptedTask* pFinished = AddKeyed(TASK_KIND_BUILDING, 6, 3);
    Queue(4, 0, 5);
    EXPECT_EQ(m_evaluator.Update(), 1);
    // The tasks are only marked as done. The pass ended with the event and removed nothing, so the
    // pointers can still be read.
    EXPECT_EQ(pSite->m_nState, TASK_DONE);
    EXPECT_EQ(pSiteBuilding->m_nState, TASK_DONE);
    EXPECT_EQ(pFinished->m_nState, TASK_RUNNING);
    Queue(4, 0, 6);
    m_evaluator.Update();
    EXPECT_EQ(pFinished->m_nState, TASK_DONE);
}

TEST_F(EventTest, FinishedBuildingMovesItsTasksOn) {
    m_manager.AddBuilding(5, {.nType = 3});
    m_manager.AddBuilding(7, {.nType = 3, .bOwn = false});
    CScriptedTask* pSite = AddKeyed(TASK_KIND_CONSTRUCTION, 5, 2);
    CScriptedTask* pBuilding = AddKeyed(TASK_KIND_BUILDING, 5, 2);
    CScriptedTask* pForeign = AddKeyed(TASK_KIND_BUILDING, 7, 2);
    Queue(6, 0, 7);
    // Event 6 for a building that isn't the player's own is not handled, so its task keeps status
    // 2 and the pass goes on.
    EXPECT_EQ(m_evaluator.Update(), 1);  // not own: the pass serves a task
    EXPECT_NE(Served(), "");
    EXPECT_EQ(pForeign->m_keys.nSiteStatus, 2);
    Queue(6, 0, 5);
    m_evaluator.Update();
    EXPECT_EQ(Served(), "");
    // The construction task moves both its step and its status, while the building task is checked
    // for the status alone.
    EXPECT_EQ(pSite->m_keys.nStep, 7);
    EXPECT_EQ(pSite->m_keys.nSiteStatus, 3);
    EXPECT_EQ(pBuilding->m_keys.nSiteStatus, 3);
}

TEST_F(EventTest, SectorEventsSetFlagsAndEndSearches) {
    m_manager.AddBuilding(5, {.nType = 40});
    CScriptedTask* pHousing = Add('h', TASK_KIND_HOUSING);
    CScriptedTask* pExpansion = Add('e', TASK_KIND_EXPANSION);
    auto* pSearch = new CScriptedTask(TASK_KIND_SITE_SEARCH, m_log, 's');
    // Linked to the expansion task, so that ending the search has a parent to report to.
    m_evaluator.AddSubTask(pSearch, pExpansion->m_nId);
    Queue(8, 0, 5);
    Queue(10, 0, 5);
    EXPECT_EQ(m_evaluator.Update(), 1);
    EXPECT_EQ(pHousing->m_keys.nFlag, 1);
    EXPECT_EQ(pExpansion->m_keys.nFlag, 1);
    EXPECT_EQ(pSearch->m_nState, TASK_DONE);
    // The search ended by the event counts as a success for its parent, not as a search that found
    // nothing.
    EXPECT_EQ(pExpansion->m_nChildResult, TASK_RESULT_DONE);
    // Event 7 counts only for a finished building's task.
    Queue(7, 0, 5);
    m_evaluator.Update();
    EXPECT_NE(Served(), "");
    // With a task of status 3 for building 5, the same event is handled and the pass serves no
    // task.
    AddKeyed(TASK_KIND_BUILDING, 5, 3);
    Queue(7, 0, 5);
    m_evaluator.Update();
    EXPECT_EQ(Served(), "");
}

TEST_F(EventTest, WeaponOrdersGoToTheFirstWorkingSmith) {
    using SCommand = CFakeEcoManager::SCommand;
    // Each command names the smith, a good and an amount. The amounts wanted are 0 here, so the
    // lists show just the orders set to 0; peoples 1 and 2 have one good more than people 0.
    const struct {
        int32_t nPeople;
        std::vector<SCommand> commands;
    } cases[] = {
        {0, {{5033, 21, 34, 0}, {5033, 21, 8, 0}, {5033, 21, 3, 0}}},
        {1, {{5033, 21, 34, 0}, {5033, 21, 8, 0}, {5033, 21, 3, 0}, {5033, 21, 5, 0}}},
        {2, {{5033, 21, 34, 0}, {5033, 21, 8, 0}, {5033, 21, 3, 0}, {5033, 21, 6, 0}}},
    };
    for (const auto& c : cases) {
        CFakeEcoManager manager;
        // Comes first but isn't working, so the orders must go to building 21.
        manager.AddBuilding(20, {.nType = 22, .bWorking = false});
        manager.AddBuilding(21, {.nType = 22});
        CPlanStepTree tree;
        CEcoSectorEvaluator evaluator(manager, tree, 2, c.nPeople);
        manager.m_events.push_back({30, 0, 0, 0});
        evaluator.Update();
        EXPECT_EQ(manager.m_commands, c.commands) << c.nPeople;
    }

    // Wanted amounts less what the piles hold: swords 5 of 2, bows 1 of 1,
    // armour 4 of none, axes 3 of none.
    m_manager.m_nPeople = 1;
    CEcoSectorEvaluator vikings(m_manager, m_tree, 2, 1);
    m_manager.AddBuilding(21, {.nType = 22});
    m_manager.m_piles = {{34, 2}, {8, 1}};
    // Two amounts are packed in each value, 16 bits apart: 5 + 65536 = 65541 holds 5 swords and 1
    // bow, 3 + 4 * 65536 = 262147 holds 3 axes and 4 pieces of armour.
    m_manager.m_events.push_back({30, 5 | (1 << 16), 3 | (4 << 16), 0});
    vikings.Update();
    // The four goods are set to 0 first, then what is lacking is ordered: swords 5 - 2 = 3, armour
    // 4 and axes 3. Bows lack 1 - 1 = 0 and get no second command.
    const std::vector<SCommand> expected = {{5033, 21, 34, 0}, {5033, 21, 8, 0}, {5033, 21, 3, 0}, {5033, 21, 5, 0},
                                            {5033, 21, 34, 3}, {5033, 21, 3, 4}, {5033, 21, 5, 3}};
    EXPECT_EQ(m_manager.m_commands, expected);

    // No working smith: nothing.
    CFakeEcoManager idle;
    idle.AddBuilding(20, {.nType = 22, .bWorking = false});
    CEcoSectorEvaluator none(idle, m_tree, 2, 0);
    idle.m_events.push_back({30, 9, 9, 0});
    // The pass still returns 1, and even the commands that set orders to 0 are left out, as there
    // is no smith to take them.
    EXPECT_EQ(none.Update(), 1);
    EXPECT_TRUE(idle.m_commands.empty());
}

}  // namespace
