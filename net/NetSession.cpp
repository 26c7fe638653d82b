/*
 * Runs a multiplayer session as a state machine whose numbered actions are methods of CNetSession.
 * Update drives it: Receive passes each payload to Filter, which checks sender and record and
 * hands the message to the machine, and the action reads it back through Inbound. Timers and local
 * requests enter the same machine as events. This machine's commands wait in m_Outgoing until
 * SendTickEvents files them in the lock-step queue and sends them to the peers, while
 * FileTickEvents files what the peers sent. AdvanceTick decides when the next tick may run, and
 * PopDueEvent hands out its commands.
 */
#include "net/NetSession.h"

#include "BaseLib/TraceF.h"
#include "WorldCore/GameType.h"
#include "net/NetConfig.h"
#include "net/SocketTransport.h"

#include <algorithm>
#include <utility>

namespace
{

template <size_t N>
bool IsOneOf(uint16_t id, const uint16_t (&ids)[N])
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Taken from any sender: searches, joins and what answers them.
constexpr uint16_t ANY_SENDER[] = {1001, 1013, 1022, 1023, 1032, 1038, 1048};
// Sent by the host only.
constexpr uint16_t HOST_ONLY[] = {1017, 1019, 1025, 1026, 1033, 1034, 1043, 1053};
// Sent by the machines of a game to each other.
constexpr uint16_t PEER_ONLY[] = {1018, 1036, 1039, 1040, 1041, 1042, 1047, 1052, 1054, 1055};
// Accepted by older programs while running, sent by none.
constexpr uint16_t NEVER_SENT[] = {1005, 1021};

// The commands a tick message carries: the ring's and the player events
// that travel with them.
bool IsTickCommand(uint32_t type)
{
    return (type >= 5001 && type <= 5050) || type == 4002 || type == 4003 || type == 4006 || type == 4008;
}

constexpr uint32_t CHAT_EVENT = 4005;
constexpr uint32_t LAG_EVENT = 4007;
constexpr uint32_t MISSING_PLAYER_NOTICE = 4009;

const char* DropText(ESessionDrop reason)
{
    switch (reason)
    {
    case ESessionDrop::OWN_ADDRESS: return "one of this machine's own";
    case ESessionDrop::NO_MESSAGE: return "no message id";
    case ESessionDrop::UNKNOWN_ID: return "an id no machine sends";
    case ESessionDrop::NEVER_SENT: return "a message no machine sends";
    case ESessionDrop::STRANGER: return "from a stranger";
    case ESessionDrop::NOT_FROM_HOST: return "only the host sends it";
    case ESessionDrop::MALFORMED: return "its record does not read";
    case ESessionDrop::FORGED_PLAYER: return "in another player's name";
    case ESessionDrop::TICK_RANGE: return "its tick is out of range";
    case ESessionDrop::TICK_COMPLETE: return "its tick is complete already";
    case ESessionDrop::EVENT_KIND: return "a command of a kind not taken";
    case ESessionDrop::COUNT: break;
    }
    return "?";
}

// Drops traced one by one before only the counters go on.
constexpr uint64_t TRACED_DROPS = 16;
}  // namespace

CNetSession::CNetSession(bool network) : CNetSession(network, SSessionContext{}) {}

// Whatever keeps the transport from working is traced and kept in m_byTransportError; the
// constructor still completes, so the creator must ask for the error before going on.
CNetSession::CNetSession(bool network, SSessionContext context)
    : m_Context(std::move(context)),
      m_pActions(std::make_unique<TAction[]>(ACTION_SLOTS)),
      m_byNetwork(network ? 1 : 0)
{
    FillActionTable();
    m_pMachine = std::make_unique<CStateMachine>(this, SESSION_MACHINE_CAPACITY, NS_IDLE);
    for (const SSessionTransition& row : SESSION_TRANSITIONS)
        if (m_pMachine->AddTransition(row.m_iState, row.m_iNextState, row.m_iEvent, row.m_iAction) < 0)
            TraceF("session: no room for the transition %d/%d", row.m_iState, row.m_iEvent);
    if (!network)
        return;
    if (!m_Context.m_pLink)
    {
        TraceF("session: no datagram link; the transport is missing");
        m_byTransportError = 1;
        return;
    }
    m_pTransport = CreateSocketTransport(*m_Context.m_pLink, Config());
    if (!m_pTransport)
    {
        TraceF("session: the socket library is not loaded; the transport is missing");
        m_byTransportError = 1;
    }
    else if (m_pTransport->HasError())
    {
        TraceF("session: the transport failed: %s", m_pTransport->GetErrorText().c_str());
        m_byTransportError = 1;
    }
}

CNetSession::~CNetSession() = default;

// Maps action numbers to methods. Numbers the transition table uses but that got no method are
// noted in m_NotBuilt, so RunStateAction can tell them from numbers no transition uses.
void CNetSession::FillActionTable()
{
    for (int i = 0; i < ACTION_SLOTS; ++i)
        m_pActions[i] = nullptr;
    m_pActions[0] = &CNetSession::Ignore;
    m_pActions[1] = &CNetSession::HostLobby;
    m_pActions[2] = &CNetSession::JoinLobby;
    m_pActions[3] = &CNetSession::Ignore;
    m_pActions[24] = &CNetSession::Ignore;
    m_pActions[36] = &CNetSession::Ignore;
    m_pActions[50] = &CNetSession::HostDirect;
    m_pActions[51] = &CNetSession::JoinDirect;
    m_pActions[16] = &CNetSession::JoinCheck;
    m_pActions[18] = &CNetSession::HostLoading;
    m_pActions[19] = &CNetSession::StartRunning;
    m_pActions[23] = &CNetSession::SetUpPeers;
    m_pActions[26] = &CNetSession::ClientLoading;
    m_pActions[28] = &CNetSession::ClientLoaded;
    m_pActions[29] = &CNetSession::StartRunning;
    m_pActions[31] = &CNetSession::HostLoaded;
    m_pActions[58] = &CNetSession::Refused;
    m_pActions[47] = &CNetSession::DeliverAtOnce;
    m_pActions[48] = &CNetSession::AnswerWaiting;
    m_pActions[65] = &CNetSession::FileTickEvents;
    m_pActions[66] = &CNetSession::FileEmptyTick;
    for (const SSessionTransition& row : SESSION_TRANSITIONS)
        if (!m_pActions[row.m_iAction])
            m_NotBuilt.set(size_t(row.m_iAction));
}

