#pragma once
// The role of the residences: a finished residence adds its beds to the
// player's housing and releases its settlers one at a time beside its
// door, counting the settlers that were put inactive for want of housing
// as already released.

#include <cstdint>

#include "Units/Building/BuildingRole.h"

class CResidenceBuildingRole : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CResidenceBuildingRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 14;
    // The computer players hear that the residence has nobody left to release.
    static constexpr int AI_RESIDENCE_DONE = 8;
    static uint32_t s_uClassID;

    enum EState : uint8_t
    {
        PAUSING = 2,
        RELEASING = 3,
    };

    CResidenceBuildingRole() = default;
    explicit CResidenceBuildingRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding& building) override;
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }

    // The settlers still to come, never below 0.
    int GetRemainingSettlers() const;
    int GetReleased() const { return m_byReleased; }

private:
    int Settlers() const;
    int Delay() const;
    // One settler beside the door; true when it was the last one.
    bool ReleaseOne(CBuilding& building);

    uint8_t m_byReleased = 0;
};
