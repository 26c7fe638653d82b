/*
 * Switches a construction-site pile between receiving and giving. It starts without offering; Open
 * puts its goods on offer in the sector list, Close withdraws them, and arriving goods are
 * reported to the building service.
 */
#include "WorldObjects/Pile/BuildingSitePileRole.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IBuildingService.h"
#include "WorldObjects/Pile/Pile.h"

uint32_t CBuildingSitePileRole::s_uClassID = CPersistence::NO_CLASS_ID;

CBuildingSitePileRole::CBuildingSitePileRole(std::istream& stream)
    : IPileRole(stream)
{
    ReadRoleVersion(stream);
}

void CBuildingSitePileRole::Store(std::ostream& stream) const
{
    StoreWithRoleVersion(stream);
}

void CBuildingSitePileRole::Attach(CPile& pile)
{
    IPileRole::Attach(pile);
    pile.SetRoleKind(PileKind::BUILDING_SITE);
    pile.SetOfferFlag(false);
}

// The count is ignored: one call makes one report, however many goods were added.
void CBuildingSitePileRole::OnGoodsAdded(CPile& pile, int)
{
    Service<IBuildingService>().OnGoodDelivered(pile.GetBuilding(), pile.GetGood());
}

void CBuildingSitePileRole::Open(CPile& pile)
{
    pile.CancelAllReservations();
    pile.SetOfferFlag(true);
    pile.AddToSectorList(0);
}

void CBuildingSitePileRole::Close(CPile& pile)
{
    // Reservations made while the pile was giving must not outlast the switch back to receiving.
    pile.CancelAllReservations();
    pile.UnlistIfListed(0);
    pile.SetOfferFlag(false);
}
