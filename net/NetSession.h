#pragma once
// The session of one machine: the transport, the other machines, the
// lock-step queue and the state machine that carries the machine from
// idle through hosting or joining, loading and the running game. Every
// message of another machine and every local request is a numbered session
// event (SessionStates.h) posted to the machine; its transition names the
// action that handles it.
//
// Everything received passes the receive filter first: a message id this
// program never sends, a sender who is neither a peer nor the host (or not
// the host for what only the host sends), a record that does not read, or
// a command, tick or notice carried in another player's name is dropped
// and counted, alike on every machine, before any action sees it.

#include "net/INetTransport.h"
#include "net/LogicEventQueue.h"
#include "net/NetWire.h"
#include "net/PeerList.h"
#include "net/QueuedLogicEvent.h"
#include "net/SessionContext.h"
#include "net/SessionStates.h"
#include "BaseLib/StateMachine.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>

// Why a received datagram went no further.
enum class ESessionDrop
{
    OWN_ADDRESS,    // this machine's own broadcast
    NO_MESSAGE,     // shorter than a message id
    UNKNOWN_ID,     // an id no machine sends
    NEVER_SENT,     // the tick mark and the single logic event
    STRANGER,       // neither a peer nor the host, or no player's address
    NOT_FROM_HOST,  // what only the host sends, from someone else
    MALFORMED,      // the record does not read
    FORGED_PLAYER,  // carries another player than the sender's
    TICK_RANGE,     // a tick not ahead of the current one within the rows
    TICK_COMPLETE,  // a tick of the sender's already complete (a repeat)
    EVENT_KIND,     // a command or notice of a kind not taken this way
    COUNT
};

// A received message as the actions get it: its sender, the sender's slot
// and player (-1 and 0 when it holds none), and the record read.
struct SInboundMessage
{
    uint16_t m_uId = 0;
    uint32_t m_uSender = 0;
    int32_t m_iSlot = -1;
    int32_t m_iPlayer = 0;
    std::span<const uint8_t> m_Data;
    NetWire::STickEvents m_TickEvents;      // 1054
    NetWire::SEmptyTick m_EmptyTick;        // 1055
    NetWire::SWireEvent m_LogicEvent;       // 1039
    NetWire::SStillHere m_StillHere;        // 1041
};

class CNetSession : public IStateMachineOwner
{
public:
    static constexpr size_t MAX_TICK_COMMANDS = 15;
    static constexpr int ACTION_SLOTS = 500;
    // A flood of datagrams holds the game thread no longer than this.
    static constexpr int MAX_DATAGRAMS_A_PASS = 512;
    static constexpr uint32_t JOIN_TIMEOUT_EVENT = 4001;
    static constexpr int32_t TEXT_REJOIN_FAILED = 1745;
    static constexpr int32_t TEXT_VERSION_REFUSED = 1751;
    static constexpr int32_t STATE_EVENT_LOAD = 24;
    static constexpr int32_t STATE_EVENT_RUN = 25;
    // One logic tick lasts this many milliseconds; the lead in ticks is
    // the lead time divided by it.
    static constexpr int32_t TICK_MS = 71;
    // Ticks run in a network game only when their number ANDed with this is 0.
    static constexpr int NETWORK_TICK_MASK = 1;
    static constexpr uint32_t LAG_EVENT = 4007;
    static constexpr int32_t LAG_STEP_MS = 35;
    // Samples a player's lag is judged on.
    static constexpr int32_t LAG_SAMPLES = 20;

    // A session without description or link: with network it reports a
    // transport error.
    explicit CNetSession(bool network);
    // With network the transport is made over the context's link; without
    // one, or when it fails, the session reports a transport error.
    CNetSession(bool network, SSessionContext context);
    ~CNetSession() override;
    CNetSession(const CNetSession&) = delete;
    CNetSession& operator=(const CNetSession&) = delete;

    bool HasTransportError() const { return m_byTransportError != 0; }
    bool IsNetwork() const { return m_byNetwork != 0; }
    bool IsHost() const { return m_byHost != 0; }
    bool IsClient() const { return m_byClient != 0; }
    int32_t GetState() const { return m_pMachine->GetState(); }
    const SSessionContext& GetContext() const { return m_Context; }
    SSessionContext& GetContext() { return m_Context; }
    CPeerList& GetPeers() { return m_Peers; }
    INetTransport* GetTransport() { return m_pTransport.get(); }

    // Posts 1012 (direct) or 1007; true.
    bool HostGame(bool direct);
    // Posts 1016 (direct) or 1008; true.
    bool JoinGame(bool direct);
    // A local request to the state machine; the action's answer.
    bool PostEvent(int32_t event, intptr_t data = 0);

    // One pass of network work: the receive filter, repeats, the timers.
    // True when there is nothing to do (no network, nothing hosted or
    // joined).
    bool Update();

    // The 16-bit id, data and extra data as one datagram to every peer
    // (port 3105; packed except ids 3, 1040 and 1055); the number sent.
    int SendToAllPeers(uint16_t id, std::span<const uint8_t> data, std::span<const uint8_t> extra, bool reliable);
    // The same to the description's host address; false when not sent.
    bool SendToHost(uint16_t id, std::span<const uint8_t> data, std::span<const uint8_t> extra, bool reliable);
    uint32_t GetLocalAddress() const { return m_pTransport ? m_pTransport->GetLocalAddress() : 0; }
    // True without a transport.
    bool IsLocalAddress(uint32_t address) const;
    std::string GetAddressText(uint32_t address) const;
    // The first slot holding a human at one of this machine's addresses;
    // -1 when none.
    int32_t LocalPlayerIndex() const;
    // The slot holding a human at the address; -1 for a stranger.
    int32_t PlayerIndexOfAddress(uint32_t address) const;

