/*
 * Answers the building role interface with as little as it allows: updates, events, deliveries and
 * removal do nothing, while creation, loading, storing, drawing and the dialog are the calls with
 * an effect.
 */
#pragma once
// The role of the decorative buildings: no work at all; they only draw
// themselves and fill their dialog.

#include <cstdint>

#include "Units/Building/BuildingRole.h"

class CEyeCatcherRole : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CEyeCatcherRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static constexpr int KIND = 19;
    static uint32_t s_uClassID;

    CEyeCatcherRole() = default;
    explicit CEyeCatcherRole(std::istream& stream);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding&) override {}
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    // Loading binds the type info again and, unlike Init, does not fill the dialog.
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    // The role keeps no pile, so 0 is the answer for every good, here and in GetPileForGood.
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return KIND; }
};
