/*
 * Hands each pile search unchanged to g_ESMgr, through one shared object without fields of its
 * own.
 */
#include "economy/AmmunitionSupply.h"

#include "economy/ESMgr.h"

CAmmunitionSupply& CAmmunitionSupply::GetInstance()
{
    // Constructed on the first call, then the same object until program exit.
    static CAmmunitionSupply s_Instance;
    return s_Instance;
}

int CAmmunitionSupply::FindNearestPileOfGood(int player, int x, int y, int good)
{
    return g_ESMgr.FindNearestPileOfGood(player, x, y, good);
}
