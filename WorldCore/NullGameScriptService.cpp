// The named null of the script manager: no event has subscribers.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IGameScriptService.h"

namespace
{
class CNullGameScriptService final : public IGameScriptService
{
public:
    int GetSubscriberCount(int) override
    {
        m_Trace();
        return 0;
    }
    void RaiseEvent(int, int, int, int) override { m_Trace(); }
    void RaiseEvent(int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no script manager installed: nothing there"};
};
}  // namespace

IGameScriptService& IGameScriptService::Null()
{
    static CNullGameScriptService s_Null;
    return s_Null;
}
