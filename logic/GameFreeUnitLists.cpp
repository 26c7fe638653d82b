#include "logic/GameFreeUnitLists.h"

#include "Units/Settler/SettlerMgr.h"

int CGameFreeUnitLists::GetFirstFreeSettler(int settlerType, int player) const
{
    return g_pSettlerMgr ? g_pSettlerMgr->GetFirstFreeSettler(player, settlerType) : 0;
}

// Stand-in until the vehicle manager exists.
int CGameFreeUnitLists::GetFirstFreeVehicle(int player, int vehicleType) const
{
    return IFreeUnitLists::Null().GetFirstFreeVehicle(player, vehicleType);
}

CGameFreeUnitLists& GetGameFreeUnitLists()
{
    static CGameFreeUnitLists s_Lists;
    return s_Lists;
}
