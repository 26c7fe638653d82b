// The workshops' vehicles of the vehicle service.

#include "Units/Vehicle/VehicleService.h"

#include "Units/Vehicle/Vehicle.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"

namespace
{
// Read-only lookup shared by the calls below: null for an invalid id, a killed entity or one that
// is neither ship nor vehicle.
const CVehicle* Find(int id)
{
    IEntity* entity = g_pMapObjectMgr && IsValidEntityId(id) ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!entity || entity->IsKilled() || (entity->GetKind() != EntityKind::SHIP && entity->GetKind() != EntityKind::VEHICLE))
        return nullptr;
    return dynamic_cast<const CVehicle*>(entity);
}
}  // namespace

bool CVehicleService::CanPlaceVehicle(int x, int y, int type)
{
    return CVehicleMgr::GetInstance().CanPlaceVehicle(x, y, type);
}

int CVehicleService::StartVehicle(int x, int y, int player, int type, int direction)
{
    // A negative direction asks for a random one; it is rolled here, so the manager gets the
    // rolled value.
    if (direction < 0)
        direction = RollDirection();
    return CVehicleMgr::GetInstance().AddVehicle(x, y, player, type, direction, true);
}

void CVehicleService::DeleteVehicle(int id)
{
    // The lookup keeps an id already killed, or held by another kind of entity, from reaching the
    // manager's delete.
    if (Find(id))
        CVehicleMgr::GetInstance().DeleteVehicle(id);
}

bool CVehicleService::GetVehicle(int id, SVehicle& vehicle)
{
    const CVehicle* found = Find(id);
    if (!found)
        return false;
    // Filled by position: the order must follow the fields of SVehicle.
    vehicle = {found->GetPlayer(), found->GetType(), found->GetPosition(), found->IsUnderConstruction()};
    return true;
}

bool CVehicleService::NeedsConstructionGood(int id, int good)
{
    const CVehicle* found = Find(id);
    return found && found->NeedsConstructionGood(good);
}

int CVehicleService::GetConstructionPercent(int id)
{
    const CVehicle* found = Find(id);
    // An unknown vehicle also gives 0, so the percentage alone does not tell whether it exists.
    return found ? found->GetConstructionPercent() : 0;
}

void CVehicleService::GetCosts(int people, int type, int& boards, int& ironBars)
{
    // Costs depend on people and type only, so they can be asked before a vehicle exists.
    const SVehicleInfo& info = GetVehicleInfo(people, type);
    boards = info.Boards;
    ironBars = info.Ironbars;
}
