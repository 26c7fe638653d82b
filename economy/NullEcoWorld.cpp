// The named null of the world around the economy: no players, no building
// data, no roles; changes go nowhere.

#include "BaseLib/TraceOnce.h"
#include "economy/IEcoWorld.h"

namespace
{
// Stands in where no real world is installed, so callers can use the interface without a null
// test. Questions get empty answers and changes only leave a trace.
class CNullEcoWorld final : public IEcoWorld
{
public:
    int GetProductionGoods(int, int, uint8_t*, int) override { return Nothing(0); }
    int GetPlayerSettlerCount(int, int) override { return Nothing(0); }
    void SetConversionType(int, int) override { m_Trace(); }
    int GetConversionType(int) override { return Nothing(0); }
    bool HasFleeRole(int) override { return Nothing(0) != 0; }
    int GetResidenceBeds(int) override { return Nothing(0); }
    // The comma operator traces first and then yields the empty list.
    std::vector<SEcoSiteInfo> GetConstructionSites(int) override { return m_Trace(), std::vector<SEcoSiteInfo>{}; }
    SEcoBuildingInfo GetBuildingInfo(int) override { return m_Trace(), SEcoBuildingInfo{}; }
    int GetPileForGood(int, int) override { return Nothing(0); }
    int GetDeliveryPile(int, int) override { return Nothing(0); }
    int GetFreeStoragePile(int) override { return Nothing(0); }
    void ReserveStoragePile(int, int, int) override { m_Trace(); }
    void AttachToBuilding(int, int) override { m_Trace(); }
    int GetSettlerCategory(int) override { return Nothing(0); }
    int GetToolOfType(int, int) override { return Nothing(0); }
    int GetFirstPlayerSettler(int, int) override { return Nothing(0); }
    void ChangeSettlerType(int, int) override { m_Trace(); }

private:
    // Lets the methods that answer with a number trace and return in one expression.
    int Nothing(int answer)
    {
        m_Trace();
        return answer;
    }
    // Shared by all methods, so the message is spent by whichever is called first.
    CTraceOnce m_Trace{"no economy world installed: nothing there"};
};
}  // namespace

IEcoWorld& IEcoWorld::Null()
{
    // Built on the first call and kept until the program ends; callers get a reference and must
    // not delete it.
    static CNullEcoWorld s_Null;
    return s_Null;
}
