#pragma once
// The economy as a war machine reaches it to have ammunition brought: the
// nearest pile of a good among the player's sectors in the machine's
// walking area. The economy implements it.

#include "BaseLib/TraceOnce.h"

class IAmmunitionSupply
{
public:
    virtual ~IAmmunitionSupply() = default;
    // The pile's id, 0 for none.
    virtual int FindNearestPileOfGood(int player, int x, int y, int good) = 0;

    // No economy: no pile anywhere.
    static IAmmunitionSupply& Null();
};

// The named null; it says once in the trace: "no economy: no ammunition
// for the war machine".
class CNullAmmunitionSupply final : public IAmmunitionSupply
{
public:
    int FindNearestPileOfGood(int, int, int, int) override { return m_Trace(), 0; }

private:
    CTraceOnce m_Trace{"no economy: no ammunition for the war machine"};
};