uint32_t CNetSession::Now() const
{
    if (m_Context.m_Clock)
        return m_Context.m_Clock();
    return m_Context.m_pLink ? m_Context.m_pLink->Now() : 0;
}

const SNetConfig& CNetSession::Config() const { return m_Context.m_pConfig ? *m_Context.m_pConfig : GetNetConfig(); }

bool CNetSession::HostGame(bool direct)
{
    PostEvent(direct ? SE_HOST_DIRECT : SE_HOST_LOBBY);
    return true;
}

bool CNetSession::JoinGame(bool direct)
{
    PostEvent(direct ? SE_JOIN_DIRECT : SE_JOIN_LOBBY);
    return true;
}

bool CNetSession::PostEvent(int32_t event, intptr_t data) { return m_pMachine->HandleEvent(event, data); }

bool CNetSession::HandleDefaultEvent(int32_t) { return true; }

// True counts as handled. A built action gives its own answer, one noted in m_NotBuilt is traced
// and passes as done, and a number out of range or unknown to the transitions gives false.
bool CNetSession::RunStateAction(int32_t action, intptr_t data)
{
    if (action < 0 || action >= ACTION_SLOTS)
        return false;
    if (const TAction entry = m_pActions[action])
        return (this->*entry)(data);
    if (m_NotBuilt.test(size_t(action)))
        return NotBuilt(action);
    return false;
}

bool CNetSession::Ignore(intptr_t) { return true; }

bool CNetSession::HostLobby(intptr_t)
{
    // Update stays idle until this or m_byClient is set; the flag also makes IsHostAddress false
    // for every sender, so a host takes no host-only message.
    m_byHost = 1;
    return true;
}

bool CNetSession::JoinLobby(intptr_t)
{
    m_byClient = 1;
    m_pMachine->QueueEvent(SE_CLIENT_READY, 0);
    return true;
}

bool CNetSession::HostDirect(intptr_t)
{
    m_byHost = 1;
    m_pMachine->QueueEvent(SE_LOBBY_OPEN, 0);
    return true;
}

bool CNetSession::JoinDirect(intptr_t)
{
    m_byClient = 1;
    m_pMachine->QueueEvent(SE_CLIENT_READY, 0);
    return true;
}

// A received message's data is its inbound record, which lives while the
// filter hands it on; local events carry a small number or nothing.
const SInboundMessage* CNetSession::Inbound(intptr_t data, uint16_t id) const
{
    // The number is only compared with the address of the message being handed on, never used as a
    // pointer by itself, so a local event's 0 or 1 gives null. The id test keeps an action from
    // reading a message of another kind.
    if (!m_pInbound || data != reinterpret_cast<intptr_t>(m_pInbound))
        return nullptr;
    return m_pInbound->m_uId == id ? m_pInbound : nullptr;
}

bool CNetSession::JoinCheck(intptr_t data)
{
    if (!m_byNetwork)
    {
        m_pMachine->QueueEvent(SE_ALL_JOINED, 0);
        return true;
    }
    const SInboundMessage* message = Inbound(data, NetWire::JOIN_GAME);
    if (!message)
        return true;
    const uint32_t sender = message->m_uSender;
    const auto record = NetWire::ReadJoinGameRecord(message->m_Data);
    if (!record)
    {
        TraceF("session: a join from %s does not read: %s", GetAddressText(sender).c_str(), record.Reason());
        return true;
    }
    const NetWire::SProgramChecks& theirs = record.Value().m_Checks;
    const NetWire::SProgramChecks& ours = m_Context.m_LocalChecks;
    // The checks must match as a whole. Each difference gets its own trace line, but the sender
    // gets one refusal and no peer entry.
    if (theirs != ours)
    {
        if (theirs.m_uVersionHigh != ours.m_uVersionHigh || theirs.m_uVersionLow != ours.m_uVersionLow)
            TraceF("session: %s runs another version", GetAddressText(sender).c_str());
        if (theirs.m_uConfigChecksum != ours.m_uConfigChecksum)
            TraceF("session: %s differs in its configuration files", GetAddressText(sender).c_str());
        if (theirs.m_uStartResourcesChecksum != ours.m_uStartResourcesChecksum)
            TraceF("session: %s differs in its start resources", GetAddressText(sender).c_str());
        if (theirs.m_uGraphicsChecksum != ours.m_uGraphicsChecksum)
            TraceF("session: %s differs in its graphics", GetAddressText(sender).c_str());
        Send(sender, NetWire::VERSION_MISMATCH, {}, {}, true);
        return true;
    }
    // A client asks again every second while it is in its rejoin state, so a repeat must not add
    // the peer twice.
    if (m_Peers.Contains(sender))
        TraceF("session: %s joined already", GetAddressText(sender).c_str());
    else if (const int32_t slot = PlayerIndexOfAddress(sender); slot >= 0)
    {
        m_Peers.Add(sender, slot, Now());
        Send(sender, NetWire::JOIN_CONFIRMED, {}, {}, true);
        TraceF("session: %s joined in slot %d", GetAddressText(sender).c_str(), slot);
    }
    else
        TraceF("session: %s holds no slot of this game", GetAddressText(sender).c_str());
    // The peers leave out the host itself, hence the + 1: with 4 human slots the third peer
    // completes the game. The test also runs after a repeated join.
    if (m_Peers.GetCount() + 1 == CountHumanSlots())
        m_pMachine->QueueEvent(SE_ALL_JOINED, 0);
    return true;
}

