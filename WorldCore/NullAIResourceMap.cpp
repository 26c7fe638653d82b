// The named null of the resource map: no survey, every block empty.

#include "WorldCore/IAIResourceMap.h"

#include "BaseLib/TraceF.h"

namespace
{
class CNullAIResourceMap final : public IAIResourceMap
{
public:
    SAIResourceMapBlock GetBlock(int, int) const override
    {
        TraceOnce();
        return {};
    }
    bool TestBlock(int, int, int) const override
    {
        TraceOnce();
        return false;
    }

private:
    void TraceOnce() const
    {
        if (m_bTraced)
            return;
        m_bTraced = true;
        TraceF("no resource map: every block is empty\n");
    }
    mutable bool m_bTraced = false;
};
}  // namespace

IAIResourceMap& IAIResourceMap::Null()
{
    static CNullAIResourceMap s_Null;
    return s_Null;
}
