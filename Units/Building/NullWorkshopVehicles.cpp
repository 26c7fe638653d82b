/*
 * Stands in for the workshop's vehicles when none are installed, answering no, zero or nothing.
 */
#include "BaseLib/TraceOnce.h"
#include "Units/Building/IWorkshopVehicles.h"

namespace
{
// No vehicle manager: no vehicle is made or found.
class CNullWorkshopVehicles final : public IWorkshopVehicles
{
public:
    bool CanPlaceVehicle(int, int, int) override { return m_Trace(), false; }
    int StartVehicle(int, int, int, int, int) override { return m_Trace(), 0; }
    void DeleteVehicle(int) override { m_Trace(); }
    // False tells the caller to leave the vehicle record alone; it is not filled.
    bool GetVehicle(int, SVehicle&) override { return m_Trace(), false; }
    bool NeedsConstructionGood(int, int) override { return m_Trace(), false; }
    int GetConstructionPercent(int) override { return m_Trace(), 0; }
    void GetCosts(int, int, int& boards, int& ironBars) override
    {
        m_Trace();
        // Both results are set, so the caller does not read uninitialised costs.
        boards = ironBars = 0;
    }

private:
    CTraceOnce m_Trace{"workshop vehicles: none installed, nothing there"};
};
}  // namespace

IWorkshopVehicles& IWorkshopVehicles::Null()
{
    // One shared object, made on first use.
    static CNullWorkshopVehicles s_Null;
    return s_Null;
}