// Has two jobs chosen by data: 1, which the rejoin timer posts, sends a join request to the host;
// any other value enters the other human machines of the description as peers.
bool CNetSession::SetUpPeers(intptr_t data)
{
    const CGameType* description = m_Context.m_pDescription;
    if (!description)
        return true;
    if (data == 1)
    {
        NetWire::SJoinGameRecord record;
        record.m_PlayerName = m_Context.m_PlayerName;
        record.m_uLocalAddress = GetLocalAddress();
        record.m_Checks = m_Context.m_LocalChecks;
        std::vector<uint8_t> bytes;
        NetWire::WriteJoinGameRecord(record, bytes);
        // The writer put the id first; Send adds it again.
        SendToHost(NetWire::JOIN_GAME, std::span<const uint8_t>(bytes).subspan(2), {}, true);
        return true;
    }
    // The host stays the description's: whoever sent last is nobody's host.
    for (int slot = 0; slot < SSessionContext::SLOTS; ++slot)
    {
        const uint32_t address = description->m_auSlotAddress[slot];
        // Kind 1 is a human slot. Slots without an address and this machine's own are left out, so
        // that SendToAllPeers does not send to itself.
        if (description->m_aiSlotKind[slot] == 1 && address != 0 && !IsLocalAddress(address))
        {
            m_Peers.Add(address, slot, Now());
            TraceF("session: peer %s in slot %d", GetAddressText(address).c_str(), slot);
        }
    }
    return true;
}

bool CNetSession::Refused(intptr_t data)
{
    // Only the host refuses a join.
    const SInboundMessage* message = Inbound(data, NetWire::VERSION_MISMATCH);
    if (!message || !IsHostAddress(message->m_uSender) || m_byRefused)
        return true;
    // Each retry is refused again; the player hears it once.
    m_byRefused = 1;
    TraceF("session: the host refused this program's version or data");
    if (m_Context.m_pEvents)
        m_Context.m_pEvents->ShowMessage(TEXT_VERSION_REFUSED, ESessionScreen::MAIN_MENU);
    return true;
}

// Repeated calls keep the existing queue and answer true. The player count, lead and starting tick
// come from the description; without one, or when Create gives no queue, the answer is false.
bool CNetSession::CreateQueue()
{
    const CGameType* description = m_Context.m_pDescription;
    if (m_pQueue || !description)
        return m_pQueue != nullptr;
    // The description's lead time, set from the session when it was made.
    const int32_t leadTime = description->m_iTimeDelay > 0 ? description->m_iTimeDelay : Config().m_iLeadTime;
    // Whole ticks only: a remainder below TICK_MS is lost. If the description gives no time, the
    // LeadTime setting counts, 800 ms by default.
    const int lead = leadTime / TICK_MS;
    const int mask = m_byNetwork ? NETWORK_TICK_MASK : 0;
    auto queue = CLogicEventQueue::Create(description->m_iPlayerCount, lead, description->m_iStartingTick, mask,
                                          [this] { return Now(); });
    if (!queue)
    {
        TraceF("session: no lock-step queue for %d players at lead %d", description->m_iPlayerCount, lead);
        return false;
    }
    for (int slot = 0; slot < SSessionContext::SLOTS; ++slot)
    {
        const int player = m_Context.m_abySlotPlayer[size_t(slot)];
        const int kind = description->m_aiSlotKind[slot];
        // Kinds 2 and 3 are played by the computer. Their columns are marked because every machine
        // makes those commands itself, and AnnounceTick refuses a message that claims such a
        // column. Players count from 1, columns from 0.
        if (player > 0 && (kind == 2 || kind == 3))
            queue->SetComputerControlled(player - 1, true);
    }
    m_iTickMask = mask;
    m_pQueue = std::move(queue);
    return true;
}

bool CNetSession::HostLoading(intptr_t)
{
    SendToAllPeers(NetWire::GAME_STARTING, {}, {}, true);
    CreateQueue();
    if (m_Context.m_pEvents)
        m_Context.m_pEvents->SendStateEvent(STATE_EVENT_LOAD);
    return true;
}

bool CNetSession::ClientLoading(intptr_t)
{
    CreateQueue();
    if (m_Context.m_pEvents)
        m_Context.m_pEvents->SendStateEvent(STATE_EVENT_LOAD);
    return true;
}

// The host counts this message in HostLoaded, where it marks the sender ready; a lost one would
// make the host wait for its start timeout, so it goes reliably.
bool CNetSession::ClientLoaded(intptr_t)
{
    if (!SendToHost(NetWire::CLIENT_LOADED, {}, {}, true))
        TraceF("session: the loaded message did not go out");
    return true;
}

bool CNetSession::HostLoaded(intptr_t data)
{
    // Only the first machine to finish sets the start time, and RunTimers measures the start
    // timeout from it. It is an optional, so a clock reading of 0 still counts as set.
    if (!m_uStartTime)
        m_uStartTime = Now();
    if (const SInboundMessage* message = Inbound(data, NetWire::CLIENT_LOADED))
    {
        m_Peers.SetReady(message->m_uSender, true);
        TraceF("session: %s loaded", GetAddressText(message->m_uSender).c_str());
    }
    else if (data == 0)
    {
        m_byLocalReady = 1;
        TraceF("session: this machine loaded");
    }
    if (!m_Peers.AllReady() || !m_byLocalReady)
    {
        TraceF("session: waiting for %s", m_byLocalReady ? "the clients" : "this machine");
        return true;
    }
    TraceF("session: every machine loaded; the game starts");
    SendToAllPeers(NetWire::START_GAME, {}, {}, true);
    m_pMachine->QueueEvent(SE_START_RUNNING, 0);
    return true;
}

bool CNetSession::StartRunning(intptr_t)
{
    // What waits for its acknowledgement (the start itself) still goes out.
    if (m_Context.m_pEvents)
        m_Context.m_pEvents->SendStateEvent(STATE_EVENT_RUN);
    return true;
}

// Notes for one sender how many commands a tick carries, which CheckTick later finds and takes as
// the sign of a repeat, and adds the sender's lead over the current tick to the sums CheckLag
// averages. False when the tick has no row or the column belongs to a computer player; the caller
// then files nothing.
bool CNetSession::AnnounceTick(const SInboundMessage& message, uint32_t tick, int count)
{
    const int column = message.m_iPlayer - 1;
    // Row 0 is the current tick: at tick 40 a message for tick 44 belongs in row 4.
    const CLogicEventSlot* slot = m_pQueue->GetSlot(int(int64_t(tick) - m_pQueue->GetCurrentTick()), column);
    if (!slot || slot->m_byComputerControlled)
        return false;
    m_pQueue->SetExpectedCount(int32_t(tick), column, count);
    m_aiLagSum[size_t(message.m_iSlot)] += int64_t(tick) - m_pQueue->GetCurrentTick();
    ++m_aiLagCount[size_t(message.m_iSlot)];
    return true;
}

