#pragma once
// The base of the working roles (builders, diggers and the workers of
// production buildings): settlers that walk with the worker walker, stand
// in the entity position grid, run the job lists of their type and walk
// from part to part. It holds the job steps these roles share, so that each
// is written once.

#include "Units/Settler/SettlerRole.h"

// The task codes of the job parts that the working roles carry out, beside
// the role base's own (the walks, WAIT and the fighters' codes).
namespace TaskCode
{
constexpr uint8_t GO_VIRTUAL = 0;
constexpr uint8_t WORK_VIRTUAL = 1;
constexpr uint8_t WAIT_VIRTUAL = 2;
constexpr uint8_t PRODUCE_VIRTUAL = 3;
constexpr uint8_t PUT_GOOD_VIRTUAL = 4;
constexpr uint8_t GET_GOOD_VIRTUAL = 5;
constexpr uint8_t GO_TO_TARGET = 10;
constexpr uint8_t RESOURCE_GATHERING = 13;
constexpr uint8_t GO_HOME = 14;
constexpr uint8_t WORK = 16;
constexpr uint8_t GO_TO_DESTINATION_PILE = 19;
constexpr uint8_t PUT_GOOD = 21;
constexpr uint8_t GET_GOOD = 22;
constexpr uint8_t CHECKIN = 24;
constexpr uint8_t PLANT = 25;
constexpr uint8_t WORK_ON_ENTITY = 28;
constexpr uint8_t WORK_ON_ENTITY_VIRTUAL = 29;
constexpr uint8_t RESOURCE_GATHERING_VIRTUAL = 30;
}  // namespace TaskCode

class IWorkerRole : public ISettlerRole
{
public:
    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;

protected:
    IWorkerRole() = default;
    explicit IWorkerRole(std::istream& stream) : ISettlerRole(stream) {}

    // The part of Init every working role does: it holds the settler and
    // puts it into the entity position grid.
    void TakeOwner(CSettler& settler);
    // Copies the settler's current part into the role; false when it has
    // none. With the frame clock restarted the part's animation counts
    // from this tick.
    bool CopyCurrentPart(CSettler& settler, bool restartFrameClock);
    // The job list of that id for the settler's people.
    static void StartList(CSettler& settler, int listId);
    // The part becomes a walk to the position, whose first step runs at once.
    void StartWalk(CSettler& settler, int32_t position, uint32_t flags);
    // The next step of a running walk.
    void WalkOn(CSettler& settler);
    // A WAIT part: idle, awake again in a tick.
    static void StartWaiting(CSettler& settler);
    // The frame count of the current part, at least 1.
    static int CurrentPartFrames(const CSettler& settler);
};
