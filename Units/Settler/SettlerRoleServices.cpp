/*
 * Provides the fallback building-site service used while no real one is installed, so role code
 * can call the service without testing for it. Queries go through one helper that traces and
 * passes back the neutral answer; calls without a result only trace. They share one trace object,
 * so the whole service reports itself once, not once per method.
 */
#include "Units/Settler/SettlerRoleServices.h"

#include "BaseLib/TraceOnce.h"

namespace
{
class CNullSettlerSiteService final : public ISettlerSiteService
{
public:
    int GetBuildingRoleKind(int) override { return Nothing(NO_ROLE); }
    int32_t GetDoorPosition(int) override { return Nothing(0); }
    // The output references stay untouched, so a caller may read them only after a true answer.
    bool GetWorkArea(int, int32_t&, int&, int&) override { return Nothing(0) != 0; }
    int GetPileForGood(int, int) override { return Nothing(0); }
    int GetCurrentProduct(int) override { return Nothing(0); }
    bool OnWorkerArrived(int, int) override { return Nothing(0) != 0; }
    bool HasBuildingMaterial(int) override { return Nothing(0) != 0; }
    void AddBuildProgress(int, int) override { m_Trace(); }
    void RemoveWorker(int, int) override { m_Trace(); }
    bool GetNextBuilderPos(int, int&, int&, int&) override { return Nothing(0) != 0; }
    int GetDiggerSlot(int) override { return Nothing(-1); }
    int GetDiggerCount(int) override { return Nothing(0); }
    void OnDigStep(int) override { m_Trace(); }
    void EndDigging(int, int) override { m_Trace(); }
    uint8_t GetDiggerTarget(int, int, int) override { return uint8_t(Nothing(0)); }
    void SetDiggerTarget(int, int, int, uint8_t) override { m_Trace(); }

private:
    int Nothing(int answer)
    {
        m_Trace();
        return answer;
    }
    CTraceOnce m_Trace{"no building site service installed: nothing there"};
};

}  // namespace

ISettlerSiteService& ISettlerSiteService::Null()
{
    static CNullSettlerSiteService s_Null;
    return s_Null;
}
