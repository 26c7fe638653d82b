#pragma once
// The economy as the vehicles reach it to have goods brought: a war machine
// asks for the nearest pile of its ammunition among the player's sectors in
// its walking area; a foundation cart orders one delivery of a building good
// from the sector's piles to itself. The economy implements it.

#include "BaseLib/TraceOnce.h"

class IEcoSupplies
{
public:
    virtual ~IEcoSupplies() = default;
    virtual int FindNearestPileOfGood(int player, int x, int y, int good) = 0;
    virtual bool OrderGoodDelivery(int sector, int targetId, int good) = 0;

    static IEcoSupplies& Null();
};

// No economy: no ammunition and no goods for the foundation cart.
class CNullEcoSupplies : public IEcoSupplies
{
public:
    int FindNearestPileOfGood(int, int, int, int) override { return m_AmmunitionTrace(), 0; }
    bool OrderGoodDelivery(int, int, int) override { return m_FoundationTrace(), false; }

private:
    CTraceOnce m_AmmunitionTrace{"no economy: no ammunition for the war machine"};
    CTraceOnce m_FoundationTrace{"no economy: no goods for the foundation cart"};
};
