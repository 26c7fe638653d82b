#pragma once
// The base of the roles whose settlers work for a production building
// (free workers, house workers, hunters): they come to work when the
// building calls them, run the job lists it sends, take goods from its
// piles and put their yield on them, and check in at its door. Past the
// last part of a list they wait.

#include <cstdint>

#include "Units/Settler/VirtualWalk.h"
#include "Units/Settler/WorkerRole.h"

class CEntityEvent;

class IHomeWorkerRole : public IWorkerRole
{
public:
    void NextJobPart(CSettler& settler) override;

protected:
    IHomeWorkerRole() = default;
    explicit IHomeWorkerRole(std::istream& stream) : IWorkerRole(stream) {}

    // A part that needs the home building: false (and the settler released)
    // without one, else the settler is at work.
    bool StartWorking(CSettler& settler);
    // Walks from the settler's cell to its home building's door and starts
    // the type's first list.
    void WalkToWorkplace(CSettler& settler);
    // Called to work: the building becomes the home and the settler walks
    // there.
    void ComeToWork(CSettler& settler, int buildingId);
    // An event the role has no use for wakes the settler, with a trace
    // (`format` takes the event type), unless it is scheduled already.
    static void RefuseEvent(CSettler& settler, const char* format, const CEntityEvent& event);
    // The settler stands at its door and tells its building it is there.
    void CheckInAtHome(CSettler& settler);
    void WalkHome(CSettler& settler);
    // To the home building's pile of the good, or its door without one.
    void WalkToHomePile(CSettler& settler, int good);

    // A timed step: true when the part's time is up, else the settler is
    // awake again after the step.
    bool TimedStep(CSettler& settler);
    // Half a part's frames off its countdown; true when the part ended
    // there (the next one has started).
    bool HalfStepEnds(CSettler& settler);
    // Puts the good on the home building's pile of it; the good is gone.
    void PutGoodIntoHome(CSettler& settler, uint8_t& good);
    // A good in the settler's hands falls to the ground beside it, one
    // piece; the hands are empty.
    static void DropCarriedGood(const CSettler& settler, uint8_t& good);
    // A part that puts a good down starts at its last frame.
    void StartPutGood(CSettler& settler);
    // The frames of putting down and taking up count down and up.
    void ShowPutGoodFrame(CSettler& settler) const;
    void ShowGetGoodFrame(CSettler& settler) const;

    // A virtual walk moves the drawing offset only, by `step` a tick.
    void StartVirtualWalk(CSettler& settler, const SVirtualWalk& plan, SVirtualStep& step);
    void VirtualWalkStep(CSettler& settler);
    void ShowVirtualWalk(CSettler& settler, const SVirtualStep& step);
    void ClearDrawOffsets();
};
