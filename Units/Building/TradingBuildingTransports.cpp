// The trading building's book of the transports coming to it, being loaded
// and unloaded at it.
#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/ITradeTransports.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerWorld.h"
#include "Pathing/AStarTiling.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"
#include "WorldObjects/Search/SearchRoutines.h"

namespace
{
// The kinds match the results of GetRouteKind, and a transport is always named by id and kind
// together.
constexpr int SHIP = 1;
constexpr int DONKEY = 2;
constexpr int CART = 3;
// These states are also compared with what CDonkeyRole::GetTradeState returns, so they have to
// agree with the states of the donkey role.
constexpr int TRADE_IDLE = 0;
constexpr int TRADE_TO_UNLOAD = 1;
constexpr int TRADE_TO_LOAD = 2;

constexpr int VEHICLE_KIND_CLASS = 4;

ITradeTransports& Transports() { return Service<ITradeTransports>(); }

// The route search's flags for a vehicle.
constexpr uint32_t VEHICLE_SEARCH = 2;

// Runs a whole path search and throws the path away, so callers make their cheap tests first. A
// negative cell counts as unreachable.
bool CartCanDrive(int32_t from, int32_t to)
{
    if (from < 0 || to < 0)
        return false;
    SAStarPath path;
    return AStarTiling::FindPath(from, to, path, VEHICLE_SEARCH) == TileSearch::FOUND;
}

// An amount of 19 becomes heaps of 8, 8 and 3; zero drops nothing.
void DropAt(int32_t position, int good, int amount)
{
    // In heaps a carrier can take away whole.
    for (int left = amount; left > 0; left -= CTradingBuildingRole::PILE_ROOM)
        g_cPileMgr.DropGoods(MapPosX(uint32_t(position)), MapPosY(uint32_t(position)), good,
                             std::min(left, int(CTradingBuildingRole::PILE_ROOM)));
}
}  // namespace

// A second registration of the same id and kind is refused and leaves the first record as it is,
// its international flag included. To change that flag the transport must be unregistered first.
bool CTradingBuildingRole::RegisterTransport(int id, int kind, bool international)
{
    if (IsTransportRegistered(id, kind))
        return false;
    m_vTransports.push_back({id, kind, international});
    return true;
}

// The last record fills the gap, so the order of the book is not kept. A loop that removes while
// it runs must look at the same index again, as ReleaseTransports and RedirectArrivingTransports
// do.
bool CTradingBuildingRole::UnregisterTransport(int id, int kind)
{
    const auto at = std::find_if(m_vTransports.begin(), m_vTransports.end(),
                                 [&](const STradeTransport& t) { return t.m_iId == id && t.m_iKind == kind; });
    if (at == m_vTransports.end())
        return false;
    *at = m_vTransports.back();
    m_vTransports.pop_back();
    return true;
}

bool CTradingBuildingRole::IsTransportRegistered(int id, int kind) const
{
    return std::any_of(m_vTransports.begin(), m_vTransports.end(),
                       [&](const STradeTransport& t) { return t.m_iId == id && t.m_iKind == kind; });
}

int CTradingBuildingRole::CountTransports(int kind, bool international) const
{
    return int(std::count_if(m_vTransports.begin(), m_vTransports.end(), [&](const STradeTransport& t) {
        return t.m_iKind == kind && t.m_bInternational == international;
    }));
}

// Has to find out whether the transport was booked before the record and the slots are cleared,
// since that decides whether the ship count falls.
void CTradingBuildingRole::OnTransportKilled(int id, int kind)
{
    // A lost ship's trip ends for the port that called it; only the
    // building it was booked with tells it, so it counts once.
    const bool booked = IsTransportRegistered(id, kind) || GetLoading(kind) == id || GetUnloading(kind) == id;
    // The test for id 0 is needed because an empty slot reads as 0 and would make id 0 look
    // booked.
    if (kind == SHIP && id != 0 && booked)
        LowerShipCountAtSource(id);
    UnregisterTransport(id, kind);
    if (id == 0)
        return;
    // Id and flag are cleared together, and only where the slot names this transport, so another
    // one being loaded or unloaded keeps its place.
    const auto clear = [id](int32_t& slot, bool& flag) {
        if (slot == id)
        {
            slot = 0;
            flag = false;
        }
    };
    switch (kind)
    {
    case SHIP:
        clear(m_iShipLoading, m_bShipLoading);
        clear(m_iShipUnloading, m_bShipUnloading);
        break;
    case DONKEY:
        clear(m_iDonkeyLoading, m_bDonkeyLoading);
        clear(m_iDonkeyUnloading, m_bDonkeyUnloading);
        break;
    case CART:
        clear(m_iCartLoading, m_bCartLoading);
        clear(m_iCartUnloading, m_bCartUnloading);
        break;
    default:
        break;
    }
}

