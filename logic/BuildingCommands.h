#pragma once
// What player commands do to buildings: the building manager, the roles the
// buildings carry and the placement test. Operations of role classes that
// are not built yet change nothing and say so once in the trace.

#include "logic/IBuildingCommands.h"

class CBuildingCommands final : public IBuildingCommands
{
public:
    ERoleClass GetRoleClass(int building) const override;
    int GetRoleKind(int building) const override;

    void SetWorkArea(int building, int32_t position) override;
    void Crush(int building) override;
    void ToggleWork(int building) override;
    void ToggleUrgent(int building) override;
    void SetTradeDestination(int building, int destination) override;
    void SetTradeAmount(int building, int good, int32_t change) override;
    void ToggleTradeRelation(int building, int32_t player) override;
    void CycleOfferState(int building, int32_t good) override;
    void SetTradeRelation(int building, int player, bool open) override;
    void CancelVehicle(int building) override;
    void ChangeVehicleOrder(int building, int vehicleType, int32_t delta) override;
    void SetGoodStored(int building, int good, int32_t on) override;
    void ChangeDarkTempleOrder(int building, int settlerType, int32_t delta) override;
    bool PlaceBuilding(int x, int y, int player, int type) override;

private:
    // One trace line per role class that is missing, the first time a
    // command reaches it.
    void TraceMissingRole(bool& done, const char* text);

    bool m_bTradeTraced = false;
    bool m_bWorkshopTraced = false;
    bool m_bStorageTraced = false;
    bool m_bDarkTempleTraced = false;
};

// The program's instance, installed by the world's set-up.
CBuildingCommands& GetBuildingCommands();
