#pragma once
// The steps of the game's life whose subsystems are not built yet: the
// international trader's records at a game's start. The null does nothing
// and says so once.

class IWorldObjectSteps
{
public:
    virtual ~IWorldObjectSteps() = default;

    virtual void ResetTrader() = 0;

    static IWorldObjectSteps& Null();
};
