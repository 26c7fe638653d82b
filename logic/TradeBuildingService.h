#pragma once
// The trading buildings as the transports reach them: a transport that
// reports to a building is booked there by its kind and, on arrival, taken
// in for loading or unloading by the trade state it comes in. A test's
// recorder derives from it and keeps its answers for what it does not watch.

#include "Units/Settler/ITradeBuildingService.h"

class CTradeBuildingService : public ITradeBuildingService
{
public:
    void RegisterTransport(int buildingId, int transportId, int transportKind, int tradeMode) override;
    void UnregisterTransport(int buildingId, int transportId, int transportKind) override;
    void OnTransportArrived(int buildingId, int transportId, int transportKind) override;
    void OnTransportLeft(int buildingId, int transportId, int transportKind) override;
    void OnTransportKilled(int buildingId, int transportId, int transportKind) override;
    bool IsTradeBuilding(int buildingId) override;

    // The donkeys' side: booked as transports of kind 2.
    void RegisterDonkey(int buildingId, int donkeyId, bool international) override;
    void UnregisterDonkey(int buildingId, int donkeyId) override;
    void OnDonkeyArrived(int buildingId, int donkeyId) override;
    void OnDonkeyKilled(int buildingId, int donkeyId) override;
};

CTradeBuildingService& GetTradeBuildingService();
