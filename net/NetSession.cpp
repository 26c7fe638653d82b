#include "net/NetSession.h"

#include "BaseLib/TraceF.h"
#include "logic/PlayerManager.h"
#include "net/NetWire.h"
#include "platform/Signalry/ISignalry.h"

namespace
{
// The tick that stamps new commands: the event library's time source.
uint32_t StampingTick()
{
    return g_pSignalry && g_pSignalry->m_pTimeSource ? *g_pSignalry->m_pTimeSource : 0;
}
}  // namespace

CNetSession::CNetSession(bool network) : m_byNetwork(network ? 1 : 0)
{
    if (network)
    {
        TraceF("session: this build has no networked session; the transport is missing");
        m_byTransportError = 1;
    }
}

bool CNetSession::InstallQueue(std::unique_ptr<CLogicEventQueue> queue)
{
    if (m_pQueue || !queue)
        return false;
    m_pQueue = std::move(queue);
    return true;
}

bool CNetSession::QueueLogicEvent(CSgn_Logic& command, bool computerPlayer)
{
    if (computerPlayer && m_pQueue)
    {
        // Every machine makes the computer players' commands itself.
        m_pQueue->AddEvent(command);
        return true;
    }
    m_Outgoing.emplace_back(command);
    return true;
}

bool CNetSession::AdvanceTick(bool execute)
{
    if (!m_pQueue)
        return false;
    CLogicEventQueue& queue = *m_pQueue;
    const int32_t current = queue.GetCurrentTick();
    const bool ahead = m_byNetwork ? current + queue.GetLead() > queue.GetSendTick()
                                   : current + 1 >= queue.GetSendTick();
    if (ahead)
    {
        SendTickEvents();
        queue.SetSendTick(queue.GetSendTick() + 1);
        return false;
    }
    if (!queue.IsRowDelivered(0))
    {
        TraceF("session: tick %d advanced with commands undelivered", current);
        return false;
    }
    if (!execute)
        return true;
    queue.AdvanceRow();
    queue.SetCurrentTick(current + 1);
    queue.SetSendTick(queue.GetSendTick() + 1);
    return true;
}

bool CNetSession::SendTickEvents()
{
    const uint32_t tick = StampingTick();
    if ((tick & uint32_t(m_iTickMask)) != 0 || !m_pQueue)
        return true;
    const int column = g_cPlayerManager.GetLocalPlayer() - 1;
    size_t bytes = NetWire::TICK_RECORD_HEAD_BYTES;
    int packed = 0;
    while (!m_Outgoing.empty() && size_t(packed) < MAX_TICK_COMMANDS &&
           NetWire::TickEventFits(bytes, m_Outgoing.front().Get().m_uIdBytes))
    {
        CSgn_Logic command = m_Outgoing.front().Release();
        m_Outgoing.pop_front();
        bytes += NetWire::EVENT_RECORD_BYTES + command.m_uIdBytes;
        command.m_uTimeStamp = tick;
        m_pQueue->AddEvent(command);
        ++packed;
    }
    m_pQueue->SetExpectedCount(int32_t(tick), column, packed);
    return true;
}

CSgn_Logic CNetSession::PopDueEvent() { return m_pQueue ? m_pQueue->PopDueEvent() : CSgn_Logic(); }