// Keeps id and flag of a slot in step: id 0 empties the slot, any other id fills it, and an
// unknown kind changes nothing.
void CTradingBuildingRole::SetLoading(int kind, int id)
{
    const bool on = id != 0;
    if (kind == SHIP)
        m_iShipLoading = id, m_bShipLoading = on;
    else if (kind == DONKEY)
        m_iDonkeyLoading = id, m_bDonkeyLoading = on;
    else if (kind == CART)
        m_iCartLoading = id, m_bCartLoading = on;
}

void CTradingBuildingRole::SetUnloading(int kind, int id)
{
    const bool on = id != 0;
    if (kind == SHIP)
        m_iShipUnloading = id, m_bShipUnloading = on;
    else if (kind == DONKEY)
        m_iDonkeyUnloading = id, m_bDonkeyUnloading = on;
    else if (kind == CART)
        m_iCartUnloading = id, m_bCartUnloading = on;
}

// Gives 0 whenever the flag is off, even if an id is still in the slot, so callers need to test
// only for 0.
int CTradingBuildingRole::GetLoading(int kind) const
{
    if (kind == SHIP)
        return m_bShipLoading ? m_iShipLoading : 0;
    if (kind == DONKEY)
        return m_bDonkeyLoading ? m_iDonkeyLoading : 0;
    return kind == CART && m_bCartLoading ? m_iCartLoading : 0;
}

int CTradingBuildingRole::GetUnloading(int kind) const
{
    if (kind == SHIP)
        return m_bShipUnloading ? m_iShipUnloading : 0;
    if (kind == DONKEY)
        return m_bDonkeyUnloading ? m_iDonkeyUnloading : 0;
    return kind == CART && m_bCartUnloading ? m_iCartUnloading : 0;
}

bool CTradingBuildingRole::IsEmpty(int id, int kind) const
{
    for (int good = 0; good < GOODS; ++good)
        if (Transports().GetGoodAmount(id, kind, good) > 0)
            return false;
    return true;
}

// Each slot is read again when its turn comes, because unloading a ship can run a whole trade step
// before the donkey and the cart are looked at.
void CTradingBuildingRole::UnloadTransports(CBuilding& building)
{
    for (int kind : {SHIP, DONKEY, CART})
        if (GetUnloading(kind) != 0)
            UnloadTransport(building, kind);
}

// Takes off only goods for which the building has no space at all. A good with some space left
// stays aboard and is stored by a later call.
void CTradingBuildingRole::DropUnstorable(CBuilding& building, int id, int kind)
{
    // A donkey drops where it stands, the vehicles at the flag.
    const CSettler* donkey = kind == DONKEY ? SettlerWorld::LookUpSettler(id) : nullptr;
    const int32_t flag = donkey != nullptr ? donkey->GetPosition() : building.GetFlagPos();
    for (int good = 0; good < GOODS; ++good)
    {
        const int amount = Transports().GetGoodAmount(id, kind, good);
        // The result of TakeGood is read as the part that stayed aboard: with 20 aboard and a
        // result of 0, heaps of 8, 8 and 4 are dropped.
        if (amount <= 0 || GetFreeSpaceForGood(good) != 0)
            continue;
        // In heaps a carrier can take away whole.
        for (int left = amount - Transports().TakeGood(id, kind, good, amount); left > 0; left -= PILE_ROOM)
            g_cPileMgr.DropGoods(MapPosX(uint32_t(flag)), MapPosY(uint32_t(flag)), good, std::min(left, int(PILE_ROOM)));
    }
}

