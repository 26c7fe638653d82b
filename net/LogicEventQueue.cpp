/*
 * Keeps the players' commands in a window of ticks, where a command's row is its tick's distance
 * from m_iCurrentTick. AddEvent and SetExpectedCount fill the slots, CheckAcks compares what
 * arrived with what was announced, and PopDueEvent empties row 0. AdvanceRow then shifts the rows
 * but leaves m_iCurrentTick alone, so the caller must move it with SetCurrentTick, or later
 * commands land in the wrong row.
 */
#include "net/LogicEventQueue.h"

#include "BaseLib/TraceF.h"

#include <utility>

int CLogicEventQueue::RowCountFor(int lead, int tickMask)
{
    // The sum is made in 64 bits so large inputs cannot overflow, and a result above the limit
    // comes back as MAX_ROWS + 1 for Create to refuse. Lead 2 with mask 1 gives 1 + 4 + 1 = 6
    // rows; lead 1 with mask 7 gives 52, returned as 51.
    const int64_t rows = int64_t(tickMask) * tickMask + 2 * int64_t(lead) + 1;
    return rows == 1 ? 2 : rows > MAX_ROWS ? MAX_ROWS + 1 : int(rows);
}

std::unique_ptr<CLogicEventQueue> CLogicEventQueue::Create(int players, int lead, int32_t startTick, int tickMask,
                                                           TClock clock)
{
    if (players < 1 || players > MAX_PLAYERS || lead < 0 || tickMask < 0 || tickMask > MAX_ROWS || !clock)
        return nullptr;
    const int rows = RowCountFor(lead, tickMask);
    if (rows > MAX_ROWS)
        return nullptr;
    return std::unique_ptr<CLogicEventQueue>(new CLogicEventQueue(players, lead, rows, startTick, std::move(clock)));
}

CLogicEventQueue::CLogicEventQueue(int players, int lead, int rows, int32_t startTick, TClock clock)
    : m_iLead(lead),
      m_iRowCount(rows),
      m_iPlayerCount(players),
      m_iSendTick(startTick + 1),
      m_iCurrentTick(startTick),
      m_Clock(std::move(clock))
{
    // Only the rows and columns in use get a slot and the rest of the array stays null, so an
    // index must be checked against the counts, not the array's size.
    for (int row = 0; row < m_iRowCount; ++row)
        for (int column = 0; column < m_iPlayerCount; ++column)
            m_Slots[size_t(row)][size_t(column)] = std::make_unique<CLogicEventSlot>();
}

bool CLogicEventQueue::AddEvent(CSgn_Logic& command)
{
    CQueuedLogicEvent entry(command);
    const CSgn_Logic& filed = entry.Get();
    const int64_t row = RowOf(filed.m_uTimeStamp);
    const int column = int(filed.m_byPlayer) - 1;
    // Player 0 gives column -1, so it skips this branch and is refused below even when its tick
    // has passed.
    if (row < 0 && IsColumn(column))
    {
        TraceF("lock-step: command of column %d for tick %u, already run, dropped (flag %u)", column,
               filed.m_uTimeStamp, unsigned(filed.m_byFlag));
        return true;
    }
    if (!IsInTable(row, column))
    {
        TraceF("lock-step: command of player %u for tick %u lies outside the table (tick %d, %d rows, %d players), "
               "refused",
               unsigned(filed.m_byPlayer), filed.m_uTimeStamp, m_iCurrentTick, m_iRowCount, m_iPlayerCount);
        return false;
    }
    CLogicEventSlot& slot = *m_Slots[size_t(row)][size_t(column)];
    slot.m_Events.push_back(std::move(entry));
    slot.m_uActivityTime = m_Clock();
    return true;
}

bool CLogicEventQueue::ContainsEvent(const CSgn_Logic& command) const
{
    const int64_t row = RowOf(command.m_uTimeStamp);
    const int column = int(command.m_byPlayer) - 1;
    if (!IsInTable(row, column))
        return false;
    // AddEvent files repeats without looking, so a caller has to ask here first: one repeat would
    // lift the slot's count above the announced one, and CheckAcks wants them equal.
    for (const CQueuedLogicEvent& entry : m_Slots[size_t(row)][size_t(column)]->m_Events)
        if (entry.Get().m_byFlag == command.m_byFlag)
            return true;
    return false;
}

CSgn_Logic CLogicEventQueue::PopDueEvent()
{
    for (int column = 0; column < m_iPlayerCount; ++column)
    {
        CLogicEventSlot& slot = *m_Slots[0][size_t(column)];
        if (slot.m_Events.empty())
            continue;
        CSgn_Logic command = slot.m_Events.front().Release();
        slot.m_Events.pop_front();
        command.m_byPlayer = uint8_t(column + 1);
        return command;
    }
    return CSgn_Logic();
}

CLogicEventSlot* CLogicEventQueue::GetSlot(int row, int column)
{
    return IsInTable(row, column) ? m_Slots[size_t(row)][size_t(column)].get() : nullptr;
}

const CLogicEventSlot* CLogicEventQueue::GetSlot(int row, int column) const
{
    return IsInTable(row, column) ? m_Slots[size_t(row)][size_t(column)].get() : nullptr;
}

