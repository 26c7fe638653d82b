#pragma once
// What player commands do to economy sectors, until the sector manager
// exists: which sector a cell or a building's flag cell belongs to, who
// owns a sector, and the orders and priorities of a sector. Each receiving
// sector keeps its own ranges. The null has no sectors.

#include <cstdint>

class ISectorCommands
{
public:
    static constexpr int HIGHEST_SECTOR = 16383;

    virtual ~ISectorCommands() = default;

    // 0 for no sector.
    virtual int GetCellSector(int x, int y) const = 0;
    virtual int GetBuildingSector(int building) const = 0;
    // 0 for a sector that does not exist.
    virtual int GetSectorOwner(int sector) const = 0;

    virtual void ChangeSettlerProduction(int sector, int settlerType, int32_t delta) = 0;
    virtual void ChangeBuildingSupplyPriority(int sector, int good, int buildingType, int16_t delta) = 0;
    virtual void ChangeTransportPriority(int good, int16_t delta, int sector) = 0;
    virtual void ChangeToolOrder(int sector, int good, int32_t delta) = 0;
    virtual void ChangeWeaponOrder(int sector, int good, int32_t delta) = 0;
    virtual void SetWeaponShares(int sector, int32_t shares) = 0;
    virtual void SetShareProduction(int sector, bool on) = 0;
    virtual void ChangeSpecialistOrder(int sector, int settlerType, int32_t delta) = 0;
    virtual void ChangeSoldierOrder(int sector, int settlerType, int32_t delta) = 0;

    static ISectorCommands& Null();
};