// The filter let through only the sender's own ticks ahead of the current
// one and not yet complete, of command kinds a tick carries.
bool CNetSession::FileTickEvents(intptr_t data)
{
    const SInboundMessage* message = Inbound(data, NetWire::TICK_EVENTS);
    if (!message || !m_pQueue)
        return true;
    const NetWire::STickEvents& record = message->m_TickEvents;
    // The number is announced before the commands are filed; when it is refused, none of them may
    // reach the queue.
    if (!AnnounceTick(*message, record.m_uTick, int(record.m_Events.size())))
        return true;
    for (const NetWire::SWireEvent& event : record.m_Events)
    {
        CSgn_Logic command(event.m_uType, event.m_iParam1, event.m_iParam2, uint8_t(message->m_iPlayer));
        // The record's tick rules, not the time stamp each event brings along, so all commands of
        // a message run at the tick that was checked.
        command.m_uTimeStamp = record.m_uTick;
        command.m_byFlag = event.m_byFlag;
        std::copy(event.m_abyMoreFlags.begin(), event.m_abyMoreFlags.end(), command.m_abyMoreFlags);
        // Another machine never sends in a computer player's name.
        command.m_byAfterPlayer = 0;
        command.SetIds(event.m_Ids.data(), event.m_Ids.size());
        m_pQueue->AddEvent(command);
    }
    return true;
}

// A count of 0 is still a count: without it the lock-step would keep waiting for this player's
// commands.
bool CNetSession::FileEmptyTick(intptr_t data)
{
    const SInboundMessage* message = Inbound(data, NetWire::EMPTY_TICK);
    if (message && m_pQueue)
        AnnounceTick(*message, message->m_EmptyTick.m_uTick, 0);
    return true;
}

bool CNetSession::AnswerWaiting(intptr_t data)
{
    const SInboundMessage* message = Inbound(data, NetWire::WAITING);
    const int32_t slot = LocalPlayerIndex();
    if (!message || slot < 0)
        return true;
    std::vector<uint8_t> bytes;
    NetWire::WriteStillHere({uint8_t(slot)}, bytes);
    Send(message->m_uSender, NetWire::STILL_HERE, std::span<const uint8_t>(bytes).subspan(2), {}, false);
    return true;
}

// Passes by the queue: the event carries the current tick and goes straight to the game.
// CheckRecord has already limited it to chat, lag reports and missing-player notices.
bool CNetSession::DeliverAtOnce(intptr_t data)
{
    const SInboundMessage* message = Inbound(data, NetWire::LOGIC_EVENT);
    if (!message || !m_Context.m_pEvents)
        return true;
    const NetWire::SWireEvent& event = message->m_LogicEvent;
    CSgn_Logic delivered(event.m_uType, event.m_iParam1, event.m_iParam2, uint8_t(message->m_iPlayer));
    delivered.m_uTimeStamp = uint32_t(GetCurrentTick());
    delivered.m_byFlag = event.m_byFlag;
    delivered.SetIds(event.m_Ids.data(), event.m_Ids.size());
    m_Context.m_pEvents->DeliverAtOnce(delivered);
    return true;
}

// Reaches remote players of the mask over the wire and the local one through m_pEvents; bit n - 1
// stands for player n, so mask 0x05 means players 1 and 3. It answers true whether or not anybody
// was reached.
bool CNetSession::SendLogicEventToPlayers(const CSgn_Logic& event, uint8_t mask)
{
    TraceF("session: event %u to the players of mask %02x", event.m_uType, unsigned(mask));
    const int local = LocalPlayer();
    const CGameType* description = m_Context.m_pDescription;
    // Events marked as a computer player's stay off the wire, since every machine makes those
    // itself.
    if (m_byNetwork && description && event.m_byAfterPlayer == 0)
    {
        NetWire::SWireEvent wire;
        wire.m_uType = event.m_uType;
        wire.m_iParam1 = event.m_iParam1;
        wire.m_iParam2 = event.m_iParam2;
        wire.m_uTimeStamp = event.m_uTimeStamp;
        wire.m_byFlag = event.m_byFlag;
        wire.m_byPlayer = event.m_byPlayer;
        if (event.m_pIds)
            wire.m_Ids.assign(event.m_pIds, event.m_pIds + event.GetIdCount());
        std::vector<uint8_t> bytes;
        if (NetWire::WriteLogicEvent(NetWire::LOGIC_EVENT, wire, bytes))
            for (int slot = 0; slot < SSessionContext::SLOTS; ++slot)
            {
                const int player = m_Context.m_abySlotPlayer[size_t(slot)];
                // The test for a player below 1 must come before the shift: a slot without a
                // player holds 0 and would shift by -1.
                if (player < 1 || player == local || description->m_aiSlotKind[slot] != 1 ||
                    !(mask & (1u << (player - 1))))
                    continue;
                TraceF("session: event %u to player %d", event.m_uType, player);
                Send(description->m_auSlotAddress[slot], NetWire::LOGIC_EVENT,
                     std::span<const uint8_t>(bytes).subspan(2), {}, true);
            }
        else
            TraceF("session: event %u cannot go on the wire", event.m_uType);
    }
    if (local < 1 || local > 8 || !(mask & (1u << (local - 1))) || !m_Context.m_pEvents)
        return true;
    CSgn_Logic copy = event;
    copy.m_pIds = nullptr;
    copy.m_uIdBytes = 0;
    if (event.m_pIds)
        copy.SetIds(event.m_pIds, event.GetIdCount());
    m_Context.m_pEvents->DeliverAtOnce(copy);
    return true;
}

int CNetSession::LocalPlayer() const { return m_Context.m_LocalPlayer ? m_Context.m_LocalPlayer() : 0; }

