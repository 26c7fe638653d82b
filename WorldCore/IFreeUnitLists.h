#pragma once
// The heads of the free lists that the nearest-unit search walks: the
// settler manager's free settlers per type and player, and the vehicle
// manager's free vehicles per player and type. Each further member is
// linked through the entity's second animation word (0 ends the list).
// The null has empty lists.

class IFreeUnitLists
{
public:
    virtual ~IFreeUnitLists() = default;

    virtual int GetFirstFreeSettler(int settlerType, int player) const = 0;
    virtual int GetFirstFreeVehicle(int player, int vehicleType) const = 0;

    static IFreeUnitLists& Null();
};
