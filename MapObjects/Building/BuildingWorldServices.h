#pragma once
// The buildings' answers to the layers below them: the territory
// recalculation's manned military buildings and its destroy-at-cell, and
// the fog's manned flag. The world's set-up installs them once the
// building manager exists and removes them at tear-down.

#include <vector>

#include "MapObjects/IWorldBuildingService.h"
#include "MapObjects/WorldManager.h"
#include "Pathing/IFogBuildingService.h"

class CBuildingWorldServices : public IWorldBuildingService,
                               public IFogBuildingService,
                               public CWorldManager::IMilitarySource
{
public:
    void DestroyBuildingAt(int x, int y, int mode) override;
    bool IsManned(int buildingId) override;
    void Collect(int x0, int y0, int x1, int y1, std::vector<SBuilding>& out) const override;

    void Install();
    void Remove();
};

// The program's instance.
CBuildingWorldServices& GetBuildingWorldServices();