bool CNetSession::NotBuilt(int32_t action)
{
    if (!m_NotBuiltTraced.test(size_t(action)))
    {
        m_NotBuiltTraced.set(size_t(action));
        TraceF("session: action %d is not in this build; the state moves on without it", action);
    }
    return true;
}

// One pass of the session. Receiving comes first, so the lag check and the timers see the counts
// and the state this pass's messages have produced. Answers true when there is nothing to run,
// false after a pass.
bool CNetSession::Update()
{
    if (!m_pMachine || (!m_byHost && !m_byClient))
        return true;
    if (m_pTransport)
    {
        Receive();
        if (!m_pTransport->ResendUnacknowledged())
            TraceF("session: repeating failed: %s", m_pTransport->GetErrorText().c_str());
    }
    if (m_byHost)
        CheckLag();
    RunTimers();
    return false;
}

void CNetSession::Receive()
{
    // The limit keeps steady traffic from starving the resends and timers; what is left waits for
    // the next pass.
    for (int n = 0; n < MAX_DATAGRAMS_A_PASS && m_pTransport->PollReadable(-1); ++n)
    {
        const uint8_t* payload = nullptr;
        int32_t length = 0;
        if (!m_pTransport->Receive(payload, length))
        {
            TraceF("session: receiving failed: %s", m_pTransport->GetErrorText().c_str());
            return;
        }
        if (payload && length > 0)
            Filter(m_pTransport->GetLastSenderAddress(), std::span<const uint8_t>(payload, size_t(length)));
    }
}

// Counts every drop but traces only the first 16 for each reason, so a flood of unwanted messages
// cannot fill the trace. The first part of the printed address is the lowest byte of the number.
void CNetSession::Drop(ESessionDrop reason, uint16_t id, uint32_t sender)
{
    const uint64_t count = ++m_auDrops[size_t(reason)];
    if (count <= TRACED_DROPS)
        TraceF("session: message %u from %u.%u.%u.%u dropped: %s", unsigned(id), unsigned(sender & 0xFF),
               unsigned(sender >> 8 & 0xFF), unsigned(sender >> 16 & 0xFF), unsigned(sender >> 24), DropText(reason));
}

uint64_t CNetSession::GetDropTotal() const
{
    uint64_t total = 0;
    for (const uint64_t count : m_auDrops)
        total += count;
    return total;
}

bool CNetSession::IsHostAddress(uint32_t address) const
{
    return m_Context.m_pDescription && !m_byHost && address == m_Context.m_pDescription->m_uHostAddress;
}

// Received payloads pass here before the state machine sees them: first the sender's address is
// checked, then the id and whether this sender may use it, then the record. Each refusal ends in
// Drop with its reason; what passes raises m_uTaken.
void CNetSession::Filter(uint32_t sender, std::span<const uint8_t> payload)
{
    if (IsLocalAddress(sender))
        return Drop(ESessionDrop::OWN_ADDRESS, 0, sender);
    const auto read = NetWire::ReadMessage(payload);
    if (!read)
        return Drop(ESessionDrop::NO_MESSAGE, 0, sender);
    SInboundMessage message;
    message.m_uId = read.Value().m_uId;
    message.m_uSender = sender;
    message.m_Data = read.Value().m_Data;
    const uint16_t id = message.m_uId;
    const bool known = m_Peers.Contains(sender) || IsHostAddress(sender);

    if (id == NetWire::PING || id == NetWire::PONG)
    {
        // Pings measure the lobby's lines; a running game does not need them.
        if (!known)
            return Drop(ESessionDrop::STRANGER, id, sender);
        const auto time = NetWire::ReadPingTime(message.m_Data);
        if (!time)
            return Drop(ESessionDrop::MALFORMED, id, sender);
        ++m_uTaken;
        // Pings are answered here and never reach the machine. The pong goes through the transport
        // directly because WritePingTime has already put the id in front, which Send would add
        // again. Only a pong renews the peer's last-seen time.
        if (id == NetWire::PING)
        {
            std::vector<uint8_t> pong;
            NetWire::WritePingTime(NetWire::PONG, time.Value(), pong);
            m_pTransport->Send(sender, IDatagramLink::GAME_PORT, pong.data(), int32_t(pong.size()), false, true);
        }
        else if (CPeerEntry* peer = m_Peers.Find(sender))
            peer->m_uLastSeen = Now();
        return;
    }
    if (id == NetWire::SEARCH_GAMES)
    {
        if (m_byClient || GetState() == NS_RUNNING)
            return Drop(ESessionDrop::UNKNOWN_ID, id, sender);
    }
    else if (IsOneOf(id, NEVER_SENT))
        return Drop(ESessionDrop::NEVER_SENT, id, sender);
    else if (IsOneOf(id, HOST_ONLY))
    {
        if (!IsHostAddress(sender))
            return Drop(known ? ESessionDrop::NOT_FROM_HOST : ESessionDrop::STRANGER, id, sender);
    }
    else if (IsOneOf(id, PEER_ONLY))
    {
        if (!known)
            return Drop(ESessionDrop::STRANGER, id, sender);
    }
    else if (!IsOneOf(id, ANY_SENDER))
        return Drop(ESessionDrop::UNKNOWN_ID, id, sender);

    if (const auto refused = CheckRecord(message))
        return Drop(*refused, id, sender);
    ++m_uTaken;
    // What overtook the message it follows implies it: the game starting
    // implies the join was confirmed, a tick message that the host started.
    const int32_t state = GetState();
    // Message ids serve as event numbers unchanged, which is why the id is compared with SE_
    // constants here and handed to HandleEvent below.
    if (state == NS_CLIENT_REJOIN && id == SE_GAME_STARTING)
        m_pMachine->QueueEvent(SE_JOIN_CONFIRMED, 0);
    else if (state == NS_CLIENT_START_WAIT && (id == SE_TICK_EVENTS || id == SE_EMPTY_TICK))
        m_pMachine->QueueEvent(SE_START_GAME, 0);
    // The message lives on this function's stack. The guard clears m_pInbound on leaving, so an
    // event handled later cannot reach it through Inbound.
    struct SHanding
    {
        const SInboundMessage*& m_rInbound;
        ~SHanding() { m_rInbound = nullptr; }
    } handing{m_pInbound};
    m_pInbound = &message;
    m_pMachine->HandleEvent(id, reinterpret_cast<intptr_t>(&message));
}

