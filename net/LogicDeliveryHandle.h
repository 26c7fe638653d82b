#pragma once
// Files every delivered player command and interface event into the logic
// ring, where the tick takes it; registered with the event library while a
// game runs. Other events (the running game's own) are left to the other
// handles.

#include "platform/Signalry/ISignalry.h"

class CLogicDeliveryHandle final : public ISgn_Handle
{
public:
    // True when the ring took the event and with it its id buffer.
    bool HandleEvent(const CSgn_Event& event) override;
};
