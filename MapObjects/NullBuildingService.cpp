// The named null of the buildings: no building answers, nothing happens.

#include "MapObjects/IBuildingService.h"
#include "MapObjects/NullServiceTrace.h"

namespace
{
// The arguments are ignored and nothing is remembered, so an answer does not depend on earlier
// calls.
class CNullBuildingService final : public IBuildingService
{
public:
    int GetBuildingType(int) override
    {
        m_Trace.Once();
        // The type query says "none" with -1, while the sector query below says it with 0.
        return -1;
    }
    int GetEcoSectorId(int) override
    {
        m_Trace.Once();
        return 0;
    }
    void OnGoodDelivered(int, int) override { m_Trace.Once(); }
    void Crush(int) override { m_Trace.Once(); }
    void LinkEntity(int, int) override { m_Trace.Once(); }
    void OnPileSectorChanged(int, int, int, int) override { m_Trace.Once(); }
    void OnStoragePileGoodChanged(int, int, int, int) override { m_Trace.Once(); }
    void UnregisterPile(int, int) override { m_Trace.Once(); }
    void OnTradingPileGoodChanged(int, int, int, int) override { m_Trace.Once(); }

private:
    CNullServiceTrace m_Trace{"buildings"};
};
}  // namespace

// The instance is created on the first call and shared by all callers, who must not delete it.
IBuildingService& IBuildingService::Null()
{
    static CNullBuildingService s_Null;
    return s_Null;
}