// Works over several updates: each call stores what fits, and the slot stays taken until the
// transport is empty. Only then is it decided whether the transport turns back loaded for the
// partner or ends its trade.
void CTradingBuildingRole::UnloadTransport(CBuilding& building, int kind)
{
    const int id = GetUnloading(kind);
    ITradeTransports& transports = Transports();
    // A transport that no longer exists must free its slot, or the slot would stay blocked.
    if (!transports.Exists(id, kind))
    {
        SetUnloading(kind, 0);
        return;
    }
    const bool international = transports.IsInternational(id, kind);
    // Foreign means a partner trade transport of another player; the building's own transport on a
    // partner trade does not count and ends its trade below.
    const bool foreign = international && transports.GetOwner(id, kind) != building.GetPlayer();
    for (int good = 0; good < GOODS; ++good)
    {
        const int amount = transports.GetGoodAmount(id, kind, good);
        if (amount <= 0)
            continue;
        // StoreArrivedGoods returns what did not fit and fills at most one pile a call. Of 20
        // goods an empty pile takes 8, so 8 are taken off and 12 wait aboard for the next call.
        const int stored = amount - StoreArrivedGoods(good, amount, international);
        if (stored > 0)
            transports.TakeGood(id, kind, good, stored);
    }
    // Set as soon as anything was left after storing, even if nothing can be dropped. Past the
    // next check the transport is empty, so there it does mean that goods went on the ground.
    const bool dropped = !IsEmpty(id, kind);
    if (dropped)
        DropUnstorable(building, id, kind);
    // The slot is kept, so the next update goes on with the same transport.
    if (!IsEmpty(id, kind))
        return;
    SetUnloading(kind, 0);
    if (foreign && kind == SHIP)
    {
        // Turned back for the return leg: loaded here with the partner's
        // goods. Its trip out is done for the port that called it.
        LowerShipCountAtSource(id);
        // The old record has to go first, since RegisterTransport would refuse the ship and keep
        // the old one. SendShip removes the new record when the ship leaves.
        UnregisterTransport(id, kind);
        transports.SetTradeState(id, kind, TRADE_TO_LOAD);
        transports.TurnBack(id, kind, building.GetId());
        RegisterTransport(id, kind, true);
        SetLoading(kind, id);
        // Emptied on the ground, it need not wait for the next update.
        if (dropped)
            TradeStep(building);
        return;
    }
    // Without a partner there is nothing to load for the way back, so a foreign donkey then ends
    // its trade like an own one.
    if (CDonkeyRole* donkey = kind == DONKEY && foreign && m_wPartner != 0 ? CDonkeyRole::Of(id) : nullptr)
    {
        TurnBackForeignDonkey(*donkey, id);
        return;
    }
    // An own trip ends here; a partner ship's count fell as it turned back.
    if (kind == SHIP && !international)
        LowerShipCountAtSource(id);
    transports.SetTradeState(id, kind, TRADE_IDLE);
    if (kind == SHIP)
        ReleaseTransports();
    transports.StopTrading(id, kind);
}

// Transports coming to load are released whichever trade they serve. Of the others, partner ships
// and donkeys leave the book, while partner carts and own transports stay.
void CTradingBuildingRole::ReleaseTransports()
{
    ITradeTransports& transports = Transports();
    for (size_t i = 0; i < m_vTransports.size();)
    {
        // A copy, because UnregisterTransport writes the last record over this place and a
        // reference would then show another transport.
        const STradeTransport t = m_vTransports[i];
        if (transports.GetTradeState(t.m_iId, t.m_iKind) == TRADE_TO_LOAD)
        {
            UnregisterTransport(t.m_iId, t.m_iKind);
            transports.CancelNext(t.m_iId, t.m_iKind);
            transports.SwitchToNext(t.m_iId, t.m_iKind);
        }
        else if (t.m_bInternational && t.m_iKind != CART)
        {
            UnregisterTransport(t.m_iId, t.m_iKind);
            // A partner donkey turns round with what it carries.
            if (CDonkeyRole* donkey = t.m_iKind == DONKEY ? CDonkeyRole::Of(t.m_iId) : nullptr)
            {
                donkey->SetTradeState(CDonkeyRole::TRADE_TO_UNLOAD);
                donkey->ReverseRoute();
            }
        }
        else
        {
            // The index moves on only when the record stays. With three records, removing the
            // first puts the third in its place, and that one must be checked too.
            ++i;
            continue;
        }
        // The last record moved into this place: it is looked at next.
    }
}

