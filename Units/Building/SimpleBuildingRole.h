#pragma once
// The role of the buildings with one worker and no goods: the forester's
// hut, whose worker plants trees in the working area, and the healer's
// hut, whose worker heals the wounded units of its side that come to the
// building's flag. Any other type keeps its worker and does nothing else.

#include <cstdint>

#include "Units/Building/WorkerBuildingRole.h"

class CSimpleBuildingRole : public IWorkerBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CSimpleBuildingRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 1;
    static constexpr int FORESTER_HUT = 2;
    static constexpr int HEALER_HUT = 27;
    // The healer looks at this many cells of its working area per update
    // and, once it has called someone, waits this many updates.
    static constexpr int HEALER_WINDOW = 30;
    static constexpr uint8_t HEALER_WAIT = 10;
    static uint32_t s_uClassID;

    CSimpleBuildingRole() = default;
    explicit CSimpleBuildingRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override;
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    int GetWait() const { return m_byWait; }

private:
    void SetCellTest(const CBuilding& building);
    // The forester's worker goes out to plant, or the building waits.
    void Plant(CBuilding& building);
    void Heal(CBuilding& building);
    bool HealOnFlag(const CBuilding& building);
    bool CallWounded(const CBuilding& building);
    bool IsWoundedFriend(const CBuilding& building, int id) const;

    uint8_t m_byWait = 0;
};
