#pragma once
// The steps of the world's objects that the game's life cycle runs while
// those subsystems are not built yet: the job lists and static data, the
// map's settlers, the animals' lists, the decorations' growth, and the resets at
// the end of a game. The null does nothing and says so once.

#include <cstdint>

class IWorldObjectSteps
{
public:
    virtual ~IWorldObjectSteps() = default;

    virtual void CreateJobLists() = 0;
    virtual void DeleteJobLists() = 0;
    virtual void LoadStaticData() = 0;  // settler values, object data, vehicle data
    // Chunk 7 (settlers and vehicles), owners already the game's player
    // ids; null when the map has none.
    virtual void LoadMapSettlers(const uint8_t* data, uint32_t length, uint32_t count) = 0;
    // A shared plant at the cell starts to grow on its own.
    virtual void MakeDynamicInstance(int cell) = 0;
    virtual void FreeAnimalLists() = 0;
    // The resets of a game's end, in the order the logic object runs them:
    // animal counters, decorations, settler and vehicle counters.
    virtual void ResetAnimalCounters() = 0;
    virtual void ResetDecorations() = 0;
    virtual void ResetSettlerCounters() = 0;
    virtual void ResetVehicleCounters() = 0;
    virtual void ResetTrader() = 0;
    virtual void ResetAllPlayersMagic() = 0;

    static IWorldObjectSteps& Null();
};
