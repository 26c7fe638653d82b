// The named null of the statistic's sources: no building costs, no
// computer players.

#include "logic/IStatisticSources.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullStatisticSources final : public IStatisticSources
{
public:
    void GetConstructionCosts(int, int, int32_t (&costs)[3]) const override
    {
        m_Trace();
        costs[0] = costs[1] = costs[2] = 0;
    }
    bool GetAIFlag() const override { return false; }
    int GetAIPlayerLevel(int) const override { return 0; }

private:
    CTraceOnce m_Trace{"no building data: buildings add nothing to the building value"};
};
}  // namespace

IStatisticSources& IStatisticSources::Null()
{
    static CNullStatisticSources s_Null;
    return s_Null;
}
