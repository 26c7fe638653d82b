#pragma once
// The sector manager's steps of the game's life and tick. The null has no
// sectors to drive.

class ISectorSteps
{
public:
    virtual ~ISectorSteps() = default;

    virtual void InitPlayerBaseCapacity() = 0;
    virtual void OrderMinimumWorkers() = 0;
    virtual void DistributeGoods() = 0;
    virtual void ProduceSpecialists() = 0;
    virtual void ProduceWorkers() = 0;
    virtual void LogicUpdate() = 0;
    virtual void Clear() = 0;

    static ISectorSteps& Null();
};
