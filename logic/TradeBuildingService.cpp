/*
 * Passes what transports report on to the trading building concerned: the building's
 * CTradingBuildingRole is looked up by id, and nothing happens when there is none. Booking,
 * unbooking, leaving and death go straight to that role, while the arrival of a cart or ship is
 * also turned into loading or unloading by its trade state. Donkeys share the booking and death
 * paths under their own kind but arrive through a separate call. The service holds no data itself;
 * the trade state is read from and written to the transport.
 */
#include "logic/TradeBuildingService.h"

#include "Units/Building/BuildingMgr.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Vehicle/TransportShip.h"
#include "logic/TradeTransports.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/MapObjectMgr.h"

namespace
{
// The trade states a transport comes in and is taken in as.
constexpr int TRADE_TO_UNLOAD = 1;
constexpr int TRADE_TO_LOAD = 2;
constexpr int TRADE_UNLOADING = 3;
constexpr int TRADE_LOADING = 4;

// A transport ship of the id; any other entity is none.
CTransportShip* ShipOf(int id)
{
    // An id of 0 or below, or an absent object manager, yields null without a lookup.
    IEntity* entity = id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    return entity && entity->GetKind() == EntityKind::SHIP ? dynamic_cast<CTransportShip*>(entity) : nullptr;
}
}  // namespace

CTradeBuildingService& GetTradeBuildingService()
{
    static CTradeBuildingService s_Service;
    return s_Service;
}

void CTradeBuildingService::RegisterTransport(int buildingId, int transportId, int transportKind, int tradeMode)
{
    if (CTradingBuildingRole* role = CTradingBuildingRole::Of(buildingId))
        role->RegisterTransport(transportId, transportKind, tradeMode != 0);
}

void CTradeBuildingService::UnregisterTransport(int buildingId, int transportId, int transportKind)
{
    if (CTradingBuildingRole* role = CTradingBuildingRole::Of(buildingId))
        role->UnregisterTransport(transportId, transportKind);
}

void CTradeBuildingService::OnTransportArrived(int buildingId, int transportId, int transportKind)
{
    CTradingBuildingRole* role = CTradingBuildingRole::Of(buildingId);
    if (!role)
        return;
    // The booking is dropped before the trade state is read, so a cart or ship in a state other
    // than 1 or 2 ends up unbooked and is not taken in.
    role->UnregisterTransport(transportId, transportKind);
    if (transportKind == TransportKind::CART)
    {
        CTradeTransports& carts = GetTradeTransports();
        // The state is read once, before the role is told, and the new one is chosen from that
        // copy: a cart arriving with 2 is set loading and moves to 4, one arriving with 1 is set
        // unloading and moves to 3.
        const int state = carts.GetTradeState(transportId, transportKind);
        if (state == TRADE_TO_LOAD)
            role->SetLoading(TransportKind::CART, transportId);
        else if (state == TRADE_TO_UNLOAD)
            role->SetUnloading(TransportKind::CART, transportId);
        else
            return;
        carts.SetTradeState(transportId, transportKind, state == TRADE_TO_LOAD ? TRADE_LOADING : TRADE_UNLOADING);
        return;
    }
    // A donkey passed in here just loses its booking; OnDonkeyArrived is the call that hands its
    // arrival to the role.
    if (transportKind != TransportKind::SHIP)
        return;
    CTransportShip* ship = ShipOf(transportId);
    if (!ship)
        return;
    if (ship->GetTradeState() == TRADE_TO_LOAD)
    {
        role->SetLoading(TransportKind::SHIP, transportId);
        ship->SetTradeState(TRADE_LOADING);
    }
    else if (ship->GetTradeState() == TRADE_TO_UNLOAD)
    {
        role->SetUnloading(TransportKind::SHIP, transportId);
        ship->SetTradeState(TRADE_UNLOADING);
    }
}

void CTradeBuildingService::OnTransportLeft(int buildingId, int transportId, int transportKind)
{
    if (CTradingBuildingRole* role = CTradingBuildingRole::Of(buildingId))
        role->OnTransportLeft(transportId, transportKind);
}

void CTradeBuildingService::OnTransportKilled(int buildingId, int transportId, int transportKind)
{
    if (CTradingBuildingRole* role = CTradingBuildingRole::Of(buildingId))
        role->OnTransportKilled(transportId, transportKind);
}

bool CTradeBuildingService::IsTradeBuilding(int buildingId) { return CTradingBuildingRole::Of(buildingId) != nullptr; }

void CTradeBuildingService::RegisterDonkey(int buildingId, int donkeyId, bool international)
{
    RegisterTransport(buildingId, donkeyId, TransportKind::DONKEY, international ? 1 : 0);
}

void CTradeBuildingService::UnregisterDonkey(int buildingId, int donkeyId)
{
    UnregisterTransport(buildingId, donkeyId, TransportKind::DONKEY);
}

void CTradeBuildingService::OnDonkeyArrived(int buildingId, int donkeyId)
{
    CTradingBuildingRole* role = CTradingBuildingRole::Of(buildingId);
    // The role needs the building object as well as the donkey's id, so both lookups must succeed
    // before the arrival is passed on.
    if (CBuilding* building = role ? GetBuilding(buildingId) : nullptr)
        role->OnDonkeyArrived(*building, donkeyId);
}

void CTradeBuildingService::OnDonkeyKilled(int buildingId, int donkeyId)
{
    OnTransportKilled(buildingId, donkeyId, TransportKind::DONKEY);
}
