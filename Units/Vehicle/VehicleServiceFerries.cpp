// The ferries and passengers of the vehicle service.

#include "Units/Vehicle/VehicleService.h"

#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/Vehicle.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/MapObjectMgr.h"

namespace
{
// A map's vehicle faces a direction drawn from the game's generator.
constexpr int RANDOM_DIRECTION = -1;
// Nonzero is the refusal; success is 0.
constexpr int NOT_BOARDED = 1;

// Unlike the lookup of the cargo calls, this one lets a vehicle flagged as killed through, so
// RemovePassenger still reaches it as long as the manager returns it.
CVehicle* VehicleOf(int id)
{
    IEntity* entity = id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!entity || (entity->GetKind() != EntityKind::SHIP && entity->GetKind() != EntityKind::VEHICLE))
        return nullptr;
    return dynamic_cast<CVehicle*>(entity);
}
}  // namespace

int CVehicleService::AddVehicle(int x, int y, int player, int vehicleType)
{
    // The last argument is false here and true in StartVehicle, where a workshop begins the
    // vehicle.
    return CVehicleMgr::GetInstance().AddVehicle(x, y, player, vehicleType, RANDOM_DIRECTION, false);
}

int CVehicleService::FindFerryShipNear(int x, int y)
{
    const CVehicle* ferry = CVehicleMgr::GetInstance().FindFerryShipNear(x, y);
    return ferry ? ferry->GetId() : 0;
}

int CVehicleService::BoardPassenger(int ferryId, int entityKind, int entityId)
{
    CVehicle* ferry = VehicleOf(ferryId);
    // The && chain binds tighter than ?:, so 0 needs a found vehicle, of the ferry type, that
    // accepts the passenger. BoardPassenger is not called on another type.
    return ferry && ferry->GetType() == VEHICLE_FERRY && ferry->BoardPassenger(entityKind, entityId) ? 0 : NOT_BOARDED;
}

bool CVehicleService::IsFerryShip(int vehicleId)
{
    const CVehicle* vehicle = VehicleOf(vehicleId);
    return vehicle && vehicle->GetType() == VEHICLE_FERRY;
}

void CVehicleService::RemovePassenger(int vehicleId, int settlerId)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->ForgetEntity(settlerId);
}

void CVehicleService::TakeDonkeyAboard(int cartId, int donkeyId)
{
    // dynamic_cast of null gives null, so an unknown id and a vehicle that is no cart are both
    // ignored.
    if (auto* cart = dynamic_cast<CCart*>(VehicleOf(cartId)))
        cart->TakeDonkeyAboard(donkeyId);
}
