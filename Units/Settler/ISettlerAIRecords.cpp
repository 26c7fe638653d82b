#include "Units/Settler/ISettlerAIRecords.h"

#include "BaseLib/TraceOnce.h"

namespace
{
// No computer players: no building has a linked soldier.
class CNullSettlerAIRecords final : public ISettlerAIRecords
{
public:
    int GetLinkedSoldier(const IEntityAIRecord&) override
    {
        m_Trace();
        return 0;
    }

private:
    CTraceOnce m_Trace{"no computer players' records installed: nothing there"};
};
}  // namespace

ISettlerAIRecords& ISettlerAIRecords::Null()
{
    static CNullSettlerAIRecords s_Null;
    return s_Null;
}
