/*
 * Resolves a pile id at the moment of use, so completing a request on a pile that is gone does
 * nothing.
 */
#include "Units/Settler/SettlerPileService.h"

#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

void CSettlerPileService::CompleteRequest(int pileId, int settlerId)
{
    if (CPile* pile = PileMgr::GetPile(pileId))
        pile->CompleteRequest(settlerId);
}

void CSettlerPileService::DropGoods(int x, int y, int good, int amount) { g_cPileMgr.DropGoods(x, y, good, amount); }
