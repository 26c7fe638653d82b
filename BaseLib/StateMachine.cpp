/*
 * Maps a state and an event to an action and a next state through a hash table with linear
 * probing, and drives the owner from an event queue. Adding and finding probe from the same first
 * slot, so of two entries for one pair the earlier one is found. An action of -1 marks a slot as
 * free.
 */
#include "BaseLib/StateMachine.h"

// A capacity of zero or less gives a table that accepts no transitions, so each event goes to the
// default handler.
CStateMachine::CStateMachine(IStateMachineOwner* pOwner, int32_t iCapacity, int32_t iStartState)
    : m_iCapacity(iCapacity > 0 ? iCapacity : 0),
      m_pTransitions(new STransition[m_iCapacity > 0 ? m_iCapacity : 1]),
      m_iState(iStartState),
      m_pOwner(pOwner)
{
}

int32_t CStateMachine::FirstSlot(int32_t iState, int32_t iEvent) const
{
    // With 100 slots, state 3 and event 2 give key 515 and slot 15; state -1 and event 0 give
    // remainder -1, which becomes slot 99. The capacity must not be zero here; both callers check
    // that first.
    const int64_t iKey = static_cast<int64_t>(iState) + static_cast<int64_t>(iEvent) * 256;
    const int64_t iSlot = iKey % m_iCapacity;
    return static_cast<int32_t>(iSlot < 0 ? iSlot + m_iCapacity : iSlot);
}

int32_t CStateMachine::FindFreeSlot(int32_t iState, int32_t iEvent) const
{
    if (m_iCapacity == 0)
        return -1;
    int32_t iSlot = FirstSlot(iState, iEvent);
    for (int32_t iProbe = 0; iProbe <= m_iCapacity; ++iProbe)
    {
        if (m_pTransitions[iSlot].iAction == -1)
            return iSlot;
        iSlot = iSlot + 1 == m_iCapacity ? 0 : iSlot + 1;
    }
    return -1;
}

int32_t CStateMachine::FindTransition(int32_t iEvent) const
{
    if (m_iCapacity == 0)
        return -1;
    int32_t iSlot = FirstSlot(m_iState, iEvent);
    for (int32_t iProbe = 0; iProbe <= m_iCapacity; ++iProbe)
    {
        const STransition& t = m_pTransitions[iSlot];
        // A free slot does not end the search. Event -1 in state -1 matches an unused slot, which
        // HandleEvent recognises by its action.
        if (t.iState == m_iState && t.iEvent == iEvent)
            return iSlot;
        iSlot = iSlot + 1 == m_iCapacity ? 0 : iSlot + 1;
    }
    return -1;
}

int32_t CStateMachine::AddTransition(int32_t iState, int32_t iNextState, int32_t iEvent, int32_t iAction)
{
    const int32_t iSlot = FindFreeSlot(iState, iEvent);
    if (iSlot != -1)
        m_pTransitions[iSlot] = STransition{iState, iNextState, iEvent, iAction};
    return iSlot;
}

void CStateMachine::QueueEvent(int32_t iEvent, intptr_t iData)
{
    m_queEvents.push_back(SEvent{iEvent, iData});
}

bool CStateMachine::HandleEvent(int32_t iEvent, intptr_t iData)
{
    QueueEvent(iEvent, iData);
    if (m_bHandling)
        return true;
    m_bHandling = true;
    bool bResult = false;
    try
    {
        while (!m_queEvents.empty())
        {
            const SEvent event = m_queEvents.front();
            const int32_t iSlot = FindTransition(event.iEvent);
            if (iSlot == -1 || m_pTransitions[iSlot].iAction == -1)
                bResult = m_pOwner->HandleDefaultEvent(event.iEvent);
            else
            {
                const STransition transition = m_pTransitions[iSlot];
                bResult = m_pOwner->RunStateAction(transition.iAction, event.iData);
                // The state moves only after the action returns: the action still sees the old
                // state, and one that throws leaves it unchanged.
                m_iState = transition.iNextState;
            }
            m_queEvents.pop_front();
        }
    }
    catch (...)
    {
        // The queue is empty whenever HandleEvent returns, a throwing action too.
        m_queEvents.clear();
        m_bHandling = false;
        throw;
    }
    m_bHandling = false;
    return bResult;
}
