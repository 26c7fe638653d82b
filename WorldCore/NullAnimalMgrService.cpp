// The named null of the animal manager: no ambient animal hops.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IAnimalMgrService.h"

namespace
{
class CNullAnimalMgrService final : public IAnimalMgrService
{
public:
    void AmbientStep(int, int, int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no animal manager installed: nothing there"};
};
}  // namespace

IAnimalMgrService& IAnimalMgrService::Null()
{
    static CNullAnimalMgrService s_Null;
    return s_Null;
}
