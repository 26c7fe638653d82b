#pragma once
// The economy as a foundation cart reaches it to have its building goods
// brought: one delivery of a good from the sector's piles to the cart. The
// economy implements it.

#include "BaseLib/TraceOnce.h"

class IFoundationSupply
{
public:
    virtual ~IFoundationSupply() = default;
    // Asks the sector for one delivery of the good to the entity; whether
    // the sector took the order.
    virtual bool OrderGoodDelivery(int sector, int targetId, int good) = 0;

    // No economy: nothing is delivered.
    static IFoundationSupply& Null();
};

// The named null; it says once in the trace: "no economy: no goods for the
// foundation cart".
class CNullFoundationSupply final : public IFoundationSupply
{
public:
    bool OrderGoodDelivery(int, int, int) override { return m_Trace(), false; }

private:
    CTraceOnce m_Trace{"no economy: no goods for the foundation cart"};
};
