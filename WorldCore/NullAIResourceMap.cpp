// The named null of the resource map: no survey, every block empty.

#include "WorldCore/IAIResourceMap.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullAIResourceMap final : public IAIResourceMap
{
public:
    SAIResourceMapBlock GetBlock(int, int) const override
    {
        m_Trace();
        return {};
    }
    bool TestBlock(int, int, int) const override
    {
        m_Trace();
        return false;
    }

private:
    CTraceOnce m_Trace{"no resource map: every block is empty"};
};
}  // namespace

IAIResourceMap& IAIResourceMap::Null()
{
    static CNullAIResourceMap s_Null;
    return s_Null;
}
