// The named null of the vehicles: nothing fires.

#include "MapObjects/IVehicleService.h"
#include "MapObjects/NullServiceTrace.h"

namespace
{
class CNullVehicleService final : public IVehicleService
{
public:
    void Fire(int, int, int) override { m_Trace.Once(); }

private:
    CNullServiceTrace m_Trace{"vehicles"};
};
}  // namespace

IVehicleService& IVehicleService::Null()
{
    static CNullVehicleService s_Null;
    return s_Null;
}
