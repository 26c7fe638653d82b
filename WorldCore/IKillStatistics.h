#pragma once
// The game statistics' kill and loss counters as the map objects feed them
// when an entity is killed by a player. The statistics implement it.

#include "BaseLib/TraceOnce.h"

class IKillStatistics
{
public:
    virtual ~IKillStatistics() = default;
    // One settler of the type killed by the player / lost by the player.
    virtual void AddSettlerKill(int player, int settlerType) = 0;
    virtual void AddSettlerLoss(int player, int settlerType) = 0;
    // One vehicle of the type killed by the player / lost by the player.
    virtual void AddVehicleKill(int player, int vehicleType) = 0;
    virtual void AddVehicleLoss(int player, int vehicleType) = 0;

    // No statistics: nothing is counted.
    static IKillStatistics& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no statistics: kills and losses are not counted".
class CNullKillStatistics final : public IKillStatistics
{
public:
    void AddSettlerKill(int, int) override { m_Trace(); }
    void AddSettlerLoss(int, int) override { m_Trace(); }
    void AddVehicleKill(int, int) override { m_Trace(); }
    void AddVehicleLoss(int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no statistics: kills and losses are not counted"};
};
