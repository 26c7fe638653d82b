#pragma once
// The walker of ships: free water, keeping its distance from other ships.

#include "Pathing/WalkingBase.h"

class CWalkingShip : public CWalkingBase
{
public:
    CWalkingShip();

    int StepAside(int32_t position, uint32_t mode) override;
    bool IsCellPassable(int cell) const override;
    bool IsCellUnoccupied(int cell) const override;
    bool FindCellPath(int32_t from, int32_t to, SDirPath& dirPath) override;

private:
    int PickLowestRated(const int* ratings, const bool* free) const;
};
