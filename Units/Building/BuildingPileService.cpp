/*
 * Looks the pile up by its id on each read or withdrawal, so callers hold ids and not pointers; an
 * id without a pile reads as 0 or gives no good.
 */
#include "Units/Building/BuildingPileService.h"

#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

int CBuildingPileService::CreateSitePile(int x, int y, int good, int buildingId)
{
    const int id = g_cPileMgr.CreatePile(x, y, good, 0, PileKind::BUILDING_SITE, 0, 0, 0, 0);
    // The pile is tied to its building only if it can be found; the id is returned either way.
    if (CPile* pile = PileMgr::GetPile(id))
        pile->RegisterWithEntity(buildingId);
    return id;
}

int CBuildingPileService::GetAmount(int pileId)
{
    const CPile* pile = PileMgr::GetPile(pileId);
    return pile ? pile->GetAmount() : 0;
}

int CBuildingPileService::GetReserved(int pileId)
{
    const CPile* pile = PileMgr::GetPile(pileId);
    return pile ? pile->GetReserved() : 0;
}

int CBuildingPileService::GetAnnounced(int pileId)
{
    const CPile* pile = PileMgr::GetPile(pileId);
    return pile ? pile->GetAnnounced() : 0;
}

bool CBuildingPileService::TakeGood(int pileId)
{
    CPile* pile = PileMgr::GetPile(pileId);
    // Reserved goods stay: with 3 goods and 3 reserved nothing is taken, with 4 and 3 one is.
    if (!pile || pile->GetAmount() <= pile->GetReserved())
        return false;
    pile->TakeGoods(1);
    return true;
}

void CBuildingPileService::DeletePile(int pileId) { g_cPileMgr.DeletePile(pileId); }

void CBuildingPileService::DropGoods(int x, int y, int good, int amount) { g_cPileMgr.DropGoods(x, y, good, amount); }
