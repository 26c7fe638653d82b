// The trading building's transport ships: calling a ship to the port's
// landing cell, loading it there for the destination and sending it off.
#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/ITradeTransports.h"
#include "Units/Building/TradingBuildingRole.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Pile/TradePileRole.h"

namespace
{
// TradingBuildingTransports.cpp defines the same numbers for itself, so a change here has to be
// made there too.
constexpr int SHIP = 1;
constexpr int TRADE_IDLE = 0;
constexpr int TRADE_TO_UNLOAD = 1;

ITradeTransports& Transports() { return Service<ITradeTransports>(); }
}  // namespace

// True when a ship was called now or the partner already has one under way for the shared trade;
// false while a ship of the same trade still stands in this building's book. SendShip takes the
// ship out of that book, so the next one can be called while the first is still sailing.
bool CTradingBuildingRole::DispatchShip(CBuilding& building, const CBuilding& target, bool international)
{
    const CTradingBuildingRole* partner = Of(target.GetId());
    if (international && partner != nullptr && partner->m_iShipCount > 0)
        return true;
    if (CountTransports(SHIP, international) > 0)
        return false;
    ITradeTransports& transports = Transports();
    const int32_t landing = building.GetWorkAreaPos();
    const int id = transports.FindFreeShip(landing, building.GetPlayer());
    if (id == 0 || transports.GetTradeState(id, SHIP) != TRADE_IDLE)
        return false;
    RegisterTransport(id, SHIP, international);
    transports.CallShip(id, building.GetId(), target.GetId(), landing, international);
    // Stays raised through loading and the voyage; LowerShipCountAtSource takes it back once the
    // ship is emptied or lost.
    ++m_iShipCount;
    return true;
}

// One call goes over all piles and may load several goods, where LoadCart stops after one pile.
void CTradingBuildingRole::LoadShip()
{
    const int id = GetLoading(SHIP);
    ITradeTransports& transports = Transports();
    if (transports.IsInternational(id, SHIP))
    {
        LoadPartnerTransport(id, SHIP);
        return;
    }
    const CTradingBuildingRole* target = Of(m_wDestination);
    if (!transports.Exists(id, SHIP) || target == nullptr)
        return;
    for (uint16_t pileId : m_vPiles)
    {
        CPile* pile = PileMgr::GetPile(pileId);
        const CTradePileRole* role = pile ? CTradePileRole::Of(*pile) : nullptr;
        if (role == nullptr || role->GetState() != CTradePileRole::COLLECTING || !IsGood(pile->GetGood()))
            continue;
        const int good = pile->GetGood();
        const auto g = size_t(good);
        const int available = pile->GetAmount() - pile->GetReserved();
        if (m_acSend[g] <= 0 || available <= 0 || target->GetFreeSpaceForGood(good) <= 0)
            continue;
        if (!transports.CanTakeGood(id, SHIP, good) || transports.IsFull(id, SHIP))
            continue;
        // Off the pile first; what the ship had no room for goes back.
        const int taken = pile->TakeGoods(std::min(available, int(m_acSend[g])));
        const int left = transports.AddGood(id, SHIP, good, taken);
        if (left > 0)
            pile->AddGoods(left);
        // With 8 available and 5 to send, 5 leave the pile; if the ship returns 2, those go back
        // and 5 - 3 = 2 remain to send. An amount of 100 means unlimited and is never counted
        // down.
        if (m_acSend[g] != UNLIMITED)
            m_acSend[g] = int8_t(std::max(0, m_acSend[g] - (taken - left)));
    }
}

// Without a target nothing changes, and the ship keeps its loading slot.
void CTradingBuildingRole::SendShip(CBuilding& building)
{
    const int id = GetLoading(SHIP);
    ITradeTransports& transports = Transports();
    const bool international = transports.IsInternational(id, SHIP);
    CTradingBuildingRole* target = Of(international ? m_wPartner : m_wDestination);
    if (target == nullptr)
        return;
    // A partner's ship turned back here was booked while it loaded; from
    // now on it belongs to the port it sails to.
    UnregisterTransport(id, SHIP);
    target->RegisterTransport(id, SHIP, international);
    transports.SetTradeState(id, SHIP, TRADE_TO_UNLOAD);
    transports.SendShip(id, building.GetId());
    SetLoading(SHIP, 0);
}

// The calling port is read from the ship's own route, so UnloadTransport calls this before it
// turns the ship back or stops its trade.
void CTradingBuildingRole::LowerShipCountAtSource(int shipId)
{
    if (CTradingBuildingRole* source = Of(Transports().GetNextBuilding(shipId, SHIP)))
        source->m_iShipCount = std::max(0, source->m_iShipCount - 1);
}