    uint64_t GetDropCount(ESessionDrop reason) const { return m_auDrops[size_t(reason)]; }
    uint64_t GetDropTotal() const;
    // Datagrams that reached the state machine.
    uint64_t GetTakenCount() const { return m_uTaken; }

    // The state machine's owner: action 0 ignores an event without a row.
    bool HandleDefaultEvent(int32_t event) override;
    // False for an action number without an entry.
    bool RunStateAction(int32_t action, intptr_t data) override;

    // The lock-step part, as a game without network runs it.
    bool InstallQueue(std::unique_ptr<CLogicEventQueue> queue);
    CLogicEventQueue* GetQueue() { return m_pQueue.get(); }
    // Only ticks whose number ANDed with it is 0 carry commands.
    void SetTickMask(int mask) { m_iTickMask = mask; }
    int GetTickMask() const { return m_iTickMask; }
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
    // To every human player of the mask (bit n - 1 for player n): other
    // machines get 1039 when a human issued it, this machine's player the
    // event at once through the sink.
    bool SendLogicEventToPlayers(const CSgn_Logic& event, uint8_t mask);
    int32_t GetCurrentTick() const { return m_pQueue ? m_pQueue->GetCurrentTick() : 0; }
    int32_t GetSendTick() const { return m_pQueue ? m_pQueue->GetSendTick() : 0; }
    int64_t GetLagSum(int slot) const { return m_aiLagSum.at(size_t(slot)); }
    int32_t GetLagCount(int slot) const { return m_aiLagCount.at(size_t(slot)); }
    size_t GetOutgoingCount() const { return m_Outgoing.size(); }
    const std::deque<CQueuedLogicEvent>& GetOutgoing() const { return m_Outgoing; }

private:
    using TAction = bool (CNetSession::*)(intptr_t);

    void FillActionTable();
    uint32_t Now() const;
    const SNetConfig& Config() const;

    void Receive();
    void Filter(uint32_t sender, std::span<const uint8_t> payload);
    // The reason to drop the read record, or none.
    std::optional<ESessionDrop> CheckRecord(SInboundMessage& message);
    std::optional<ESessionDrop> CheckTick(uint32_t tick, int32_t player) const;
    void Drop(ESessionDrop reason, uint16_t id, uint32_t sender);
    // The received message an action's data names, when it is of that id.
    const SInboundMessage* Inbound(intptr_t data, uint16_t id) const;
    bool IsHostAddress(uint32_t address) const;
    void RunTimers();
    // Host: asks a player whose tick messages come too early or too late to
    // change its pace (4007 with +35 or -35).
    void CheckLag();
    int CountHumanSlots() const;
    bool Send(uint32_t address, uint16_t id, std::span<const uint8_t> data, std::span<const uint8_t> extra,
              bool reliable);

    // Actions.
    bool Ignore(intptr_t);
    bool HostLobby(intptr_t);
    bool JoinLobby(intptr_t);
    bool HostDirect(intptr_t);
    bool JoinDirect(intptr_t);
    bool JoinCheck(intptr_t data);
    bool SetUpPeers(intptr_t data);
    bool Refused(intptr_t data);
    bool HostLoading(intptr_t);
    bool ClientLoading(intptr_t);
    bool ClientLoaded(intptr_t);
    bool HostLoaded(intptr_t data);
    bool StartRunning(intptr_t);
    bool FileTickEvents(intptr_t data);
    bool FileEmptyTick(intptr_t data);
    bool AnswerWaiting(intptr_t data);
    bool DeliverAtOnce(intptr_t data);
    // The sender's tick counted complete, its lag sampled; false when the
    // column is no longer the sender's to fill.
    bool AnnounceTick(const SInboundMessage& message, uint32_t tick, int count);
    int LocalPlayer() const;
    // Action 26's and 18's queue: the description's players, the lead, the
    // computer players' columns needing no tick messages.
    bool CreateQueue();
    // An action this build has no code for yet: traced once.
    bool NotBuilt(int32_t action);

    SSessionContext m_Context;
    std::unique_ptr<TAction[]> m_pActions;
    std::unique_ptr<CStateMachine> m_pMachine;
    std::unique_ptr<INetTransport> m_pTransport;
    CPeerList m_Peers;
    uint8_t m_byNetwork;
    uint8_t m_byTransportError = 0;
    uint8_t m_byHost = 0;
    uint8_t m_byClient = 0;
    uint8_t m_byLocalReady = 0;
    uint8_t m_byRefused = 0;
    // The state the timers saw last; a new state arms its timer afresh.
    int32_t m_iTimerState = -1;
    uint32_t m_uStateEntered = 0;
    uint32_t m_uRejoinTime = 0;
    int32_t m_iRejoinCount = 0;
    // Set once the local game is ready (0: not yet).
    std::optional<uint32_t> m_uStartTime;
    // Actions the table names that this build has no code for, and those
    // of them traced already.
    std::bitset<ACTION_SLOTS> m_NotBuilt;
    std::bitset<ACTION_SLOTS> m_NotBuiltTraced;
    std::array<uint64_t, size_t(ESessionDrop::COUNT)> m_auDrops{};
    uint64_t m_uTaken = 0;
    // The message the filter is handing on, null otherwise.
    const SInboundMessage* m_pInbound = nullptr;
    // Per slot: the sum of how far ahead the slot's tick messages came, and
    // their number.
    std::array<int64_t, SSessionContext::SLOTS> m_aiLagSum{};
    std::array<int32_t, SSessionContext::SLOTS> m_aiLagCount{};

    int m_iTickMask = 0;
    std::unique_ptr<CLogicEventQueue> m_pQueue;
    std::deque<CQueuedLogicEvent> m_Outgoing;
};