// Transports coming to load stay booked; only those that would bring goods here are sent on.
void CTradingBuildingRole::RedirectArrivingTransports()
{
    ITradeTransports& transports = Transports();
    for (size_t i = 0; i < m_vTransports.size();)
    {
        const STradeTransport t = m_vTransports[i];
        if (transports.GetTradeState(t.m_iId, t.m_iKind) != TRADE_TO_UNLOAD)
        {
            ++i;
            continue;
        }
        // Unregistered first: the transport may report to its next building at once.
        UnregisterTransport(t.m_iId, t.m_iKind);
        transports.SwitchToNext(t.m_iId, t.m_iKind);
    }
}

// Only donkeys carry the target with them and have to be told. Ships and carts being loaded need
// nothing, as their loading and sending code reads m_wDestination afresh each time.
void CTradingBuildingRole::RetargetTransports(int targetId)
{
    for (const STradeTransport& t : m_vTransports)
        if (t.m_iKind == DONKEY && !t.m_bInternational)
            if (CDonkeyRole* donkey = CDonkeyRole::Of(t.m_iId); donkey && donkey->GetTradeState() == TRADE_TO_LOAD)
                donkey->SetHomeTradingBuilding(targetId);
    // The donkey being loaded is reached through its slot, whatever its trade state and whether or
    // not it is in the book.
    if (CDonkeyRole* loading = CDonkeyRole::Of(GetLoading(DONKEY)))
        loading->SetHomeTradingBuilding(targetId);
}

void CTradingBuildingRole::DismissDockedTransports(CBuilding& building)
{
    CDonkeyRole* donkey = CDonkeyRole::Of(GetLoading(DONKEY));
    if (donkey == nullptr)
        return;
    const CBuilding* destination = GetBuilding(m_wDestination);
    if (destination != nullptr && destination->HasStateFlags(BuildingFlag::SITE_LAID_OUT | BuildingFlag::IN_OPERATION))
    {
        SendDonkey(building);
        return;
    }
    // With no standing destination the donkey gives up its slot, goes idle and takes up its
    // default job again.
    SetLoading(DONKEY, 0);
    donkey->SetTradeState(TRADE_IDLE);
    donkey->RestartDefaultJob();
}

// Gives the cart standing on the flag cell, or 0 when the cell is off the map, empty or held by
// something else. Whether that cart is idle is left to the caller.
int CTradingBuildingRole::FindCartAtDoor(const CBuilding& building)
{
    const int32_t flag = building.GetFlagPos();
    const int x = MapPosX(uint32_t(flag)), y = MapPosY(uint32_t(flag));
    if (flag < 0 || !g_WorldManager.IsInside(x, y))
        return 0;
    const int id = g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y));
    return Transports().Exists(id, CART) ? id : 0;
}

bool CTradingBuildingRole::DispatchCart(CBuilding& building, const CBuilding& target, bool international)
{
    // One cart for each trade at a time, and none while another is being loaded, as there is a
    // single loading slot.
    if (CountTransports(CART, international) > 0 || GetLoading(CART) != 0)
        return false;
    const int32_t flag = building.GetFlagPos();
    int id = FindCartAtDoor(building);
    // A cart already at the door is preferred; otherwise the nearest free cart of the player in
    // the sector is taken. If there is none, id stays 0 and the check below ends the call.
    if (id == 0)
    {
        const IEntity* free = FindNearestFreeEntityInSector(VEHICLE_KIND_CLASS, VEHICLE_CART, building.GetPlayer(),
                                                            MapPosX(uint32_t(flag)), MapPosY(uint32_t(flag)));
        id = free != nullptr ? free->GetId() : 0;
    }
    ITradeTransports& transports = Transports();
    if (!transports.Exists(id, CART) || transports.GetTradeState(id, CART) != TRADE_IDLE)
        return false;
    // A cart that reaches this building but not the target would only be
    // loaded to be unloaded again.
    if (!CartCanDrive(transports.GetPosition(id, CART), flag) ||
        !CartCanDrive(flag, target.GetFlagPos()))
        return false;
    RegisterTransport(id, CART, international);
    transports.CallToLoad(id, CART, building.GetId(), target.GetId(), international);
    return true;
}

