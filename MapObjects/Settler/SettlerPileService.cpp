/*
 * Passes a settler's finished requests and dropped goods on to the piles; completing a request on
 * an id without a pile does nothing.
 */
#include "MapObjects/Settler/SettlerPileService.h"

#include "MapObjects/Pile/Pile.h"
#include "MapObjects/Pile/PileMgr.h"

void CSettlerPileService::CompleteRequest(int pileId, int settlerId)
{
    if (CPile* pile = PileMgr::GetPile(pileId))
        pile->CompleteRequest(settlerId);
}

void CSettlerPileService::DropGoods(int x, int y, int good, int amount) { g_cPileMgr.DropGoods(x, y, good, amount); }
