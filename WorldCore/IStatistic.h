#pragma once
// The game statistics as the world below the game session feeds them:
// kills from the entity table, goods held and produced from the piles,
// settlers made by conversion, buildings owned and built. The statistics
// (logic/Statistic.h) implement it.

#include "BaseLib/TraceOnce.h"

class IStatistic
{
public:
    virtual ~IStatistic() = default;

    virtual void AddGoods(int player, int good, int amount) = 0;
    // Takes off at most what is counted.
    virtual void RemoveGoods(int player, int good, int amount) = 0;
    virtual void AddGoodsProduced(int player, int good, int amount) = 0;
    virtual void CountSettlerMade(int player, int type) = 0;
    virtual void AddBuildings(int player, int type, int n) = 0;
    virtual void RemoveBuildings(int player, int type, int n) = 0;
    virtual void CountBuildingBuilt(int player, int type, int n) = 0;
    // A kill by the attacking player, and with it the owner's loss.
    virtual void CountSettlerKill(int attacker, int owner, int type) = 0;
    virtual void CountVehicleKill(int attacker, int owner, int type) = 0;
    // Vehicles that exist, and those completed. A recorder that does not
    // follow vehicles counts nothing.
    virtual void AddVehicles(int /*player*/, int /*type*/, int /*n*/) {}
    virtual void RemoveVehicles(int /*player*/, int /*type*/, int /*n*/) {}
    virtual void AddVehiclesMade(int /*player*/, int /*type*/, int /*n*/) {}
    // A military building taken from its owner, and one of the owner's
    // military buildings destroyed. A recorder that does not follow
    // military buildings counts nothing.
    virtual void CountBuildingConquered(int /*newOwner*/, int /*oldOwner*/, int /*type*/) {}
    virtual void CountMilitaryBuildingLost(int /*player*/) {}
    // The player's housing grows (or shrinks) by the beds of a residence.
    // A recorder that does not follow housing counts nothing.
    virtual void AddResidentCount(int /*player*/, int /*amount*/) {}
    // The player's fighting strength in 256ths (256 is full strength):
    // defending, on its team's land, or attacking.
    virtual int GetFightingStrength(int /*player*/, bool /*defending*/) const { return 256; }

    // No statistics: nothing is counted.
    static IStatistic& Null();
};

// The named null for a program or test without the statistics; it says once
// in the trace: "no statistics: nothing is counted".
class CNullStatistic final : public IStatistic
{
public:
    void AddGoods(int, int, int) override { m_Trace(); }
    void RemoveGoods(int, int, int) override { m_Trace(); }
    void AddGoodsProduced(int, int, int) override { m_Trace(); }
    void CountSettlerMade(int, int) override { m_Trace(); }
    void AddBuildings(int, int, int) override { m_Trace(); }
    void RemoveBuildings(int, int, int) override { m_Trace(); }
    void CountBuildingBuilt(int, int, int) override { m_Trace(); }
    void CountSettlerKill(int, int, int) override { m_Trace(); }
    void CountVehicleKill(int, int, int) override { m_Trace(); }
    void AddVehicles(int, int, int) override { m_Trace(); }
    void RemoveVehicles(int, int, int) override { m_Trace(); }
    void AddVehiclesMade(int, int, int) override { m_Trace(); }
    void CountBuildingConquered(int, int, int) override { m_Trace(); }
    void CountMilitaryBuildingLost(int) override { m_Trace(); }
    void AddResidentCount(int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no statistics: nothing is counted"};
};
