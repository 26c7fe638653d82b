#pragma once
// A small event-driven state machine. The owner fills a table of
// transitions (state, event -> next state, action) once; each handled event
// runs the owner's action of the matching transition and moves to its next
// state, or goes to the owner's default handler. Events raised while an
// event is handled are queued and handled in order by the same call.

#include <cstdint>
#include <deque>
#include <memory>

// The owner's actions: entry 0 of its table is the default handler, which
// receives the event number; action n (n >= 1) receives the event's data.
class IStateMachineOwner
{
public:
    virtual ~IStateMachineOwner() = default;
    virtual bool HandleDefaultEvent(int32_t iEvent) = 0;
    virtual bool RunStateAction(int32_t iAction, intptr_t iData) = 0;
};

class CStateMachine
{
public:
    CStateMachine(IStateMachineOwner* pOwner, int32_t iCapacity, int32_t iStartState);
    CStateMachine(const CStateMachine&) = delete;
    CStateMachine& operator=(const CStateMachine&) = delete;

    // The slot used, or -1 when the table has no free slot.
    int32_t AddTransition(int32_t iState, int32_t iNextState, int32_t iEvent, int32_t iAction);
    void QueueEvent(int32_t iEvent, intptr_t iData);
    // Queues the event and handles the whole queue; the result of the last
    // handled event. Called from inside an action it only queues the event
    // (handled after the current one) and returns true, so an action can
    // never handle an event inside the handling of another.
    bool HandleEvent(int32_t iEvent, intptr_t iData);

    int32_t GetState() const { return m_iState; }

private:
    struct STransition
    {
        int32_t iState = -1;
        int32_t iNextState = -1;
        int32_t iEvent = -1;
        int32_t iAction = -1;
    };
    struct SEvent
    {
        int32_t iEvent;
        intptr_t iData;
    };

    // First probed slot: (state + event * 256) modulo capacity, taken in
    // 64 bits and always in 0 .. capacity - 1, negative keys too.
    int32_t FirstSlot(int32_t iState, int32_t iEvent) const;
    int32_t FindFreeSlot(int32_t iState, int32_t iEvent) const;
    int32_t FindTransition(int32_t iEvent) const;

    int32_t m_iCapacity;
    std::unique_ptr<STransition[]> m_pTransitions;
    int32_t m_iState;
    std::deque<SEvent> m_queEvents;
    IStateMachineOwner* m_pOwner;
    bool m_bHandling = false;
};
