#pragma once
// The building manager's steps of the game's life: the building data, the
// map's buildings and the reset at the end.

#include "logic/IBuildingSteps.h"

class CBuildingSteps final : public IBuildingSteps
{
public:
    void LoadBuildingInfo() override;
    void LoadMapBuildings(const uint8_t* records, uint32_t length, uint32_t count) override;
    void Reset() override;
};

// The program's instance, installed by the world's set-up.
CBuildingSteps& GetBuildingSteps();
