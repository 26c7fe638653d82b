// The named null of the economy sectors: no sector, no lists, no counters.

#include "MapObjects/IEcoSectorService.h"
#include "MapObjects/NullServiceTrace.h"

namespace
{
// Calls that change something are dropped; queries go through Nothing(), which traces and supplies
// the empty answer.
class CNullEcoSectorService final : public IEcoSectorService
{
public:
    int GetSectorPlayer(int) override { return Nothing(); }
    void AddPile(int, int, int) override { m_Trace.Once(); }
    void RemovePile(int, int, int) override { m_Trace.Once(); }
    int GetFirstPileOfGood(int, int) override { return Nothing(); }
    // The 0 becomes false, so the storage place is reported as not added.
    bool AddFreeStoragePlace(int, int, int) override { return Nothing() != 0; }
    void AddBuildingNeed(int, int, int) override { m_Trace.Once(); }
    void BringPileToStorage(int, int) override { m_Trace.Once(); }
    void ChangeGoodAmount(int, int, int) override { m_Trace.Once(); }
    void CleanUpBuildingNeed(int, int) override { m_Trace.Once(); }
    int CallFreeSettler(int, int, int) override { return Nothing(); }
    int RequestWorker(int, int, int) override { return Nothing(); }
    int GetSettlerAmount(int, int) override { return Nothing(); }
    int GetGoodAmountInPiles(int, int) override { return Nothing(); }
    // The comma runs Nothing() for its trace and then yields null, so callers must test the
    // pointer before using the counters.
    SUrgentSiteCounters* GetUrgentSiteCounters(int) override { return Nothing(), nullptr; }

private:
    // Lets a query trace and answer in a single expression. The 0 fits the interface, where it
    // means no owning player or an empty pile list.
    int Nothing()
    {
        m_Trace.Once();
        return 0;
    }
    CNullServiceTrace m_Trace{"economy sectors"};
};
}  // namespace

IEcoSectorService& IEcoSectorService::Null()
{
    static CNullEcoSectorService s_Null;
    return s_Null;
}
