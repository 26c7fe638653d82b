#pragma once
// The walker of vehicles: clearance tiles, keeping clear of other vehicles
// and of buildings.

#include "Pathing/WalkingBase.h"

class CWalkingCatapult : public CWalkingBase
{
public:
    CWalkingCatapult();

    int StepAside(int32_t position, uint32_t mode) override;
    bool IsCellPassable(int cell) const override;
    bool IsCellUnoccupied(int cell) const override;
    int GetCellSector(int cell) const override;
    int GetCellTile(int cell) const override;
    bool FindCellPath(int32_t from, int32_t to, SDirPath& dirPath) override;

private:
    bool HasBuildingMarkNear(int x, int y, int rings) const;
};
