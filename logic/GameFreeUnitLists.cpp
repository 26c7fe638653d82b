#include "logic/GameFreeUnitLists.h"

#include "Units/Settler/SettlerMgr.h"
#include "Units/Vehicle/VehicleMgr.h"

int CGameFreeUnitLists::GetFirstFreeSettler(int settlerType, int player) const
{
    return g_pSettlerMgr ? g_pSettlerMgr->GetFirstFreeSettler(player, settlerType) : 0;
}

// The manager's list holds every vehicle of the row; the search keeps the
// idle ones.
int CGameFreeUnitLists::GetFirstFreeVehicle(int player, int vehicleType) const
{
    return CVehicleMgr::GetInstance().GetListHead(player, vehicleType);
}

CGameFreeUnitLists& GetGameFreeUnitLists()
{
    static CGameFreeUnitLists s_Lists;
    return s_Lists;
}
