#pragma once
// The base of the building roles with one worker who lives in the building
// and is sent out on its job lists: the worker-building cycle. State 1
// waits for a worker, 2 counts the building's production delay off in
// periods of 14 ticks after each return of the worker, 3 is ready to test
// for the next run; the concrete role decides in state 3 what a run is.
// The base also parks the returning worker in the building and fills the
// header that every such building's dialog record starts with.

#include <cstdint>
#include <iosfwd>

#include "Units/Building/BuildingRole.h"

class CBuildingInfo;
struct SPilePlace;

class IWorkerBuildingRole : public IBuildingRole
{
public:
    enum EState : uint8_t
    {
        WAIT_FOR_WORKER = 1,
        DELAY = 2,
        READY = 3,
    };
    // The ticks of the cycle: after Init, while something is missing, one
    // period of the delay, and from the delay's end to the ready test.
    static constexpr int FIRST_UPDATE_TICKS = 2;
    static constexpr int WAIT_TICKS = 31;
    static constexpr int DELAY_PERIOD_TICKS = 14;
    static constexpr int READY_TICKS = 1;
    // The worker's animation byte while it is inside.
    static constexpr uint8_t PARKED_ANIMATION = 10;
    static constexpr float PARK_CELL_PIXELS = 24.0f;

    // The building type's production delay, in delay periods.
    int GetProductionDelay() const;

protected:
    IWorkerBuildingRole() = default;
    explicit IWorkerBuildingRole(std::istream& stream) : IBuildingRole(stream) {}

    // States 1 and 2 of the cycle. True when the role stands in state 3 and
    // is to test for a run now; false when the step was taken (or the state
    // is none of the cycle's). minimumDelay raises the type's delay (the
    // mine rests at least four periods).
    bool StepCycle(CBuilding& building, int minimumDelay = 0);
    // The worker is back: with a delay the building counts it off (state 2),
    // without one it tests again in 31 ticks in its current state.
    void StartDelay(CBuilding& building, int minimumDelay = 0);
    // Its first arrival makes the settler the present worker; with the work
    // flag set the building's piles hear that work is on.
    void TakeWorkerIn(CBuilding& building, int settlerId);
    // Hides the settler inside the building, drawn at its door; the Roman
    // mines draw it on the building's own cell (atDoor false).
    void ParkWorker(const CBuilding& building, int settlerId, bool atDoor = true) const;
    // Sends the worker on the building's job list of the animation-list
    // entry (0 the first); false when the type has no such entry or the
    // worker is gone.
    bool SendWorkerOnJob(const CBuilding& building, int listIndex) const;
    // The pile of a pile-list entry at the building's cell plus the entry's
    // offsets, with the entry's good, kind (its type) and drawing values,
    // registered with the building; a pile the building draws itself is not
    // drawn on its own. Its id, 0 when no pile could be made.
    static int CreateListedPile(const CBuilding& building, const SPilePlace& place);
};
