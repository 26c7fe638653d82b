// The trading building's trade step and its donkeys: calling a donkey to
// the building, loading it at the flag, sending it to the destination and
// taking it in there.
#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/ITradeTransports.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/ITradeTransports.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Search/SearchRoutines.h"
#include "WorldObjects/Pile/TradePileRole.h"

namespace
{
// These numbers are also the answers of GetRouteKind, where 0 means no route, and they select the
// loading slot of each kind.
constexpr int SHIP = 1;
constexpr int DONKEY = 2;
constexpr int CART = 3;
// The most a donkey takes on the own route.
constexpr int DONKEY_LOAD = 16;
constexpr int SETTLER_KIND_CLASS = 1;

ITradeTransports& Transports() { return Service<ITradeTransports>(); }
bool IsPort(const CBuilding& building) { return building.GetType() == BuildingType::PORT; }
bool IsMarketplace(const CBuilding& building) { return building.GetType() == CTradePileRole::BUILDING_MARKETPLACE; }
}  // namespace

// Runs the trade step and repeats it as long as another was asked for meanwhile. Several requests
// during one run lead to a single repeat.
void CTradingBuildingRole::TradeStep(CBuilding& building)
{
    // A step asked for while one runs (a transport turned back inside it)
    // follows it, so that the loops over piles and transports are never
    // entered twice.
    if (m_bInTradeStep)
    {
        m_bTradeStepAsked = true;
        return;
    }
    m_bInTradeStep = true;
    do
    {
        // Cleared before the run, not after it, so that a request made during the run is still
        // seen by the loop condition.
        m_bTradeStepAsked = false;
        RunTradeStep(building);
    } while (m_bTradeStepAsked && GetBuilding(building.GetId()) == &building);
    m_bInTradeStep = false;
}

// Calls transports first, then loads the one that stands ready and sends it off, so a transport
// that fills up now leaves in the same step. A stopped building does nothing here.
void CTradingBuildingRole::RunTradeStep(CBuilding& building)
{
    if (!building.HasStateFlags(BuildingFlag::WORK))
        return;
    // A marketplace trades without a worker; other trading buildings wait for theirs.
    if (!m_bWorkerPresent && !IsMarketplace(building))
        return;
    const CBuilding* destination = GetBuilding(m_wDestination);
    for (int good = 0; good < GOODS; ++good)
    {
        if (m_abyTradeFlags[size_t(good)] == 0)
            continue;
        CollectGood(building, good);
        CollectForeignGood(building, good);
        // Whether a transport is underway is asked again for each good, so once one is registered
        // for the own route, the goods after it call no other.
        if (destination != nullptr && (GetGoodAmount(good) > 0 || GetAnnouncedAmount(good, false) > 0) &&
            destination->HasStateFlags(BuildingFlag::WORK) && !IsTransportUnderway(building, false))
            DispatchTransport(building, false);
    }
    LoadDockedTransport(building);
    if (IsLoadingDone())
        SendLoadedTransport(building);
    CheckPartnerRoute(building);
    UnloadTransports(building);
    UpkeepPiles(building);
}

// Looks at whatever moving entity stands on the flag cell. It may be any settler, so both its type
// and its donkey role are checked; 0 means no donkey there.
int CTradingBuildingRole::FindDonkeyAtDoor(const CBuilding& building)
{
    const int cell = SettlerWorld::CellOf(building.GetFlagPos());
    if (cell < 0)
        return 0;
    const int id = g_WorldManager.GetMovingEntityId(cell);
    const CSettler* settler = SettlerWorld::LookUpSettler(id);
    return settler != nullptr && settler->GetType() == SETTLER_DONKEY && CDonkeyRole::Of(id) != nullptr ? id : 0;
}