// Checks the four kinds that speak for a player; no value means accepted. Other ids pass unread,
// and an action that needs their record reads it itself, as JoinCheck does. The parsed record is
// stored in the message, with slot and player taken from the sender's address and not from the
// record.
std::optional<ESessionDrop> CNetSession::CheckRecord(SInboundMessage& message)
{
    const uint16_t id = message.m_uId;
    if (id != NetWire::TICK_EVENTS && id != NetWire::EMPTY_TICK && id != NetWire::LOGIC_EVENT &&
        id != NetWire::STILL_HERE)
        return std::nullopt;
    // What is said in a player's name comes from that player's machine.
    message.m_iSlot = PlayerIndexOfAddress(message.m_uSender);
    if (message.m_iSlot < 0 || m_Context.m_abySlotPlayer[size_t(message.m_iSlot)] == 0)
        return ESessionDrop::STRANGER;
    message.m_iPlayer = m_Context.m_abySlotPlayer[size_t(message.m_iSlot)];
    switch (id)
    {
    case NetWire::TICK_EVENTS:
    {
        auto read = NetWire::ReadTickEvents(message.m_Data);
        if (!read)
            return ESessionDrop::MALFORMED;
        message.m_TickEvents = std::move(read.Value());
        // Tick events name the sender by slot, counted from 0, while empty ticks name the player,
        // counted from 1. With player 4 in slot 2, the first must say 2 and the second 4.
        if (message.m_TickEvents.m_bySenderIndex != message.m_iSlot)
            return ESessionDrop::FORGED_PLAYER;
        for (NetWire::SWireEvent& event : message.m_TickEvents.m_Events)
        {
            // One command of a wrong kind refuses the whole message, before anything of it is
            // filed.
            if (!IsTickCommand(event.m_uType))
                return ESessionDrop::EVENT_KIND;
            event.m_byPlayer = uint8_t(message.m_iPlayer);
        }
        return CheckTick(message.m_TickEvents.m_uTick, message.m_iPlayer);
    }
    case NetWire::EMPTY_TICK:
    {
        const auto read = NetWire::ReadEmptyTick(message.m_Data);
        if (!read)
            return ESessionDrop::MALFORMED;
        message.m_EmptyTick = read.Value();
        if (message.m_EmptyTick.m_byPlayer != message.m_iPlayer)
            return ESessionDrop::FORGED_PLAYER;
        return CheckTick(message.m_EmptyTick.m_uTick, message.m_iPlayer);
    }
    case NetWire::LOGIC_EVENT:
    {
        auto read = NetWire::ReadLogicEvent(id, message.m_Data);
        if (!read)
            return ESessionDrop::MALFORMED;
        message.m_LogicEvent = std::move(read.Value());
        if (message.m_LogicEvent.m_byPlayer != message.m_iPlayer)
            return ESessionDrop::FORGED_PLAYER;
        // At once and on one machine only: a chat line, the host's lag
        // report, a missing player's notice; never a command.
        const uint32_t type = message.m_LogicEvent.m_uType;
        // A chat line's data is its text of bytes with the terminating zero.
        const std::vector<uint16_t>& data = message.m_LogicEvent.m_Ids;
        // Each 16-bit unit holds two text bytes, so a zero in either half ends the text: 0x0041
        // passes, 0x4241 alone does not.
        const bool terminated = std::any_of(data.begin(), data.end(), [](uint16_t unit) {
            return (unit & 0xFF) == 0 || (unit >> 8) == 0;
        });
        const bool taken = (type == CHAT_EVENT && terminated) || type == MISSING_PLAYER_NOTICE ||
                           (type == LAG_EVENT && IsHostAddress(message.m_uSender));
        return taken ? std::nullopt : std::optional(ESessionDrop::EVENT_KIND);
    }
    default:
    {
        const auto read = NetWire::ReadStillHere(message.m_Data);
        if (!read)
            return ESessionDrop::MALFORMED;
        message.m_StillHere = read.Value();
        if (message.m_StillHere.m_byPlayerIndex != message.m_iSlot)
            return ESessionDrop::FORGED_PLAYER;
        return std::nullopt;
    }
    }
}

std::optional<ESessionDrop> CNetSession::CheckTick(uint32_t tick, int32_t player) const
{
    // Nothing can hold a tick before the queue exists.
    if (!m_pQueue)
        return ESessionDrop::TICK_RANGE;
    // Worked in 64 bits because the tick comes from the wire as any 32-bit number. With the
    // current tick 100 and 16 rows, ticks 101 to 115 are accepted; 100 is the current tick already
    // and 116 has no row yet.
    const int64_t ahead = int64_t(tick) - int64_t(m_pQueue->GetCurrentTick());
    if (ahead <= 0 || ahead >= m_pQueue->GetRowCount())
        return ESessionDrop::TICK_RANGE;
    const int column = player - 1;
    if (column >= m_pQueue->GetPlayerCount())
        return ESessionDrop::STRANGER;
    // A second message for an announced tick would file its commands twice.
    if (m_pQueue->HasExpectedCount(int32_t(tick), column))
        return ESessionDrop::TICK_COMPLETE;
    return std::nullopt;
}

