/*
 * Applies the settlers' stock changes to piles and starts their projectiles through the effects. A
 * pile number that finds no pile is ignored, so goods meant for it are neither added nor taken,
 * and the caller is not told.
 */
#include "logic/SettlerStockService.h"

#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

void CSettlerStockService::AddGoods(int pileId, int amount)
{
    if (CPile* pile = PileMgr::GetPile(pileId))
        pile->AddGoods(amount);
}

void CSettlerStockService::TakeGoods(int pileId, int amount)
{
    if (CPile* pile = PileMgr::GetPile(pileId))
        pile->TakeGoods(amount);
}

// The settlers' projectiles start at the cell itself: no start offsets.
void CSettlerStockService::CreateProjectile(int type, int fromX, int fromY, int toX, int toY, int delay)
{
    if (CEffects* effects = CEffects::GetEffects())
        effects->CreateProjectile(type, fromX, fromY, toX, toY, delay, 0.0f, 0.0f);
}

CSettlerStockService& GetSettlerStockService()
{
    static CSettlerStockService s_Service;
    return s_Service;
}
