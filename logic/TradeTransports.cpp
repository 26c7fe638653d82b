#include "logic/TradeTransports.h"

#include "Units/Vehicle/ITradeBuildingService.h"
#include "Units/Vehicle/TransportShip.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/MapObjectMgr.h"

CTradeTransports& GetTradeTransports()
{
    static CTradeTransports s_Transports;
    return s_Transports;
}

CTransportShip* CTradeTransports::Ship(int id, int kind)
{
    if (kind != TransportKind::SHIP || id <= 0 || !g_pMapObjectMgr)
        return nullptr;
    IEntity* entity = g_pMapObjectMgr->GetEntity(id);
    return entity && entity->GetKind() == EntityKind::SHIP ? dynamic_cast<CTransportShip*>(entity) : nullptr;
}

bool CTradeTransports::Exists(int id, int kind) { return Ship(id, kind) != nullptr; }

int CTradeTransports::GetOwner(int id, int kind)
{
    const CTransportShip* ship = Ship(id, kind);
    return ship ? ship->GetPlayer() : 0;
}

int CTradeTransports::GetTradeState(int id, int kind)
{
    const CTransportShip* ship = Ship(id, kind);
    return ship ? ship->GetTradeState() : 0;
}

void CTradeTransports::SetTradeState(int id, int kind, int state)
{
    if (CTransportShip* ship = Ship(id, kind))
        ship->SetTradeState(state);
}

bool CTradeTransports::IsInternational(int id, int kind)
{
    const CTransportShip* ship = Ship(id, kind);
    return ship && ship->IsSingleGoodMode();
}

int CTradeTransports::GetGoodAmount(int id, int kind, int good)
{
    const CTransportShip* ship = Ship(id, kind);
    return ship ? ship->GetGoodAmount(good) : 0;
}

int CTradeTransports::TakeGood(int id, int kind, int good, int amount)
{
    CTransportShip* ship = Ship(id, kind);
    return ship ? ship->TakeGood(good, amount) : amount;
}

void CTradeTransports::CancelNext(int id, int kind)
{
    if (CTransportShip* ship = Ship(id, kind))
        ship->CancelNextHarbour();
}

void CTradeTransports::SwitchToNext(int id, int kind)
{
    if (CTransportShip* ship = Ship(id, kind))
        ship->SwitchToNextHarbour();
}

void CTradeTransports::StopTrading(int id, int kind)
{
    if (CTransportShip* ship = Ship(id, kind))
        ship->StopTrading();
}
