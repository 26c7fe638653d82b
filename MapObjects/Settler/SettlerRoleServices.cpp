/*
 * Provides the null objects behind the settler role services. Each Null() hands out one object per
 * interface, and its methods ignore their arguments, report through a trace guard and then return
 * a fixed answer or simply end. The guard belongs to the object, so whichever method is called
 * first uses up the single warning for that whole service.
 */
#include "MapObjects/Settler/SettlerRoleServices.h"

#include "MapObjects/Settler/SettlerTrace.h"

namespace
{
// The first call that reaches a service nobody installed says so.
class CNullTrace
{
public:
    explicit CNullTrace(const char* service) : m_pService(service) {}
    void Once()
    {
        // Later calls stop here. If GetDoorPosition and then GetDiggerCount reach the same site
        // service, only the first writes a line; the second still gets its answer.
        if (m_bTraced)
            return;
        // Set before the line is written, so a call that came back here during tracing would
        // return at once.
        m_bTraced = true;
        SettlerTrace("no %s installed: nothing there", m_pService);
    }

private:
    // Only the pointer is kept, so the text must outlive this object. The classes below pass
    // string literals, which last for the whole run.
    const char* m_pService;
    bool m_bTraced = false;
};

class CNullSettlerSiteService final : public ISettlerSiteService
{
public:
    int GetBuildingRoleKind(int) override { return Nothing(NO_ROLE); }
    int32_t GetDoorPosition(int) override { return Nothing(0); }
    int GetPileForGood(int, int) override { return Nothing(0); }
    int GetCurrentProduct(int) override { return Nothing(0); }
    // Nothing returns an int; the comparison turns its 0 into false.
    bool OnWorkerArrived(int, int) override { return Nothing(0) != 0; }
    bool HasBuildingMaterial(int) override { return Nothing(0) != 0; }
    void AddBuildProgress(int, int) override { m_Trace.Once(); }
    void RemoveWorker(int, int) override { m_Trace.Once(); }
    // The three reference parameters are left untouched, so a caller must check for false before
    // reading them.
    bool GetNextBuilderPos(int, int&, int&, int&) override { return Nothing(0) != 0; }
    // The answer is -1 here, while the digger count below is 0; a caller has to test the slot for
    // a negative value, not for zero.
    int GetDiggerSlot(int) override { return Nothing(-1); }
    int GetDiggerCount(int) override { return Nothing(0); }
    void OnDigStep(int) override { m_Trace.Once(); }
    void EndDigging(int, int) override { m_Trace.Once(); }
    uint8_t GetDiggerTarget(int, int, int) override { return uint8_t(Nothing(0)); }
    void SetDiggerTarget(int, int, int, uint8_t) override { m_Trace.Once(); }

private:
    // Reports and hands the given answer back, which lets each query above stay a single return
    // expression with its own neutral value.
    int Nothing(int answer)
    {
        m_Trace.Once();
        return answer;
    }
    CNullTrace m_Trace{"building site service"};
};

class CNullSettlerSectorService final : public ISettlerSectorService
{
public:
    void EndSettlerConversion(int, int) override { m_Trace.Once(); }
    void ChangeSettlerProduction(int, int, int) override { m_Trace.Once(); }
    void ChangeSpecialistOrder(int, int, int) override { m_Trace.Once(); }
    void RemoveInactiveSettler(int, int) override { m_Trace.Once(); }
    void AddSettler(int, int, int) override { m_Trace.Once(); }

private:
    CNullTrace m_Trace{"economy sector order service"};
};

class CNullSettlerCargoService final : public ISettlerCargoService
{
public:
    // The one query of this service; the other methods return nothing and only report.
    int32_t GetBoardingPosition(int, int, int) override
    {
        m_Trace.Once();
        return 0;
    }
    void AnnounceGood(int, int, int) override { m_Trace.Once(); }
    void CancelAnnouncedGood(int, int, int) override { m_Trace.Once(); }
    void ReceiveLoad(int, int, int) override { m_Trace.Once(); }
    void AddPassenger(int, int) override { m_Trace.Once(); }
    void OnPassengerArrived(int, int) override { m_Trace.Once(); }
    void AddConstructionGood(int, int) override { m_Trace.Once(); }

private:
    CNullTrace m_Trace{"vehicle cargo service"};
};

class CNullSettlerStockService final : public ISettlerStockService
{
public:
    void AddGoods(int, int) override { m_Trace.Once(); }
    void TakeGoods(int, int) override { m_Trace.Once(); }
    void CreateProjectile(int, int, int, int, int, int) override { m_Trace.Once(); }

private:
    CNullTrace m_Trace{"pile stock service"};
};

class CNullSettlerStatisticService final : public ISettlerStatisticService
{
public:
    void CountSettlerMade(int, int) override { m_Trace.Once(); }

private:
    CNullTrace m_Trace{"settler statistic service"};
};
}  // namespace

ISettlerSiteService& ISettlerSiteService::Null()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // usable and the warning flag is never reset. The other Null() functions below work the same
    // way.
    static CNullSettlerSiteService s_Null;
    return s_Null;
}

ISettlerSectorService& ISettlerSectorService::Null()
{
    static CNullSettlerSectorService s_Null;
    return s_Null;
}

ISettlerCargoService& ISettlerCargoService::Null()
{
    static CNullSettlerCargoService s_Null;
    return s_Null;
}

ISettlerStockService& ISettlerStockService::Null()
{
    static CNullSettlerStockService s_Null;
    return s_Null;
}

ISettlerStatisticService& ISettlerStatisticService::Null()
{
    static CNullSettlerStatisticService s_Null;
    return s_Null;
}
