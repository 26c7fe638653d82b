/*
 * Stands in for the game session's dialog records when none is installed. Published records are
 * discarded, and every query goes through one helper that traces and yields 0, so callers see
 * empty counts rather than an error. All methods share a single trace object, whichever of them is
 * called first.
 */
#include "Units/Settler/ISettlerInfoRecords.h"

#include "BaseLib/TraceOnce.h"

namespace
{
// No game session: no published record, no view, no sector manager and no
// statistics; every count is 0.
class CNullSettlerInfoRecords final : public ISettlerInfoRecords
{
public:
    void Publish(const SSettlerStatisticInfo&, bool) override { m_Trace(); }
    void Publish(const SSettlerProductionInfo&, bool) override { m_Trace(); }
    void Publish(const SFreeCarrierInfo&, bool) override { m_Trace(); }
    void Publish(const SSoldierInfo&, bool) override { m_Trace(); }
    void Publish(const SSpecialistsInfo&, bool) override { m_Trace(); }
    // The helper's 0 compared with 0 gives false, and the coordinates are not written, so a caller
    // must not use them.
    bool GetViewMapPosition(int&, int&) override { return Nothing() != 0; }
    int FindSectorNearViewPoint() override { return Nothing(); }
    int GetPlayerSettlerCapacity(int) override { return Nothing(); }
    int GetPlayerBaseCapacity(int) override { return Nothing(); }
    int GetInactiveSettlerCount(int) override { return Nothing(); }
    int CountInactiveSettlersInSector(int) override { return Nothing(); }
    int GetSettlerAmount(int, int) override { return Nothing(); }
    int GetBusyCarriers(int) override { return Nothing(); }
    int GetSpecialistOrder(int, int) override { return Nothing(); }
    int GetWorkerOrder(int, int) override { return Nothing(); }
    int GetGoodAmountInPiles(int, int) override { return Nothing(); }
    int GetCombatStrength(int, bool) override { return Nothing(); }
    int GetPlayerCounterD(int) override { return Nothing(); }

private:
    // Lets a query trace and return its empty answer in a single expression.
    int Nothing()
    {
        m_Trace();
        return 0;
    }
    CTraceOnce m_Trace{"no settler dialog records installed: nothing there"};
};
}  // namespace

ISettlerInfoRecords& ISettlerInfoRecords::Null()
{
    static CNullSettlerInfoRecords s_Null;
    return s_Null;
}
