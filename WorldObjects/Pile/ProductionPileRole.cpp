/*
 * Lists a production pile in its sector when the role is attached, then keeps itself awake by
 * scheduling the next update from within each one. Goods that arrive are booked in the statistics
 * for the owner of the cell the pile lies on.
 */
#include "WorldObjects/Pile/ProductionPileRole.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IStatistic.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldCore/WorldManager.h"

uint32_t CProductionPileRole::s_uClassID = CPersistence::NO_CLASS_ID;

CProductionPileRole::CProductionPileRole(std::istream& stream)
    : IPileRole(stream)
{
    ReadRoleVersion(stream);
}

void CProductionPileRole::Store(std::ostream& stream) const
{
    StoreWithRoleVersion(stream);
}

void CProductionPileRole::Attach(CPile& pile)
{
    IPileRole::Attach(pile);
    pile.SetRoleKind(PileKind::PRODUCTION);
    pile.SetOfferFlag(true);
    pile.AddToSectorList(0);
    pile.ScheduleUpdate(CPile::WAKE_DELAY);
}

void CProductionPileRole::Update(CPile& pile)
{
    const int sector = pile.GetCellSector();
    // Reserved goods do not count: 5 lying with 4 reserved leave 1 free, so no transport is asked
    // for.
    if (sector > 0 && pile.GetAmount() - pile.GetReserved() >= 2)
        Service<IEcoSectorService>().BringPileToStorage(sector, pile.GetId());
    pile.ScheduleUpdate(CPile::WAKE_DELAY);
}

void CProductionPileRole::AdjustDistance(CPile&, int& distance)
{
    distance /= 2;
}

void CProductionPileRole::OnGoodsAdded(CPile& pile, int count)
{
    IPileRole::OnGoodsAdded(pile, count);
    // The map checks come first because the owner is read from the pile's cell.
    if (count < 1 || !g_WorldManager.HasLayers() || !g_WorldManager.IsInside(pile.GetX(), pile.GetY()))
        return;
    const int player = g_WorldManager.GetCellOwner(pile.GetMapIndex());
    Service<IStatistic>().AddGoodsProduced(player, pile.GetGood(), count);
}
