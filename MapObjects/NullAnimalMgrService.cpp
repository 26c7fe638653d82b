// The named null of the animal manager: no ambient animal hops.

#include "MapObjects/IAnimalMgrService.h"
#include "MapObjects/NullServiceTrace.h"

namespace
{
class CNullAnimalMgrService final : public IAnimalMgrService
{
public:
    void AmbientStep(int, int, int, int) override { m_Trace.Once(); }

private:
    CNullServiceTrace m_Trace{"animal manager"};
};
}  // namespace

IAnimalMgrService& IAnimalMgrService::Null()
{
    static CNullAnimalMgrService s_Null;
    return s_Null;
}