// Decided mainly by what stands at the door: a cart, at the door or in the loading slot, comes
// before a donkey, and a ship route is answered only if neither is found.
int CTradingBuildingRole::GetRouteKind(const CBuilding& building) const
{
    if (m_wDestination == 0 && m_wPartner == 0)
        return 0;
    if (GetBuilding(building.GetId()) != &building)
        return 0;
    if (FindCartAtDoor(building) != 0 || GetLoading(CART) != 0)
        return CART;
    if (FindDonkeyAtDoor(building) != 0)
        return DONKEY;
    // The own destination comes before the partner when both are set.
    const CBuilding* target = GetBuilding(m_wDestination != 0 ? m_wDestination : m_wPartner);
    return IsPort(building) && target != nullptr && IsPort(*target) ? 1 : 0;
}

bool CTradingBuildingRole::IsTransportUnderway(const CBuilding& building, bool international) const
{
    const CBuilding* target = GetBuilding(international ? m_wPartner : m_wDestination);
    if (target == nullptr)
        return false;
    if (IsPort(building) && IsPort(*target))
        return CountTransports(1, international) > 0;
    // Over land either kind can serve the route, so a donkey or a cart is enough to count as
    // underway.
    return CountTransports(DONKEY, international) > 0 || CountTransports(3, international) > 0;
}

int CTradingBuildingRole::GetGoodsToSend(bool international) const
{
    const CTradingBuildingRole* destination = Of(m_wDestination);
    int goods = 0;
    for (int good = 0; good < GOODS; ++good)
    {
        const auto g = size_t(good);
        const int value = international ? ((m_abyTradeFlags[g] & OFFERED) != 0 ? GetForeignReadyAmount(good) : 0)
                                        : m_acSend[g];
        // A good with nothing to send is skipped. On the own route, amounts of 10 and 5 give 10 if
        // the destination has room only for the first good.
        if (value <= 0)
            continue;
        if (m_wDestination == 0)
            goods += value;
        else if (destination != nullptr && destination->GetFreeSpaceForGood(good) > 0 &&
                 (international ? (m_abyTradeFlags[g] & OFFERED) != 0 : (m_abyTradeFlags[g] & OWN_TRADE) != 0))
            goods += m_acSend[g];
    }
    return goods;
}

// Picks the kind of transport from the two ends of the route and the amount to send. Nothing is
// called when there is nothing to send or the other end is gone.
void CTradingBuildingRole::DispatchTransport(CBuilding& building, bool international)
{
    const int goods = GetGoodsToSend(international);
    if (goods <= 0)
        return;
    if (!international)
    {
        int send = 0;
        for (int8_t value : m_acSend)
            send += value;
        if (send <= 0)
            return;
    }
    const CBuilding* target = GetBuilding(international ? m_wPartner : m_wDestination);
    if (target == nullptr)
        return;
    // Two ports trade by ship; a route with a marketplace goes over land.
    if (IsPort(building) && IsPort(*target))
    {
        DispatchShip(building, *target, international);
        return;
    }
    // A land route needs a marketplace at one end at least.
    if (!IsMarketplace(building) && !IsMarketplace(*target))
        return;
    if (international)
    {
        DispatchDonkey(building, *target, international);
        return;
    }
    // Loads above a donkey's go by cart; either kind stands in when the
    // other cannot be called.
    if (goods <= DONKEY_LOAD)
    {
        // Sixteen goods still ask for a donkey first, seventeen for a cart first.
        if (!DispatchDonkey(building, *target, false) && CountTransports(DONKEY, false) == 0)
            DispatchCart(building, *target, false);
    }
    else if (!DispatchCart(building, *target, false) && CountTransports(CART, false) == 0)
        DispatchDonkey(building, *target, false);
}

