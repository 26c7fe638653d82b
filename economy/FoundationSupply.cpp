/*
 * Turns a cart's order into a sector delivery; an unknown sector or a sector result of 0 or less
 * reports failure.
 */
#include "economy/FoundationSupply.h"

#include "economy/ESMgr.h"
#include "economy/EcoSector.h"

CFoundationSupply& CFoundationSupply::GetInstance()
{
    static CFoundationSupply s_Instance;
    return s_Instance;
}

bool CFoundationSupply::OrderGoodDelivery(int sector, int targetId, int good)
{
    CEcoSector* economy = g_ESMgr.GetSector(sector);
    return economy != nullptr && economy->OrderGoodDelivery(targetId, good) > 0;
}
