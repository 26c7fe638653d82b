/*
 * Forwards requests that name a vehicle by id to the vehicle object itself. Each call looks the id
 * up afresh and keeps no pointer, so an id that has gone stale does nothing, or gives position 0
 * where an answer is due. The service has no state of its own beyond the single instance.
 */
#include "Units/Vehicle/SettlerCargoService.h"

#include "Units/Vehicle/Vehicle.h"
#include "WorldCore/MapObjectMgr.h"

namespace
{
// Gives null for an id of 0 or less, before the object manager exists, and for entities that are
// killed or neither ship nor vehicle. The kind test comes before the cast, so callers need only
// one null check.
CVehicle* VehicleOf(int id)
{
    IEntity* entity = id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!entity || entity->HasStateFlags(EntityFlag::KILLED) ||
        (entity->GetKind() != EntityKind::SHIP && entity->GetKind() != EntityKind::VEHICLE))
        return nullptr;
    return dynamic_cast<CVehicle*>(entity);
}
}  // namespace

CSettlerCargoService& CSettlerCargoService::GetInstance()
{
    static CSettlerCargoService s_Instance;
    return s_Instance;
}

int32_t CSettlerCargoService::GetBoardingPosition(int vehicleId, int entityKind, int entityId)
{
    const CVehicle* vehicle = VehicleOf(vehicleId);
    return vehicle ? vehicle->GetApproachPosition(entityKind, entityId) : 0;
}

void CSettlerCargoService::AnnounceGood(int vehicleId, int good, int amount)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->ReserveGoods(good, amount);
}

void CSettlerCargoService::CancelAnnouncedGood(int vehicleId, int good, int amount)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->CancelGoods(good, amount);
}

void CSettlerCargoService::ReceiveLoad(int vehicleId, int good, int amount)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->DeliverGoods(good, amount);
}

void CSettlerCargoService::AddPassenger(int vehicleId, int settlerId)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->AddPassenger(settlerId);
}

void CSettlerCargoService::OnPassengerArrived(int vehicleId, int settlerId)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->EntityArrived(settlerId);
}

void CSettlerCargoService::AddConstructionGood(int vehicleId, int good)
{
    if (CVehicle* vehicle = VehicleOf(vehicleId))
        vehicle->AddConstructionGood(good);
}
