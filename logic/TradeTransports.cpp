/*
 * Carries the trading buildings' questions and orders to a ship, donkey or cart named by an id and
 * a kind. Three lookup helpers turn that pair into an object or null, and the other methods try
 * them in turn and forward to the one that answers. Nothing is cached between calls, so a
 * transport that has vanished is simply not found: orders to it are dropped and questions get a
 * fixed fallback answer. Ships have extra steps of their own for being found, called to a source,
 * sent off and turned back.
 */
#include "logic/TradeTransports.h"

#include "Units/Settler/DonkeyRole.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Settler/ITradeBuildingService.h"
#include "Units/Vehicle/TransportShip.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Search/SearchRoutines.h"

namespace
{
constexpr int VEHICLE_KIND_CLASS = 2;
constexpr int TRADE_TO_LOAD = 2;
}  // namespace

CTradeTransports& GetTradeTransports()
{
    static CTradeTransports s_Transports;
    return s_Transports;
}

// Resolves an id to a ship. The kind must match first, so a donkey's or cart's id is not looked up
// here at all; then the entity's own kind and the cast must agree. The pointer is meant for the
// current call and is fetched anew next time.
CTransportShip* CTradeTransports::Ship(int id, int kind)
{
    if (kind != TransportKind::SHIP || id <= 0 || !g_pMapObjectMgr)
        return nullptr;
    IEntity* entity = g_pMapObjectMgr->GetEntity(id);
    return entity && entity->GetKind() == EntityKind::SHIP ? dynamic_cast<CTransportShip*>(entity) : nullptr;
}

// Unlike Ship and Cart, this leaves the id unchecked and relies on CDonkeyRole::Of to find the
// role.
CDonkeyRole* CTradeTransports::Donkey(int id, int kind)
{
    return kind == TransportKind::DONKEY ? CDonkeyRole::Of(id) : nullptr;
}

// Works as Ship does, except that carts are entities of kind VEHICLE, a kind that need not mean a
// cart; the cast sorts out the others.
CCart* CTradeTransports::Cart(int id, int kind)
{
    if (kind != TransportKind::CART || id <= 0 || !g_pMapObjectMgr)
        return nullptr;
    IEntity* entity = g_pMapObjectMgr->GetEntity(id);
    return entity && entity->GetKind() == EntityKind::VEHICLE ? dynamic_cast<CCart*>(entity) : nullptr;
}

bool CTradeTransports::Exists(int id, int kind)
{
    return Ship(id, kind) != nullptr || Donkey(id, kind) != nullptr || Cart(id, kind) != nullptr;
}

int CTradeTransports::GetOwner(int id, int kind)
{
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->GetPlayer();
    if (const CCart* cart = Cart(id, kind))
        return cart->GetPlayer();
    const CTransportShip* ship = Ship(id, kind);
    // Owner 0 stands for a transport that was not found.
    return ship ? ship->GetPlayer() : 0;
}

int CTradeTransports::GetTradeState(int id, int kind)
{
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->GetTradeState();
    if (const CCart* cart = Cart(id, kind))
        return cart->GetTradeState();
    const CTransportShip* ship = Ship(id, kind);
    return ship ? ship->GetTradeState() : 0;
}

// The branches need no early return: each helper accepts a single transport kind, so at most one
// of them finds an object. CancelNext, SwitchToNext and StopTrading are built the same way.
void CTradeTransports::SetTradeState(int id, int kind, int state)
{
    if (CDonkeyRole* donkey = Donkey(id, kind))
        donkey->SetTradeState(state);
    if (CCart* cart = Cart(id, kind))
        cart->SetTradeState(state);
    if (CTransportShip* ship = Ship(id, kind))
        ship->SetTradeState(state);
}

// The three transports keep this under different names: shuttle mode for the donkey, a trade mode
// other than 0 for the cart, single good mode for the ship. A transport that is not found counts
// as not international.
bool CTradeTransports::IsInternational(int id, int kind)
{
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->IsShuttleMode();
    if (const CCart* cart = Cart(id, kind))
        return cart->GetTradeMode() != 0;
    const CTransportShip* ship = Ship(id, kind);
    return ship && ship->IsSingleGoodMode();
}

