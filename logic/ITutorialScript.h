#pragma once
// What the tutorial hands to the map script: script events for the steps
// that wait for a player's action, and the script variable gActiveMenu.
// The script manager answers it; the null has no script, so nobody listens.

#include <cstdint>

class ITutorialScript
{
public:
    virtual ~ITutorialScript() = default;

    // Whether any script has subscribed to the script event.
    virtual bool IsSubscribed(int scriptEvent) const = 0;
    virtual void RaiseEvent(int scriptEvent, int32_t first, int32_t second, int32_t third) = 0;
    virtual void SetActiveMenu(int32_t menu) = 0;

    static ITutorialScript& Null();
};
