// The named null of the script manager: no event has subscribers.

#include "MapObjects/IGameScriptService.h"
#include "MapObjects/NullServiceTrace.h"

namespace
{
class CNullGameScriptService final : public IGameScriptService
{
public:
    int GetSubscriberCount(int) override
    {
        m_Trace.Once();
        return 0;
    }
    void RaiseEvent(int, int, int, int) override { m_Trace.Once(); }

private:
    CNullServiceTrace m_Trace{"script manager"};
};
}  // namespace

IGameScriptService& IGameScriptService::Null()
{
    static CNullGameScriptService s_Null;
    return s_Null;
}