bool CLogicEventQueue::AdvanceRow()
{
    for (int column = 0; column < m_iPlayerCount; ++column)
    {
        // Slots move by pointer, so one obtained from GetSlot stays alive, but row 0's now serves
        // the last row. Its m_byComputerControlled is kept, since that setting belongs to the
        // whole column.
        std::unique_ptr<CLogicEventSlot> recycled = std::move(m_Slots[0][size_t(column)]);
        for (int row = 1; row < m_iRowCount; ++row)
            m_Slots[size_t(row - 1)][size_t(column)] = std::move(m_Slots[size_t(row)][size_t(column)]);
        recycled->m_Events.clear();
        recycled->m_iExpectedCount = CLogicEventSlot::NOT_ANNOUNCED;
        m_Slots[size_t(m_iRowCount - 1)][size_t(column)] = std::move(recycled);
    }
    return true;
}

bool CLogicEventQueue::IsRowDelivered(int row) const
{
    if (row < 0 || row >= m_iRowCount)
        return false;
    for (int column = 0; column < m_iPlayerCount; ++column)
        if (!m_Slots[size_t(row)][size_t(column)]->IsEmpty())
            return false;
    return true;
}

void CLogicEventQueue::SetExpectedCount(int32_t tick, int column, int count)
{
    const int64_t row = RowOf(tick);
    if (row < 1)
        return;
    if (!IsInTable(row, column))
    {
        TraceF("lock-step: announcement of column %d for tick %d lies outside the table, refused", column, tick);
        return;
    }
    CLogicEventSlot& slot = *m_Slots[size_t(row)][size_t(column)];
    // The mask keeps 0 to 255, so a stored count can never equal NOT_ANNOUNCED: -1 becomes 255 and
    // 256 becomes 0.
    slot.m_iExpectedCount = count & 0xFF;
    slot.m_uActivityTime = m_Clock();
}

bool CLogicEventQueue::HasExpectedCount(int32_t tick, int column) const
{
    const int64_t row = RowOf(tick);
    // SetExpectedCount ignores these ticks, so answering false would leave a caller waiting for a
    // count that cannot be stored.
    if (row < 1)
        return true;
    if (!IsInTable(row, column))
        return false;
    return m_Slots[size_t(row)][size_t(column)]->m_iExpectedCount != CLogicEventSlot::NOT_ANNOUNCED;
}

bool CLogicEventQueue::CheckAcks(int32_t tick, uint32_t& mask) const
{
    const int64_t row = RowOf(tick);
    const bool inTable = row >= 0 && row < m_iRowCount;
    bool complete = true;
    for (int column = 0; column < m_iPlayerCount; ++column)
    {
        // Row 0 speaks for the column because SetComputerControlled writes every row, which also
        // works when the tick itself lies outside the table.
        if (m_Slots[0][size_t(column)]->m_byComputerControlled)
            continue;
        bool columnComplete = false;
        if (inTable)
        {
            const CLogicEventSlot& slot = *m_Slots[size_t(row)][size_t(column)];
            // Too many commands leave the column as incomplete as too few: with 3 announced, only
            // 3 held will do.
            columnComplete = slot.m_iExpectedCount != CLogicEventSlot::NOT_ANNOUNCED &&
                             slot.GetEventCount() == slot.m_iExpectedCount;
            if (slot.m_iExpectedCount != CLogicEventSlot::NOT_ANNOUNCED && slot.GetEventCount() > slot.m_iExpectedCount)
                TraceF("lock-step: column %d holds %d commands for tick %d, %d were announced", column,
                       slot.GetEventCount(), tick, slot.m_iExpectedCount);
        }
        if (!columnComplete)
        {
            mask |= 1u << column;
            complete = false;
        }
    }
    return complete;
}

void CLogicEventQueue::SetComputerControlled(int column, bool computer)
{
    if (!IsColumn(column))
        return;
    for (int row = 0; row < m_iRowCount; ++row)
        m_Slots[size_t(row)][size_t(column)]->m_byComputerControlled = computer ? 1 : 0;
}

void CLogicEventQueue::ReleaseColumn(int column)
{
    if (!IsColumn(column))
        return;
    for (int row = 0; row < m_iRowCount; ++row)
    {
        CLogicEventSlot& slot = *m_Slots[size_t(row)][size_t(column)];
        slot.m_Events.clear();
        // An announced 0 with no commands passes CheckAcks. AdvanceRow sets recycled slots back to
        // NOT_ANNOUNCED, so this covers only the ticks now in the table.
        slot.m_iExpectedCount = 0;
    }
}

void CLogicEventQueue::DelayResendTimers(int columns, uint32_t delay)
{
    const int last = columns < m_iPlayerCount ? columns : m_iPlayerCount;
    for (int column = 0; column < last; ++column)
    {
        // The stamp lies ahead of the clock by delay, and the sum wraps in 32 bits as the clock
        // does.
        const uint32_t until = m_Clock() + delay;
        for (int row = 1; row < m_iRowCount; ++row)
            m_Slots[size_t(row)][size_t(column)]->m_uActivityTime = until;
    }
}
