#pragma once
// One player's commands for one tick in the lock-step queue, with how many
// that player announced for the tick, whether every machine makes the
// column's commands itself, and when the player was last heard of.

#include "net/QueuedLogicEvent.h"

#include <cstdint>
#include <deque>

class CLogicEventSlot
{
public:
    static constexpr int32_t NOT_ANNOUNCED = -1;

    virtual ~CLogicEventSlot() = default;

    int32_t GetEventCount() const { return int32_t(m_Events.size()); }
    bool IsEmpty() const { return m_Events.empty(); }
    const CSgn_Logic& GetEvent(int32_t index) const { return m_Events[size_t(index)].Get(); }

    // The commands in the order they were filed.
    std::deque<CQueuedLogicEvent> m_Events;
    int32_t m_iExpectedCount = NOT_ANNOUNCED;
    uint8_t m_byComputerControlled = 0;
    // Milliseconds of the session's clock.
    uint32_t m_uActivityTime = 0;
};
