#pragma once
// The one effect of the simulation that land animals start: the puff of
// smoke where an animal on the wrong land vanishes. The effects manager
// implements it; the null shows nothing.

class IAnimalEffects
{
public:
    virtual ~IAnimalEffects() = default;

    virtual void CreateSimpleEffect(int effect, int x, int y, int sound) = 0;

    static IAnimalEffects& Null();
};
