#pragma once
// The settler manager as the buildings reach it: soldiers put into
// buildings are created by the world's settler manager and placed on a
// free cell of the building's sector. Installed with the buildings' world
// services while a settler manager exists.

#include "Units/Building/BuildingServices.h"

class CBuildingSettlerService final : public IBuildingSettlerService
{
public:
    int CreateSettler(int x, int y, int player, int settlerType) override;
    int GetSettlerCategory(int settlerType) override;
    bool FindFreeTileInSector(int sector, int& x, int& y) override;
};

CBuildingSettlerService& GetBuildingSettlerService();
