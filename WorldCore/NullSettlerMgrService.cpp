// The named null of the settler manager: no settler is killed or created.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/ISettlerMgrService.h"

namespace
{
class CNullSettlerMgrService final : public ISettlerMgrService
{
public:
    void KillSettler(int) override { m_Trace(); }
    int CreateSettler(int, int, int, int, int) override
    {
        m_Trace();
        return 0;
    }
    void NotifyForeignTerritory(int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no settler manager installed: nothing there"};
};
}  // namespace

ISettlerMgrService& ISettlerMgrService::Null()
{
    static CNullSettlerMgrService s_Null;
    return s_Null;
}
