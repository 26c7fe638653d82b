// The pile's goods, its request list and its sector bookkeeping.

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldCore/LinkKinds.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/PileRole.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "WorldCore/PlayerTables.h"

namespace
{
constexpr int FREE_SPACE_FULL = 64000;
constexpr int FREE_SPACE_PER_GOOD = 8000;
constexpr int FREE_SPACE_PER_ANNOUNCED = 4000;

// Gives null while there is no map object manager, so callers test the result before they link or
// notify a requester.
IEntity* EntityOf(int id)
{
    return g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

// Player numbers start at 1, and MAX_PLAYERS itself is a valid index. Any other number gives -1,
// for which TranslateGoodForRace leaves the good as it is.
int RaceOfPlayer(int player)
{
    return player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace : -1;
}
}  // namespace

int CPile::GetCellSector() const
{
    // Sector 0 means "no sector", and callers skip lists and statistics on it. These tests must
    // come before the lookup, which needs the map layers, the tiling and a cell inside the map.
    if (!g_WorldManager.HasLayers() || !g_Tiling.IsInitialised() || !g_WorldManager.IsInside(GetX(), GetY()))
        return 0;
    return g_Tiling.GetEcoSector(GetMapIndex());
}

int CPile::AddGoods(int count)
{
    if (count <= 0)
        return 0;
    // Announced goods already claim their room. With space for 3 more goods and 2 announced, a
    // count of 4 adds only 1. A pile above the limit gives a negative value here and takes
    // nothing.
    const int added = std::min(count, MAX_AMOUNT - m_byAnnounced - m_byAmount);
    if (added <= 0)
        return 0;
    m_byAmount = uint8_t(m_byAmount + added);
    UpdateGoodStatistics(added, 0);
    CallRole([this, added](IPileRole& r) { r.OnGoodsAdded(*this, added); });
    return added;
}

void CPile::NotifyEmptied()
{
    if (m_byAmount != 0)
        return;
    // An empty pile can keep no reservations, so they are cleared before the role hears that the
    // pile is empty.
    m_byReserved = 0;
    CallRole([this](IPileRole& r) { r.OnEmptied(*this); });
}

int CPile::TakeGoods(int count)
{
    if (count <= 0)
        return 0;
    // Only unreserved goods can be taken this way: with 5 goods and 3 reserved, a count of 4 takes
    // 2. Reserved goods leave through TakeReservedGoods.
    const int taken = std::min(count, m_byAmount - m_byReserved);
    if (taken <= 0)
        return 0;
    m_byAmount = uint8_t(m_byAmount - taken);
    UpdateGoodStatistics(-taken, 0);
    CallRole([this](IPileRole& r) { r.OnGoodsTaken(*this, 1); });
    NotifyEmptied();
    return taken;
}

void CPile::TakeReservedGoods(int count)
{
    // Amount and reservations fall together, so the unreserved rest stays the same: 5 goods with 3
    // reserved become 3 with 1 after taking 2, and 2 are free both before and after.
    const int taken = std::min({count, int(m_byAmount), int(m_byReserved)});
    if (taken <= 0)
        return;
    m_byAmount = uint8_t(m_byAmount - taken);
    m_byReserved = uint8_t(m_byReserved - taken);
    UpdateGoodStatistics(-taken, 0);
    CallRole([this](IPileRole& r) { r.OnGoodsTaken(*this, 1); });
    NotifyEmptied();
}

void CPile::DeliverAnnouncedGoods(int count)
{
    // Goods move from announced to present, so their sum is unchanged and only the present amount
    // is held against MAX_AMOUNT. A pile already above the limit has room 0, not a negative room.
    const int room = m_byAmount >= MAX_AMOUNT ? 0 : MAX_AMOUNT - m_byAmount;
    const int delivered = std::min({count, room, int(m_byAnnounced)});
    if (delivered <= 0)
        return;
    m_byAnnounced = uint8_t(m_byAnnounced - delivered);
    m_byAmount = uint8_t(m_byAmount + delivered);
    UpdateGoodStatistics(delivered, 0);
    CallRole([this, delivered](IPileRole& r) { r.OnGoodsAdded(*this, delivered); });
}

void CPile::AddReservations(int count)
{
    // Reservations go up one at a time so that the role can react to each, for instance by
    // unlisting the pile at the moment the last free good is reserved. The counter is 8 bits wide
    // and stops at 255 instead of wrapping to 0.
    for (int i = 0; i < count && m_byReserved < 255; ++i)
    {
        ++m_byReserved;
        CallRole([this](IPileRole& r) { r.OnReserved(*this); });
    }
}

void CPile::AddAnnouncement()
{
    if (m_byAnnounced >= MAX_REQUESTS)
        return;
    ++m_byAnnounced;
    CallRole([this](IPileRole& r) { r.OnAnnounced(*this); });
}

void CPile::DropReservations(int count)
{
    for (int i = 0; i < count && m_byReserved > 0; ++i)
    {
        --m_byReserved;
        CallRole([this](IPileRole& r) { r.OnUnreserved(*this); });
    }
}

void CPile::TakeAnnouncedGood()
{
    if (m_byAnnounced == 0)
        return;
    --m_byAnnounced;
    CallRole([this](IPileRole& r) { r.OnAnnouncementDropped(*this); });
}

// The sign of the amount tells the two kinds of request apart: negative for a pickup, positive for
// a delivery. CompleteRequest and CancelRequest rely on it. A full list returns false with nothing
// changed, and the requester is then not linked.
bool CPile::AddRequest(int linkKind, int pileId, int entityId, int amount)
{
    if (m_byRequestCount >= MAX_REQUESTS)
        return false;
    SRequest& request = m_aRequests[m_byRequestCount++];
    request.m_wEntityId = uint16_t(entityId);
    request.m_cAmount = int8_t(amount);
    request.m_byLinkKind = uint8_t(linkKind);
    if (IEntity* requester = EntityOf(entityId))
        requester->SetLink(linkKind, pileId);
    return true;
}

int CPile::RemoveRequest(int entityId)
{
    for (int i = 0; i < m_byRequestCount; ++i)
    {
        if (m_aRequests[size_t(i)].m_wEntityId != entityId)
            continue;
        // The entry is copied first because its slot is overwritten by the last entry, which
        // closes the gap without shifting. Removing A from A, B, C leaves C, B, so the order of
        // requests is not kept.
        const SRequest request = m_aRequests[size_t(i)];
        m_aRequests[size_t(i)] = m_aRequests[size_t(--m_byRequestCount)];
        m_aRequests[m_byRequestCount] = SRequest{};
        if (IEntity* requester = EntityOf(entityId))
            requester->SetLink(request.m_byLinkKind, 0);
        return request.m_cAmount;
    }
    // 0 means the entity had no request here, and both callers then leave the counters alone.
    return 0;
}

bool CPile::RequestPickup(int entityId, int amount, int linkKind)
{
    // The request must be stored before anything is reserved. When the list is full the requester
    // gets a Voided event and no reservation is left without an entry that could release it.
    if (!AddRequest(linkKind, m_wId, entityId, -amount))
    {
        if (IEntity* requester = EntityOf(entityId))
            requester->PostEvent(CEntityEvent::Voided(m_wId));
        return false;
    }
    AddReservations(amount);
    return true;
}

bool CPile::RequestDelivery(int entityId)
{
    if (!AddRequest(LinkKind::DESTINATION, m_wId, entityId, 1))
    {
        if (IEntity* requester = EntityOf(entityId))
            requester->PostEvent(CEntityEvent::Voided(m_wId));
        return false;
    }
    AddAnnouncement();
    return true;
}

void CPile::CompleteRequest(int entityId)
{
    // The stored sign chooses the action: a pickup of 2 was stored as -2 and now takes 2 reserved
    // goods, while a delivery was stored as 1 and turns one announced good into a present one.
    const int amount = RemoveRequest(entityId);
    if (amount < 0)
        TakeReservedGoods(-amount);
    else if (amount > 0)
        DeliverAnnouncedGoods(1);
}

void CPile::CancelRequest(int entityId)
{
    // Undoes the counter that the request raised and leaves the goods themselves untouched.
    const int amount = RemoveRequest(entityId);
    if (amount < 0)
        DropReservations(-amount);
    else if (amount > 0)
        TakeAnnouncedGood();
}

void CPile::PostEventToRequesters(const CEntityEvent& event)
{
    for (int i = 0; i < m_byRequestCount; ++i)
        if (IEntity* requester = EntityOf(m_aRequests[size_t(i)].m_wEntityId))
            requester->PostEvent(event);
}

void CPile::ClearRequests()
{
    // The requesters may come back to the pile while they are unlinked, so
    // the list is emptied first.
    const auto requests = m_aRequests;
    const int count = m_byRequestCount;
    m_byRequestCount = 0;
    m_aRequests.fill(SRequest{});
    for (int i = 0; i < count; ++i)
        if (IEntity* requester = EntityOf(requests[size_t(i)].m_wEntityId))
            requester->SetLink(requests[size_t(i)].m_byLinkKind, 0);
}

void CPile::CancelAllReservations()
{
    // The event goes out while the list still names the requesters; after ClearRequests nobody
    // could be reached.
    PostEventToRequesters(CEntityEvent::Voided(m_wId));
    ClearRequests();
    if (m_byAnnounced > 0)
    {
        // The whole counter is cleared first and the role is told once, not once per good, so it
        // already sees the final value.
        m_byAnnounced = 0;
        CallRole([this](IPileRole& r) { r.OnAnnouncementDropped(*this); });
    }
    if (m_byReserved > 0)
    {
        m_byReserved = 0;
        CallRole([this](IPileRole& r) { r.OnUnreserved(*this); });
    }
}

int CPile::GetFreeSpaceWeight() const
{
    // Present goods weigh twice as much as announced ones. With 3 goods and 2 announced the result
    // is 64000 - 24000 - 8000 = 32000; from 8 goods on it is 0, never negative.
    return std::max(0, FREE_SPACE_FULL - FREE_SPACE_PER_GOOD * m_byAmount - FREE_SPACE_PER_ANNOUNCED * m_byAnnounced);
}

void CPile::RegisterWithEntity(int buildingId)
{
    Service<IBuildingService>().LinkEntity(buildingId, m_wId);
}

void CPile::AddToSectorList(int sector)
{
    // Sector 0 asks for the sector of the pile's own cell. The list is chosen by sector and good,
    // so removal must happen while m_byGood still has the value used for listing.
    if (sector == 0)
        sector = GetCellSector();
    if (sector > 0)
        Service<IEcoSectorService>().AddPile(sector, m_byGood, m_wId);
}

void CPile::RemoveFromSectorList(int sector)
{
    if (sector == 0)
        sector = GetCellSector();
    if (sector > 0)
        Service<IEcoSectorService>().RemovePile(sector, m_byGood, m_wId);
}

void CPile::UnlistIfListed(int sector)
{
    if (IsListed())
        RemoveFromSectorList(sector);
}

void CPile::UpdateGoodStatistics(int delta, int sector)
{
    if (delta == 0)
        return;
    // Callers that name no sector pass 0 and get the cell's own. A pile on a cell without a sector
    // is not counted.
    if (sector < 1)
        sector = GetCellSector();
    if (sector < 1)
        return;
    Service<IEcoSectorService>().ChangeGoodAmount(sector, m_byGood, delta);
}

void CPile::EnterEcoSector(int sector)
{
    // The good is translated to the one used by the sector owner's people before the amount is
    // counted, so the statistics grow under the new good.
    m_byGood = uint8_t(TranslateGoodForRace(m_byGood, RaceOfPlayer(Service<IEcoSectorService>().GetSectorPlayer(sector))));
    CallRole([this, sector](IPileRole& r) { r.OnEnterSector(*this, sector); });
    UpdateGoodStatistics(m_byAmount, sector);
}

bool CPile::LeaveEcoSector(int sector)
{
    CallRole([this, sector](IPileRole& r) { return r.OnLeaveSector(*this, sector); });
    UpdateGoodStatistics(-int(m_byAmount), sector);
    // The answer is false whatever the role returns.
    return false;
}

void CPile::ChangeEcoSector(int from, int to)
{
    UpdateGoodStatistics(-int(m_byAmount), from);
    UpdateGoodStatistics(m_byAmount, to);
    CallRole([this, from, to](IPileRole& r) { r.OnSectorChanged(*this, from, to); });
}

bool CPile::SetGood(int good)
{
    if (good < 1 || good > Good::LAST || good == m_byGood)
        return false;
    // The order matters. Cancelling can make the role list the pile again, so unlisting comes
    // after it. Both unlisting and the subtraction need the old good, while the addition and the
    // new listing need the new one.
    CancelAllReservations();
    UnlistIfListed(0);
    UpdateGoodStatistics(-int(m_byAmount), 0);
    m_byGood = uint8_t(good);
    UpdateGoodStatistics(m_byAmount, 0);
    if (m_bOffer)
        AddToSectorList(0);
    return true;
}

void CPile::BringToStorageIfFree()
{
    const int sector = GetCellSector();
    // A pile whose goods are all reserved is left alone, as is an empty one.
    if (sector > 0 && m_byReserved < m_byAmount)
        Service<IEcoSectorService>().BringPileToStorage(sector, m_wId);
}
