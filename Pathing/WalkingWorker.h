#pragma once
// The walker of workers: bound to the tiles of its player's territory and
// to its economy sector; routes only over its own territory.

#include "Pathing/WalkingBase.h"

class CWalkingWorker : public CWalkingBase
{
public:
    explicit CWalkingWorker(int player);

    bool IsCellPassable(int cell) const override;
    int GetCellSector(int cell) const override;
    bool FindCellPath(int32_t from, int32_t to, SDirPath& dirPath) override;
};
