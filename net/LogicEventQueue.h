#pragma once
// The lock-step table of one machine: one column per player, one row per
// tick from the current one on, each slot holding the player's commands
// for that tick and how many the player announced. The session files and
// checks commands here and takes a tick's commands out in player order.
//
// Rows and columns come from numbers other machines sent, so every
// operation checks its row and column and refuses the rest (traced). The
// queue owns what it holds and frees what it drops; PopDueEvent hands the
// command's buffer on to the caller. It sends nothing and is not saved in
// a network game.

#include "net/LogicEventSlot.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CLogicEventQueue
{
public:
    static constexpr int MAX_ROWS = 50;
    static constexpr int MAX_PLAYERS = 8;
    using TClock = std::function<uint32_t()>;

    // Null when players is not 1 to 8, the lead or mask negative, or the
    // rows (mask² + 2 × lead + 1, at least 2) more than 50.
    static std::unique_ptr<CLogicEventQueue> Create(int players, int lead, int32_t startTick, int tickMask,
                                                    TClock clock);
    static int RowCountFor(int lead, int tickMask);

    virtual ~CLogicEventQueue() = default;
    CLogicEventQueue(const CLogicEventQueue&) = delete;
    CLogicEventQueue& operator=(const CLogicEventQueue&) = delete;

    // Takes the command and its ids whatever the answer. A command for a
    // tick already run is dropped (traced) and answers true; one for a tick
    // beyond the rows or of a player outside the columns is refused
    // (traced) and answers false.
    bool AddEvent(CSgn_Logic& command);
    // Whether the slot of the command's tick and player holds a command
    // with its flag byte; false outside the table.
    bool ContainsEvent(const CSgn_Logic& command) const;
    // The next command of the current tick, player by player in number
    // order, with its buffer; player 0 when none is left.
    CSgn_Logic PopDueEvent();
    // Null outside the table.
    CLogicEventSlot* GetSlot(int row, int column);
    const CLogicEventSlot* GetSlot(int row, int column) const;
    // Row 0's slots go to the last row, emptied and unannounced.
    bool AdvanceRow();
    // Whether no column of the row holds a command; false outside.
    bool IsRowDelivered(int row) const;
    // Announcements for the current tick or earlier are ignored.
    void SetExpectedCount(int32_t tick, int column, int count);
    bool HasExpectedCount(int32_t tick, int column) const;
    // True when every column that needs announcements is complete for the
    // tick; ORs the incomplete columns' bits into mask. A tick outside the
    // table is complete for no column.
    bool CheckAcks(int32_t tick, uint32_t& mask) const;
    void SetComputerControlled(int column, bool computer);
    // The column's commands of every row dropped, each slot complete with 0.
    void ReleaseColumn(int column);
    // Rows 1 and up of the first columns: active until now + delay.
    void DelayResendTimers(int columns, uint32_t delay);

    int GetLead() const { return m_iLead; }
    int GetRowCount() const { return m_iRowCount; }
    int GetPlayerCount() const { return m_iPlayerCount; }
    int32_t GetCurrentTick() const { return m_iCurrentTick; }
    int32_t GetSendTick() const { return m_iSendTick; }
    // The session moves both ticks on (and the load puts them back).
    void SetCurrentTick(int32_t tick) { m_iCurrentTick = tick; }
    void SetSendTick(int32_t tick) { m_iSendTick = tick; }

private:
    CLogicEventQueue(int players, int lead, int rows, int32_t startTick, TClock clock);

    // The row of a tick, or -1 before the current tick, or MAX_ROWS beyond.
    int64_t RowOf(int64_t tick) const { return tick - int64_t(m_iCurrentTick); }
    bool IsInTable(int64_t row, int column) const
    {
        return row >= 0 && row < m_iRowCount && column >= 0 && column < m_iPlayerCount;
    }
    bool IsColumn(int column) const { return column >= 0 && column < m_iPlayerCount; }

    int m_iLead;
    int m_iRowCount;
    int m_iPlayerCount;
    std::array<std::array<std::unique_ptr<CLogicEventSlot>, MAX_PLAYERS>, MAX_ROWS> m_Slots;
    int32_t m_iSendTick;
    int32_t m_iCurrentTick;
    TClock m_Clock;
};
