#pragma once
// What the effects need from above the world core: the logic tick, the
// people and colour of a player (for the dying settlers' animations) and
// the sound manager. The running game installs its implementation; the
// null answers tick 0, people 0 and colour 0, plays nothing and says so
// once in the trace.

#include <cstdint>

class IEffectServices
{
public:
    virtual ~IEffectServices() = default;

    virtual uint32_t GetCurrentTick() = 0;
    virtual int GetPlayerRace(int player) = 0;
    virtual int GetPlayerColour(int player) = 0;
    // A sound whose volume and balance follow the map position; returns its
    // handle (0: none). Presentation only: nothing in the logic reads it.
    virtual int PlaySoundAtPosition(int sound, int x, int y, int flags) = 0;

    static IEffectServices& Null();
};
