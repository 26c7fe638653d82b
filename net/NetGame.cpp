/*
 * Connects the running game with its multiplayer session. Commands enter through SendLogicCommand
 * or SendLogicEvent, are stamped and handed to the session, and come back through
 * DeliverLogicEvents, which passes what is due to the event library. StartSession creates the
 * session and, for a local game, the lock-step queue; until that queue exists, restored commands
 * wait in m_Restored.
 */
#include "net/NetGame.h"

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "libs/support/Tallowkit.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "net/NetConfig.h"
#include "platform/os/Time.h"

#include <utility>

CNetGame* g_pNetGame = nullptr;

CNetGame::CNetGame(bool network) : m_bNetwork(network)
{
    TServiceSlot<ILogicCommandPort>::Install(this);
    TServiceSlot<INetSessionQuery>::Install(&m_Query);
}

CNetGame::~CNetGame()
{
    TServiceSlot<INetSessionQuery>::Remove(&m_Query);
    TServiceSlot<ILogicCommandPort>::Remove(this);
}

bool CNetGame::StartSession(bool host, bool direct, int testPlayers, const char* descriptionFile)
{
    m_byHost = host ? 1 : 0;
    // Made once: a later call changes the host flag but keeps the session with its context and any
    // queue it has.
    if (!m_pSession)
    {
        // The program's own description and clock; the link comes with the
        // networked start.
        SSessionContext context;
        context.m_pDescription = g_pGameType;
        context.m_Clock = [] { return ksos::TickCount(); };
        // Read anew at each call, since the time source can appear after the session does; until
        // then the tick is 0.
        context.m_StampingTick = [] {
            return g_pSignalry && g_pSignalry->m_pTimeSource ? *g_pSignalry->m_pTimeSource : 0u;
        };
        context.m_LocalPlayer = [] { return g_cPlayerManager.GetLocalPlayer(); };
        m_pSession = std::make_unique<CNetSession>(m_bNetwork, std::move(context));
    }
    if (m_pSession->HasTransportError())
        return false;
    TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Network:\t\t   %s", host ? "Host" : "Client");
    if (descriptionFile || m_bNetwork || testPlayers == 0)
    {
        // Hosting and joining belong to the networked session.
        TraceF("session: no networked session to %s (%s)", host ? "host" : "join", direct ? "direct" : "lobby");
        return true;
    }
    const int32_t start = g_pGameType ? g_pGameType->m_iStartingTick : 0;
    auto queue = CLogicEventQueue::Create(testPlayers, 0, start, 0, [] { return ksos::TickCount(); });
    if (!queue)
    {
        TraceF("session: no lock-step queue for %d players", testPlayers);
        return false;
    }
    // Mask 0 lets every tick carry commands; a mask of 1 would leave out the odd ones.
    m_pSession->SetTickMask(0);
    m_pSession->InstallQueue(std::move(queue));
    // Only now is there a queue to file into; exchange empties m_Restored first, so the loaded
    // commands are filed once.
    RestoreWaitingCommands(std::exchange(m_Restored, {}));
    return true;
}

std::vector<ILogicCommandPort::SWaitingCommand> CNetGame::GetWaitingCommands() const
{
    std::vector<SWaitingCommand> waiting;
    if (m_bNetwork || !m_pSession)
        return waiting;
    const auto keep = [&](const CSgn_Logic& command) {
        SWaitingCommand entry{command, {}};
        if (command.m_pIds)
            entry.m_Ids.assign(command.m_pIds, command.m_pIds + command.GetIdCount());
        // The ids were copied into m_Ids; clearing the pointer keeps the snapshot from referring
        // to memory that belongs to the waiting command.
        entry.m_Command.m_pIds = nullptr;
        waiting.push_back(std::move(entry));
    };
    if (const CLogicEventQueue* queue = m_pSession->GetQueue())
        for (int row = 0; row < queue->GetRowCount(); ++row)
            for (int column = 0; column < queue->GetPlayerCount(); ++column)
            {
                const CLogicEventSlot& slot = *queue->GetSlot(row, column);
                for (int i = 0; i < slot.GetEventCount(); ++i)
                    keep(slot.GetEvent(i));
            }
    for (const CQueuedLogicEvent& entry : m_pSession->GetOutgoing())
        keep(entry.Get());
    return waiting;
}

