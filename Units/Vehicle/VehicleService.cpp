/*
 * Passes shots on to the vehicle manager unchanged and owns the single service instance, built on
 * first use.
 */
#include "Units/Vehicle/VehicleService.h"

#include "Units/Vehicle/VehicleMgr.h"

CVehicleService& CVehicleService::GetInstance()
{
    static CVehicleService s_Instance;
    return s_Instance;
}

void CVehicleService::Fire(int vehicleId, int targetId, int targetPosition)
{
    CVehicleMgr::GetInstance().Fire(vehicleId, targetId, targetPosition);
}
