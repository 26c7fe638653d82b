#pragma once
// One economy sector: the connected land of one player on which carriers
// move goods. It keeps the sector's free settlers and piles (intrusive
// lists through the objects' own link words), settler and good counts,
// the buildings waiting for goods, the storage registries, the player's
// orders and the urgent-site counters. Only the sector manager creates
// and deletes sectors.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "BaseLib/Persistence.h"
#include "WorldCore/IEcoSectorService.h"
#include "economy/BuildingSupplyPriority.h"
#include "economy/GoodTransportPriority.h"

class CBuilding;
class CEntityEvent;
class IAnimatedEntity;

class CEcoSector : public CPersistence
{
public:
    static constexpr const char* CLASS_NAME = "CEcoSector";
    static constexpr uint32_t VERSION = 6;
    static constexpr uint32_t OLDEST_VERSION = 5;
    static constexpr int32_t START_MARKER = -823895864;
    static constexpr int32_t END_MARKER = 1073196093;
    static constexpr int SETTLER_TYPES = 61;
    static constexpr int GOODS = 38;
    static constexpr int CONSUMER_TYPES = 42;
    static constexpr int SOLDIER_SLOTS = 10;
    static constexpr int CARRIER = 1;
    static constexpr uint32_t LISTED = 0x40;
    static uint32_t s_uClassID;

    // A new sector of the player; enters the manager's table under the id.
    CEcoSector(int player, int sectorId);
    // Reads the stored form; the manager enters the sector under its
    // re-derived id (none when it is 0).
    explicit CEcoSector(std::istream& stream);
    ~CEcoSector() override;

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;

    // Settlers.
    void AddFreeSettler(int settlerType, int settlerId);
    void AddSettler(int settlerType, int settlerId);
    bool RemoveFreeSettler(int settlerId);
    int GetFirstFreeSettler(int settlerType) const;
    bool HasFreeCarrier() const { return m_awFreeSettlers[CARRIER] != 0; }
    int GetSettlerAmount(int settlerType) const;
    int ChangeSettlerAmount(int settlerType, int delta);
    void StartSettlerConversion(int settlerId, int newType);
    void EndSettlerConversion(int settlerId);
    int FindNearestFreeSettler(int settlerType, int x, int y) const;
    // The count of conversions alone, for a converting settler that
    // passes to another sector; never below 0.
    void ChangeConversions(int delta);

    // Piles.
    void AddPile(int good, int pileId);
    bool RemovePile(int pileId);
    int GetFirstPileOfGood(int good) const;
    int GetGoodAmountInPiles(int good) const;
    void ChangeGoodAmount(int good, int delta);
    int GetGoodAmount(int good, int mode) const;
    int PopWaitingPile(int good);

    // Storage registries.
    bool AddFreeStoragePlace(int buildingId, int pileId);
    bool RemoveFreeStoragePlace(int buildingId, int pileId);
    bool AddStoragePile(int buildingId, int pileId, int good);
    bool RemoveStoragePile(int buildingId, int pileId, int good);
    bool AddStorageGood(int buildingId, int good);
    bool RemoveStorageGood(int buildingId, int good);

    // Distribution and transport jobs.
    void DistributeGoods();
    // The score of a waiting building for the good from the source pile.
    static uint32_t ScoreCandidate(bool site, int freeSpaceWeight, int distance);
    bool OrderCarrierTransport(int sourcePile, int destinationPile);
    int AssignStoragePlace(int pileId);
    void BringPileToStorage(int pileId);
    int CallFreeSettler(int buildingId, int settlerType);
    // A carrier sent to load one good of the kind onto the target (a cart);
    // its id, or -1 when no pile or carrier can be had.
    int OrderGoodDelivery(int targetId, int good);
    int RequestWorker(int buildingId, int settlerType);
    void ProduceSpecialists();
    void ProduceWorkers();
    void OrderMinimumWorkers();
    // The warning about a missing tool at (x, y), for the local player.
    static void PostMissingToolMessage(int toolGood, int settlerType, int x, int y, int player);

