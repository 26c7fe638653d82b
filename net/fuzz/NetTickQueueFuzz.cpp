// Files tick records from another machine into a 3-player queue with a lead
// of 11 ticks, as the running session does, and delivers and advances a
// row after each: the input is a series of records, each preceded by its
// 16-bit length. After every record the queue's invariants must hold.

#include "net/LogicEventQueue.h"
#include "net/NetWire.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace
{
void CheckInvariants(const CLogicEventQueue& queue)
{
    for (int row = 0; row < queue.GetRowCount(); ++row)
        for (int column = 0; column < queue.GetPlayerCount(); ++column)
        {
            const CLogicEventSlot* slot = queue.GetSlot(row, column);
            if (!slot || slot->m_iExpectedCount < -1 || slot->m_iExpectedCount > 255)
                __builtin_trap();
            for (int i = 0; i < slot->GetEventCount(); ++i)
                if (slot->GetEvent(i).m_uTimeStamp != uint32_t(queue.GetCurrentTick() + row))
                    __builtin_trap();  // every command sits in its own tick's row
        }
    if (queue.GetSlot(queue.GetRowCount(), 0) || queue.GetSlot(0, queue.GetPlayerCount()))
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    uint32_t now = 0;
    auto queue = CLogicEventQueue::Create(3, 11, 40, 1, [&now] { return now; });
    std::span<const uint8_t> input(bytes, size);
    while (input.size() >= 2)
    {
        const size_t length = size_t(input[0] | input[1] << 8) % 1024;
        input = input.subspan(2);
        const std::span<const uint8_t> record = input.first(length < input.size() ? length : input.size());
        input = input.subspan(record.size());
        ++now;
        auto tick = NetWire::ReadTickEvents(record);
        if (tick && tick.Value().m_bySenderIndex < queue->GetPlayerCount())
        {
            const NetWire::STickEvents& t = tick.Value();
            queue->SetExpectedCount(int32_t(t.m_uTick), t.m_bySenderIndex, int(t.m_Events.size()));
            for (const NetWire::SWireEvent& e : t.m_Events)
            {
                CSgn_Logic command(e.m_uType, e.m_iParam1, e.m_iParam2, uint8_t(t.m_bySenderIndex + 1));
                command.m_uTimeStamp = t.m_uTick;
                command.SetIds(e.m_Ids.data(), e.m_Ids.size());
                queue->AddEvent(command);
                if (command.m_pIds)
                    __builtin_trap();  // the queue took the buffer
            }
        }
        uint32_t mask = 0;
        queue->CheckAcks(queue->GetCurrentTick() + 1, mask);
        if (mask & ~0x7u)
            __builtin_trap();
        for (CSgn_Logic due = queue->PopDueEvent(); due.m_byPlayer != 0; due = queue->PopDueEvent())
        {
            if (due.m_byPlayer > 3)
                __builtin_trap();
            due.FreeIds();
        }
        if (!queue->IsRowDelivered(0))
            __builtin_trap();
        queue->AdvanceRow();
        queue->SetCurrentTick(queue->GetCurrentTick() + 1);
        queue->SetSendTick(queue->GetSendTick() + 1);
        CheckInvariants(*queue);
    }
    return 0;
}
