// The trading building's partner trade by donkey: loading the offered
// goods for the partner, booking the partner's goods for the way back,
// keeping piles free for what comes, and turning the partner's donkey
// round once it is emptied.
#include <algorithm>

#include "Units/Building/Building.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/ITradeTransports.h"
#include "Units/Building/InternationalTrader.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"

namespace
{
constexpr int DONKEY = 2;
// The leg picks the piles in LoadPartnerTransport: OUTBOUND loads from COLLECTING_SECOND, RETURN
// from GIVING.
constexpr int OUTBOUND = 1;
constexpr int RETURN = 2;
}  // namespace

// Sums what the partner has ready over all goods, since the exchange is measured in pieces and not
// good by good. Without a partner it is 0.
int CTradingBuildingRole::GetPartnerOfferedAmount() const
{
    const CTradingBuildingRole* partner = Of(m_wPartner);
    if (partner == nullptr)
        return 0;
    int goods = 0;
    for (int good = 0; good < GOODS; ++good)
        goods += partner->GetForeignReadyAmount(good);
    return goods;
}

// Goes through the piles and loads what fits this leg, so one transport can take goods from
// several piles. Each amount is worked out afresh, because earlier piles in the same pass have
// changed the send counters, the room on the transport and what the partner still offers.
void CTradingBuildingRole::LoadPartnerTransport(int id, int kind)
{
    CTradingBuildingRole* partner = Of(m_wPartner);
    ITradeTransports& transports = Service<ITradeTransports>();
    if (partner == nullptr || !transports.Exists(id, kind))
        return;
    const int leg = transports.GetLeg(id, kind);
    for (uint16_t pileId : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(pileId);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (role == nullptr || !IsGood(pile->GetGood()))
            continue;
        const int good = pile->GetGood();
        const auto g = size_t(good);
        const int state = role->GetState();
        const int available = pile->GetAmount() - pile->GetReserved();
        const int remaining = m_acForeignSend[g];
        // Reserved goods are spoken for and do not count as available. A good the partner has no
        // space for stays here.
        if (remaining <= 0 || available <= 0 || partner->GetFreeSpaceForGood(good) <= 0)
            continue;
        const bool onLeg = (leg == OUTBOUND && state == CTradePileRole::COLLECTING_SECOND) ||
                           (leg == RETURN && state == CTradePileRole::GIVING);
        if (!onLeg || !CInternationalTrader::CanTradeGood(m_wBuildingId, m_wPartner, good))
            continue;
        // A good is started only when a full PARTNER_LOAD lies in one of the two states; two half
        // loads in the same state are enough, half a load in each state is not. A transport that
        // already carries the good may top up with less.
        if (GetLyingAmount(good, CTradePileRole::COLLECTING_SECOND) < PARTNER_LOAD &&
            GetLyingAmount(good, CTradePileRole::GIVING) < PARTNER_LOAD && !transports.HasGood(id, kind, good))
            continue;
        if (!transports.CanTakeGood(id, kind, good) || transports.IsFull(id, kind))
            continue;
        // A GIVING pile gives up what HandOverForeignGoods booked on it. On the way out the
        // partner's ready goods are the limit as well: with 8 available, 6 still to send, 5
        // offered by the partner and room for 4, n becomes 4.
        int n = state == CTradePileRole::GIVING ? role->GetTakenAmount() : std::min(available, remaining);
        if (state == CTradePileRole::COLLECTING_SECOND)
            n = std::min(n, GetPartnerOfferedAmount());
        // Taken off the pile first: what reaches the transport is what the
        // pile gave, and only that is booked on either side.
        n = std::min({n, available, transports.GetRoomFor(id, kind, good)});
        if (n <= 0)
            continue;
        const int taken = pile->TakeGoods(n);
        // AddGood returns what it could not take: if 6 were taken and it returns 2, then 4 are
        // loaded and 2 go back on the pile.
        const int loaded = taken - transports.AddGood(id, kind, good, taken);
        if (loaded < taken)
            pile->AddGoods(taken - loaded);
        m_acForeignSend[g] = int8_t(std::max(0, m_acForeignSend[g] - loaded));
        if (leg == OUTBOUND && loaded > 0)
        {
            // The partner pays piece for piece: as many of its ready goods become GIVING as were
            // loaded here. That also lowers GetPartnerOfferedAmount for the next pile, so the same
            // goods are not traded twice. Both sides then keep piles free for what will arrive.
            partner->HandOverForeignGoods(m_wBuildingId, loaded);
            partner->ReserveIncomingPiles(loaded);
            ReserveIncomingPiles(loaded);
        }
        // What is left on the pile was not part of the exchange and counts as ready again.
        if (state == CTradePileRole::GIVING && pile->GetAmount() > 0 && PileMgr::GetPile(pileId) == pile)
            role->SetState(*pile, CTradePileRole::COLLECTING_SECOND);
    }
}

