/*
 * Runs a building's delivery pile in two states told apart by the offer flag. Close clears the
 * flag and starts a repeating update that reports a need for the good; Open sets the flag, which
 * ends that cycle at the next update.
 */
#include "WorldObjects/Pile/DeliverPileRole.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldObjects/Pile/Pile.h"

uint32_t CDeliverPileRole::s_uClassID = CPersistence::NO_CLASS_ID;

CDeliverPileRole::CDeliverPileRole(std::istream& stream)
    : IPileRole(stream)
{
    ReadRoleVersion(stream);
}

void CDeliverPileRole::Store(std::ostream& stream) const
{
    StoreWithRoleVersion(stream);
}

void CDeliverPileRole::Attach(CPile& pile)
{
    IPileRole::Attach(pile);
    pile.SetRoleKind(PileKind::DELIVER);
    pile.SetOfferFlag(true);
}

void CDeliverPileRole::Update(CPile& pile)
{
    // Both early returns skip the rescheduling below, so the cycle stops until something schedules
    // the pile again, as Close does.
    if (pile.GetOfferFlag())
        return;
    const int sector = pile.GetCellSector();
    if (sector <= 0)
        return;
    // Announced goods count as if they already lay here: 5 lying and 2 announced still ask for
    // more, 5 and 3 reach the limit of 8 and do not.
    if (pile.GetAmount() + pile.GetAnnounced() < CPile::MAX_AMOUNT)
        Service<IEcoSectorService>().AddBuildingNeed(sector, pile.GetBuilding(), pile.GetGood());
    pile.ScheduleUpdate(CPile::WAKE_DELAY);
}

void CDeliverPileRole::OnGoodsAdded(CPile& pile, int)
{
    Service<IBuildingService>().OnGoodDelivered(pile.GetBuilding(), pile.GetGood());
}

void CDeliverPileRole::Open(CPile& pile)
{
    pile.CancelAllReservations();
    pile.SetOfferFlag(true);
    pile.AddToSectorList(0);
}

void CDeliverPileRole::Close(CPile& pile)
{
    pile.CancelAllReservations();
    pile.UnlistIfListed(0);
    pile.SetOfferFlag(false);
    pile.ScheduleUpdate(CPile::WAKE_DELAY);
}
