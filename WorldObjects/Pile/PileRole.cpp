/*
 * Supplies the default reactions of a pile's role and the stored base part common to all roles.
 * Goods added or unreserved can put an offering pile on its sector's list, and goods taken or
 * reserved can remove it. The remaining events do nothing unless a derived role overrides them.
 */
#include "WorldObjects/Pile/PileRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "WorldObjects/Pile/Pile.h"

// One field list serves reading and writing, so both keep the same order.
template <class TSelf, class TVisitor>
void IPileRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(BASE_VERSION);
    v.Field(self.m_wPileId);
}

IPileRole::IPileRole(std::istream& stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void IPileRole::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void IPileRole::ReadRoleVersion(std::istream& stream)
{
    CFieldReader(stream).Version(ROLE_VERSION);
}

void IPileRole::StoreWithRoleVersion(std::ostream& stream) const
{
    IPileRole::Store(stream);
    CFieldWriter(stream).Version(ROLE_VERSION);
}

void IPileRole::OnGoodsAdded(CPile& pile, int)
{
    if (!pile.IsListed() && pile.GetOfferFlag())
        pile.AddToSectorList(0);
}

void IPileRole::OnGoodsTaken(CPile& pile, int)
{
    // With 3 goods and 3 reserved nothing is left to offer, so the pile leaves the list.
    if (pile.IsListed() && pile.GetReserved() >= pile.GetAmount())
        pile.RemoveFromSectorList(0);
}

void IPileRole::OnEmptied(CPile&)
{
}

void IPileRole::OnReserved(CPile& pile)
{
    // The qualified call runs the base version even when a derived role overrides OnGoodsTaken.
    IPileRole::OnGoodsTaken(pile, 1);
}

void IPileRole::OnUnreserved(CPile& pile)
{
    IPileRole::OnGoodsAdded(pile, 0);
}

void IPileRole::OnAnnounced(CPile&)
{
}

void IPileRole::OnAnnouncementDropped(CPile&)
{
}

void IPileRole::Attach(CPile& pile)
{
    m_wPileId = pile.GetId();
}

void IPileRole::Update(CPile&)
{
}

void IPileRole::AdjustDistance(CPile&, int&)
{
}

void IPileRole::OnEnterSector(CPile&, int)
{
}

bool IPileRole::OnLeaveSector(CPile&, int)
{
    return false;
}

void IPileRole::OnSectorChanged(CPile& pile, int from, int to)
{
    if (!pile.IsListed())
        return;
    // Removal uses the old sector, where the entry still stands.
    pile.RemoveFromSectorList(from);
    pile.AddToSectorList(to);
}

void IPileRole::OnBuildingUnlinked(CPile& pile, int)
{
    pile.UnlistIfListed(0);
    pile.ChangeRole(PileKind::ANYWHERE);
}

void IPileRole::Open(CPile&)
{
}

void IPileRole::Close(CPile&)
{
}

bool IPileRole::SetGood(CPile&, int)
{
    return false;
}