// True means that a donkey is registered for this route, be it an earlier one or the one called
// now. False lets DispatchTransport try a cart on the own route.
bool CTradingBuildingRole::DispatchDonkey(CBuilding& building, const CBuilding& target, bool international)
{
    if (CountTransports(DONKEY, international) > 0)
        return true;
    // A donkey already at the flag is preferred; otherwise the nearest free one of the player is
    // looked for, measured from the flag.
    int id = FindDonkeyAtDoor(building);
    if (id == 0)
    {
        const int32_t flag = building.GetFlagPos();
        const IEntity* free = FindNearestFreeEntityInSector(SETTLER_KIND_CLASS, SETTLER_DONKEY, building.GetPlayer(),
                                                            MapPosX(uint32_t(flag)), MapPosY(uint32_t(flag)));
        id = free != nullptr ? free->GetId() : 0;
    }
    CDonkeyRole* donkey = CDonkeyRole::Of(id);
    CSettler* settler = SettlerWorld::LookUpSettler(id);
    if (donkey == nullptr || settler == nullptr || donkey->GetTradeState() != CDonkeyRole::TRADE_IDLE)
        return false;
    // The destination field holds the building where it loads and the home field the far end of
    // the route. The state set below tells OnDonkeyArrived that it comes for loading.
    donkey->SetDestinationBuilding(building.GetId());
    donkey->SetHomeTradingBuilding(target.GetId());
    donkey->SetTradeState(CDonkeyRole::TRADE_TO_LOAD);
    donkey->SetTargetPos(*settler, settler->GetPosition());
    // From here CountTransports includes this donkey, which keeps the next trade step from calling
    // a second one.
    RegisterTransport(id, DONKEY, international);
    settler->PostEvent(CEntityEvent(SettlerEvent::CARRY, 0, building.GetId()));
    // Shuttle mode marks the partner route: LoadDonkey and SendDonkey read it to choose between
    // partner and own destination.
    donkey->SetShuttleMode(international);
    return true;
}

// Handles both ends of a trip, told apart by the trade state the donkey was given when it was
// sent.
void CTradingBuildingRole::OnDonkeyArrived(CBuilding& building, int donkeyId)
{
    // Done before the donkey is looked up, so that one which no longer exists stops counting as
    // underway too.
    UnregisterTransport(donkeyId, DONKEY);
    CDonkeyRole* donkey = CDonkeyRole::Of(donkeyId);
    const CSettler* settler = SettlerWorld::LookUpSettler(donkeyId);
    if (donkey == nullptr || settler == nullptr)
        return;
    switch (donkey->GetTradeState())
    {
    case CDonkeyRole::TRADE_TO_LOAD:
        // Loaded only from the flag cell; one that could not reach it is
        // free again and may be called once more.
        if (settler->GetPosition() != building.GetFlagPos())
        {
            donkey->SetTradeState(CDonkeyRole::TRADE_IDLE);
            donkey->RestartDefaultJob();
            return;
        }
        // The slot is what LoadDonkey and IsLoadingDone work on; the loading itself happens in a
        // later part of the trade step.
        SetLoading(DONKEY, donkeyId);
        donkey->SetTradeState(CDonkeyRole::TRADE_LOADING);
        return;
    case CDonkeyRole::TRADE_TO_UNLOAD:
        SetUnloading(DONKEY, donkeyId);
        donkey->SetTradeState(CDonkeyRole::TRADE_UNLOADING);
        return;
    default:
        return;
    }
}

void CTradingBuildingRole::LoadDockedTransport(CBuilding& building)
{
    const int route = GetRouteKind(building);
    if (route == SHIP)
        LoadShip();
    else if (route == DONKEY)
        LoadDonkey();
    else if (route == CART)
        LoadCart();
}

// Takes goods from the collecting piles within four limits: what lies there unreserved, what is
// still to be sent, whether the destination has room, and what the donkey can carry.
void CTradingBuildingRole::LoadDonkey()
{
    CDonkeyRole* donkey = CDonkeyRole::Of(GetLoading(DONKEY));
    if (donkey != nullptr && donkey->IsShuttleMode())
    {
        LoadPartnerTransport(GetLoading(DONKEY), DONKEY);
        return;
    }
    const CTradingBuildingRole* target = Of(m_wDestination);
    if (donkey == nullptr || target == nullptr)
        return;
    for (uint16_t id : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(id);
        const CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (role == nullptr || role->GetState() != CTradePileRole::COLLECTING)
            continue;
        const int good = pile->GetGood();
        const auto g = size_t(good);
        const int available = pile->GetAmount() - pile->GetReserved();
        const int remaining = IsGood(good) ? m_acSend[g] : 0;
        if (remaining <= 0 || available <= 0 || target->GetFreeSpaceForGood(good) <= 0)
            continue;
        if (!donkey->CanLoadGood(good) || donkey->IsFull())
            continue;
        const int n = std::min(available, remaining);
        // AddGood answers with what did not fit. With 6 available and 4 to send, n is 4; if 1 does
        // not fit, 3 are asked of the pile.
        const int fitted = n - donkey->AddGood(good, n);
        const int loaded = pile->TakeGoods(fitted);
        // If the pile gives only 2 of those 3, one is taken off the donkey again, so that it
        // carries no more than left the pile. The amount to send then falls from 4 to 2.
        if (loaded < fitted)
            donkey->RemoveGood(good, fitted - loaded);
        // An unlimited amount is never counted down.
        if (m_acSend[g] != UNLIMITED)
            m_acSend[g] = int8_t(std::max(0, m_acSend[g] - loaded));
    }
}

