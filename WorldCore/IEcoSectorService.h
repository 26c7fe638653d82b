#pragma once
// What the world objects ask of the economy sectors: the per-good lists of
// piles that offer goods, the goods counters, building needs, storage
// requests and free storage places. The economy's sector manager implements
// it; without an economy every sector answers "nothing there". The
// construction sites use it too: needs, free diggers and builders, workers
// and the urgent-site counters.

#include <cstdint>

// The urgent-site counters a sector keeps for its construction sites; only
// the sites change them.
struct SUrgentSiteCounters
{
    int32_t m_iUrgentSites = 0;  // at most 10
    int32_t m_iUrgentDiggerSites = 0;
    int32_t m_iUrgentBuilderSites = 0;
    int32_t m_iDiggersReserved = 0;  // 16-bit sums in the sector record
    int32_t m_iBuildersReserved = 0;
    int32_t m_iUrgentBoardSites = 0;
    int32_t m_iUrgentStoneSites = 0;
};

class IEcoSectorService
{
public:
    virtual ~IEcoSectorService() = default;

    // Owning player of the sector, 0 when the sector does not exist.
    virtual int GetSectorPlayer(int sector) = 0;
    // Puts the pile at the head of the sector's list of that good (linking
    // it through its previous and next pile ids) and sets its listed flag.
    virtual void AddPile(int sector, int good, int pileId) = 0;
    // Unlinks the pile from its list and clears its listed flag.
    virtual void RemovePile(int sector, int good, int pileId) = 0;
    // Head of the sector's list of piles of the good, 0 when empty.
    virtual int GetFirstPileOfGood(int sector, int good) = 0;
    virtual bool AddFreeStoragePlace(int sector, int buildingId, int pileId) = 0;
    virtual void AddBuildingNeed(int sector, int buildingId, int good) = 0;
    virtual void BringPileToStorage(int sector, int pileId) = 0;
    virtual void ChangeGoodAmount(int sector, int good, int delta) = 0;
    // The building leaves every need queue of the sector.
    virtual void CleanUpBuildingNeed(int sector, int buildingId) = 0;
    // Calls the nearest free settler of the type to the building; its id, 0 when none came.
    virtual int CallFreeSettler(int sector, int settlerType, int buildingId) = 0;
    // A worker of the type for the building, 0 for none.
    virtual int RequestWorker(int sector, int settlerType, int buildingId) = 0;
    virtual int GetSettlerAmount(int sector, int settlerType) = 0;
    virtual int GetGoodAmountInPiles(int sector, int good) = 0;
    // The sector's urgent-site counters, null without a sector.
    virtual SUrgentSiteCounters* GetUrgentSiteCounters(int sector) = 0;

    static IEcoSectorService& Null();
};