void CNetGame::RestoreWaitingCommands(const std::vector<SWaitingCommand>& commands)
{
    CLogicEventQueue* queue = m_pSession ? m_pSession->GetQueue() : nullptr;
    if (!queue)
    {
        // Without a queue the commands are appended, so several calls add up until StartSession
        // files them.
        m_Restored.insert(m_Restored.end(), commands.begin(), commands.end());
        return;
    }
    for (const SWaitingCommand& waiting : commands)
    {
        CSgn_Logic command = waiting.m_Command;
        command.m_pIds = nullptr;
        command.SetIds(waiting.m_Ids.data(), waiting.m_Ids.size());
        queue->AddEvent(command);
    }
}

bool CNetGame::Update() { return m_bNetwork && m_pSession ? m_pSession->Update() : true; }

bool CNetGame::SendLogicCommand(uint32_t type, uint32_t param1, uint32_t param2, int player)
{
    CSgn_Logic command(type, int32_t(param1), int32_t(param2), uint8_t(player));
    command.m_uTimeStamp = g_pSignalry && g_pSignalry->m_pTimeSource ? *g_pSignalry->m_pTimeSource : 0;
    // False means the session did not take the command, so its ids are still to be freed here.
    if (!SendLogicEvent(command, false))
        command.FreeIds();
    return true;
}

bool CNetGame::SendLogicEvent(CSgn_Logic& command, bool computerPlayer)
{
    if (!m_pSession)
        return false;
    // A removal passes even though its player may no longer take part; any other command of such a
    // player ends here, yet counts as taken.
    if (!g_cPlayerManager.IsPlayer(command.m_byPlayer) && command.m_uType != PLAYER_REMOVAL)
    {
        // A player who does not take part commands nothing.
        command.FreeIds();
        return true;
    }
    command.m_uTimeStamp = GetSendTick();
    command.m_byFlag = 0;
    command.m_byAfterPlayer = computerPlayer ? COMPUTER_PLAYER_MARK : 0;
    return m_pSession->QueueLogicEvent(command, computerPlayer);
}

uint32_t CNetGame::GetSendTick() const
{
    // The game info record's send tick wins over the session's own while the record exists.
    if (g_pGameInfoRecord)
        return g_pGameInfoRecord->m_uSendTick;
    return m_pSession ? uint32_t(m_pSession->GetSendTick()) : 0;
}

int CNetGame::DelayResendTimers()
{
    CLogicEventQueue* queue = m_pSession ? m_pSession->GetQueue() : nullptr;
    if (!queue)
        return 0;
    const int pause = GetNetConfig().m_iResendPause;
    queue->DelayResendTimers(queue->GetPlayerCount(), uint32_t(pause));
    return pause;
}

bool CNetGame::SendLogicEventToPlayers(const CSgn_Logic& event, uint8_t mask)
{
    TraceF("session: event %u to the players of mask %02x", event.m_uType, unsigned(mask));
    const int local = g_cPlayerManager.GetLocalPlayer();
    // Player n owns bit n - 1: for local player 3 the mask must contain 0x04. Numbers outside 1 to
    // 8 have no bit in the byte.
    if (local < 1 || local > 8 || !(mask & (1u << (local - 1))))
        return true;
    CSgn_Logic copy = event;
    // The copy must not share the caller's ids; it gets its own through SetIds, and those are
    // freed below if nobody takes the event.
    copy.m_pIds = nullptr;
    copy.m_uIdBytes = 0;
    if (event.m_pIds)
        copy.SetIds(event.m_pIds, event.GetIdCount());
    if (!g_pSignalry || !g_pSignalry->SendAMessage(copy))
        copy.FreeIds();
    return true;
}

CSgn_Logic CNetGame::PopDueLogicEvent() { return m_pSession ? m_pSession->PopDueEvent() : CSgn_Logic(); }

bool CNetGame::DeliverLogicEvents()
{
    if (m_bNetwork)
        Update();
    // An event of player 0 is the sign that nothing more is due. A command the library does not
    // take is freed in the loop, as nobody else holds it.
    for (CSgn_Logic due = PopDueLogicEvent(); due.m_byPlayer != 0; due = PopDueLogicEvent())
    {
        if (g_pSignalry && g_pSignalry->SendAMessage(due))
            continue;
        TraceF("session: command %u of player %u at tick %u found no taker", due.m_uType, unsigned(due.m_byPlayer),
               due.m_uTimeStamp);
        due.FreeIds();
    }
    return true;
}
