#pragma once
// The base of the roles of settlers that the player commands directly
// (soldiers, priests, specialists): it keeps the unit groups the settler
// belongs to, scales the damage the settler takes, takes it aboard a ferry
// on a go-to command, resumes an interrupted walk, and disguises thieves
// and saboteurs on land where no hostile soldier sees them.

#include "Units/Settler/SettlerRole.h"

class ISelectableSettlerRole : public ISettlerRole
{
public:
    static constexpr uint32_t SELECTABLE_VERSION = 1;
    static constexpr uint32_t DISGUISE_CHECK_DISGUISED = 15;
    static constexpr uint32_t DISGUISE_CHECK_OPEN = 45;

    ISelectableSettlerRole() = default;
    // The base part, a version (any value is accepted) and the group mask.
    explicit ISelectableSettlerRole(std::istream& stream);

    void Store(std::ostream& stream) const override;
    int ModifyDamage(int amount) override;
    uint32_t GetGroupMask() const override { return m_wGroupMask; }
    uint32_t SetGroupMask(uint32_t mask) override;
    uint32_t AddGroupBits(uint32_t bits) override;
    uint32_t ClearGroupBits(uint32_t bits) override;

    // True when a ferry of the settler's player near the event's target
    // (its fourth argument, a packed position) took the settler aboard.
    bool TryBoardFerry(CSettler& settler, const CEntityEvent& event);
    // Which vehicles a settler called aboard goes to: any that gives it a
    // place, or only one being built or in service.
    enum class BoardingCheck
    {
        ANY_VEHICLE,
        IN_SERVICE,
    };
    // The settler sets out to board the vehicle, which lists it; true. When
    // the vehicle gives it no place on the map or fails the check, it stays
    // selectable on its default list; false.
    bool BoardVehicle(CSettler& settler, int vehicleId, BoardingCheck check = BoardingCheck::IN_SERVICE);
    // Stopped or left behind: back on the map, selectable, on its default
    // list; the computer players hear that it is free with the value.
    static void BecomeFree(CSettler& settler, int value);
    // Goes on with an interrupted GO_TO_POS part; false for another part.
    bool ResumeGoToPos(CSettler& settler);
    // Puts a settler leaving a vehicle on a free cell near the packed
    // position, visible and selectable again.
    static void PlaceOffVehicle(CSettler& settler, int32_t position);
    // Ticks until the next check.
    int UpdateDisguise(CSettler& settler);
    static void Unmask(CSettler& settler);
    static void Disguise(CSettler& settler);

protected:
    // Starts the walk to the boarding position: the target set through the
    // base and the type's first list. A role that walks its own way to a
    // vehicle replaces it.
    virtual void StartBoardingWalk(CSettler& settler, int32_t boarding);

    uint16_t m_wGroupMask = 0;
};
