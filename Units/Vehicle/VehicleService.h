/*
 * Declares the lower layer's vehicle calls as overrides that take plain ids, cells and kinds, so
 * callers need no vehicle class. The class has no fields: an implementation asks the manager or
 * looks the id up again on each call, so no pointer goes stale between calls. One that looks an id
 * up and finds no vehicle does nothing or returns its failure value.
 */
#pragma once
// The vehicle manager's answers to the world below it: the future events'
// shots, the settlers' ferries and cargo, the workshops' vehicles. One
// instance, installed by the world's life cycle.

#include "WorldCore/IVehicleService.h"

class CVehicleService final : public IVehicleService
{
public:
    static CVehicleService& GetInstance();

    void Fire(int vehicleId, int targetId, int targetPosition) override;

    // VehicleServiceFerries.cpp
    int AddVehicle(int x, int y, int player, int vehicleType) override;
    int FindFerryShipNear(int x, int y) override;
    // Returns 0 when the passenger was taken and 1 when not, so the result must not be read as a
    // bool.
    int BoardPassenger(int ferryId, int entityKind, int entityId) override;
    bool IsFerryShip(int vehicleId) override;
    void RemovePassenger(int vehicleId, int settlerId) override;
    void TakeDonkeyAboard(int cartId, int donkeyId) override;

    // VehicleServiceCargo.cpp
    int32_t GetBoardingPosition(int vehicleId, int entityKind, int entityId) override;
    void AnnounceGood(int vehicleId, int good, int amount) override;
    void CancelAnnouncedGood(int vehicleId, int good, int amount) override;
    void ReceiveLoad(int vehicleId, int good, int amount) override;
    void AddPassenger(int vehicleId, int settlerId) override;
    void OnPassengerArrived(int vehicleId, int settlerId) override;
    void AddConstructionGood(int vehicleId, int good) override;

    // VehicleServiceWorkshops.cpp
    bool CanPlaceVehicle(int x, int y, int type) override;
    int StartVehicle(int x, int y, int player, int type, int direction) override;
    void DeleteVehicle(int id) override;
    // Fills vehicle only when it returns true.
    bool GetVehicle(int id, SVehicle& vehicle) override;
    bool NeedsConstructionGood(int id, int good) override;
    int GetConstructionPercent(int id) override;
    void GetCosts(int people, int type, int& boards, int& ironBars) override;
};
