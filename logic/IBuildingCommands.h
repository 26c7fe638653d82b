#pragma once
// What player commands do to buildings, until the buildings and their roles
// exist: the role class the executor checks, and the operations it calls.
// The null has no roles (every role check fails) and places nothing.

#include <cstdint>

class IBuildingCommands
{
public:
    enum ERoleClass
    {
        ROLE_NONE,
        ROLE_SITE,         // construction site
        ROLE_TRADING,
        ROLE_WORKSHOP,
        ROLE_STORAGE,
        ROLE_DARK_TEMPLE,
        ROLE_OTHER,
    };

    virtual ~IBuildingCommands() = default;

    virtual ERoleClass GetRoleClass(int building) const = 0;
    // The HOUSE_KIND_ value of the building's role, -1 without one.
    virtual int GetRoleKind(int building) const = 0;

    virtual void SetWorkArea(int building, int32_t position) = 0;  // and the role's search cursors restart
    virtual void Crush(int building) = 0;
    virtual void ToggleWork(int building) = 0;
    virtual void ToggleUrgent(int building) = 0;
    virtual void SetTradeDestination(int building, int destination) = 0;
    virtual void SetTradeAmount(int building, int good, int32_t change) = 0;
    virtual void ToggleTradeRelation(int building, int32_t player) = 0;
    virtual void CycleOfferState(int building, int32_t good) = 0;
    virtual void SetTradeRelation(int building, int player, bool open) = 0;
    virtual void CancelVehicle(int building) = 0;
    virtual void ChangeVehicleOrder(int building, int vehicleType, int32_t delta) = 0;
    virtual void SetGoodStored(int building, int good, int32_t on) = 0;
    virtual void ChangeDarkTempleOrder(int building, int settlerType, int32_t delta) = 0;
    // The player's build command: when the type may stand at the cell on
    // the player's land, its construction site is laid out. The type and
    // position ranges are checked here; true when the site stands.
    virtual bool PlaceBuilding(int x, int y, int player, int type) = 0;

    static IBuildingCommands& Null();
};