// Runs on the partner, with sourceId naming the building that loads. A whole pile changes to
// GIVING even if count covers just part of it; the amount booked by AddTakenAmount tells the
// return leg how much to load. It ends when count is used up or no suitable pile remains.
void CTradingBuildingRole::HandOverForeignGoods(int sourceId, int count)
{
    for (uint16_t id : m_vPiles)
    {
        if (count <= 0)
            return;
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (role == nullptr || role->GetState() != CTradePileRole::COLLECTING_SECOND || pile->GetAmount() <= 0 ||
            !CInternationalTrader::CanTradeGood(m_wBuildingId, sourceId, pile->GetGood()))
            continue;
        role->SetState(*pile, CTradePileRole::GIVING);
        count -= role->AddTakenAmount(count, pile);
    }
}

// Reserves whole piles: a count of 1 takes one pile, PILE_ROOM + 1 takes two. With too few FREE
// piles it reserves what there is and reports nothing. StoreArrivedGoods later fills the INCOMING
// piles.
void CTradingBuildingRole::ReserveIncomingPiles(int count)
{
    for (uint16_t id : m_vPiles)
    {
        if (count <= 0)
            return;
        CPile* pile = PileMgr::GetPile(id);
        CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (role == nullptr || role->GetState() != CTradePileRole::FREE || pile->GetAmount() > 0)
            continue;
        role->SetState(*pile, CTradePileRole::INCOMING);
        count -= PILE_ROOM;
    }
}

void CTradingBuildingRole::TurnBackForeignDonkey(CDonkeyRole& donkey, int donkeyId)
{
    CSettler* settler = SettlerWorld::LookUpSettler(donkeyId);
    if (settler == nullptr)
        return;
    // Called here as a donkey of this building is: its source becomes its
    // target, and it starts its route again from the flag it stands on,
    // to be taken in for loading as it arrives.
    donkey.SetHomeTradingBuilding(donkey.GetDestinationBuilding());
    donkey.SetDestinationBuilding(m_wBuildingId);
    donkey.SetTradeState(CDonkeyRole::TRADE_TO_LOAD);
    donkey.SetTargetPos(*settler, settler->GetPosition());
    RegisterTransport(donkeyId, DONKEY, true);
    settler->PostEvent(CEntityEvent(SettlerEvent::CARRY, 0, m_wBuildingId));
    donkey.SetShuttleMode(true);
}

// Checks two separate things, the connection between the buildings and the permission to trade;
// losing either one ends the trade on this side.
void CTradingBuildingRole::CheckPartnerRoute(CBuilding& building)
{
    if (m_wPartner == 0)
        return;
    if (!CInternationalTrader::AreBuildingsConnected(building.GetId(), m_wPartner) ||
        !CInternationalTrader::CanTradeWith(building.GetId(), m_wPartner))
        EndForeignTrade(building);
}
