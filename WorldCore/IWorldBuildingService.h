#pragma once
// What the world core asks of the buildings: the territory recalculation
// removes the building that covers a cell changing owner. The building
// layer installs it through BaseLib/ServiceSlot.h; without it nothing
// stands on the map and the null says so once in the trace.

class IWorldBuildingService
{
public:
    virtual ~IWorldBuildingService() = default;
    // Destroys the building whose footprint covers the cell: mode 0 only
    // buildings not of the Dark Tribe, 1 or more only the Dark Tribe's, -1 any.
    virtual void DestroyBuildingAt(int x, int y, int mode) = 0;
    static IWorldBuildingService& Null();
};
