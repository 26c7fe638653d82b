// The named null of the statistics: nothing is counted.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IStatisticService.h"

namespace
{
// Takes the stock and production counts and drops them. The interface's methods here return
// nothing, so callers notice no difference.
class CNullStatisticService final : public IStatisticService
{
public:
    void AddGoodStock(int, int, int) override { m_Trace(); }
    void RemoveGoodStock(int, int, int) override { m_Trace(); }
    void AddGoodsProduced(int, int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no statistics installed: nothing there"};
};
}  // namespace

IStatisticService& IStatisticService::Null()
{
    // One object serves all callers and is built when first asked for.
    static CNullStatisticService s_Null;
    return s_Null;
}
