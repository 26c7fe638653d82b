#pragma once
// The sounds of animals: played at a map position, asked whether one still
// runs. Sounds are presentation only and never reach the simulation. The
// sound manager implements it; the null plays nothing.

class IAnimalSounds
{
public:
    virtual ~IAnimalSounds() = default;

    // The handle of the started sound, -1 when none started.
    virtual int PlaySoundAtPosition(int sound, int x, int y) = 0;
    virtual bool IsSoundRunning(int handle) const = 0;

    static IAnimalSounds& Null();
};
