/*
 * Joins three interfaces in one object without state and hands player, type and amount unchanged
 * to the global statistics, which must cope with whatever values arrive.
 */
#include "logic/GameStatisticService.h"

#include "logic/Statistic.h"

// The entity table reports a kill and its loss as two calls; the attacker
// side alone must not count a loss for nobody.
void CGameStatisticService::AddSettlerKill(int player, int settlerType)
{
    // This call does not know who lost the settler, so 0 stands in the other player's place; the
    // loss arrives separately through AddSettlerLoss.
    g_cStatistic.CountSettlerKill(player, 0, settlerType);
}

void CGameStatisticService::AddSettlerLoss(int player, int settlerType)
{
    g_cStatistic.CountSettlerLoss(player, settlerType);
}

void CGameStatisticService::AddVehicleKill(int player, int vehicleType)
{
    // Split as for settlers: the loss comes through AddVehicleLoss.
    g_cStatistic.CountVehicleKill(player, 0, vehicleType);
}

void CGameStatisticService::AddVehicleLoss(int player, int vehicleType)
{
    g_cStatistic.CountVehicleLoss(player, vehicleType);
}

void CGameStatisticService::AddGoodStock(int player, int good, int amount)
{
    g_cStatistic.AddGoods(player, good, amount);
}

void CGameStatisticService::RemoveGoodStock(int player, int good, int amount)
{
    g_cStatistic.RemoveGoods(player, good, amount);
}

void CGameStatisticService::AddGoodsProduced(int player, int good, int amount)
{
    g_cStatistic.AddGoodsProduced(player, good, amount);
}

void CGameStatisticService::CountSettlerMade(int player, int settlerType)
{
    g_cStatistic.CountSettlerMade(player, settlerType);
}

CGameStatisticService& GetGameStatisticService()
{
    // Made at the first call; every caller shares this one object.
    static CGameStatisticService s_Service;
    return s_Service;
}