// Loading is done when the transport is full, or when no good it could still take is lying at the
// building or on its way. Without a destination every pile is skipped, so that counts as done as
// well.
bool CTradingBuildingRole::IsLoadingDone() const
{
    // The ship being loaded first, then the donkey, then the cart.
    ITradeTransports& transports = Transports();
    const int ship = GetLoading(SHIP);
    const CDonkeyRole* donkey = CDonkeyRole::Of(GetLoading(DONKEY));
    const int cart = ship == 0 && donkey == nullptr ? GetLoading(CART) : 0;
    if (ship == 0 && donkey == nullptr && cart == 0)
        return false;
    // A ship or cart that is gone counts as full: sending it off forgets it.
    if (ship != 0 ? transports.IsFull(ship, SHIP) : donkey != nullptr ? donkey->IsFull() : transports.IsFull(cart, CART))
        return true;
    // Asks the same transport that was chosen above, so piles of goods it cannot take do not hold
    // it back.
    const auto canTake = [&](int good) {
        if (ship != 0)
            return transports.CanTakeGood(ship, SHIP, good);
        return donkey != nullptr ? donkey->CanLoadGood(good) : transports.CanTakeGood(cart, CART, good);
    };
    const CTradingBuildingRole* target = Of(m_wDestination);
    int coming = 0;
    for (uint16_t id : m_vPiles)
    {
        const CPile* pile = PileMgr::GetPile(id);
        const CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (role == nullptr || role->GetState() != CTradePileRole::COLLECTING)
            continue;
        const int good = pile->GetGood();
        if (GetTradeFlags(good) == 0 || GetSend(good) <= 0 || !canTake(good) || target == nullptr ||
            target->GetFreeSpaceForGood(good) <= 0)
            continue;
        coming += pile->GetAmount() + pile->GetAnnounced();
        const int sector = pile->GetCellSector();
        // Pending goods are worth waiting for only if the sector has a pile to fetch them from.
        // With nothing lying or announced, 3 pending and no such pile, the transport leaves.
        if (sector > 0 && Service<IEcoSectorService>().GetFirstPileOfGood(sector, good) != 0)
            coming += role->GetPendingAmount();
    }
    return coming == 0;
}

void CTradingBuildingRole::SendLoadedTransport(CBuilding& building)
{
    const int route = GetRouteKind(building);
    if (route == SHIP)
        SendShip(building);
    else if (route == DONKEY)
        SendDonkey(building);
    else if (route == CART)
        SendCart(building);
}

void CTradingBuildingRole::SendDonkey(CBuilding& building)
{
    CDonkeyRole* donkey = CDonkeyRole::Of(GetLoading(DONKEY));
    // Emptied before the check for a missing donkey, so that a lost one does not keep the slot
    // occupied.
    SetLoading(DONKEY, 0);
    if (donkey == nullptr)
        return;
    // The far end is read anew here, so a destination changed since the donkey was called is taken
    // into account.
    donkey->SetHomeTradingBuilding(donkey->IsShuttleMode() ? m_wPartner : m_wDestination);
    donkey->SetDestinationBuilding(building.GetId());
    // On its next arrival this state leads OnDonkeyArrived to the unloading slot instead of the
    // loading one.
    donkey->SetTradeState(CDonkeyRole::TRADE_TO_UNLOAD);
    donkey->WakeSettler();
}
