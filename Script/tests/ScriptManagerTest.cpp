/*
 * Checks how script functions are registered with the manager, subscribed to events and called
 * when an event is raised. The fixture registers F1 to F5, which append their digits to the global
 * calls, so the text left after a raise shows who ran and in what order. Registration counts only
 * while its window is open, and a function must be registered before it can subscribe. The last
 * test works on a bare SSubscriptionList to check its capacity and its handling of damaged counts.
 */
#include "Script/ScriptManager.h"

#include "Script/tests/ScriptTestState.h"

#include <gtest/gtest.h>

namespace
{
// A state with a manager and the functions F1..F5 that append their
// number to the global `calls`.
class ScriptManagerTest : public ::testing::Test
{
protected:
    ScriptManagerTest() : m_Manager(*m_State)
    {
        // A test gives F1..F3 more to do through on1..on3.
        m_State.Run("calls = '' "
                    "function F1(a, b) calls = calls .. '1' .. (a or '') .. (b or '') if on1 then on1() end end "
                    "function F2() calls = calls .. '2' if on2 then on2() end end "
                    "function F3() calls = calls .. '3' if on3 then on3() end end "
                    "function F4() calls = calls .. '4' end "
                    "function F5() calls = calls .. '5' end");
        // The functions must exist before reg_func names them, and the window is shut again so
        // that each test starts with exactly these five, at indexes 0 to 4.
        m_Manager.SetRegistrationWindow(true);
        m_State.Run("reg_func(F1) reg_func(F2) reg_func(F3) reg_func(F4) reg_func(F5)");
        m_Manager.SetRegistrationWindow(false);
    }

    std::string Raise(int id, std::initializer_list<int32_t> args = {})
    {
        // Emptied first, so the returned text holds the calls of this raise alone.
        m_State.Run("calls = ''");
        m_Manager.RaiseEvent(id, args);
        return m_State.Global("calls");
    }

