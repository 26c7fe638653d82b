#pragma once
// The economy-sector manager: the table of economy sectors (ids 1..16383),
// created, split, merged and deleted as the tiling reports; it passes every
// change of a cell's sector on to the pile and settler standing there,
// drives the sectors' periodic steps, keeps each player's base housing
// capacity and inactive settlers, and stores itself as chunk 180.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "WorldCore/IEcoSectorService.h"
#include "BaseLib/TraceOnce.h"
#include "Pathing/IEcoSectorListener.h"
#include "economy/EcoSector.h"

class CBuilding;
class CBuildingSiteRole;
class CGoodDistributionInfo;
class CGoodsStatisticInfo;
class CServiceInstallations;
class CTransportpriorityInfo;
namespace KZ { class CMapFile; }

class CESMgr final : public IEcoSectorListener, public IEcoSectorService
{
public:
    static constexpr int MAX_SECTORS = 16384;  // ids 1..16383
    static constexpr int PLAYERS = 9;          // entry 0 stands for no player
    static constexpr int FIRST_SERIAL = 268435456;
    static constexpr uint16_t CHUNK_ID = 180;
    static constexpr uint32_t CHUNK_VERSION = 3;

    CESMgr();
    ~CESMgr() override;
    CESMgr(const CESMgr&) = delete;
    CESMgr& operator=(const CESMgr&) = delete;

    // The world's set-up makes the manager the sector service of the piles,
    // settlers and buildings, in the world's list of installations whose
    // end takes it away again.
    void InstallServices(CServiceInstallations& installed);

    // Deletes every sector; the state of program start.
    void Clear();
    void Reset() { Clear(); }

    // The tiling's reports.
    int CreateSectorFor(int player) override { return CreateSector(player); }
    void OnCellSectorChanged(int cell, int oldSector, int newSector) override;
    void SetMergePending(int survivor, int loser) override;
    void MergeSectors(int survivor, int loser) override;
    void SplitSector(int oldSector, int newSector) override;
    void DeleteSectorById(int sector) override { DeleteSector(sector); }

    // The new sector's id; 0 when all ids are taken.
    int CreateSector(int player);
    void DeleteSector(int sector);
    int FindFreeSectorId();
    void RegisterSector(int id, std::unique_ptr<CEcoSector> sector, bool newSerial);

    CEcoSector* GetSector(int sector) const { return IsValidId(sector) ? m_apSectors[size_t(sector)].get() : nullptr; }
    // The sector when it belongs to the player, else null.
    CEcoSector* GetPlayerSector(int sector, int player) const;
    bool IsInUse(int sector) const { return GetSector(sector) != nullptr; }
    int GetOwner(int sector) const { return IsInUse(sector) ? GetSector(sector)->GetPlayer() : 0; }
    int GetCellCount(int sector) const { return IsInUse(sector) ? int(GetSector(sector)->GetCellCount()) : 0; }
    int GetSectorCount() const;
    int GetHighestId() const { return m_iHighestId; }
    int GetHighestIdEver() const { return m_iHighestIdEver; }
    int GetSearchStart() const { return m_iSearchStart; }
    int GetNextSerial() const { return m_iNextSerial; }
    bool IsMergePending() const { return m_iMergePending != 0; }
    int FindFirstSectorOfPlayer(int player) const { return FindNextSectorOfPlayer(player, 0); }
    int FindNextSectorOfPlayer(int player, int after) const;

    // The latest structural change, as the computer players are told of it.
    struct SChange
    {
        int m_iCount = 0;
        int m_iFirst = 0;   // survivor of a merge, old sector of a split
        int m_iSecond = 0;  // loser of a merge, new sector of a split
    };
    const SChange& GetSplits() const { return m_Splits; }
    const SChange& GetMerges() const { return m_Merges; }

    // Housing.
    void InitPlayerBaseCapacity();
    int GetPlayerBaseCapacity(int player) const;
    int GetPlayerSettlerCapacity(int player) const;
    int GetInactiveSettlerCount(int player) const override;
    void AddInactiveSettler(int player, int settlerId);
    void RemoveInactiveSettler(int player, int settlerId) override;
    const std::vector<uint16_t>& GetInactiveSettlers(int player) const { return m_aInactive[size_t(player)]; }

    // Sector commands of a player; a sector of another player or none does
    // nothing.
    void ChangeSettlerProduction(int player, int param1, int delta);
    void ChangeBuildingSupplyPriority(int player, int param1, int param2);
    void ChangeTransportPriority(int good, int delta, int sector);
    void ChangeSpecialistOrder(int player, int param1, int delta);

    // Chunk 180.
    void SetReferenceCells();
    void Store(KZ::CMapFile& file);
    void Load(KZ::CMapFile& file);
    std::string StoreText();
    void LoadText(const std::string& text);

    // What the piles ask of the sectors.
    int GetSectorPlayer(int sector) override { return GetOwner(sector); }
    void AddPile(int sector, int good, int pileId) override;
    void RemovePile(int sector, int good, int pileId) override;
    int GetFirstPileOfGood(int sector, int good) override;
    bool AddFreeStoragePlace(int sector, int buildingId, int pileId) override;
    bool RemoveFreeStoragePlace(int sector, int buildingId, int pileId) override;
    bool AddStoragePile(int sector, int buildingId, int pileId, int good) override;
    bool RemoveStoragePile(int sector, int buildingId, int pileId, int good) override;
    bool AddStorageGood(int sector, int buildingId, int good) override;
    bool RemoveStorageGood(int sector, int buildingId, int good) override;
    void AddBuildingNeed(int sector, int buildingId, int good) override;
    void BringPileToStorage(int sector, int pileId) override;
    void ChangeGoodAmount(int sector, int good, int delta) override;

