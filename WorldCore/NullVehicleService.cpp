// The named null of the vehicles: nothing fires.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IVehicleService.h"

namespace
{
class CNullVehicleService final : public IVehicleService
{
public:
    void Fire(int, int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no vehicles installed: nothing there"};
};
}  // namespace

IVehicleService& IVehicleService::Null()
{
    static CNullVehicleService s_Null;
    return s_Null;
}
