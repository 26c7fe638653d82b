// The state queue and the pending switch, with states that write down
// what happens to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Main/GameState.h"
#include "platform/Signalry/HeadlessSignalry.h"

namespace
{
std::vector<std::string> g_Log;
CGameStateMachine* g_pMachine = nullptr;
CHeadlessSignalry* g_pEvents = nullptr;

// Parameter: what the state does. 0 nothing; 1 hands over at its first
// update; 2 ends the program at its update; 3 sends an event from its
// constructor.
class CScriptedState : public CGameState
{
public:
    explicit CScriptedState(int32_t parameter) : m_iParameter(parameter)
    {
        g_Log.push_back("made " + std::to_string(parameter));
        if (parameter == 3 && g_pEvents)
            g_pEvents->SendAMessage(CSgn_Event(77, 0, 0));
    }
    ~CScriptedState() override { g_Log.push_back("gone " + std::to_string(m_iParameter)); }
    bool Update() override
    {
        g_Log.push_back("update " + std::to_string(m_iParameter));
        if (m_iParameter == 1)
            g_pMachine->SetPendingSwitch();
        return m_iParameter != 2;
    }
    bool HandleEvent(const CSgn_Event& event) override
    {
        g_Log.push_back("event " + std::to_string(event.m_uType));
        return event.m_uType == 77;
    }

private:
    int32_t m_iParameter;
};

std::unique_ptr<CGameState> MakeScripted(int32_t parameter) { return std::make_unique<CScriptedState>(parameter); }
std::unique_ptr<CGameState> MakeNothing(int32_t) { return nullptr; }

// The shell's handle in small: every event to the current state.
class CToState : public ISgn_Handle
{
public:
    bool HandleEvent(const CSgn_Event& event) override { return g_pMachine->HandleEvent(event); }
};

class StateQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Log.clear();
        g_pMachine = &m_Machine;
        g_pEvents = &m_Events;
        m_Events.RegisterHandle(&m_Handle);
    }
    void TearDown() override
    {
        m_Events.UnRegisterHandle(&m_Handle);
        g_pMachine = nullptr;
        g_pEvents = nullptr;
    }
    void Queue(TStateFactory factory, int32_t parameter)
    {
        m_Machine.StateQueueInsert(m_Machine.End(), {factory, parameter});
    }
    CGameStateMachine m_Machine;
    CHeadlessSignalry m_Events;
    CToState m_Handle;
};

TEST_F(StateQueue, OneEntryASwitchTheNextWhenTheStateAsks)
{
    Queue(MakeScripted, 1);
    Queue(MakeScripted, 0);
    m_Machine.SetPendingSwitch();
    ASSERT_TRUE(m_Machine.Pass(&m_Events));
    // The first state asks in its update, and still had it; the switch
    // waits for the next pass.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"made 1", "update 1"}));
    EXPECT_EQ(m_Machine.GetQueueCount(), 1u);
    ASSERT_TRUE(m_Machine.Pass(&m_Events));
    EXPECT_EQ(g_Log, (std::vector<std::string>{"made 1", "update 1", "gone 1", "made 0", "update 0"}));
    ASSERT_TRUE(m_Machine.Pass(&m_Events));  // no flag: no switch
    EXPECT_EQ(g_Log.back(), "update 0");
    EXPECT_EQ(m_Machine.GetQueueCount(), 0u);
    EXPECT_EQ(m_Events.m_byBlocking, 0);
}

TEST_F(StateQueue, EndsOfTheProgram)
{
    struct SCase
    {
        const char* m_pName;
        std::vector<SStateQueueEntry> m_Queued;
        bool m_bFlag;
        int m_iPassesBeforeEnd;  // passes that go on before the one that ends
        bool m_bBlockedAfter;
    };
    const SCase cases[] = {
        {"the flag with an empty queue", {}, true, 0, true},
        {"an update that ends, entries waiting", {{MakeScripted, 2}, {MakeScripted, 0}}, true, 0, false},
        {"a factory without a state", {{MakeNothing, 0}, {MakeScripted, 0}}, true, 0, true},
        {"no flag, no state: the passes go on", {{MakeScripted, 0}}, false, -1, false},
    };
    for (const SCase& c : cases)
    {
        CGameStateMachine machine;
        g_pMachine = &machine;
        m_Events.m_byBlocking = 0;
        for (const SStateQueueEntry& e : c.m_Queued)
            machine.StateQueueInsert(machine.End(), e);
        if (c.m_bFlag)
            machine.SetPendingSwitch();
        int passes = 0;
        while (passes < 3 && machine.Pass(&m_Events))
            ++passes;
        if (c.m_iPassesBeforeEnd < 0)
            EXPECT_EQ(passes, 3) << c.m_pName;
        else
            EXPECT_EQ(passes, c.m_iPassesBeforeEnd) << c.m_pName;
        EXPECT_EQ(m_Events.m_byBlocking != 0, c.m_bBlockedAfter) << c.m_pName;
    }
    g_pMachine = &m_Machine;
}

TEST_F(StateQueue, EventsReachTheCurrentStateAndNoneWhileASwitchRuns)
{
    // No state: not used.
    EXPECT_FALSE(m_Events.SendAMessage(CSgn_Event(77, 0, 0)));
    // The state made in a switch sends from its constructor: held back.
    Queue(MakeScripted, 3);
    m_Machine.SetPendingSwitch();
    ASSERT_TRUE(m_Machine.Pass(&m_Events));
    EXPECT_EQ(g_Log, (std::vector<std::string>{"made 3", "update 3"}));
    // Once the switch is over the state sees events; one it does not use
    // is reported as not used.
    EXPECT_TRUE(m_Events.SendAMessage(CSgn_Event(77, 0, 0)));
    EXPECT_FALSE(m_Events.SendAMessage(CSgn_Event(78, 0, 0)));
    EXPECT_EQ(g_Log.back(), "event 78");
}
}  // namespace
