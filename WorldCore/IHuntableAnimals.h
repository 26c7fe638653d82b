#pragma once
// What the hunters' search asks the animal manager: whether animals of a
// type may be hunted. The null knows no huntable animal.

class IHuntableAnimals
{
public:
    virtual ~IHuntableAnimals() = default;

    virtual bool IsHuntable(int animalType) const = 0;

    static IHuntableAnimals& Null();
};
