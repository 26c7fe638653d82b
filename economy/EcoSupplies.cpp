/*
 * Passes vehicle requests on to the economy: pile searches go to the sector manager, deliveries to
 * the given sector, where a missing sector or a result of -1 becomes false.
 */
#include "economy/EcoSupplies.h"

#include "economy/ESMgr.h"
#include "economy/EcoSector.h"

CEcoSupplies& CEcoSupplies::GetInstance()
{
    static CEcoSupplies s_Instance;
    return s_Instance;
}

int CEcoSupplies::FindNearestPileOfGood(int player, int x, int y, int good)
{
    return g_ESMgr.FindNearestPileOfGood(player, x, y, good);
}

bool CEcoSupplies::OrderGoodDelivery(int sector, int targetId, int good)
{
    CEcoSector* economy = g_ESMgr.GetSector(sector);
    return economy != nullptr && economy->OrderGoodDelivery(targetId, good) > 0;
}
