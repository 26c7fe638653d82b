// The named null of the buildings: no building answers, nothing happens.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IBuildingService.h"

namespace
{
class CNullBuildingService final : public IBuildingService
{
public:
    int GetBuildingType(int) override
    {
        m_Trace();
        return -1;
    }
    int GetEcoSectorId(int) override
    {
        m_Trace();
        return 0;
    }
    void OnGoodDelivered(int, int) override { m_Trace(); }
    void Crush(int) override { m_Trace(); }
    void LinkEntity(int, int) override { m_Trace(); }
    void OnPileSectorChanged(int, int, int, int) override { m_Trace(); }
    void OnStoragePileGoodChanged(int, int, int, int) override { m_Trace(); }
    void UnregisterPile(int, int) override { m_Trace(); }
    void OnTradingPileGoodChanged(int, int, int, int) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no buildings installed: nothing there"};
};
}  // namespace

IBuildingService& IBuildingService::Null()
{
    static CNullBuildingService s_Null;
    return s_Null;
}
