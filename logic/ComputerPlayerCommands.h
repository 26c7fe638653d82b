#pragma once
// The one way a computer player's commands leave it: each command is
// checked (a command of the computer player's own player, of a kind the
// executor knows, with at most 100 ids), marked as a computer player's and
// handed to the command port. What the port cannot take now waits in the
// outbox, in order and groups whole, and goes out at the start of the next
// tick ahead of anything new; nothing is dropped and nothing caps how much
// a player sends. What it refuses is counted and traced.
//
// The outbox is part of the game: it is stored with the game and loaded
// back, so that a stored game sends the same commands at the same ticks.

#include "platform/Signalry/SgnLogic.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class CComputerPlayerCommands
{
public:
    static constexpr int MAX_PLAYER = 8;
    // A group bigger than this could never go whole through a road of the
    // ring's size: it is refused.
    static constexpr size_t MAX_GROUP = 256;

    struct SCounters
    {
        uint32_t m_uSent = 0;     // handed to the port
        uint32_t m_uRefused = 0;  // failed a check, dropped with their ids
        uint32_t m_uHeld = 0;     // put into the outbox
    };

    CComputerPlayerCommands() = default;
    ~CComputerPlayerCommands();
    CComputerPlayerCommands(const CComputerPlayerCommands&) = delete;
    CComputerPlayerCommands& operator=(const CComputerPlayerCommands&) = delete;

    // The command of the computer player of issuer. Takes the command's
    // id buffer in every case; false when the command was refused.
    bool Send(int issuer, CSgn_Logic& command);
    // Commands that must run in one tick, in this order (a task force's
    // orders): all go, all wait or all are refused.
    bool SendGroup(int issuer, std::span<CSgn_Logic> commands);

    // At the start of the computer players' update of a tick: what waits
    // goes first, as far as the port takes it; the counts of this tick start
    // at 0.
    void StartTick();

    // The checks alone: whether the computer player of issuer may send the
    // command.
    static bool IsAllowed(int issuer, const CSgn_Logic& command);
    // A command of a player 1..8, of a kind the executor knows, with a
    // sound id buffer: what the outbox may hold.
    static bool IsWellFormed(const CSgn_Logic& command);

    size_t GetHeldCount() const;
    // The most commands the outbox has held at once since the last Clear.
    size_t GetHighWaterMark() const { return m_uHighWater; }
    // Since the last Clear; player 1..8, anything else answers zeros.
    SCounters GetCounters(int player) const;
    // Handed to the port in this tick, player 1..8.
    uint32_t GetSentThisTick(int player) const;

    // Drops what waits (freeing the ids) and zeroes the counters: a new game.
    void Clear();

    // The outbox as bytes: group count, then per group its command count and
    // each command's header and ids (the ring's record).
    void Store(std::vector<uint8_t>& bytes) const;
    // Replaces the outbox; false (outbox empty) for bytes of another layout,
    // a group empty, larger than MAX_GROUP or of more than one player, a
    // command that is not well formed, or bytes left over. Whether its
    // computer player still runs is asked when the group goes out.
    bool Load(std::span<const uint8_t> bytes);

private:
    using CGroup = std::vector<CSgn_Logic>;

    bool Refuse(int issuer, std::span<CSgn_Logic> commands, const char* why);
    // Hands the group to the port, none when it has no room for the group
    // whole; how many it took from the front.
    size_t SendSome(CGroup& group);
    void NoteHeld();
    static void Free(CGroup& group);

    std::deque<CGroup> m_Outbox;
    size_t m_uHighWater = 0;
    SCounters m_aCounters[MAX_PLAYER + 1] = {};
    uint32_t m_auSentThisTick[MAX_PLAYER + 1] = {};
};
