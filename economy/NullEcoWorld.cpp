// The named null of the world around the economy: no players, no building
// data, no roles; changes go nowhere.

#include "MapObjects/NullServiceTrace.h"
#include "economy/IEcoWorld.h"

namespace
{
class CNullEcoWorld final : public IEcoWorld
{
public:
    int GetPeople(int) override { return Nothing(-1); }
    int GetProductionGoods(int, int, uint8_t*, int) override { return Nothing(0); }
    int GetPlayerSettlerCount(int, int) override { return Nothing(0); }
    void SetConversionType(int, int) override { m_Trace.Once(); }
    int GetConversionType(int) override { return Nothing(0); }
    bool HasFleeRole(int) override { return Nothing(0) != 0; }
    void AddPlayerSector(int, int) override { m_Trace.Once(); }
    void RemovePlayerSector(int, int) override { m_Trace.Once(); }
    int GetResidenceBeds(int) override { return Nothing(0); }
    std::vector<SEcoSiteInfo> GetConstructionSites(int) override { return m_Trace.Once(), std::vector<SEcoSiteInfo>{}; }
    SEcoBuildingInfo GetBuildingInfo(int) override { return m_Trace.Once(), SEcoBuildingInfo{}; }
    int GetPileForGood(int, int) override { return Nothing(0); }
    int GetDeliveryPile(int, int) override { return Nothing(0); }
    int GetFreeStoragePile(int) override { return Nothing(0); }
    void ReserveStoragePile(int, int, int) override { m_Trace.Once(); }
    void AttachToBuilding(int, int) override { m_Trace.Once(); }
    int GetSettlerCategory(int) override { return Nothing(0); }
    int GetToolOfType(int, int) override { return Nothing(0); }
    int GetFirstPlayerSettler(int, int) override { return Nothing(0); }
    void ChangeSettlerType(int, int) override { m_Trace.Once(); }
    int GetPlayerCount() override { return Nothing(0); }
    int GetLocalPlayer() override { return Nothing(0); }
    void ShowWarning(int, int, int) override { m_Trace.Once(); }
    bool IsSelectionEmpty() override { return Nothing(1) != 0; }
    bool IsSelectionConvertingInto(int) override { return Nothing(0) != 0; }
    void AddToSelection(int) override { m_Trace.Once(); }
    void RaiseScriptEvent(int, int) override { m_Trace.Once(); }
    std::vector<int> GetPlayerSectors(int) override { return m_Trace.Once(), std::vector<int>{}; }
    bool GetViewMapPosition(int&, int&) override { return Nothing(0) != 0; }
    void AddPassenger(int, int) override { m_Trace.Once(); }
    void OnAIEvent(int, int, int, int) override { m_Trace.Once(); }

private:
    int Nothing(int answer)
    {
        m_Trace.Once();
        return answer;
    }
    CNullServiceTrace m_Trace{"economy world"};
};
}  // namespace

IEcoWorld& IEcoWorld::Null()
{
    static CNullEcoWorld s_Null;
    return s_Null;
}
