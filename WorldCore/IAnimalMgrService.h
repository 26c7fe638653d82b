#pragma once
// The ambient animals' hop that a future event runs. The animal manager
// implements it.

class IAnimalMgrService
{
public:
    virtual ~IAnimalMgrService() = default;

    virtual void AmbientStep(int effectRecord, int x, int y, int direction) = 0;

    static IAnimalMgrService& Null();
};
