#pragma once
// Every screen of the program is a game state: it lives while its screen
// is shown, is updated once a main-loop pass and sees the events the
// shell's handle leaves. States never call one another: one that hands
// over appends {factory, parameter} entries to the state queue and sets
// the pending-switch flag, and the next pass performs the switch — one
// entry a switch, the rest waiting for the next flag.

#include <cstdint>
#include <list>
#include <memory>

class CSgn_Event;
class ISignalry;

class CGameState
{
public:
    virtual ~CGameState() = default;
    // Once a pass; false ends the program.
    virtual bool Update() { return false; }
    // True when the state used the event.
    virtual bool HandleEvent(const CSgn_Event&) { return false; }
};

// A state's one factory: a new state for the parameter, or null, which
// ends the program at that switch.
using TStateFactory = std::unique_ptr<CGameState> (*)(int32_t parameter);

struct SStateQueueEntry
{
    TStateFactory m_pFactory = nullptr;
    int32_t m_iParameter = 0;
};

// The program-wide queue, the current state and the pending-switch flag.
class CGameStateMachine
{
public:
    using TQueue = std::list<SStateQueueEntry>;

    // Empties the queue, clears the flag; the current state stays.
    void Reset();
    // Inserts before the position (every caller passes End(): appended).
    void StateQueueInsert(TQueue::const_iterator position, const SStateQueueEntry& entry);
    TQueue::const_iterator End() const { return m_Queue.cend(); }
    size_t GetQueueCount() const { return m_Queue.size(); }
    void SetPendingSwitch() { m_bPendingSwitch = true; }
    bool IsSwitchPending() const { return m_bPendingSwitch; }

    // The switch of a pass, when one is pending: the flag cleared and the
    // event library blocked, the current state deleted; an empty queue or
    // a null state ends the program (false, the library left blocked);
    // else the first entry's state is current and the library unblocked.
    bool SwitchIfPending(ISignalry* events);
    // The current state's update; true without a current state.
    bool UpdateCurrent();
    // A main-loop pass's share: the pending switch, then the update;
    // false ends the program.
    bool Pass(ISignalry* events) { return SwitchIfPending(events) && UpdateCurrent(); }
    // The event for the current state; not used without one.
    bool HandleEvent(const CSgn_Event& event);
    CGameState* GetCurrent() const { return m_pCurrent.get(); }
    // Deletes the current state (the shut-down's step).
    void DeleteCurrent() { m_pCurrent.reset(); }

private:
    TQueue m_Queue;
    std::unique_ptr<CGameState> m_pCurrent;
    bool m_bPendingSwitch = false;
};

CGameStateMachine& GetGameStateMachine();
