#pragma once
// The steps of the game's life whose subsystems are not built yet: the
// vehicle counters of a game's end, the international trader's records and
// every player's magic at its start. The null does nothing and says so once.

class IWorldObjectSteps
{
public:
    virtual ~IWorldObjectSteps() = default;

    virtual void ResetVehicleCounters() = 0;
    virtual void ResetTrader() = 0;
    virtual void ResetAllPlayersMagic() = 0;

    static IWorldObjectSteps& Null();
};
