/*
 * Marks an attached pile as storage, turns its offer flag on and lists it in its sector; it
 * schedules no updates of its own.
 */
#include "WorldObjects/Pile/StoragePileRole.h"

#include "WorldObjects/Pile/Pile.h"

uint32_t CStoragePileRole::s_uClassID = CPersistence::NO_CLASS_ID;

CStoragePileRole::CStoragePileRole(std::istream& stream)
    : IPileRole(stream)
{
    ReadRoleVersion(stream);
}

void CStoragePileRole::Store(std::ostream& stream) const
{
    StoreWithRoleVersion(stream);
}

void CStoragePileRole::Attach(CPile& pile)
{
    IPileRole::Attach(pile);
    pile.SetRoleKind(PileKind::STORAGE);
    pile.SetOfferFlag(true);
    pile.AddToSectorList(0);
}
