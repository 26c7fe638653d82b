#pragma once
// The role of a finished building whose role kind has no role class in
// this build yet: it keeps the building standing, saved and loaded, does
// no work, and says so once in the trace.

#include "Units/Building/BuildingRole.h"

class CNullBuildingRole : public IBuildingRole
{
public:
    static constexpr uint32_t OWN_VERSION = 1;

    explicit CNullBuildingRole(int kind);
    CNullBuildingRole(std::istream& stream, int kind);

    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    // The kinds whose buildings show a flag show it here too.
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding&) override {}
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int) override { return 0; }
    void OnGoodDelivered(int) override {}
    void FillDialogInfo(CBuilding&, bool) override {}
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override { return m_iKind; }
    uint32_t GetClassID() const override;

private:
    int m_iKind;
};
