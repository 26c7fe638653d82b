#pragma once
// The role of the farms (grain, agave, vines, bees): the worker harvests
// ripe plants in the working area while there is room on the output pile,
// and sows new ones when there is nothing to harvest or no room.

#include <cstdint>

#include "Units/Building/GatherBuildingRole.h"

class CFarmBuildingRole : public CGatherBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CFarmBuildingRole";
    static constexpr int KIND = 8;
    // The search entries of the worker type: the ripe plant, then (third)
    // the spot to sow.
    static constexpr int HARVEST_ENTRY = 0;
    static constexpr int SOW_ENTRY = 2;
    static constexpr uint32_t PILE_BUSY = 0x10;
    static uint32_t s_uClassID;

    CFarmBuildingRole() = default;
    explicit CFarmBuildingRole(std::istream& stream) : CGatherBuildingRole(stream) {}

    uint32_t GetClassID() const override { return s_uClassID; }
    void LogicUpdate(CBuilding& building) override;
    void Init(CBuilding& building) override;
    void SetPilesBusy(CBuilding& building, bool on) override;
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    int GetRoleKind() const override { return KIND; }

private:
    bool Harvest(CBuilding& building);
    bool Sow(CBuilding& building);
};
