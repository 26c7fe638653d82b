#pragma once
// What player commands do to economy sectors: the sector of a cell and of
// a building's flag cell, a sector's owner, and the orders and priorities
// the sector manager and its sectors keep within their own ranges.

#include "logic/ISectorCommands.h"

class CEcoSector;

class CSectorCommands final : public ISectorCommands
{
public:
    int GetCellSector(int x, int y) const override;
    int GetBuildingSector(int building) const override;
    int GetSectorOwner(int sector) const override;

    void ChangeSettlerProduction(int sector, int settlerType, int32_t delta) override;
    void ChangeBuildingSupplyPriority(int sector, int good, int buildingType, int16_t delta) override;
    void ChangeTransportPriority(int good, int16_t delta, int sector) override;
    void ChangeToolOrder(int sector, int good, int32_t delta) override;
    void ChangeWeaponOrder(int sector, int good, int32_t delta) override;
    void SetWeaponShares(int sector, int32_t shares) override;
    void SetShareProduction(int sector, bool on) override;
    void ChangeSpecialistOrder(int sector, int settlerType, int32_t delta) override;
    void ChangeSoldierOrder(int sector, int settlerType, int32_t delta) override;
};

// The program's instance, installed by the world's set-up.
CSectorCommands& GetSectorCommands();
