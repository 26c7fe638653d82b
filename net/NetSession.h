#pragma once
// The session of one machine, as far as a game without network runs it:
// the lock-step queue, the commands of this machine's person waiting for
// the next tick that carries commands, and the gate the running game asks
// before each logic tick. The networked session (peers, lobby, tick
// messages) builds on this.

#include "net/LogicEventQueue.h"
#include "net/QueuedLogicEvent.h"

#include <cstdint>
#include <deque>
#include <memory>

class CNetSession
{
public:
    static constexpr size_t MAX_TICK_COMMANDS = 15;

    // With network the session needs its networked half, which this one
    // lacks: it reports a transport error.
    explicit CNetSession(bool network);
    virtual ~CNetSession() = default;

    bool HasTransportError() const { return m_byTransportError != 0; }
    bool IsNetwork() const { return m_byNetwork != 0; }

    // Takes the queue unless one is installed already (false then).
    bool InstallQueue(std::unique_ptr<CLogicEventQueue> queue);
    CLogicEventQueue* GetQueue() { return m_pQueue.get(); }
    // Only ticks whose number ANDed with it is 0 carry commands.
    void SetTickMask(int mask) { m_iTickMask = mask; }
    int GetTickMask() const { return m_iTickMask; }

    bool Update() { return true; }
    // Takes the command and its ids: a computer player's straight into its
    // column at its stamp, the person's into the outgoing list for the next
    // tick that carries commands.
    bool QueueLogicEvent(CSgn_Logic& command, bool computerPlayer);
    // Whether a tick may run; with execute, the queue moves on to it.
    bool AdvanceTick(bool execute);
    // Files the waiting commands (at most 15, as much as a tick message
    // holds) at the tick that stamps new commands.
    bool SendTickEvents();
    CSgn_Logic PopDueEvent();
    int32_t GetCurrentTick() const { return m_pQueue ? m_pQueue->GetCurrentTick() : 0; }
    int32_t GetSendTick() const { return m_pQueue ? m_pQueue->GetSendTick() : 0; }
    size_t GetOutgoingCount() const { return m_Outgoing.size(); }
    const std::deque<CQueuedLogicEvent>& GetOutgoing() const { return m_Outgoing; }

private:
    uint8_t m_byNetwork;
    uint8_t m_byTransportError = 0;
    int m_iTickMask = 0;
    std::unique_ptr<CLogicEventQueue> m_pQueue;
    std::deque<CQueuedLogicEvent> m_Outgoing;
};
