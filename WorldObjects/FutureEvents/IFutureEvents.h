#pragma once
// Actions that happen a number of ticks after they were posted, as the
// rest of the game posts them.

#include <cstdint>

class IFutureEvents
{
public:
    virtual ~IFutureEvents() = default;

    // Handler 1..9; false for another handler or a full pool.
    virtual bool PostEvent(int handler, int delay, int entityId, int32_t arg1, int32_t arg2) = 0;
    // Runs the events due in the current tick.
    virtual void ProcessTick() = 0;
};
