// The named null of the settler manager: no settler is killed or created.

#include "MapObjects/ISettlerMgrService.h"
#include "MapObjects/NullServiceTrace.h"

namespace
{
class CNullSettlerMgrService final : public ISettlerMgrService
{
public:
    void KillSettler(int) override { m_Trace.Once(); }
    int CreateSettler(int, int, int, int, int) override
    {
        m_Trace.Once();
        return 0;
    }
    void NotifyForeignTerritory(int) override { m_Trace.Once(); }

private:
    CNullServiceTrace m_Trace{"settler manager"};
};
}  // namespace

ISettlerMgrService& ISettlerMgrService::Null()
{
    static CNullSettlerMgrService s_Null;
    return s_Null;
}
