#pragma once
// The role of the lookout tower: a manned tower that rings its bell when a
// hostile soldier comes near and warns its owner at this machine, once per
// arrival.

#include <cstdint>

#include "Units/Building/WorkerBuildingRole.h"

class CLookoutTowerRole : public IWorkerBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CLookoutTowerRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 9;
    static constexpr int WATCH_RADIUS = 32;
    static constexpr int TRIGGER_BELL = 16;
    static constexpr int TEXT_ENEMY_NEAR = 1787;
    static uint32_t s_uClassID;

    CLookoutTowerRole() = default;
    explicit CLookoutTowerRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    bool IsAlarmed() const { return m_byAlarm != 0; }

private:
    void Watch(CBuilding& building);

    // An alarm was given and the enemy is still near.
    uint8_t m_byAlarm = 0;
};
