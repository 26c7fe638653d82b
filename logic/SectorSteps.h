#pragma once
// The sector manager's steps of the game's set-up, its tick and its end.

#include "logic/ISectorSteps.h"

class CSectorSteps final : public ISectorSteps
{
public:
    void InitPlayerBaseCapacity() override;
    void OrderMinimumWorkers() override;
    void DistributeGoods() override;
    void ProduceSpecialists() override;
    void ProduceWorkers() override;
    void LogicUpdate() override;
    void Clear() override;
};

// The program's instance, installed by the world's set-up.
CSectorSteps& GetSectorSteps();
