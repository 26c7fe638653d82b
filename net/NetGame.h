#pragma once
// The network-game facade: the one object through which the program
// reaches the multiplayer layer, in every game, single-player ones too.
// It is the command port while it lives: every command of this machine's
// players is stamped with the send tick and goes through the lock-step
// queue, to run at that tick. Each tick it hands the due commands to the
// event library, whose delivery handle files them into the logic ring.

#include "logic/ILogicCommandPort.h"
#include "net/NetSession.h"
#include "net/NetSessionQuery.h"
#include "platform/Signalry/ISignalry.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNetGame : public ILogicCommandPort
{
public:
    static constexpr uint32_t PLAYER_REMOVAL = 4002;
    // Ticks run in a network game only when their number ANDed with this is 0.
    static constexpr int NETWORK_TICK_MASK = 1;

    // Installs itself as the command port, and its session query, until it
    // goes.
    explicit CNetGame(bool network);
    ~CNetGame() override;
    CNetGame(const CNetGame&) = delete;
    CNetGame& operator=(const CNetGame&) = delete;

    // Without network and with a player count: the lead-0 queue for that
    // many players from the game description's start tick. False when the
    // session reports a transport error.
    bool StartSession(bool host, bool direct, int testPlayers, const char* descriptionFile);
    bool Update();
    bool SendLogicCommand(uint32_t type, uint32_t param1, uint32_t param2, int player);
    // The port: takes the command and its ids and answers true (a command
    // of a player who does not take part is dropped, a player removal kept);
    // false without a session, the command left with the caller.
    bool SendLogicEvent(CSgn_Logic& command, bool computerPlayer) override;
    uint32_t GetSendTick() const override;
    int DelayResendTimers() override;
    bool IsNetworkGame() const override { return m_bNetwork; }
    // Without network: the queue's commands tick by tick in delivery order,
    // then those not yet filed.
    std::vector<SWaitingCommand> GetWaitingCommands() const override;
    // Filed at their ticks once the session has its queue.
    void RestoreWaitingCommands(const std::vector<SWaitingCommand>& commands) override;
    // Delivered at once to the players of the mask (bit n - 1 for player
    // n): to this machine's through the event library, with a copy of the
    // ids; other machines are reached by the networked session only.
    bool SendLogicEventToPlayers(const CSgn_Logic& event, uint8_t mask);
    // Every command due at the current tick, to the event library.
    bool DeliverLogicEvents();
    CSgn_Logic PopDueLogicEvent();

    CNetSession* GetSession() { return m_pSession.get(); }
    bool IsHost() const { return m_byHost != 0; }

    // Written by the running game's loop: the last AdvanceTick that ran a tick.
    uint8_t m_byTickExecuted = 0;

private:
    uint8_t m_byHost = 0;
    bool m_bNetwork;
    std::unique_ptr<CNetSession> m_pSession;
    CNetSessionQuery m_Query{*this};
    // A loaded game's waiting commands until the queue exists.
    std::vector<SWaitingCommand> m_Restored;
};

// The net object of the program; null when none exists.
extern CNetGame* g_pNetGame;
