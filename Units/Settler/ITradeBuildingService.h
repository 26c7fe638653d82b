#pragma once
// The trading buildings as the transports (ships, donkeys, carts) reach
// them: a transport registers, arrives, leaves and may be killed; a donkey
// reports to a building it walks to, arrives there, leaves its lists and
// dies. The trading role implements it; every call names the building by
// id.

#include "BaseLib/TraceOnce.h"

namespace TransportKind
{
constexpr int SHIP = 1;
constexpr int DONKEY = 2;
constexpr int CART = 3;
}  // namespace TransportKind

class ITradeBuildingService
{
public:
    virtual ~ITradeBuildingService() = default;
    virtual void RegisterTransport(int buildingId, int transportId, int transportKind, int tradeMode) = 0;
    virtual void UnregisterTransport(int buildingId, int transportId, int transportKind) = 0;
    virtual void OnTransportArrived(int buildingId, int transportId, int transportKind) = 0;
    virtual void OnTransportLeft(int buildingId, int transportId, int transportKind) = 0;
    virtual void OnTransportKilled(int buildingId, int transportId, int transportKind) = 0;
    // Whether the id names a trading building.
    virtual bool IsTradeBuilding(int buildingId) = 0;

    // The donkeys.
    virtual void RegisterDonkey(int buildingId, int donkeyId, bool international) = 0;
    virtual void UnregisterDonkey(int buildingId, int donkeyId) = 0;
    // The donkey reached the building: it is taken in for loading or
    // unloading by its trade state.
    virtual void OnDonkeyArrived(int buildingId, int donkeyId) = 0;
    virtual void OnDonkeyKilled(int buildingId, int donkeyId) = 0;

    // No trading role: no building trades.
    static ITradeBuildingService& Null();
};

// The named null; it says once in the trace: "no trading buildings: the
// transport trades with no one".
class CNullTradeBuildingService : public ITradeBuildingService
{
public:
    void RegisterTransport(int, int, int, int) override { m_Trace(); }
    void UnregisterTransport(int, int, int) override { m_Trace(); }
    void OnTransportArrived(int, int, int) override { m_Trace(); }
    void OnTransportLeft(int, int, int) override { m_Trace(); }
    void OnTransportKilled(int, int, int) override { m_Trace(); }
    bool IsTradeBuilding(int) override { return m_Trace(), false; }
    void RegisterDonkey(int, int, bool) override { m_DonkeyTrace(); }
    void UnregisterDonkey(int, int) override { m_DonkeyTrace(); }
    void OnDonkeyArrived(int, int) override { m_DonkeyTrace(); }
    void OnDonkeyKilled(int, int) override { m_DonkeyTrace(); }

private:
    CTraceOnce m_Trace{"no trading buildings: the transport trades with no one"};
    CTraceOnce m_DonkeyTrace{"no trading buildings: the donkey trades with no one"};
};