    // Needs.
    int AddBuildingNeed(int buildingId, int good);
    void CleanUpBuildingNeed(int buildingId);
    // The good's queue; an empty one for a number outside the goods.
    const std::vector<uint16_t>& GetNeedQueue(int good) const;

    // Cells and counters.
    void AddCell() { ++m_uCellCount; }
    void RemoveCell() { m_uCellCount = m_uCellCount ? m_uCellCount - 1 : 0; }
    void SetReferenceCell(int cell) { m_iReferenceCell = cell; }
    void ClearSiteCounters();

    // Orders and settings.
    int GetSpecialistOrder(int settlerType) const;
    int ChangeSpecialistOrder(int settlerType, int delta);
    int GetWorkerOrder(int settlerType) const;
    int ChangeWorkerOrder(int settlerType, int delta);
    void ChangeSettlerProduction(int settlerType, int delta);
    void SetExtraCarrierReserve(int value);
    bool HasCarriersAboveReserve(bool withExtraReserve) const;
    void ChangeSoldierOrder(int settlerType, int delta);
    void ChangeWeaponOrder(int good, int delta);
    void ChangeToolOrder(int good, int delta);
    void SetWeaponShares(uint32_t packed);
    int GetWeaponShare(int index) const;
    void SetShareProduction(int flag) { m_byShareProduction = flag == 1 ? 100 : 0; }
    void ChangeBuildingSupplyPriority(int good, int buildingType, int delta);
    void ChangeTransportPriority(int good, int delta);

    // Posts an order to a settler (an entity event with four arguments,
    // handled by its role); nothing for an id without an entity.
    static void PostSettlerEvent(int settlerId, const CEntityEvent& event);
    // The standing building of the id, nullptr when the id names no
    // building or one that is killed: a queued id may outlive its building.
    static const CBuilding* GetLiveBuilding(int buildingId);

    // The two order rules, exposed for the manager's merge and split.
    static int ApplyWorkerOrderRule(int current, int delta, int limit);
    static int ApplyPercentOrderRule(int current, int delta);

    // Fields that the manager, the computer players and the dialogs read.
    uint16_t GetId() const { return m_wId; }
    int GetPlayer() const { return m_byPlayer; }
    int32_t GetSerial() const { return m_iSerial; }
    void SetSerial(int32_t serial) { m_iSerial = serial; }
    uint32_t GetCellCount() const { return m_uCellCount; }
    int GetReferenceCell() const { return m_iReferenceCell; }
    int GetCarrierReserve() const { return m_wCarrierReserve; }
    int GetExtraCarrierReserve() const { return m_byExtraCarrierReserve; }
    int GetConversions() const { return m_wConversions; }
    int GetSoldierOrder(int slot) const { return m_acSoldierOrders[size_t(slot)]; }
    void SetSoldierOrder(int slot, int value) { m_acSoldierOrders[size_t(slot)] = int8_t(value); }
    const std::vector<uint8_t>& GetWeaponGoods() const { return m_WeaponGoods; }
    const std::vector<uint8_t>& GetWeaponOrders() const { return m_WeaponOrders; }
    const std::vector<uint8_t>& GetToolGoods() const { return m_ToolGoods; }
    const std::vector<uint8_t>& GetToolOrders() const { return m_ToolOrders; }
    std::vector<uint8_t>& WeaponOrders() { return m_WeaponOrders; }
    std::vector<uint8_t>& ToolOrders() { return m_ToolOrders; }
    int GetShareProduction() const { return m_byShareProduction; }
    int GetDeliveries(int buildingType) const { return m_awDeliveries[size_t(buildingType)]; }
    void CountDelivery(int buildingType) { ++m_awDeliveries[size_t(buildingType)]; }
    CBuildingSupplyPriority& GetSupplyPriority() { return *m_pSupplyPriority; }
    CGoodTransportPriority& GetTransportPriority() { return *m_pTransportPriority; }