int CTradeTransports::GetGoodAmount(int id, int kind, int good)
{
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->GetGoodAmount(good);
    if (const CCart* cart = Cart(id, kind))
        return cart->GetGoodAmount(good);
    const CTransportShip* ship = Ship(id, kind);
    return ship ? ship->GetGoodAmount(good) : 0;
}

int CTradeTransports::TakeGood(int id, int kind, int good, int amount)
{
    if (CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->RemoveGood(good, amount);
    if (CCart* cart = Cart(id, kind))
        return cart->TakeGood(good, amount);
    CTransportShip* ship = Ship(id, kind);
    // With no transport the requested amount comes back unchanged: asking for 5 returns 5, not 0.
    // AddGood answers in the same way.
    return ship ? ship->TakeGood(good, amount) : amount;
}

void CTradeTransports::CancelNext(int id, int kind)
{
    if (CDonkeyRole* donkey = Donkey(id, kind))
        donkey->CancelDestination();
    if (CCart* cart = Cart(id, kind))
        cart->CancelNextTradeBuilding();
    if (CTransportShip* ship = Ship(id, kind))
        ship->CancelNextHarbour();
}

void CTradeTransports::SwitchToNext(int id, int kind)
{
    if (CDonkeyRole* donkey = Donkey(id, kind))
        donkey->MoveHomeToDestination();
    if (CCart* cart = Cart(id, kind))
        cart->SwitchToNextTradeBuilding();
    if (CTransportShip* ship = Ship(id, kind))
        ship->SwitchToNextHarbour();
}

void CTradeTransports::StopTrading(int id, int kind)
{
    // An unloaded donkey walks on to the end of its list.
    if (CDonkeyRole* donkey = Donkey(id, kind))
        donkey->WakeSettler();
    if (CCart* cart = Cart(id, kind))
        cart->StopTrading();
    if (CTransportShip* ship = Ship(id, kind))
        ship->StopTrading();
}

// Answered for carts alone; a ship, a donkey or an unknown id gives -1.
int32_t CTradeTransports::GetPosition(int id, int kind)
{
    const CCart* cart = Cart(id, kind);
    return cart ? cart->GetPosition() : -1;
}

int CTradeTransports::AddGood(int id, int kind, int good, int amount)
{
    if (CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->AddGood(good, amount);
    if (CTransportShip* ship = Ship(id, kind))
        return ship->AddGood(good, amount);
    CCart* cart = Cart(id, kind);
    return cart ? cart->AddGood(good, amount) : amount;
}

bool CTradeTransports::CanTakeGood(int id, int kind, int good)
{
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->CanLoadGood(good);
    if (const CTransportShip* ship = Ship(id, kind))
        return ship->CanTakeGood(good);
    const CCart* cart = Cart(id, kind);
    return cart && cart->CanTakeGood(good);
}

bool CTradeTransports::IsFull(int id, int kind)
{
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->IsFull();
    if (const CTransportShip* ship = Ship(id, kind))
        return ship->IsCargoFull();
    const CCart* cart = Cart(id, kind);
    // A missing transport counts as full, which agrees with CanTakeGood refusing goods for it, so
    // a caller that loads until full does not wait on it.
    return !cart || cart->IsCargoFull();
}

// Reaches carts alone; a ship is called with CallShip, which also needs the landing cell.
void CTradeTransports::CallToLoad(int id, int kind, int sourceId, int targetId, bool international)
{
    if (CCart* cart = Cart(id, kind))
        cart->CallToTradeBuilding(sourceId, targetId, international);
}

void CTradeTransports::SendToTarget(int id, int kind, int targetId)
{
    CCart* cart = Cart(id, kind);
    if (!cart)
        return;
    // Target and state are set before the cart is told to drive. State 1 is the one
    // CTradeBuildingService answers with unloading when the cart arrives at a trading building.
    cart->SetTradeBuilding(targetId);
    cart->SetTradeState(1);
    cart->DriveToTradeBuilding();
    cart->ScheduleUpdate(1);
}

int CTradeTransports::GetNextBuilding(int id, int kind)
{
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->GetDestinationBuilding();
    const CTransportShip* ship = Ship(id, kind);
    // A cart is not asked here, so it gets 0 just like an unknown id.
    return ship ? ship->GetNextHarbour() : 0;
}

// Returns the id of a ship of the player for the landing cell, or 0 when none is found. A ship of
// another player lying at the landing is passed over and the search goes on.
int CTradeTransports::FindFreeShip(int32_t landing, int player)
{
    // A ship lying at the landing cell is taken first.
    const int x = MapPosX(uint32_t(landing));
    const int y = MapPosY(uint32_t(landing));
    // The cell must be inside the map before its index is computed and the entity on it read; a
    // landing outside goes straight to the search.
    if (g_WorldManager.IsInside(x, y))
        if (const CTransportShip* docked = Ship(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)),
                                                TransportKind::SHIP);
            docked && docked->GetPlayer() == player)
            return docked->GetId();
    const IEntity* free = FindNearestFreeEntityInSector(VEHICLE_KIND_CLASS, VEHICLE_TRANSPORTSHIP, player,
                                                        MapPosX(uint32_t(landing)), MapPosY(uint32_t(landing)));
    // The search result is checked through Ship once more, so an entity that is not a
    // CTransportShip also ends as 0.
    return free && Ship(free->GetId(), TransportKind::SHIP) ? free->GetId() : 0;
}

