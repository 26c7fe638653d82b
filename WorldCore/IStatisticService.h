#pragma once
// The game statistics' goods counters that the piles keep up to date. The
// game session implements it.

class IStatisticService
{
public:
    virtual ~IStatisticService() = default;

    virtual void AddGoodStock(int player, int good, int amount) = 0;
    // Takes off at most what is counted.
    virtual void RemoveGoodStock(int player, int good, int amount) = 0;
    virtual void AddGoodsProduced(int player, int good, int amount) = 0;

    static IStatisticService& Null();
};
