#pragma once
// What player commands do to vehicles, until the vehicles exist. The null
// knows no vehicle class (every class check fails).

class IVehicleCommands
{
public:
    enum EVehicleClass
    {
        VEHICLE_NONE,
        VEHICLE_CATAPULT,  // a wheeler
        VEHICLE_CART,      // a wheeler
        VEHICLE_WHEELER,   // another land vehicle
        VEHICLE_SHIP,
    };

    virtual ~IVehicleCommands() = default;

    virtual EVehicleClass GetVehicleClass(int vehicle) const = 0;
    // The vehicle's own command (a ferry unloads everything).
    virtual void OwnCommand(int vehicle) = 0;
    virtual void OrderAmmunition(int catapult) = 0;
    virtual void BuildVillage(int cart) = 0;
    virtual void MorphToFoundationCart(int cart) = 0;
    virtual void UnloadPassengers(int cart) = 0;
    // The scrap effect at the vehicle's position, then the vehicle goes.
    virtual void ScrapVehicle(int vehicle) = 0;

    static IVehicleCommands& Null();
};
