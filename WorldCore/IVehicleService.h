#pragma once
// What the future events ask of the vehicles: a vehicle fires at a target.
// The vehicle manager implements it.

class IVehicleService
{
public:
    virtual ~IVehicleService() = default;

    virtual void Fire(int vehicleId, int targetId, int targetPosition) = 0;

    static IVehicleService& Null();
};
