#pragma once
// What the world asks of the vehicles, answered by the vehicle manager: the
// future events fire a war machine; the settlers find and board ferries,
// place a map's vehicles and load the carts and ships they serve; the
// workshops start, build and take away their vehicles.

#include <cstdint>

#include "BaseLib/TraceOnce.h"

class IVehicleService
{
public:
    // A workshop's view of a vehicle it made.
    struct SVehicle
    {
        int m_iPlayer = 0;
        int m_iType = 0;
        int32_t m_iPosition = 0;
        bool m_bUnderConstruction = false;
    };

    virtual ~IVehicleService() = default;

    // War machines.
    virtual void Fire(int vehicleId, int targetId, int targetPosition) = 0;

    // Ferries and passengers. A vehicle placed by a map file; its id, 0 when
    // none was made.
    virtual int AddVehicle(int x, int y, int player, int vehicleType) = 0;
    // Id of the first ferry on the spiral around the cell, 0 for none.
    virtual int FindFerryShipNear(int x, int y) = 0;
    // 0 when the passenger was taken aboard.
    virtual int BoardPassenger(int ferryId, int entityKind, int entityId) = 0;
    virtual bool IsFerryShip(int vehicleId) = 0;
    virtual void RemovePassenger(int vehicleId, int settlerId) = 0;
    // The donkey that reached the cart goes into its harness.
    virtual void TakeDonkeyAboard(int cartId, int donkeyId) = 0;

    // Cargo: the vehicles and ships that carriers load and board. Packed
    // position where the settler boards or loads, 0 for none.
    virtual int32_t GetBoardingPosition(int vehicleId, int entityKind, int entityId) = 0;
    virtual void AnnounceGood(int vehicleId, int good, int amount) = 0;
    virtual void CancelAnnouncedGood(int vehicleId, int good, int amount) = 0;
    virtual void ReceiveLoad(int vehicleId, int good, int amount) = 0;
    virtual void AddPassenger(int vehicleId, int settlerId) = 0;
    virtual void OnPassengerArrived(int vehicleId, int settlerId) = 0;
    // One unit of a construction good delivered to a vehicle being built.
    virtual void AddConstructionGood(int vehicleId, int good) = 0;

    // Workshops.
    virtual bool CanPlaceVehicle(int x, int y, int type) = 0;
    virtual int StartVehicle(int x, int y, int player, int type, int direction) = 0;
    virtual void DeleteVehicle(int id) = 0;
    virtual bool GetVehicle(int id, SVehicle& vehicle) = 0;
    virtual bool NeedsConstructionGood(int id, int good) = 0;
    virtual int GetConstructionPercent(int id) = 0;
    virtual void GetCosts(int people, int type, int& boards, int& ironBars) = 0;

    static IVehicleService& Null();
};

// No vehicle manager: nothing fires, no ferry or cart is found, no vehicle is
// made. Each concern says so once in the trace. A test's recorder derives
// from it and answers only what it watches.
class CNullVehicleService : public IVehicleService
{
public:
    void Fire(int, int, int) override { m_Trace(); }

    int AddVehicle(int, int, int, int) override { return m_FerryTrace(), 0; }
    int FindFerryShipNear(int, int) override { return m_FerryTrace(), 0; }
    int BoardPassenger(int, int, int) override { return m_FerryTrace(), NOT_BOARDED; }
    bool IsFerryShip(int) override { return m_FerryTrace(), false; }
    void RemovePassenger(int, int) override { m_FerryTrace(); }
    void TakeDonkeyAboard(int, int) override { m_FerryTrace(); }

    int32_t GetBoardingPosition(int, int, int) override { return m_CargoTrace(), 0; }
    void AnnounceGood(int, int, int) override { m_CargoTrace(); }
    void CancelAnnouncedGood(int, int, int) override { m_CargoTrace(); }
    void ReceiveLoad(int, int, int) override { m_CargoTrace(); }
    void AddPassenger(int, int) override { m_CargoTrace(); }
    void OnPassengerArrived(int, int) override { m_CargoTrace(); }
    void AddConstructionGood(int, int) override { m_CargoTrace(); }

    bool CanPlaceVehicle(int, int, int) override { return m_WorkshopTrace(), false; }
    int StartVehicle(int, int, int, int, int) override { return m_WorkshopTrace(), 0; }
    void DeleteVehicle(int) override { m_WorkshopTrace(); }
    bool GetVehicle(int, SVehicle&) override { return m_WorkshopTrace(), false; }
    bool NeedsConstructionGood(int, int) override { return m_WorkshopTrace(), false; }
    int GetConstructionPercent(int) override { return m_WorkshopTrace(), 0; }
    void GetCosts(int, int, int& boards, int& ironBars) override
    {
        m_WorkshopTrace();
        boards = ironBars = 0;
    }

private:
    // BoardPassenger's answer for a passenger no ferry took.
    static constexpr int NOT_BOARDED = 2;
    CTraceOnce m_Trace{"no vehicles installed: nothing there"};
    CTraceOnce m_FerryTrace{"no vehicle service installed: nothing there"};
    CTraceOnce m_CargoTrace{"no vehicle cargo service installed: nothing there"};
    CTraceOnce m_WorkshopTrace{"workshop vehicles: none installed, nothing there"};
};
