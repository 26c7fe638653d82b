/*
 * Checks CStateMachine against an owner that writes down each call it gets, so that a test can
 * compare the whole list of calls as well as the final state. A test fills the transition table
 * with from state, to state, event and action, then hands in events. The owner's actions 2, 3 and
 * 5 have effects or results of their own, and a test that uses 2 or 5 must set pMachine first.
 */
#include "BaseLib/StateMachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records what the machine called; actions can queue or re-handle events.
class CRecordingOwner : public IStateMachineOwner
{
public:
    // Recorded as action 0, a number no transition here uses, so a 0 in vecCalls means that the
    // default handler ran.
    bool HandleDefaultEvent(int32_t iEvent) override
    {
        vecCalls.push_back({0, iEvent});
        return bDefaultResult;
    }
    bool RunStateAction(int32_t iAction, intptr_t iData) override
    {
        vecCalls.push_back({iAction, static_cast<int32_t>(iData)});
        if (iAction == 2 && pMachine)
        {
            pMachine->QueueEvent(20, 200);
            pMachine->QueueEvent(21, 210);
        }
        if (iAction == 5 && pMachine)
            pMachine->HandleEvent(10, 100); // re-handles the event being handled
        // Only action 3 answers false, which lets a test tell whose result HandleEvent returned.
        return iAction != 3;
    }

    struct SCall
    {
        int32_t iAction;
        int32_t iArgument;
        bool operator==(const SCall&) const = default;
    };
    std::vector<SCall> vecCalls;
    CStateMachine* pMachine = nullptr;
    bool bDefaultResult = false;
};

TEST(StateMachineTest, FullTableRefusesTheNextTransition)
{
    CRecordingOwner owner;
    CStateMachine machine(&owner, 67, 34);
    // The from states all differ, so no entry repeats another while the table fills up to its 67.
    for (int i = 0; i < 67; ++i)
        EXPECT_NE(machine.AddTransition(i, i + 1, i % 5, 1), -1) << i;
    EXPECT_EQ(machine.AddTransition(100, 0, 1, 1), -1);
}

TEST(StateMachineTest, EventsRunActionsOrTheDefaultHandler)
{
    CRecordingOwner owner;
    CStateMachine machine(&owner, 50, 0);
    machine.AddTransition(0, 1, 10, 1);
    machine.AddTransition(1, 1, 11, 4); // stays in place but still runs its action
    machine.AddTransition(1, 7, 12, -1);

    EXPECT_FALSE(machine.HandleEvent(99, 5)) << "no transition: the default handler's result";
    EXPECT_EQ(machine.GetState(), 0);
    EXPECT_TRUE(machine.HandleEvent(10, 100));
    EXPECT_EQ(machine.GetState(), 1);
    EXPECT_TRUE(machine.HandleEvent(11, 110));
    EXPECT_EQ(machine.GetState(), 1);
    owner.bDefaultResult = true;
    EXPECT_TRUE(machine.HandleEvent(12, 120)) << "an action of -1 goes to the default handler";
    EXPECT_EQ(machine.GetState(), 1);
    EXPECT_EQ(owner.vecCalls, (std::vector<CRecordingOwner::SCall>{{0, 99}, {1, 100}, {4, 110}, {0, 12}}));
}

TEST(StateMachineTest, QueuedEventsRunAfterTheActionInOrder)
{
    CRecordingOwner owner;
    CStateMachine machine(&owner, 64, 0);
    owner.pMachine = &machine;
    machine.AddTransition(0, 1, 10, 2);
    machine.AddTransition(1, 2, 20, 1);
    machine.AddTransition(2, 3, 21, 3);
    // Actions 2 and 1 return true and action 3 returns false, so false here is the result of event
    // 21, not of event 10.
    EXPECT_FALSE(machine.HandleEvent(10, 100)) << "the result of the last handled event";
    EXPECT_EQ(machine.GetState(), 3);
    EXPECT_EQ(owner.vecCalls, (std::vector<CRecordingOwner::SCall>{{2, 100}, {1, 200}, {3, 210}}));
}

TEST(StateMachineTest, ActionThatReHandlesItsEventDoesNotRecurse)
{
    CRecordingOwner owner;
    CStateMachine machine(&owner, 16, 0);
    owner.pMachine = &machine;
    machine.AddTransition(0, 1, 10, 5);
    machine.AddTransition(1, 2, 10, 1);
    EXPECT_TRUE(machine.HandleEvent(10, 100));
    // The second event 10 finds state 1, not 0: it runs action 1 instead of action 5 again, and
    // the machine ends in 2.
    EXPECT_EQ(owner.vecCalls, (std::vector<CRecordingOwner::SCall>{{5, 100}, {1, 100}}));
    EXPECT_EQ(machine.GetState(), 2);
}

TEST(StateMachineTest, NegativeStatesAndEventsStayInsideTheTable)
{
    CRecordingOwner owner;
    CStateMachine machine(&owner, 7, -3);
    EXPECT_GE(machine.AddTransition(-3, -1, -2, 1), 0);
    EXPECT_GE(machine.AddTransition(-1, 0, -9, 2), 0);
    machine.HandleEvent(-2, 1);
    EXPECT_EQ(machine.GetState(), -1);
    machine.HandleEvent(-9, 2);
    EXPECT_EQ(machine.GetState(), 0);
    // State 0 has no transition for -9, so the same event that just moved the machine now reaches
    // the default handler.
    machine.HandleEvent(-9, 3);
    EXPECT_EQ(owner.vecCalls, (std::vector<CRecordingOwner::SCall>{{1, 1}, {2, 2}, {0, -9}}));
}
} // namespace
