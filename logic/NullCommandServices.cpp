// The named null of the vehicles' commands: nothing there to change. It
// says once in the trace that its commands go nowhere.

#include "logic/IVehicleCommands.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullVehicleCommands final : public IVehicleCommands
{
public:
    EVehicleClass GetVehicleClass(int) const override { return VEHICLE_NONE; }
    void OwnCommand(int) override { m_Trace(); }
    void OrderAmmunition(int) override { m_Trace(); }
    void BuildVillage(int) override { m_Trace(); }
    void MorphToFoundationCart(int) override { m_Trace(); }
    void UnloadPassengers(int) override { m_Trace(); }
    void ScrapVehicle(int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no vehicles: vehicle commands change nothing"};
};
}  // namespace

IVehicleCommands& IVehicleCommands::Null()
{
    static CNullVehicleCommands s_Null;
    return s_Null;
}
