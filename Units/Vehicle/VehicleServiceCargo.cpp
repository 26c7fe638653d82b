// The cargo of the vehicle service: carts and ships loaded by carriers.

#include "Units/Vehicle/VehicleService.h"

#include "Units/Vehicle/Vehicle.h"
#include "WorldCore/MapObjectMgr.h"

namespace
{
// Turns an id into a vehicle not yet killed, or null. The methods below skip their work on null,
// so a carrier's late call to a killed cart is dropped.
CVehicle* VehicleOf(int id)
{
    IEntity* entity = id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    // The manager also returns entities that are no vehicles, so the kind is checked before the
    // cast.
    if (!entity || entity->HasStateFlags(EntityFlag::KILLED) ||
        (entity->GetKind() != EntityKind::SHIP && entity->GetKind() != EntityKind::VEHICLE))
        return nullptr;
    return dynamic_cast<CVehicle*>(entity);
}
}  // namespace

int32_t CVehicleService::GetBoardingPosition(int vehicleId, int entityKind, int entityId)
{
    const CVehicle* vehicle = VehicleOf(vehicleId);
    // 0 means no position, so an unknown vehicle reads like one that offers no place to board;
    // CWheeler::BoardVehicle tests for the same value.
    return vehicle ? vehicle->GetApproachPosition(entityKind, entityId) : 0;
}

void CVehicleService::AnnounceGood(int vehicleId, int good, int amount)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->ReserveGoods(good, amount);
}

void CVehicleService::CancelAnnouncedGood(int vehicleId, int good, int amount)
{
    // Takes back what AnnounceGood reserved, so good and amount have to match that call.
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->CancelGoods(good, amount);
}

void CVehicleService::ReceiveLoad(int vehicleId, int good, int amount)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->DeliverGoods(good, amount);
}

void CVehicleService::AddPassenger(int vehicleId, int settlerId)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->AddPassenger(settlerId);
}

void CVehicleService::OnPassengerArrived(int vehicleId, int settlerId)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->EntityArrived(settlerId);
}

void CVehicleService::AddConstructionGood(int vehicleId, int good)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->AddConstructionGood(good);
}
