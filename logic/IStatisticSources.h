#pragma once
// What the statistic asks of subsystems that are built later: the three
// construction cost values of a building type (building data), and the
// computer players' strength flag and levels. The null answers no costs
// and no computer players.

#include <cstdint>

class IStatisticSources
{
public:
    virtual ~IStatisticSources() = default;

    // The three construction cost values of the building data, in their order.
    virtual void GetConstructionCosts(int people, int buildingType, int32_t (&costs)[3]) const = 0;
    // The computer-player object's flag (its operation in slot 4).
    virtual bool GetAIFlag() const = 0;
    virtual int GetAIPlayerLevel(int player) const = 0;

    static IStatisticSources& Null();
};
