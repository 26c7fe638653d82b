/*
 * Keeps dropped goods on offer until they are gone. Attach lists the pile and starts a repeating
 * update that tries to get the goods into storage, and emptying the pile deletes it.
 */
#include "WorldObjects/Pile/AnyWherePileRole.h"

#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CAnyWherePileRole::s_uClassID = CPersistence::NO_CLASS_ID;

CAnyWherePileRole::CAnyWherePileRole(std::istream& stream)
    : IPileRole(stream)
{
    ReadRoleVersion(stream);
}

void CAnyWherePileRole::Store(std::ostream& stream) const
{
    StoreWithRoleVersion(stream);
}

void CAnyWherePileRole::Attach(CPile& pile)
{
    IPileRole::Attach(pile);
    pile.ClearEvents();
    pile.SetStateFlags(EntityFlag::VISIBLE);
    pile.SetRoleKind(PileKind::ANYWHERE);
    pile.SetOfferFlag(true);
    if (pile.GetAmount() == 0)
    {
        // Nothing may touch the pile after its deletion, so an empty one is neither listed nor
        // scheduled.
        g_cPileMgr.DeletePile(pile.GetId());
        return;
    }
    pile.AddToSectorList(0);
    pile.ScheduleUpdate(CPile::WAKE_DELAY);
}

void CAnyWherePileRole::Update(CPile& pile)
{
    pile.BringToStorageIfFree();
    // Each update books the next one; without this the pile would try for storage only once.
    pile.ScheduleUpdate(CPile::WAKE_DELAY);
}

void CAnyWherePileRole::OnEmptied(CPile& pile)
{
    g_cPileMgr.DeletePile(pile.GetId());
}

void CAnyWherePileRole::OnEnterSector(CPile& pile, int sector)
{
    pile.AddToSectorList(sector);
}

bool CAnyWherePileRole::OnLeaveSector(CPile& pile, int sector)
{
    pile.UnlistIfListed(sector);
    return false;
}

// Losing a building, opening and closing change nothing here, so the offer set in Attach stays on.
void CAnyWherePileRole::OnBuildingUnlinked(CPile&, int)
{
}

void CAnyWherePileRole::Open(CPile&)
{
}

void CAnyWherePileRole::Close(CPile&)
{
}

bool CAnyWherePileRole::SetGood(CPile& pile, int good)
{
    return pile.SetGood(good);
}
