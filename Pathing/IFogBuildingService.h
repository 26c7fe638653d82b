#pragma once
// What the fog's sight asks of the buildings: whether a military building
// is manned. The building layer installs it through BaseLib/ServiceSlot.h;
// the null answers that none is.

class IFogBuildingService
{
public:
    virtual ~IFogBuildingService() = default;
    virtual bool IsManned(int buildingId) = 0;
    static IFogBuildingService& Null();
};
