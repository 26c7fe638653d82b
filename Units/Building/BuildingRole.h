#pragma once
// The base of every building role: the object that gives a CBuilding its
// behaviour. It holds the building link, the worker, the ten animation
// slots and the one effect, the search cursors, and the default behaviour
// of the role operations.
//
// The animation slots are kept twice: the logic's copy, set by the role's
// initialisation and by the triggers of the job steps, is the one saved;
// the shown copy is what drawing advances, with its own local random draws,
// so that drawing never changes what is saved or synchronised.

#include <array>
#include <cstdint>
#include <iosfwd>

#include "BaseLib/Persistence.h"

class CBuilding;
class CBuildingInfo;
class CEntityEvent;
class CInfoExchange;
struct SBuildingInfo;
struct SBuildingDrawInfo;

struct SAnimSlot
{
    int32_t m_iAnim = 0;
    int32_t m_iFrame = 0;
    bool m_bActive = false;
    uint8_t m_byCounter = 0;
    uint8_t m_byType = 0;
    uint8_t m_byDelay = 0;
    uint8_t m_byStoredAnim = 0;
    uint8_t m_byLength = 0;
    uint8_t m_byDivider = 0;
    int32_t m_iSound = 0;
    uint8_t m_bySoundChance = 0;
    uint8_t m_bySoundFrame = 0;
};

struct SBuildingEffect
{
    uint8_t m_byEffect = 0;
    uint8_t m_byLength = 0;
    uint8_t m_byCounter = 0;
    uint8_t m_byFrame = 0;
    int16_t m_sOffsetX = 0;
    int16_t m_sOffsetY = 0;
    uint8_t m_bySmoke = 0;  // bit 0 smoke, bit 6 middle phase running
    uint8_t m_byMiddleLength = 0;
    int32_t m_iSound = 0;
    uint8_t m_bySoundChance = 0;
    uint8_t m_bySoundFrame = 0;
};

class IBuildingRole : public CPersistence
{
public:
    static constexpr uint32_t VERSION = 4;
    static constexpr int SLOT_COUNT = 10;
    // The spiral windows of SearchWorkTarget: cells looked at per call near
    // the cursor, far out, and how far out a find moves the far cursor.
    static constexpr int SEARCH_NEAR_WINDOW = 75;
    static constexpr int SEARCH_FAR_WINDOW = 50;
    static constexpr int SEARCH_FAR_JUMP = 150;
    static constexpr int TEXT_NO_TREES = 1891;
    static constexpr int TEXT_NO_STONE = 1880;

    // Set by gathering roles: a positive result is the id of a target at
    // the cell, a negative one a target without an id, 0 none.
    using TSearchCallback = int (*)(int x, int y, int zero);

    IBuildingRole() = default;
    // Reads the stored base part (behind the class id).
    explicit IBuildingRole(std::istream& stream);
    ~IBuildingRole() override = default;

    void Store(std::ostream& stream) const override;

