#pragma once
// The economy's view of the world as the game runs it: players, settlers
// and buildings (with their construction sites) answer through their own
// managers, data and roles. The storage areas are not built yet: they answer "nothing there" and say
// so once in the trace.

#include "BaseLib/TraceOnce.h"
#include "economy/IEcoWorld.h"

class CEcoWorld final : public IEcoWorld
{
public:
    int GetProductionGoods(int people, int buildingType, uint8_t* goods, int capacity) override;
    int GetPlayerSettlerCount(int player, int settlerType) override;
    void SetConversionType(int settlerId, int settlerType) override;
    int GetConversionType(int settlerId) override;
    bool HasFleeRole(int settlerId) override;
    int GetResidenceBeds(int player) override;
    std::vector<SEcoSiteInfo> GetConstructionSites(int player) override;
    SEcoBuildingInfo GetBuildingInfo(int buildingId) override;
    int GetPileForGood(int buildingId, int good) override;
    int GetDeliveryPile(int buildingId, int good) override;
    int GetFreeStoragePile(int buildingId) override;
    void ReserveStoragePile(int buildingId, int pileId, int good) override;
    void AttachToBuilding(int settlerId, int buildingId) override;
    int GetSettlerCategory(int settlerType) override;
    int GetToolOfType(int people, int settlerType) override;
    int GetFirstPlayerSettler(int player, int settlerType) override;
    void ChangeSettlerType(int settlerId, int settlerType) override;

private:
    CTraceOnce m_Buildings{"no storage areas for the economy installed: nothing there"};
};

extern CEcoWorld g_EcoWorld;
