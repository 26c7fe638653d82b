#pragma once
// The buildings' piles on the pile manager: a construction site's material
// piles are created, read, taken from and deleted here, and the goods a
// crushed site gives back are dropped around it. Installed with the
// buildings' other world services.

#include "Units/Building/BuildingServices.h"

class CBuildingPileService final : public IBuildingPileService
{
public:
    int CreateSitePile(int x, int y, int good, int buildingId) override;
    int GetAmount(int pileId) override;
    int GetReserved(int pileId) override;
    int GetAnnounced(int pileId) override;
    bool TakeGood(int pileId) override;
    void DeletePile(int pileId) override;
    void DropGoods(int x, int y, int good, int amount) override;
};