// The host's pace control. From how far ahead each remote slot's tick messages arrive it decides
// whether that machine should change its pace, and sends the step in a lag event, which
// CheckRecord on the other side accepts from the host alone.
void CNetSession::CheckLag()
{
    const CGameType* description = m_Context.m_pDescription;
    if (!description || !m_pQueue || !m_pTransport)
        return;
    const int32_t localSlot = LocalPlayerIndex();
    const int localPlayer = localSlot >= 0 ? m_Context.m_abySlotPlayer[size_t(localSlot)] : 0;
    for (int slot = 0; slot < SSessionContext::SLOTS; ++slot)
    {
        const uint32_t address = description->m_auSlotAddress[slot];
        if (address == 0 || IsLocalAddress(address) || m_aiLagCount[size_t(slot)] <= LAG_SAMPLES)
            continue;
        // In whole ticks and their fractions, kept exact as a ratio.
        const int64_t sum = m_aiLagSum[size_t(slot)];
        const int64_t count = m_aiLagCount[size_t(slot)];
        int32_t step = 0;
        // Compares averages without dividing. With 16 rows the upper limit is 9 ticks: for 10
        // samples a sum of 100 gives +LAG_STEP_MS, 20 gives -LAG_STEP_MS, and 30 to 90 leaves the
        // pace alone.
        if (sum >= 3 * count && sum > (m_pQueue->GetRowCount() / 2 + 1) * count)
            step = LAG_STEP_MS;
        else if (sum < 3 * count)
            step = -LAG_STEP_MS;
        TraceF("session: slot %d runs %lld/%lld ticks ahead; pace %+d", slot, static_cast<long long>(sum),
               static_cast<long long>(count), step);
        if (step != 0)
        {
            NetWire::SWireEvent event;
            event.m_uType = LAG_EVENT;
            event.m_iParam1 = step;
            event.m_byPlayer = uint8_t(localPlayer);
            std::vector<uint8_t> bytes;
            // Sent without repeats: a lost report is made good by the next round of samples.
            if (NetWire::WriteLogicEvent(NetWire::LOGIC_EVENT, event, bytes))
                Send(address, NetWire::LOGIC_EVENT, std::span<const uint8_t>(bytes).subspan(2), {}, false);
        }
        // Cleared even when the pace stays, so every verdict rests on fresh samples.
        m_aiLagSum[size_t(slot)] = 0;
        m_aiLagCount[size_t(slot)] = 0;
    }
}

int CNetSession::CountHumanSlots() const
{
    int humans = 0;
    if (const CGameType* description = m_Context.m_pDescription)
        for (int slot = 0; slot < SSessionContext::SLOTS; ++slot)
            humans += description->m_aiSlotKind[slot] == 1 ? 1 : 0;
    return humans;
}

void CNetSession::RunTimers()
{
    // Times are subtracted as unsigned numbers, so the differences stay right when the millisecond
    // clock wraps: from 0xFFFFFF00 to 0x00000100 is 512.
    const uint32_t now = Now();
    const int32_t state = GetState();
    // Entering a state restarts its clocks. The change is noticed on the first pass after it, so
    // the timeouts count from that pass.
    if (state != m_iTimerState)
    {
        m_iTimerState = state;
        m_uStateEntered = now;
        m_uRejoinTime = now;
        m_iRejoinCount = 0;
    }
    const SNetConfig& config = Config();
    switch (state)
    {
    case NS_CLIENT_REJOIN:
        if (now - m_uRejoinTime >= 1000)
        {
            m_uRejoinTime = now;
            ++m_iRejoinCount;
            TraceF("session: asking the host to join again (%d)", m_iRejoinCount);
            PostEvent(SE_REJOIN_RETRY, 1);
            // Equality shows the message once while the retries go on. With the default of 45000
            // it comes at the 46th retry, after about 46 seconds.
            if (m_iRejoinCount == config.m_iRejoinTimeout / 1000 + 1 && m_Context.m_pEvents)
                m_Context.m_pEvents->ShowMessage(TEXT_REJOIN_FAILED, ESessionScreen::MAIN_MENU);
        }
        break;
    case NS_CLIENT_JOINING:
        if (now - m_uStateEntered > uint32_t(config.m_iStartTimeout))
        {
            m_uStateEntered = now;
            if (m_Context.m_pEvents)
                m_Context.m_pEvents->SendGameEvent(JOIN_TIMEOUT_EVENT, 0, 0);
        }
        break;
    case NS_HOST_LOADING:
    case NS_HOST_START_WAIT:
        // The timeout starts with the first machine loaded, not with the state. With fewer than
        // two human slots there is no client to wait for and the start comes at once.
        if (m_uStartTime)
        {
            if (CountHumanSlots() < 2)
                PostEvent(SE_START_RUNNING);
            else if (now - *m_uStartTime > uint32_t(config.m_iStartTimeout))
            {
                TraceF("session: the clients took too long to load; the game starts");
                PostEvent(SE_START_RUNNING);
            }
        }
        break;
    case NS_CLIENT_START_WAIT:
        if (now - m_uStateEntered > uint32_t(config.m_iClientStartTimeout))
        {
            TraceF("session: no start from the host; the game starts");
            PostEvent(SE_START_GAME);
        }
        break;
    case NS_HOST_WAIT_JOINS:
        if (now - m_uStateEntered > uint32_t(config.m_iHostJoinTimeout))
        {
            TraceF("session: not every player joined in time; loading starts");
            PostEvent(SE_ALL_JOINED);
        }
        break;
    default:
        break;
    }
}

// Puts the id, low byte first, before data and extra: 1018 becomes FA 03. The data must therefore
// come without an id. False without a transport or when the transport refuses.
bool CNetSession::Send(uint32_t address, uint16_t id, std::span<const uint8_t> data, std::span<const uint8_t> extra,
                       bool reliable)
{
    if (!m_pTransport)
        return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(2 + data.size() + extra.size());
    bytes.push_back(uint8_t(id));
    bytes.push_back(uint8_t(id >> 8));
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    const bool compress = id != NetWire::PING && id != NetWire::WAITING && id != NetWire::EMPTY_TICK;
    return m_pTransport->Send(address, IDatagramLink::GAME_PORT, bytes.data(), int32_t(bytes.size()), reliable,
                              compress);
}

int CNetSession::SendToAllPeers(uint16_t id, std::span<const uint8_t> data, std::span<const uint8_t> extra,
                                bool reliable)
{
    if (!m_byNetwork)
        return 0;
    int sent = 0;
    for (int32_t i = 0; i < m_Peers.GetCount(); ++i)
        sent += Send(m_Peers.GetAddress(i), id, data, extra, reliable) ? 1 : 0;
    return sent;
}

bool CNetSession::SendToHost(uint16_t id, std::span<const uint8_t> data, std::span<const uint8_t> extra,
                             bool reliable)
{
    return m_Context.m_pDescription && Send(m_Context.m_pDescription->m_uHostAddress, id, data, extra, reliable);
}