    virtual void LogicUpdate(CBuilding& building) = 0;
    virtual void UpdateAnimationSlots(CBuilding& building);
    virtual void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) = 0;
    virtual void Init(CBuilding& building) = 0;
    virtual void AfterLoad(CBuilding& building) = 0;
    virtual void ToggleWork(CBuilding& building);
    virtual void ToggleUrgent(CBuilding&) {}
    virtual bool CanBeDestroyed() = 0;
    virtual void OnRemove(CBuilding& building) = 0;
    virtual void UpdateSelectionDisplay() {}
    virtual int GetInputPileForGood(int good) = 0;
    virtual int GetPileForGood(int good) = 0;
    virtual bool HasPileForGood(int) { return false; }
    virtual int GetDeliveryPile(int good) { return GetPileForGood(good); }
    virtual void OnGoodDelivered(int good) = 0;
    virtual void SetPilesBusy(CBuilding&, bool) {}
    virtual bool OnWorkerArrived(CBuilding& building, int settlerId);
    virtual void OnWorkerLost(int settlerId);
    virtual void LoseCurrentWorker() { OnWorkerLost(m_wWorkerId); }
    virtual void FillDialogInfo(CBuilding& building, bool refresh) = 0;
    virtual void HandleEvent(CBuilding& building, const CEntityEvent& event) = 0;
    virtual void DropBuildingMaterials(CBuilding& building);
    virtual void ReleaseWorker(CBuilding& building);
    // Slot 26: search kind 0 or 1; true when a target was found.
    virtual bool SearchWorkTarget(CBuilding& building, int kind);
    virtual int AdjustDamage(int attack);
    virtual int GetRoleKind() const = 0;
    virtual void OnDestroyed(CBuilding&) {}
    virtual bool RequestWorker(CBuilding& building);
    virtual void OnInhabitantRemoved(CBuilding&, int) {}
    // The soldier places of military roles (category 2 low, 3 top places):
    // true when one is free; testOnly leaves it unbooked. A role without
    // soldier places has none.
    virtual bool CanReserveSoldierPlace(int, bool) { return false; }
    bool ReserveSoldierPlace(int category) { return CanReserveSoldierPlace(category, false); }
    // A loaded role whose state does not fit its building throws
    // CKZInvalidMapException before the world takes the building in.
    virtual void CheckLoaded(const CBuilding&) const {}
    // The same for the settler ids the role holds, once the saved settlers
    // have been read (they load after the buildings): a role throws where a
    // wrong id makes its state unsound, or forgets ids it may lose.
    virtual void CheckLoadedSettlers(const CBuilding&) {}
    // A side bar of the selected building (soldiers to add, tools, weapons,
    // the port's goods, the storage, vehicles): the role that offers the
    // record's side bar fills it and sends it to the dialogs (606 to open,
    // 607 to refresh); a role without that side bar answers false.
    virtual bool FillSideBarInfo(CBuilding&, CInfoExchange&, bool) { return false; }

    // The common start of every finished role's Init.
    void InitBase(CBuilding& building);
    void InitAnimationSlots(int people);
    void ResetSearchCursors();
    void ActivateTrigger(CBuilding& building, int trigger);
    void MarkWaterCells(CBuilding& building);
    void RemoveInhabitantFrom(CBuilding& building, int id);
    // The building's flag while the worker is inside; drawing only.
    void GetFlagDrawInfo(const CBuilding& building, SBuildingDrawInfo& record) const;
    // The flag frame shared by all buildings starts again (after loading).
    static void ResetFlagFrame();
    void SetSearchCallback(TSearchCallback callback) { m_pSearchCallback = callback; }

    int GetBuildingId() const { return m_wBuildingId; }
    int GetWorkerId() const { return m_wWorkerId; }
    bool IsWorkerPresent() const { return m_bWorkerPresent; }
    uint8_t GetState() const { return m_byState; }
    const SBuildingInfo* GetInfo() const { return m_pInfo; }
    const SAnimSlot& GetSlot(int i) const { return m_aSlots[size_t(i)]; }
    const SAnimSlot& GetShownSlot(int i) const { return m_aShownSlots[size_t(i)]; }
    const SBuildingEffect& GetEffect() const { return m_Effect; }
    int GetSearchTarget() const { return m_wSearchTarget; }
    int32_t GetSearchTargetPos() const { return m_iSearchTargetPos; }
    // Kind 0 or 1; far: the far cursor, else the near one.
    int GetSearchCursor(int kind, bool far) const { return m_awSearchCursor[kind & 1][far ? 1 : 0]; }
    bool GetSearchWarning() const { return m_bSearchWarning; }

protected:
    // Binds the type record of the building again (not stored).
    void BindInfo(const CBuilding& building);
    // The header of a dialog record: type, people, occupied, the stop
    // button, the work flag, the slider and the owner's counts, the worker.
    void FillDialogHeader(const CBuilding& building, CBuildingInfo& record, uint8_t slider) const;
    // Copies the logic's slots and effect to the shown ones.
    void ShowLogicSlots();

    uint8_t m_byState = 0;
    uint8_t m_byCounter = 0;
    uint16_t m_wBuildingId = 0;
    uint16_t m_wWorkerId = 0;
    uint16_t m_wElapsed = 0;
    uint16_t m_wSearchTarget = 0;
    int32_t m_iSearchTargetPos = 0;
    uint16_t m_awSearchCursor[2][2] = {};
    bool m_bSearchWarning = false;
    bool m_bWorkerPresent = false;
    TSearchCallback m_pSearchCallback = nullptr;  // not stored; set by the gathering roles
    std::array<SAnimSlot, SLOT_COUNT> m_aSlots{};
    SBuildingEffect m_Effect;
    const SBuildingInfo* m_pInfo = nullptr;  // not stored; re-bound after loading

    // Display state: never saved, never read by the logic.
    std::array<SAnimSlot, SLOT_COUNT> m_aShownSlots{};
    SBuildingEffect m_ShownEffect;
    uint32_t m_uLastShownTick = 0;

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    // One spiral window of SearchWorkTarget; the index of the accepted
    // cell, -1 when none. The cursor moves past the cells looked at.
    int ScanWindow(const CBuilding& building, int kind, uint16_t& cursor, int length, int last);
};
