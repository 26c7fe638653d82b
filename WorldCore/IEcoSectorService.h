#pragma once
// The economy sectors as everything below the economy reaches them: the
// per-good lists of piles that offer goods, the goods counters, building
// needs, storage requests and free storage places; the construction sites'
// needs, free diggers and builders, workers and urgent-site counters; the
// settlers' free lists, counts, orders and conversions. The economy's
// sector manager implements it; without an economy every sector answers
// "nothing there".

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
    // The storage areas' registrations; each answers whether the sector's
    // list changed (an entry is held once).
    virtual bool RemoveFreeStoragePlace(int sector, int buildingId, int pileId) = 0;
    virtual bool AddStoragePile(int sector, int buildingId, int pileId, int good) = 0;
    virtual bool RemoveStoragePile(int sector, int buildingId, int pileId, int good) = 0;
    virtual bool AddStorageGood(int sector, int buildingId, int good) = 0;
    virtual bool RemoveStorageGood(int sector, int buildingId, int good) = 0;
    virtual void AddBuildingNeed(int sector, int buildingId, int good) = 0;
    virtual void BringPileToStorage(int sector, int pileId) = 0;
    // A pile's goods in the sector changed: the sector's count of the good,
    // and then its player's goods in the statistics, follow.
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

    // Lists the settler as free in the sector and sets its state bit 6.
    virtual void AddFreeSettler(int sector, int settlerType, int settlerId) = 0;
    // Unlists the settler and clears its state bit 6.
    virtual void RemoveFreeSettler(int sector, int settlerId) = 0;
    // Drops an id that turned out not to be a settler from the free list
    // without touching the entity that holds it.
    virtual void DiscardFreeSettlerId(int sector, int id) = 0;
    // Of the sector's free settlers of the type whose state bit 0x1000 is
    // set, the one nearest to (x, y); 0 when there is none.
    virtual int FindNearestFreeSettler(int sector, int settlerType, int x, int y) = 0;
    virtual void ChangeSettlerAmount(int sector, int settlerType, int delta) = 0;
    // Counts the settler into the sector again (back from a vehicle).
    virtual void AddSettler(int sector, int settlerType, int settlerId) = 0;
    virtual void EndSettlerConversion(int sector, int settlerId) = 0;
    // The open order of diggers (2) and builders (3) in the sector.
    virtual void ChangeSectorWorkerOrder(int sector, int settlerType, int delta) = 0;
    // The open order of a specialist type (46 to 50) in the sector.
    virtual void ChangeSectorSpecialistOrder(int sector, int settlerType, int delta) = 0;
    virtual void RemoveInactiveSettler(int player, int settlerId) = 0;
    // The barracks' recruiting: the sector's soldier order of a slot 0..9
    // (100 orders without limit, 0 outside a sector or the slots), its
    // change, whether the sector keeps more carriers than its reserve, how
    // many, and a carrier's conversion into a soldier type.
    virtual int GetSoldierOrder(int sector, int slot) = 0;
    virtual void SetSoldierOrder(int sector, int slot, int value) = 0;
    virtual bool HasCarriersAboveReserve(int sector) = 0;
    virtual int GetCarriersAboveReserve(int sector) = 0;
    virtual void StartSettlerConversion(int sector, int settlerId, int newType) = 0;
    // The player's settlers put inactive because housing was short.
    virtual int GetInactiveSettlerCount(int player) const = 0;
    // Puts carriers inactive or back to work so that every player's
    // settlers fit the housing again.
    virtual void BalanceSettlersToCapacity() = 0;

    static IEcoSectorService& Null();
};