// Loads the own trade only; a cart on a partner trade is left untouched.
void CTradingBuildingRole::LoadCart()
{
    const int cart = GetLoading(CART);
    const CTradingBuildingRole* target = Of(m_wDestination);
    ITradeTransports& transports = Transports();
    if (target == nullptr || !transports.Exists(cart, CART) || transports.IsInternational(cart, CART))
        return;
    for (uint16_t id : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(id);
        const CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (role == nullptr || role->GetState() != CTradePileRole::COLLECTING)
            continue;
        const int good = pile->GetGood();
        // The flags must be exactly OWN_TRADE: a good that is also offered has 2 + 8 = 10 and is
        // passed over. A good outside 0..37 gives 0, so this also guards the array access below.
        if (GetTradeFlags(good) != OWN_TRADE)
            continue;
        const auto g = size_t(good);
        const int available = pile->GetAmount() - pile->GetReserved();
        if (m_acSend[g] <= 0 || available <= 0 || target->GetFreeSpaceForGood(good) <= 0 ||
            !transports.CanTakeGood(cart, CART, good))
            continue;
        // With 8 available and 5 to send, 5 are tried; if the cart returns 1, fitted is 4, the
        // pile gives 4 and 1 remains to send.
        const int n = std::min(available, int(m_acSend[g]));
        const int fitted = n - transports.AddGood(cart, CART, good, n);
        const int loaded = pile->TakeGoods(fitted);
        // The cart is filled before the pile is emptied, so what the pile could not give has to
        // come off the cart again, or goods would be made from nothing.
        if (loaded < fitted)
            transports.TakeGood(cart, CART, good, fitted - loaded);
        if (m_acSend[g] != UNLIMITED)
            m_acSend[g] = int8_t(std::max(0, m_acSend[g] - loaded));
        // One pile a step.
        return;
    }
}

// Either the destination takes the cart into its book and it drives off, or it is emptied here and
// its trade ends.
void CTradingBuildingRole::SendCart(CBuilding& building)
{
    const int cart = GetLoading(CART);
    // The slot is freed whatever follows, even when the cart is gone, so another cart can be
    // called.
    SetLoading(CART, 0);
    ITradeTransports& transports = Transports();
    if (!transports.Exists(cart, CART))
        return;
    const CBuilding* destination = GetBuilding(m_wDestination);
    CTradingBuildingRole* target = Of(m_wDestination);
    // The way is searched again from where the cart stands now, because the check in DispatchCart
    // was made before loading and the way may have closed since.
    if (destination != nullptr && target != nullptr &&
        CartCanDrive(transports.GetPosition(cart, CART), destination->GetFlagPos()))
    {
        target->RegisterTransport(cart, CART, transports.IsInternational(cart, CART));
        transports.SendToTarget(cart, CART, m_wDestination);
        return;
    }
    // No way there: the load goes back onto this building's piles, and
    // what finds no room there goes on the ground at its flag.
    for (int good = 0; good < GOODS; ++good)
    {
        // Repeats because one call fills at most one pile: with three empty piles, 20 goods go
        // down as 8, 8 and 4. It stops once nothing more is stored, which keeps it from running
        // forever when the piles are full.
        for (int amount = transports.GetGoodAmount(cart, CART, good); amount > 0;)
        {
            const int stored = amount - StoreArrivedGoods(good, amount, false);
            if (stored <= 0)
                break;
            transports.TakeGood(cart, CART, good, stored);
            amount -= stored;
        }
        // Asked anew, since the loop may have ended with goods still aboard; only those go on the
        // ground.
        const int left = transports.GetGoodAmount(cart, CART, good);
        if (left > 0)
            DropAt(building.GetFlagPos(), good, left - transports.TakeGood(cart, CART, good, left));
    }
    transports.SetTradeState(cart, CART, TRADE_IDLE);
    transports.StopTrading(cart, CART);
}