    // The urgent-site counters, kept by the construction sites.
    SUrgentSiteCounters& SiteCounters() { return m_Sites; }
    const SUrgentSiteCounters& SiteCounters() const { return m_Sites; }

private:
    void SetUpWeaponsAndTools(int people);
    int ChooseConsumerType(int good, const std::vector<int>& types, const std::vector<int>& shares) const;
    void DistributeGood(int good);
    // True while the carriers do not outnumber the reserve and the
    // conversions under way: nobody may then be converted.
    bool IsReserveReached() const;
    // The nearest pile of the tool to (x, y), 0 for none.
    int FindToolPile(int tool, int x, int y) const;
    void TurnBackSpecialists(int settlerType, int8_t& order);
    // One conversion of a free carrier for an order; false ends the slot.
    bool ConvertCarrierFor(int settlerType, int event, bool select, bool selectionWasEmpty);
    // The stored fields, once for the writer and the reader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    // Index of a settler type's order slot, -1 without one.
    static int SpecialistSlot(int settlerType);
    static int WorkerSlot(int settlerType);
    static int SoldierSlot(int settlerType);
    void Link(uint16_t& head, int id);
    bool Unlink(uint16_t& head, int id);

    uint32_t m_uCellCount = 0;
    mutable int32_t m_iReferenceCell = -1;  // set before a store, -1 again after it
    int32_t m_iSerial = 0;
    uint16_t m_wId = 0;
    uint8_t m_byPlayer = 0;
    uint8_t m_byReserved = 0;
    SUrgentSiteCounters m_Sites;
    uint8_t m_byExtraCarrierReserve = 0;
    uint16_t m_wCarrierReserve = 5;
    uint16_t m_wConversions = 0;
    std::array<uint16_t, SETTLER_TYPES> m_awSettlerCounts{};
    std::array<uint16_t, SETTLER_TYPES> m_awFreeSettlers{};
    std::array<uint16_t, GOODS> m_awPiles{};
    std::array<std::vector<uint16_t>, GOODS> m_aNeeds;
    std::vector<std::vector<uint16_t>> m_WaitingLists;
    struct SPlace
    {
        int32_t m_iBuilding;
        int32_t m_iPile;
        bool operator==(const SPlace&) const = default;
    };
    struct SStoragePile
    {
        int32_t m_iBuilding;
        int32_t m_iPile;
        int32_t m_iGood;
        bool operator==(const SStoragePile&) const = default;
    };
    struct SStorageGood
    {
        int32_t m_iBuilding;
        int32_t m_iGood;
        bool operator==(const SStorageGood&) const = default;
    };
    std::vector<SPlace> m_FreeStoragePlaces;
    std::vector<SStoragePile> m_StoragePiles;
    std::vector<SStorageGood> m_StorageGoods;
    std::array<uint16_t, CONSUMER_TYPES> m_awDeliveries{};
    std::unique_ptr<CBuildingSupplyPriority> m_pSupplyPriority;
    std::unique_ptr<CGoodTransportPriority> m_pTransportPriority;
    std::array<int8_t, 5> m_acSpecialistOrders{};
    std::array<int8_t, 2> m_acWorkerOrders{};
    std::array<uint16_t, GOODS> m_awGoodAmounts{};
    std::array<uint16_t, GOODS> m_awSecondGoodAmounts{};
    std::array<int8_t, SOLDIER_SLOTS> m_acSoldierOrders{};
    std::vector<uint8_t> m_ToolOrders;
    std::vector<uint8_t> m_ToolGoods;
    uint8_t m_byShareProduction = 0;
    std::vector<uint8_t> m_WeaponOrders;
    std::vector<uint8_t> m_WeaponGoods;
    std::vector<uint8_t> m_WeaponShares;
};
