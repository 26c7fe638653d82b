#pragma once
// The Dark Tribe's temple: it turns its player's mana into the settlers
// the player ordered, keeps the dark gardeners that come in and lets them
// out one by one, takes back mushroom farmers and slaves, sends idle slaves
// to work again and, with the player's mushroom farms, burns hostile units
// around it with dark flames.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "Units/Building/BuildingRole.h"

class CDarkTempleRole : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CDarkTempleRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 18;
    static constexpr int SLOT_COUNT = 6;
    static constexpr int FARMER_SLOT = 1;
    static constexpr int UNLIMITED = 100;
    static constexpr int CLEAR_FIRST = 10000;
    static constexpr int UPDATE_TICKS = 31;
    static constexpr int MANA_THRESHOLD = 9;
    static constexpr int FARMER_SPACING = 30;
    static constexpr int32_t NO_FARMER_YET = -1024;
    // More dark gardeners than this never wait in one temple: a saved
    // count above it is damage.
    static constexpr int MOST_WAITING = 4096;
    static constexpr int IDLE_SLAVES_PER_UPDATE = 3;
    // The dark flame's entry in the effects set, where it is named
    // EFFECT_DARKFLAME: a number of this game's own choosing among the
    // entries no other effect takes.
    static constexpr int DARK_FLAME_EFFECT = 22;
    static uint32_t s_uClassID;

    // The settler type each order slot makes (slot 0 makes none) and its
    // mana cost.
    static int SlotType(int slot);
    static int SlotOf(int settlerType);
    static int ManaCost(int settlerType);

    CDarkTempleRole() = default;
    explicit CDarkTempleRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override;
    void CheckLoadedSettlers(const CBuilding& building) override;
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    void FillDialogInfo(CBuilding&, bool) override {}
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    // The player's order for a settler type; types without a slot are
    // ignored.
    void ChangeSettlerOrder(int settlerType, int amount);
    // A settler of the type on the spawn cell or the nearest free cell of
    // its walkable area; its id, 0 when there is no free cell.
    int CreateSettlerAtTemple(CBuilding& building, int settlerType) const;

    int GetOrder(int slot) const { return m_aiOrders[size_t(slot)]; }
    int GetNextSlot() const { return m_iNextSlot; }
    int32_t GetLastFarmerTick() const { return m_iLastFarmerTick; }
    int GetSlavesReceived() const { return m_iSlavesReceived; }
    const std::vector<uint16_t>& GetWaiting() const { return m_Waiting; }
    int32_t GetSpawnPos() const { return m_iSpawnPos; }
    // Whether dark flames of this temple hit a unit of the player in its
    // last two updates: shown to that player only, never saved, and the
    // same on every machine.
    bool WasPlayerHit(int player) const;

private:
    void ComputeSpawnPos(const CBuilding& building);
    void ProduceOrders(CBuilding& building);
    void ReleaseWaiting(CBuilding& building);
    void SendDarkFlames(CBuilding& building);
    void SendIdleSlaves(CBuilding& building);
    // The cell a settler leaving the temple stands on: the spawn cell or
    // the nearest free one of its walkable area; false when there is none.
    bool FindSpawnCell(int& x, int& y) const;

    int32_t m_iSpawnPos = 0;  // not stored; follows from the door
    std::array<int32_t, SLOT_COUNT> m_aiOrders{};
    int32_t m_iNextSlot = 0;
    int32_t m_iLastFarmerTick = NO_FARMER_YET;
    int32_t m_iSlavesReceived = 0;
    std::vector<uint16_t> m_Waiting;
    // Bit p - 1 per player p: hit in this update and in the one before.
    uint32_t m_uHitNow = 0;
    uint32_t m_uHitBefore = 0;
};
