#pragma once
// The role of a construction site: levels the ground with diggers, lays
// out its material piles, asks its economy sector for goods and builders,
// turns the builders' work into progress while consuming the goods, and
// hands the building over to its real role when the work is done.

#include <cstdint>

#include "Units/Building/BuildingRole.h"

struct SUrgentSiteCounters;

class CBuildingSiteRole : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CBuildingSiteRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int WORK_PER_UNIT = 200;
    static constexpr int REVEAL_FULL = 131070;
    static constexpr int MAX_URGENT_SITES = 10;
    static constexpr int UPDATE_DELAY = 15;
    static uint32_t s_uClassID;

    enum EState : uint8_t
    {
        LEVELLING = 2,
        LEVELLING_SUPPLIED = 3,
        FOUNDATION = 4,
        BUILDING = 5,
        GROWING_SETUP = 6,
        GROWING_WAIT = 7,
        GROWING_DONE = 8,
    };

    CBuildingSiteRole() = default;
    explicit CBuildingSiteRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override;
    void ToggleWork(CBuilding& building) override;
    void ToggleUrgent(CBuilding& building) override;
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding& building) override;
    int GetInputPileForGood(int good) override;
    int GetPileForGood(int good) override;
    void OnGoodDelivered(int) override {}
    bool OnWorkerArrived(CBuilding&, int) override { return true; }
    void OnWorkerLost(int) override {}
    // Hands the dialog its values (BuildingSiteDialog.cpp).
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    void DropBuildingMaterials(CBuilding& building) override;
    int GetRoleKind() const override { return 0; }

    void SetDigWork(int slot, int cells);
    void AddLevellingTotal(int amount) { m_iLevellingTotal += amount; }
    void AddBuildProgress(int amount);
    void GetNextBuilderPos(int& x, int& y, int& direction);
    bool HasBuildingMaterial();
    void RemoveWorker(int settlerId);
    void EndDigging(int player);
    void OnDigStep() { --m_iCellsToDig; }
    int GetBuildProgressPercent() const;
    int GetEcoSectorId() const;

    uint8_t GetSiteState() const { return m_bySiteState; }
    int GetDigSlot() const { return m_iDigSlot; }
    int GetWantedDiggers() const { return m_iWantedDiggers; }
    int GetCellsToDig() const { return m_iCellsToDig; }
    int GetDiggers() const { return m_byDiggers; }
    int GetBuilders() const { return m_byBuilders; }
    int GetWorkDone() const { return m_iWorkDone; }
    int GetTotalWork() const { return m_iTotalWork; }
    int GetUsed(int good) const;
    int GetPile(int good) const;
    bool IsUrgent() const { return m_bUrgent; }
    // The reservations the site holds in its sector, as the sector's
    // recount after a split reads them.
    bool HasUrgentDiggers() const { return m_bUrgentDiggers; }
    bool HasUrgentBuilders() const { return m_bUrgentBuilders; }
    bool HasUrgentBoards() const { return m_bUrgentBoards; }
    bool HasUrgentStone() const { return m_bUrgentStone; }
    int GetBuilderNumber() const { return m_byBuilderNumber; }
    int GetPercentBase() const { return m_iPercentBase; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    void ReadRecord(const CBuilding& building);
    void LayOut(CBuilding& building);
    void RequestDigger(CBuilding& building, int sector);
    void RequestBuilder(CBuilding& building, int sector);
    void RequestMaterials(CBuilding& building, int sector);
    bool PrepareFootprint(CBuilding& building);
    void ClearFootprintObjects(CBuilding& building);
    void Complete(CBuilding& building);
    bool IsBlockFree(int x, int y) const;
    int Missing(int good) const;
    // The goods lying on one of the site's piles, 0 when it is gone.
    static int GetLying(int pileId);
    void ActivateUrgent(CBuilding& building, int which);
    void DeactivateUrgent(CBuilding& building, int which);
    void ReleaseAllUrgent(CBuilding& building);
    SUrgentSiteCounters* Counters(const CBuilding& building) const;
    bool HoldsAnyReservation() const { return m_bUrgentDiggers || m_bUrgentBuilders || m_bUrgentBoards || m_bUrgentStone; }

    int32_t m_iDigSlot = -1;
    int32_t m_iWantedDiggers = 0;
    int32_t m_iCellsToDig = 0;
    uint8_t m_bySiteState = 0;
    uint8_t m_byDiggers = 0;
    uint8_t m_byBuilderNumber = 0;  // from the record
    uint8_t m_byBuilders = 0;
    uint8_t m_byBuilderPosIndex = 0;
    uint8_t m_byBoardsNeeded = 0;   // from the record
    uint8_t m_byBoardsUsed = 0;
    uint8_t m_byStoneNeeded = 0;    // from the record
    uint8_t m_byStoneUsed = 0;
    uint8_t m_byGoldNeeded = 0;     // from the record
    uint8_t m_byGoldUsed = 0;
    int32_t m_iWorkDone = 0;
    int32_t m_iTotalWork = 0;
    int32_t m_iRevealScale = 0;
    int32_t m_iImageRef = 0;
    uint16_t m_wBoardsPile = 0;
    uint16_t m_wStonePile = 0;
    uint16_t m_wGoldPile = 0;
    bool m_bUrgent = false;
    bool m_bUrgentDiggers = false;
    bool m_bUrgentBuilders = false;
    bool m_bUrgentBoards = false;
    bool m_bUrgentStone = false;
    int32_t m_iNextStage = 1;
    // The progress base, total work + cells to dig when the site was set
    // up (and when its levelling was booked), stored where the float scale
    // once was; the percent is integer arithmetic on it.
    int32_t m_iPercentBase = 0;
    int32_t m_iLevellingTotal = 0;  // not stored: the levelling work booked at placement
    int32_t m_iShownWork = 0;       // display state
};
