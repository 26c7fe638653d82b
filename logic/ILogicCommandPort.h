#pragma once
// The one road of every player command this machine issues: the local
// person's from the input processor, every computer player's from their
// command sink. The network game installs its facade, which stamps each
// command with the send tick and runs it at that tick on every machine;
// the null files the command into the logic ring at once, so it runs at
// the next "player commands" step of this machine.
//
// Besides this port only the delivery of due commands, the events file and
// the window's interface events fill the ring.

#include "platform/Signalry/SgnLogic.h"

#include <climits>
#include <cstdint>
#include <vector>

class ILogicCommandPort
{
public:
    // Set in the byte after the player of a computer player's command while
    // it waits in the lock-step queue and in the ring; the wire never
    // carries it.
    static constexpr uint8_t COMPUTER_PLAYER_MARK = 1;

    virtual ~ILogicCommandPort() = default;

    // Takes the command with its id buffer and answers true; false leaves
    // both with the caller (a full ring: the person's command is dropped,
    // a computer player keeps it for later).
    virtual bool SendLogicEvent(CSgn_Logic& command, bool computerPlayer) = 0;
    // The tick that stamps new commands.
    virtual uint32_t GetSendTick() const = 0;
    // Before a long pause (saving, loading): no peer is given up meanwhile.
    // The milliseconds granted, 0 when there is nothing to wait for.
    virtual int DelayResendTimers() = 0;
    virtual bool IsNetworkGame() const = 0;
    // How many commands it takes now without refusing one, so that a group
    // of commands goes whole or waits whole. A road that knows no bound
    // answers INT_MAX.
    virtual int GetCommandRoom() const { return INT_MAX; }

    // A command made but not run yet, as a saved game keeps it: the record
    // with its stamp (no buffer pointer) and a copy of its ids.
    struct SWaitingCommand
    {
        CSgn_Logic m_Command;
        std::vector<uint16_t> m_Ids;
    };
    // Without network the commands waiting for their ticks, in the order
    // they will run; a network game's stay unsaved (every machine loses
    // the same ones).
    virtual std::vector<SWaitingCommand> GetWaitingCommands() const = 0;
    // A loaded game's waiting commands, filed back at their ticks.
    virtual void RestoreWaitingCommands(const std::vector<SWaitingCommand>& commands) = 0;

    static ILogicCommandPort& Null();
};
