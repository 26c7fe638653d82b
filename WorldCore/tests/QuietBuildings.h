#pragma once
// Buildings for tests that answer every call as the null does ("no such
// building", nothing manned, nothing happens) and say nothing; a stand-in
// derives from it and overrides what it plays.

#include "WorldCore/IBuildingService.h"

class CQuietBuildings : public IBuildingService
{
public:
    int GetBuildingType(int) override { return -1; }
    int GetEcoSectorId(int) override { return 0; }
    void OnGoodDelivered(int, int) override {}
    void Crush(int) override {}
    void LinkEntity(int, int) override {}
    void OnPileSectorChanged(int, int, int, int) override {}
    void OnStoragePileGoodChanged(int, int, int, int) override {}
    void UnregisterPile(int, int) override {}
    void OnStoragePileEmptied(int, int) override {}
    void OnTradingPileGoodChanged(int, int, int, int) override {}
    void DestroyBuildingAt(int, int, int) override {}
    void Collect(int, int, int, int, std::vector<SBuilding>&) const override {}
    bool IsManned(int) override { return false; }
    bool HasHitPlayer(int, int) override { return false; }
};
