/*
 * Answers requests from settlers in plain ids and numbers, by way of the vehicle manager or of the
 * vehicle an id names. Results use 0 in two senses: no ferry found in FindFerryShipNear, but
 * success in BoardPassenger.
 */
#include "Units/Vehicle/SettlerVehicleService.h"

#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/Vehicle.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/MapObjectMgr.h"

namespace
{
// A map's vehicle faces a direction drawn from the game's generator.
constexpr int RANDOM_DIRECTION = -1;
// Returned for every refusal alike: an unknown id, a vehicle that is no ferry, or a ferry that
// turns the passenger down.
constexpr int NOT_BOARDED = 1;

// Does not test for KILLED, so RemovePassenger still reaches a vehicle with that flag for as long
// as the manager returns it.
CVehicle* VehicleOf(int id)
{
    IEntity* entity = id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!entity || (entity->GetKind() != EntityKind::SHIP && entity->GetKind() != EntityKind::VEHICLE))
        return nullptr;
    return dynamic_cast<CVehicle*>(entity);
}
}  // namespace

CSettlerVehicleService& CSettlerVehicleService::GetInstance()
{
    static CSettlerVehicleService s_Instance;
    return s_Instance;
}

int CSettlerVehicleService::AddVehicle(int x, int y, int player, int vehicleType)
{
    return CVehicleMgr::GetInstance().AddVehicle(x, y, player, vehicleType, RANDOM_DIRECTION, false);
}

int CSettlerVehicleService::FindFerryShipNear(int x, int y)
{
    const CVehicle* ferry = CVehicleMgr::GetInstance().FindFerryShipNear(x, y);
    return ferry ? ferry->GetId() : 0;
}

int CSettlerVehicleService::BoardPassenger(int ferryId, int entityKind, int entityId)
{
    CVehicle* ferry = VehicleOf(ferryId);
    return ferry && ferry->GetType() == VEHICLE_FERRY && ferry->BoardPassenger(entityKind, entityId) ? 0 : NOT_BOARDED;
}

bool CSettlerVehicleService::IsFerryShip(int vehicleId)
{
    const CVehicle* vehicle = VehicleOf(vehicleId);
    return vehicle && vehicle->GetType() == VEHICLE_FERRY;
}

void CSettlerVehicleService::RemovePassenger(int vehicleId, int settlerId)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->ForgetEntity(settlerId);
}

void CSettlerVehicleService::TakeDonkeyAboard(int cartId, int donkeyId)
{
    // The cast of a null pointer gives null again, so an unknown id and a vehicle that is no cart
    // both end here.
    if (auto* cart = dynamic_cast<CCart*>(VehicleOf(cartId)))
        cart->TakeDonkeyAboard(donkeyId);
}
