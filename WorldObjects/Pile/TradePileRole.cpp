/*
 * Drives a pile by the state number its building sets. Pile events such as arriving goods,
 * reservations and sector changes come in as calls, and the state decides whether the pile is
 * listed in its sector, asks for goods or is freed. The offer flag and the sector list entry
 * change together, and the flag is tested before listing so that a pile is not listed twice. The
 * pending amount holds goods not yet announced, the taken amount goods booked out during a trade.
 */
#include "WorldObjects/Pile/TradePileRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameScriptService.h"
#include "WorldCore/ScriptEvent.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"

uint32_t CTradePileRole::s_uClassID = CPersistence::NO_CLASS_ID;

CTradePileRole* CTradePileRole::Of(const CPile& pile)
{
    return pile.GetRoleKind() == PileKind::TRADE ? dynamic_cast<CTradePileRole*>(pile.GetRole()) : nullptr;
}

int CTradePileRole::StateOf(const CPile& pile)
{
    const CTradePileRole* role = Of(pile);
    return role ? role->GetState() : -1;
}

// Loading and storing both run through this one list, so the field order cannot differ between
// them. A new field needs its own version condition, as the taken amount has.
template <class TSelf, class TVisitor>
void CTradePileRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(TRADE_VERSION, uint32_t(1));
    v.Field(self.m_iState);
    v.Field(self.m_iPendingAmount);
    v.Field(self.m_iTakenAmount, FIELD.Since(2, 0));
}