    // Declared before the manager, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    CScriptTestState m_State;
    CScriptManager m_Manager;
};

TEST_F(ScriptManagerTest, RegistrationNeedsTheWindowAndAFunction)
{
    EXPECT_EQ(m_Manager.GetFunctionCount(), 5);
    // Outside the window reg_func does nothing and raises no error; the script succeeds and the
    // count stays at 5.
    ASSERT_TRUE(m_State.Run("function F6() end reg_func(F6)"));
    EXPECT_EQ(m_Manager.GetFunctionCount(), 5);
    m_Manager.SetRegistrationWindow(true);
    // F1 is already registered, and 5 and the missing argument are not functions, so print alone
    // raises the count to 6.
    ASSERT_TRUE(m_State.Run("reg_func(F1) reg_func(5) reg_func() reg_func(print)"));
    EXPECT_EQ(m_Manager.GetFunctionCount(), 6);  // print, a native, counts
    // Each round makes a new function, so none is a repeat. Six and 70 would make 76, but
    // registration ends at 64.
    ASSERT_TRUE(m_State.Run("i = 1 while i <= 70 do reg_func(function() end) i = i + 1 end"));
    EXPECT_EQ(m_Manager.GetFunctionCount(), 64);
    lua_State* L = m_State->GetState();
    lua_getglobal(L, "F3");
    // The function is looked up from the stack by its position, -1 being the top. F3 was
    // registered third, so its index is 2; the pop below takes it off again.
    EXPECT_EQ(m_Manager.FindFunction(-1), 2);
    lua_pop(L, 1);
}

TEST_F(ScriptManagerTest, EventsCallSubscribersInOrderWithTheirNumbers)
{
    // The second request of F1 adds nothing. F1 appends its digit and both event numbers, "178",
    // and F2 then adds "2".
    ASSERT_TRUE(m_State.Run("request_event(F1, 4) request_event(F2, 4) request_event(F1, 4)"));
    EXPECT_EQ(Raise(SCRIPT_EVENT_TICK, {7, 8}), "1782");
    // F1 F2 F3, F2 leaves, F4 fills its hole.
    ASSERT_TRUE(m_State.Run("request_event(F1, 5) request_event(F2, 5) request_event(F3, 5) "
                            "unrequest_event(F2, 5) request_event(F4, 5)"));
    EXPECT_EQ(Raise(SCRIPT_EVENT_FIVE_TICKS), "143");
    // The only subscriber leaves: count 1 with a hole.
    ASSERT_TRUE(m_State.Run("request_event(F5, 3) unrequest_event(F5, 3)"));
    EXPECT_EQ(m_Manager.GetSubscriberCount(SCRIPT_EVENT_VICTORY_CONDITION_CHECK), 1);
    EXPECT_EQ(Raise(SCRIPT_EVENT_VICTORY_CONDITION_CHECK), "");
}

TEST_F(ScriptManagerTest, IdsOutsideTheRangeAndUnknownFunctionsAreIgnored)
{
    // Ids 1 to 21 are accepted, 0 and 22 are not, and a function that was never registered is
    // ignored. The text '7' is read as the number 7, which is SCRIPT_EVENT_SPACE.
    ASSERT_TRUE(m_State.Run("request_event(F1, 6) request_event(F1, 22) request_event(F1, 0) "
                            "request_event(function() end, 4) request_event(F1, '7')"));
    EXPECT_EQ(m_Manager.GetSubscriberCount(6), 1);
    EXPECT_EQ(Raise(6), "1");  // accepted; the game never raises 6
    EXPECT_EQ(m_Manager.GetSubscriberCount(0), 0);
    EXPECT_EQ(m_Manager.GetSubscriberCount(SCRIPT_EVENT_TICK), 0);
    EXPECT_EQ(m_Manager.GetSubscriberCount(SCRIPT_EVENT_SPACE), 1);
    // Raising an id outside the range calls nobody and reports no stop.
    EXPECT_EQ(m_Manager.RaiseEvent(22), EScriptStop::NONE);
}

TEST_F(ScriptManagerTest, RequestEventsStopsAtTheFirstMissingParameter)
{
    // An id out of range, 99, is passed over and does not end the list: 9 after it is still
    // subscribed.
    ASSERT_TRUE(m_State.Run("request_events(F2, 7, 8, 99, 9)"));
    for (int id : {7, 8, 9})
        EXPECT_EQ(m_Manager.GetSubscriberCount(id), 1) << id;
    ASSERT_TRUE(m_State.Run("request_events(F3, 10, nil, 11)"));
    EXPECT_EQ(m_Manager.GetSubscriberCount(10), 1);
    EXPECT_EQ(m_Manager.GetSubscriberCount(11), 1);  // an explicit nil is present (id 0)
    ASSERT_TRUE(m_State.Run("request_events(F4, 12) unrequest_events(F2, 7, 8)"));
    EXPECT_EQ(Raise(7), "");
    EXPECT_EQ(Raise(9), "2");
    // request_event takes a single id, so the 14 has no effect.
    ASSERT_TRUE(m_State.Run("request_event(F5, 13, 14)"));
    EXPECT_EQ(m_Manager.GetSubscriberCount(14), 0);
}

TEST_F(ScriptManagerTest, ASubscriptionDuringARaiseIsCalledOnlyInALaterHole)
{
    ASSERT_TRUE(m_State.Run("function on1() request_event(F4, 4) request_event(F5, 5) end"
                            " function on2() request_event(F5, 7) end"
                            " request_event(F1, 4)"
                            " request_event(F1, 5) request_event(F2, 5) request_event(F3, 5) unrequest_event(F2, 5)"
                            " request_event(F1, 7) request_event(F2, 7) unrequest_event(F1, 7)"));
    // Appended behind the count read at the start: not called.
    EXPECT_EQ(Raise(SCRIPT_EVENT_TICK), "1");
    // on1 asks for F4 again in this second raise, but F4 is already in the list and is not added
    // twice.
    EXPECT_EQ(Raise(SCRIPT_EVENT_TICK), "14");
    // F5 fills the hole after F1: called in the same raise.
    EXPECT_EQ(Raise(SCRIPT_EVENT_FIVE_TICKS), "153");
    // F5 fills the hole before F2: called from the next raise on.
    EXPECT_EQ(Raise(SCRIPT_EVENT_SPACE), "2");
    // The list began as a hole followed by F2. F5 took slot 0 while slot 1 was being called, so
    // its turn had already passed in the first raise and it now runs ahead of F2.
    EXPECT_EQ(Raise(SCRIPT_EVENT_SPACE), "52");
}

TEST_F(ScriptManagerTest, AnErrorEndsOneCallAndAStopEndsTheRaise)
{
    ASSERT_TRUE(m_State.Run("function on2() error('no') end function on3() while 1 do end end"
                            " request_event(F2, 4) request_event(F1, 4) request_event(F3, 5) request_event(F1, 5)"));
    m_State->GetBudget().Begin(SCRIPT_TICK_INSTRUCTIONS);
    // F2 fails and F1 is still called after it, giving "21"; the raise reports ERROR although its
    // last call succeeded.
    EXPECT_EQ(m_Manager.RaiseEvent(SCRIPT_EVENT_TICK), EScriptStop::ERROR);
    EXPECT_EQ(m_State.Global("calls"), "21");
    // F3 uses up the window, so F1, subscribed behind it, is not called. That is why the text ends
    // as "213" with no further 1; calls is not emptied between these two raises.
    EXPECT_EQ(m_Manager.RaiseEvent(SCRIPT_EVENT_FIVE_TICKS), EScriptStop::INSTRUCTION_LIMIT);
    EXPECT_EQ(m_State->GetBudget().GetUsed(), SCRIPT_TICK_INSTRUCTIONS);
    m_State->GetBudget().Begin(SCRIPT_TICK_INSTRUCTIONS);
    EXPECT_EQ(m_State.Global("calls"), "213");
}

TEST(SubscriptionListTest, AListFromAFileNeverGrowsPast64)
{
    // Values 0 to 63 land in the slots of the same number, so the 65th Add finds no room and
    // returns false.
    SSubscriptionList list;
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE(list.Add(i));
    EXPECT_FALSE(list.Add(64));
    EXPECT_EQ(list.iCount, 64);
    list.iCount = 200;  // damaged
    EXPECT_FALSE(list.Add(65));
    // Index 63 sits in the last slot, so removing it gives a count of 63, not 199: the damaged 200
    // is not taken at its word. The next Add then uses slot 63.
    list.Remove(63);
    EXPECT_EQ(list.iCount, 63);
    EXPECT_TRUE(list.Add(65));
    EXPECT_EQ(list.aIndex[63], 65);
    SSubscriptionList negative;
    // A negative count is treated as an empty list, so one Add makes it 1.
    negative.iCount = -3;
    EXPECT_TRUE(negative.Add(4));
    EXPECT_EQ(negative.iCount, 1);
}
}  // namespace
