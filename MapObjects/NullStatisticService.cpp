// The named null of the statistics: nothing is counted.

#include "MapObjects/IStatisticService.h"
#include "MapObjects/NullServiceTrace.h"

namespace
{
// Amounts passed in are discarded, so stock added here need not be balanced by a later removal.
class CNullStatisticService final : public IStatisticService
{
public:
    void AddGoodStock(int, int, int) override { m_Trace.Once(); }
    void RemoveGoodStock(int, int, int) override { m_Trace.Once(); }
    void AddGoodsProduced(int, int, int) override { m_Trace.Once(); }

private:
    CNullServiceTrace m_Trace{"statistics"};
};
}  // namespace

// The shared instance is built on first use and stays owned by this function.
IStatisticService& IStatisticService::Null()
{
    static CNullStatisticService s_Null;
    return s_Null;
}