CTradePileRole::CTradePileRole(std::istream& stream)
    : IPileRole(stream)
{
    // The base part is read before these fields, matching the order in Store.
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CTradePileRole::Store(std::ostream& stream) const
{
    IPileRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

bool CTradePileRole::BuildingWorks(const CPile& pile)
{
    const IEntity* building = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(pile.GetBuilding()) : nullptr;
    return building && building->HasStateFlags(PileFlag::WORKS);
}

int CTradePileRole::BuildingType(const CPile& pile)
{
    // A pile without a building gives -1, which equals neither building constant, so comparisons
    // with them simply fail.
    return pile.GetBuilding() != 0 ? Service<IBuildingService>().GetBuildingType(pile.GetBuilding()) : -1;
}

void CTradePileRole::StopOffering(CPile& pile)
{
    if (!pile.GetOfferFlag())
        return;
    pile.UnlistIfListed(0);
    pile.SetOfferFlag(false);
}

// Resets the state and the good only; the pending and taken amounts are left to the caller.
void CTradePileRole::BecomeFree(CPile& pile)
{
    m_iState = FREE;
    pile.SetGoodField(0);
}

void CTradePileRole::Attach(CPile& pile)
{
    IPileRole::Attach(pile);
    pile.SetRoleKind(PileKind::TRADE);
    pile.SetPileLinks(0, 0);
    pile.SetOfferFlag(false);
    m_iState = FREE;
}

void CTradePileRole::Update(CPile& pile)
{
    if (IsCollecting(m_iState))
    {
        const int sector = pile.GetCellSector();
        // One need is added per wake-up, whatever the pending amount, and none while the pile is
        // on offer.
        if (!pile.GetOfferFlag() && m_iPendingAmount > 0 && BuildingWorks(pile) && sector > 0)
            Service<IEcoSectorService>().AddBuildingNeed(sector, pile.GetBuilding(), pile.GetGood());
        pile.ScheduleUpdate(CPile::WAKE_DELAY);
    }
    else if (m_iState == STORED)
    {
        const int sector = pile.GetCellSector();
        // In a storage area state 2 means reserved for a good, so those piles are not carried
        // away.
        if (BuildingType(pile) != BUILDING_STORAGEAREA && BuildingWorks(pile) &&
            pile.GetAmount() - pile.GetReserved() >= 1 && sector > 0)
            Service<IEcoSectorService>().BringPileToStorage(sector, pile.GetId());
        pile.ScheduleUpdate(CPile::WAKE_DELAY);
    }
}

void CTradePileRole::OnGoodsAdded(CPile& pile, int count)
{
    if (IsCollecting(m_iState))
    {
        Service<IBuildingService>().OnGoodDelivered(pile.GetBuilding(), pile.GetGood());
    }
    else if (m_iState == STORED)
    {
        IGameScriptService& scripts = Service<IGameScriptService>();
        if (scripts.GetSubscriberCount(SCRIPT_EVENT_GOODARRIVE) > 0)
            scripts.RaiseEvent(SCRIPT_EVENT_GOODARRIVE, BuildingType(pile), pile.GetGood(), 1);
        // True when nothing was free before this delivery. With 4 reserved and 1 good arriving the
        // amount is 5, and 5 - 1 == 4, so the pile was off the list and must be offered again.
        if (pile.GetAmount() - count == pile.GetReserved() && !pile.GetOfferFlag())
        {
            pile.SetOfferFlag(true);
            pile.AddToSectorList(0);
        }
    }
}

void CTradePileRole::OnNothingLeft(CPile& pile)
{
    StopOffering(pile);
    if (BuildingType(pile) == BUILDING_STORAGEAREA)
        Service<IBuildingService>().OnStoragePileEmptied(pile.GetBuilding(), pile.GetId());
    else
        BecomeFree(pile);
}

void CTradePileRole::OnGoodsTaken(CPile& pile, int)
{
    if (m_iState == COLLECTING && pile.GetAmount() == 0 && m_iPendingAmount == 0 && pile.GetAnnounced() == 0)
        OnNothingLeft(pile);
    // The state is read again here: if the pile was just freed above, it is FREE and this branch
    // is passed over.
    if (m_iState == GIVING && pile.GetAmount() <= 0)
    {
        m_iTakenAmount = 0;
        BecomeFree(pile);
    }
}

void CTradePileRole::OnEmptied(CPile& pile)
{
    // Goods still pending or announced keep the pile's state and good for their arrival.
    if (m_iPendingAmount != 0 || pile.GetAnnounced() != 0)
        return;
    OnNothingLeft(pile);
}

void CTradePileRole::OnReserved(CPile& pile)
{
    // The last free good has just been reserved, for example the third of 3, so nothing is left to
    // offer.
    if (m_iState == STORED && pile.GetReserved() == pile.GetAmount() && pile.GetOfferFlag())
    {
        pile.RemoveFromSectorList(0);
        pile.SetOfferFlag(false);
    }
}

void CTradePileRole::OnUnreserved(CPile& pile)
{
    // A reservation given back leaves a good free again: the pile offers it.
    if (m_iState == STORED && pile.GetReserved() < pile.GetAmount() && !pile.GetOfferFlag())
    {
        pile.AddToSectorList(0);
        pile.SetOfferFlag(true);
    }
}

void CTradePileRole::OnAnnounced(CPile&)
{
    // An announced good moves from the pending count to the pile's announced count; the floor of 0
    // covers announcements beyond the request.
    if (m_iPendingAmount > 0)
        --m_iPendingAmount;
}

void CTradePileRole::OnAnnouncementDropped(CPile& pile)
{
    // Keeps pending, announced and lying goods together within MAX_AMOUNT; when they already fill
    // the pile, the dropped good is not asked for again.
    if (m_iPendingAmount < CPile::MAX_AMOUNT - pile.GetAnnounced() - pile.GetAmount())
        ++m_iPendingAmount;
}

void CTradePileRole::OnEnterSector(CPile& pile, int sector)
{
    if (m_iState == COLLECTING && pile.GetReserved() < pile.GetAmount() && !pile.GetOfferFlag())
    {
        pile.AddToSectorList(sector);
        pile.SetOfferFlag(true);
    }
}

bool CTradePileRole::OnLeaveSector(CPile& pile, int sector)
{
    if (m_iState == COLLECTING && pile.GetReserved() == pile.GetAmount() && pile.GetOfferFlag())
    {
        StopOffering(pile);
    }
    else if (m_iState == STORED)
    {
        // Unlists from the sector being left, and clears the flag even if the pile was not listed
        // there.
        pile.UnlistIfListed(sector);
        pile.SetOfferFlag(false);
    }
    return false;
}

void CTradePileRole::OnSectorChanged(CPile& pile, int from, int to)
{
    IPileRole::OnSectorChanged(pile, from, to);
    if (BuildingType(pile) == BUILDING_STORAGEAREA)
        Service<IBuildingService>().OnPileSectorChanged(pile.GetBuilding(), pile.GetId(), from, to);
}

void CTradePileRole::OnBuildingUnlinked(CPile& pile, int oldBuilding)
{
    // Works with the id passed in, since the pile's own link may no longer name the old building.
    if (Service<IBuildingService>().GetBuildingType(oldBuilding) == BUILDING_STORAGEAREA)
        Service<IBuildingService>().UnregisterPile(oldBuilding, pile.GetId());
    if (pile.GetOfferFlag() && pile.GetAmount() > 0)
        StopOffering(pile);
    // Comes last, because the steps above still act as the trade role.
    pile.ChangeRole(PileKind::ANYWHERE);
}

void CTradePileRole::Open(CPile& pile)
{
    pile.CancelAllReservations();
    // OnUnreserved relists only piles in state 2, so a pile in state 1 has to be listed here once
    // its reservations are cancelled.
    if (m_iState == COLLECTING && pile.GetAmount() > 0 && !pile.GetOfferFlag())
    {
        pile.AddToSectorList(0);
        pile.SetOfferFlag(true);
    }
}

void CTradePileRole::Close(CPile& pile)
{
    pile.CancelAllReservations();
    if (m_iState == COLLECTING && pile.GetOfferFlag())
        StopOffering(pile);
    pile.ScheduleUpdate(1);
}

bool CTradePileRole::SetGood(CPile& pile, int good)
{
    // Read before the change, because the building is told both the old and the new good. If the
    // pile refuses the good, the building hears nothing.
    const int oldGood = pile.GetGood();
    if (!pile.SetGood(good))
        return false;
    const int type = BuildingType(pile);
    if (type == BUILDING_STORAGEAREA)
        Service<IBuildingService>().OnStoragePileGoodChanged(pile.GetBuilding(), pile.GetId(), oldGood, good);
    else if (type == BUILDING_MARKETPLACE)
        Service<IBuildingService>().OnTradingPileGoodChanged(pile.GetBuilding(), pile.GetId(), oldGood, good);
    return true;
}

void CTradePileRole::SetState(CPile& pile, int state)
{
    // Bookings belong to one spell of giving, so they are dropped on leaving it, and also when
    // GIVING is set again.
    if (m_iState == GIVING)
        m_iTakenAmount = 0;
    m_iState = state;
    if (IsCollecting(state))
    {
        if (pile.GetOfferFlag() && pile.GetAmount() > pile.GetReserved())
            StopOffering(pile);
    }
    else if (state == STORED && pile.GetAmount() > 0 && !pile.GetOfferFlag())
    {
        pile.AddToSectorList(0);
        pile.SetOfferFlag(true);
    }
}

void CTradePileRole::Release(CPile& pile)
{
    // Unlisting comes before BecomeFree clears the good, so the pile leaves the list while it
    // still carries it.
    StopOffering(pile);
    m_iPendingAmount = 0;
    BecomeFree(pile);
}

int CTradePileRole::AddTakenAmount(int count, const CPile* pile)
{
    // Without a pile there is nothing to book against, and the full count is granted.
    if (!pile)
        return count;
    const int available = pile->GetAmount() - m_iTakenAmount;
    if (available <= 0)
        return 0;
    // Amount 8 with 6 taken leaves 2: a request for 5 returns 2 and sets the taken amount to 8,
    // and the next request returns 0.
    if (available < count)
    {
        m_iTakenAmount = pile->GetAmount();
        return available;
    }
    m_iTakenAmount += count;
    return count;
}