bool CNetSession::IsLocalAddress(uint32_t address) const
{
    // Without a transport every address counts as local, so LocalPlayerIndex finds the first human
    // slot of a local game.
    return !m_pTransport || m_pTransport->IsLocalAddress(address);
}

std::string CNetSession::GetAddressText(uint32_t address) const
{
    return m_pTransport ? m_pTransport->AddressToText(address) : std::string("Unknown");
}

// The slot index, from 0, and not the player number; -1 without a description or when no human
// slot has an address of this machine.
int32_t CNetSession::LocalPlayerIndex() const
{
    const CGameType* description = m_Context.m_pDescription;
    if (!description)
        return -1;
    for (int slot = 0; slot < SSessionContext::SLOTS; ++slot)
        if (description->m_aiSlotKind[slot] == 1 && IsLocalAddress(description->m_auSlotAddress[slot]))
            return slot;
    return -1;
}

int32_t CNetSession::PlayerIndexOfAddress(uint32_t address) const
{
    const CGameType* description = m_Context.m_pDescription;
    if (!description)
        return -1;
    for (int slot = 0; slot < SSessionContext::SLOTS; ++slot)
        if (description->m_aiSlotKind[slot] == 1 && description->m_auSlotAddress[slot] == address)
            return slot;
    return -1;
}

// A queue once set is never replaced; a refused one is destroyed with the parameter.
bool CNetSession::InstallQueue(std::unique_ptr<CLogicEventQueue> queue)
{
    if (m_pQueue || !queue)
        return false;
    m_pQueue = std::move(queue);
    return true;
}

// Computer players' commands go straight into the queue and stay off the wire; others wait in
// m_Outgoing until SendTickEvents gives them their tick. Without a queue, computer commands wait
// there too.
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

// One step of the lock-step: true means the next tick may run, and with execute set the queue has
// moved on to it. False means the call only sent, or that something is missing, and the caller
// must ask again.
bool CNetSession::AdvanceTick(bool execute)
{
    if (!m_pQueue)
        return false;
    CLogicEventQueue& queue = *m_pQueue;
    const int32_t current = queue.GetCurrentTick();
    // In a network game commands are sent lead ticks ahead of their execution: at tick 40 with a
    // lead of 8, calls go on sending until the send tick is 48.
    const bool ahead = m_byNetwork ? current + queue.GetLead() > queue.GetSendTick()
                                   : current + 1 >= queue.GetSendTick();
    if (ahead)
    {
        SendTickEvents();
        queue.SetSendTick(queue.GetSendTick() + 1);
        return false;
    }
    // Commands exist only on ticks whose number ANDed with the mask is 0. With mask 1, tick 41
    // checks that everything for 42 is there, while tick 42 passes without a check because 43
    // carries none.
    if (m_byNetwork && (current & m_iTickMask) != 0)
    {
        // The next tick runs only with every player's commands for it.
        uint32_t missing = 0;
        if (!queue.CheckAcks(current + 1, missing))
            return false;
    }
    // Moving the row on would lose commands that PopDueEvent has not handed out yet.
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

// Turns the waiting commands into one tick's commands, filed here and sent to the peers under the
// same tick, so every machine runs them together. On ticks the mask excludes nothing is sent and
// the commands go on waiting.
bool CNetSession::SendTickEvents()
{
    const uint32_t tick = m_Context.m_StampingTick ? m_Context.m_StampingTick() : 0;
    if ((tick & uint32_t(m_iTickMask)) != 0 || !m_pQueue)
        return true;
    const int player = LocalPlayer();
    const int column = player - 1;
    NetWire::STickEvents record;
    record.m_uTick = tick;
    record.m_bySenderIndex = uint8_t(std::max(LocalPlayerIndex(), 0));
    size_t bytes = NetWire::TICK_RECORD_HEAD_BYTES;
    int packed = 0;
    // Stops at the command limit or when the next one no longer fits in the record; the rest keep
    // their order and wait for a later tick.
    while (!m_Outgoing.empty() && size_t(packed) < MAX_TICK_COMMANDS &&
           NetWire::TickEventFits(bytes, m_Outgoing.front().Get().m_uIdBytes))
    {
        CSgn_Logic command = m_Outgoing.front().Release();
        m_Outgoing.pop_front();
        bytes += NetWire::EVENT_RECORD_BYTES + command.m_uIdBytes;
        command.m_uTimeStamp = tick;
        // The wire copy is made before the queue gets the command and its ids.
        if (m_byNetwork)
        {
            NetWire::SWireEvent event;
            event.m_uType = command.m_uType;
            event.m_iParam1 = command.m_iParam1;
            event.m_iParam2 = command.m_iParam2;
            event.m_uTimeStamp = tick;
            event.m_byFlag = command.m_byFlag;
            std::copy(std::begin(command.m_abyMoreFlags), std::end(command.m_abyMoreFlags),
                      event.m_abyMoreFlags.begin());
            if (command.m_pIds)
                event.m_Ids.assign(command.m_pIds, command.m_pIds + command.GetIdCount());
            record.m_Events.push_back(std::move(event));
        }
        m_pQueue->AddEvent(command);
        ++packed;
    }
    // Set even for 0 commands, as this machine's own column has to be complete too.
    m_pQueue->SetExpectedCount(int32_t(tick), column, packed);
    if (!m_byNetwork)
        return true;
    std::vector<uint8_t> out;
    // An empty tick is sent as well, because the peers could not otherwise tell an idle player
    // from a late one.
    if (record.m_Events.empty())
    {
        NetWire::WriteEmptyTick({tick, uint8_t(player)}, out);
        SendToAllPeers(NetWire::EMPTY_TICK, std::span<const uint8_t>(out).subspan(2), {}, true);
    }
    else if (NetWire::WriteTickEvents(record, out))
        SendToAllPeers(NetWire::TICK_EVENTS, std::span<const uint8_t>(out).subspan(2), {}, true);
    else
        TraceF("session: the tick message of tick %u could not be written", tick);
    return true;
}

CSgn_Logic CNetSession::PopDueEvent() { return m_pQueue ? m_pQueue->PopDueEvent() : CSgn_Logic(); }