    // What the settlers ask of the sectors.
    void AddFreeSettler(int sector, int settlerType, int settlerId) override;
    void RemoveFreeSettler(int sector, int settlerId) override;
    void ChangeSettlerAmount(int sector, int settlerType, int delta) override;
    void DiscardFreeSettlerId(int sector, int id) override;
    int FindNearestFreeSettler(int sector, int settlerType, int x, int y) override;
    void AddSettler(int sector, int settlerType, int settlerId) override;
    void EndSettlerConversion(int sector, int settlerId) override;
    int GetSoldierOrder(int sector, int slot) override;
    void SetSoldierOrder(int sector, int slot, int value) override;
    bool HasCarriersAboveReserve(int sector) override;
    int GetCarriersAboveReserve(int sector) override;
    void StartSettlerConversion(int sector, int settlerId, int newType) override;
    void ChangeSectorWorkerOrder(int sector, int settlerType, int delta) override;
    void ChangeSectorSpecialistOrder(int sector, int settlerType, int delta) override;

    // What the buildings ask of the sectors.
    void CleanUpBuildingNeed(int sector, int buildingId) override;
    int CallFreeSettler(int sector, int settlerType, int buildingId) override;
    int RequestWorker(int sector, int settlerType, int buildingId) override;
    int GetSettlerAmount(int sector, int settlerType) override;
    int GetGoodAmountInPiles(int sector, int good) override;
    SUrgentSiteCounters* GetUrgentSiteCounters(int sector) override;

    // The logic tick's steps: every tick LogicUpdate, and at every tick
    // whose number modulo 16 is 15 the three passes, each over every
    // sector in ascending id.
    void LogicUpdate();
    void DistributeGoods();
    void ProduceSpecialists();
    void ProduceWorkers();
    void BalanceSettlersToCapacity() override;
    // Game set-up of a new game.
    void OrderMinimumWorkers();
    int GetBalanceTicks() const { return m_iBalanceTicks; }

    // The local player's sector nearest to the game view along the spiral
    // of cells: its id (0 for none) and the object (null for none).
    int FindSectorNearViewPoint() const;
    CEcoSector* GetSectorNearViewPoint() const { return GetSector(FindSectorNearViewPoint()); }

    // Over every sector of the player, the nearest pile of the good in the
    // walking area of (x, y); 0 for none.
    int FindNearestPileOfGood(int player, int x, int y, int good) const;

    // Commands at a building (5033, 5034, 5035): the building's sector.
    void ChangeSmithOrder(int player, int param1, int delta);
    void SetWeaponShares(int player, int buildingId, uint32_t packed);
    void SetShareProduction(int player, int buildingId, int value);

    // The dialog records of the goods pages, sent to the dialogs (602 to
    // open, 604 to refresh). The goods statistic shows the sector near the
    // view in sector mode, else the local player's goods held, which the
    // caller hands over by good. The good distribution sends (604) only when
    // the sector near the view is another than the one it showed last.
    void FillGoodsStatisticInfo(CGoodsStatisticInfo& record, bool refresh, bool sectorMode,
                                std::span<const int32_t> playerGoods) const;
    void FillGoodDistributionInfo(CGoodDistributionInfo& record) const;
    void FillTransportPriorityInfo(CTransportpriorityInfo& record, bool refresh) const;

    static bool IsValidId(int sector) { return sector >= 1 && sector < MAX_SECTORS; }

private:
    // The stored fields of chunk 180, once for the writer and the reader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    void RemoveSector(int id);
    void MoveSettler(int settlerId, CEcoSector& from, CEcoSector& to);
    void LeaveSettler(int settlerId, CEcoSector& from);
    void RecountUrgentSites(CEcoSector& a, CEcoSector& b);
    static void CountUrgentSite(int flagCell, const CBuildingSiteRole& site, CEcoSector& a, CEcoSector& b);
    // The player's sector that holds the flag of the standing building.
    CEcoSector* GetBuildingSector(int player, const CBuilding* building) const;
    // The beds of the player's finished residences.
    static int GetResidenceBeds(int player);
    // The player's carriers in all sectors, as the settler manager counts them.
    static int GetPlayerCarriers(int player);

    CTraceOnce m_ForeignId{"economy sector: a free-settler id is no settler; it cannot be unlinked"};
    int32_t m_iMergePending = 0;
    int32_t m_iSearchStart = 1;
    int32_t m_iHighestId = 0;
    int32_t m_iHighestIdEver = 0;
    int32_t m_iNextSerial = FIRST_SERIAL;
    std::vector<std::unique_ptr<CEcoSector>> m_apSectors;
    int32_t m_iBalanceTicks = 0;
    std::array<int32_t, PLAYERS> m_aiBaseCapacity{};
    std::array<std::vector<uint16_t>, PLAYERS> m_aInactive;
    SChange m_Splits;  // not saved: the tests' and the trace's view
    SChange m_Merges;  // not saved
};

extern CESMgr g_ESMgr;
