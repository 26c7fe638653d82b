/*
 * Stands in for the trade transports when none are installed: no transport exists.
 */
#include "BaseLib/TraceOnce.h"
#include "Units/Building/ITradeTransports.h"

namespace
{
class CNullTradeTransports final : public ITradeTransports
{
public:
    // Only this query traces; the other calls stay silent.
    bool Exists(int, int) override { return m_Trace(), false; }
    int GetOwner(int, int) override { return 0; }
    int GetTradeState(int, int) override { return 0; }
    void SetTradeState(int, int, int) override {}
    bool IsInternational(int, int) override { return false; }
    int GetGoodAmount(int, int, int) override { return 0; }
    // Reports the full amount as taken, though nothing is moved.
    int TakeGood(int, int, int, int amount) override { return amount; }
    void CancelNext(int, int) override {}
    void SwitchToNext(int, int) override {}
    void StopTrading(int, int) override {}

private:
    CTraceOnce m_Trace{"trade transports: none installed, no transport is driven"};
};
}  // namespace

ITradeTransports& ITradeTransports::Null()
{
    // Made on the first call and shared by later ones.
    static CNullTradeTransports s_Null;
    return s_Null;
}
