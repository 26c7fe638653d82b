#pragma once
// What the settlers ask of the vehicle manager and the ferries: vehicles a
// map places, the ferry near a cell, a passage booked, a passenger gone.

#include "Units/Settler/SettlerServices.h"

class CSettlerVehicleService final : public ISettlerVehicleService
{
public:
    static CSettlerVehicleService& GetInstance();

    int AddVehicle(int x, int y, int player, int vehicleType) override;
    int FindFerryShipNear(int x, int y) override;
    int BoardPassenger(int ferryId, int entityKind, int entityId) override;
    bool IsFerryShip(int vehicleId) override;
    void RemovePassenger(int vehicleId, int settlerId) override;
    void TakeDonkeyAboard(int cartId, int donkeyId) override;
};
