/*
 * Carries out the hand-over between screens: other code queues factory entries and sets the
 * pending flag, and SwitchIfPending replaces the current state before UpdateCurrent reaches it.
 */
#include "Main/GameState.h"

#include "platform/Signalry/ISignalry.h"

void CGameStateMachine::Reset()
{
    m_Queue.clear();
    m_bPendingSwitch = false;
}

void CGameStateMachine::StateQueueInsert(TQueue::const_iterator position, const SStateQueueEntry& entry)
{
    m_Queue.insert(position, entry);
}

bool CGameStateMachine::SwitchIfPending(ISignalry* events)
{
    if (!m_bPendingSwitch)
        return true;
    // Cleared before the old state is deleted and the new one made, so a switch that either of
    // them requests meanwhile waits for the next pass.
    m_bPendingSwitch = false;
    if (events)
        events->m_byBlocking = 1;
    m_pCurrent.reset();
    if (m_Queue.empty())
        return false;
    const SStateQueueEntry entry = m_Queue.front();
    m_Queue.pop_front();
    m_pCurrent = entry.m_pFactory ? entry.m_pFactory(entry.m_iParameter) : nullptr;
    if (!m_pCurrent)
        return false;
    if (events)
        events->m_byBlocking = 0;
    return true;
}

bool CGameStateMachine::UpdateCurrent() { return m_pCurrent ? m_pCurrent->Update() : true; }

bool CGameStateMachine::HandleEvent(const CSgn_Event& event)
{
    return m_pCurrent ? m_pCurrent->HandleEvent(event) : false;
}

CGameStateMachine& GetGameStateMachine()
{
    static CGameStateMachine s_Machine;
    return s_Machine;
}
