// The named null of the economy sectors: no sector, no lists, no counters.

#include "BaseLib/TraceOnce.h"
#include "WorldCore/IEcoSectorService.h"

namespace
{
// Stands in when no sectors are installed. Changes are dropped and queries answer zero, false or
// null, so nothing added here can be found again by a later query.
class CNullEcoSectorService final : public IEcoSectorService
{
public:
    // Answers player 0 for any sector id, valid or not.
    int GetSectorPlayer(int) override { return Nothing(); }
    void AddPile(int, int, int) override { m_Trace(); }
    void RemovePile(int, int, int) override { m_Trace(); }
    // 0 is no entity id, so the answer reads as no pile found.
    int GetFirstPileOfGood(int, int) override { return Nothing(); }
    // The comparison turns the zero from Nothing into false while still tracing. The storage
    // methods below do the same, so adding and removing both report that nothing was done.
    bool AddFreeStoragePlace(int, int, int) override { return Nothing() != 0; }
    bool RemoveFreeStoragePlace(int, int, int) override { return Nothing() != 0; }
    bool AddStoragePile(int, int, int, int) override { return Nothing() != 0; }
    bool RemoveStoragePile(int, int, int, int) override { return Nothing() != 0; }
    bool AddStorageGood(int, int, int) override { return Nothing() != 0; }
    bool RemoveStorageGood(int, int, int) override { return Nothing() != 0; }
    void AddBuildingNeed(int, int, int) override { m_Trace(); }
    void BringPileToStorage(int, int) override { m_Trace(); }
    void ChangeGoodAmount(int, int, int) override { m_Trace(); }
    void CleanUpBuildingNeed(int, int) override { m_Trace(); }
    // 0 again names no settler; a caller must not take it for an id to look up.
    int CallFreeSettler(int, int, int) override { return Nothing(); }
    int RequestWorker(int, int, int) override { return Nothing(); }
    int GetSettlerAmount(int, int) override { return Nothing(); }
    int GetGoodAmountInPiles(int, int) override { return Nothing(); }
    // The comma operator calls Nothing for its trace, drops the 0 and returns null. Callers must
    // test the pointer before touching a counter.
    SUrgentSiteCounters* GetUrgentSiteCounters(int) override { return Nothing(), nullptr; }
    void AddFreeSettler(int, int, int) override { m_Trace(); }
    void RemoveFreeSettler(int, int) override { m_Trace(); }
    void DiscardFreeSettlerId(int, int) override { m_Trace(); }
    int FindNearestFreeSettler(int, int, int, int) override { return Nothing(); }
    void ChangeSettlerAmount(int, int, int) override { m_Trace(); }
    void AddSettler(int, int, int) override { m_Trace(); }
    void EndSettlerConversion(int, int) override { m_Trace(); }
    int GetSoldierOrder(int, int) override { return Nothing(); }
    void SetSoldierOrder(int, int, int) override { m_Trace(); }
    // False agrees with the count of 0 that GetCarriersAboveReserve gives.
    bool HasCarriersAboveReserve(int) override { return Nothing() != 0; }
    int GetCarriersAboveReserve(int) override { return Nothing(); }
    void StartSettlerConversion(int, int, int) override { m_Trace(); }
    void ChangeSectorWorkerOrder(int, int, int) override { m_Trace(); }
    void ChangeSectorSpecialistOrder(int, int, int) override { m_Trace(); }
    void RemoveInactiveSettler(int, int) override { m_Trace(); }
    // This query is const and Nothing is not, so it traces and returns 0 by itself.
    int GetInactiveSettlerCount(int) const override
    {
        m_Trace();
        return 0;
    }
    void BalanceSettlersToCapacity() override { m_Trace(); }

private:
    // The shared answer of the queries: it traces, then gives the 0 that each caller returns as a
    // number or turns into false.
    int Nothing()
    {
        m_Trace();
        return 0;
    }
    CTraceOnce m_Trace{"no economy sectors installed: nothing there"};
};
}  // namespace

IEcoSectorService& IEcoSectorService::Null()
{
    // Built on the first call and shared by every later caller, so all of them use the same trace
    // object.
    static CNullEcoSectorService s_Null;
    return s_Null;
}
