/*
 * Answers the donkeys' reports when no trading buildings are installed: each call changes nothing
 * and only reaches the shared trace.
 */
#include "Units/Settler/IDonkeyTradeService.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullDonkeyTradeService final : public IDonkeyTradeService
{
public:
    void RegisterDonkey(int, int, bool) override { m_Trace(); }
    void UnregisterDonkey(int, int) override { m_Trace(); }
    void OnDonkeyArrived(int, int) override { m_Trace(); }
    void OnDonkeyKilled(int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no trading buildings: the donkey trades with no one"};
};
}  // namespace

IDonkeyTradeService& IDonkeyTradeService::Null()
{
    // Created on first use and shared by all callers.
    static CNullDonkeyTradeService s_Null;
    return s_Null;
}