void CTradeTransports::CallShip(int id, int sourceId, int targetId, int32_t landing, bool international)
{
    CTransportShip* ship = Ship(id, TransportKind::SHIP);
    if (!ship)
        return;
    // The source becomes the next harbour and the target the harbour after it: with source 12 and
    // target 30 the ship holds next harbour 12 and harbour 30. State 2 makes the trading building
    // at the source take it in for loading. TurnBack sets the same pair of fields for a new round.
    ship->SetNextHarbour(sourceId);
    ship->SetHarbour(targetId);
    ship->SetTradeState(TRADE_TO_LOAD);
    ship->SetReturnPosition(sourceId);
    // Sailing to the source, where it reports to its next harbour.
    ship->SetSailing(true);
    ship->SetArrived(false);
    ship->SendCommandEvent(MapPosX(uint32_t(landing)), MapPosY(uint32_t(landing)));
    ship->SetSingleGoodMode(international);
}

void CTradeTransports::SendShip(int id, int fromId)
{
    if (CTransportShip* ship = Ship(id, TransportKind::SHIP))
    {
        // The return position is stored before the ship sails to the harbour it already holds, the
        // one CallShip set as the target.
        ship->SetReturnPosition(fromId);
        ship->SailToHarbour();
    }
}

bool CTradeTransports::HasGood(int id, int kind, int good)
{
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->HasGood(good);
    const CTransportShip* ship = Ship(id, kind);
    return ship && ship->HasGood(good);
}

int CTradeTransports::GetRoomFor(int id, int kind, int good)
{
    // The room is the sum of two figures, the space left for this good and the space in empty
    // slots: 3 and 8 give 11. A cart gets 0 here.
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->GetFreeSpaceForGood(good) + donkey->GetEmptySlotSpace();
    const CTransportShip* ship = Ship(id, kind);
    return ship ? ship->GetFreeSpaceFor(good) + ship->GetEmptySlotSpace() : 0;
}

int CTradeTransports::GetLeg(int id, int kind)
{
    if (const CDonkeyRole* donkey = Donkey(id, kind))
        return donkey->GetLeg();
    const CTransportShip* ship = Ship(id, kind);
    return ship ? ship->GetLoadingPhase() : 0;
}

// Points a ship at a new loading trip; donkeys and carts are left alone.
void CTradeTransports::TurnBack(int id, int kind, int buildingId)
{
    if (CTransportShip* ship = Ship(id, kind))
    {
        // The old next harbour must be copied before it is overwritten. With next harbour 12 and
        // building 30 the ship ends with harbour 12 and next harbour 30; in the reverse order both
        // would be 30.
        ship->SetHarbour(ship->GetNextHarbour());
        ship->SetNextHarbour(buildingId);
        ship->SetTradeState(TRADE_TO_LOAD);
        ship->SetSingleGoodMode(true);
    }
}
