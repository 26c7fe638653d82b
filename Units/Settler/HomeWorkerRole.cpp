/*
 * Supplies the shared steps of settlers bound to the building in m_wHomeBuilding: walking to it,
 * moving goods on and off its piles, and timing job parts. A role starts a part, takes time off
 * m_cCountdown at its wakes, and goes on through NextJobPart, which calls the role's own TakeJob.
 * The Show methods touch only the frame and the drawing offset, never the countdown.
 */
#include "Units/Settler/HomeWorkerRole.h"

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/EntityEvent.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerWorld.h"
#include "Pathing/WalkingBase.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

// Past the end the part index stays where it is and nothing is scheduled: in a list of three, part
// 2 gives next = 3 and the settler waits.
void IHomeWorkerRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    const int next = settler.GetJobPart() + 1;
    if (list == nullptr || next >= int(list->size()))
    {
        m_byTaskCode = TaskCode::WAIT;
        return;
    }
    settler.SetJobPart(next);
    TakeJob(settler);
}

bool IHomeWorkerRole::StartWorking(CSettler& settler)
{
    if (!CheckHome(settler))
        return false;
    settler.SetActivity(Activity::WORKING);
    return true;
}

void IHomeWorkerRole::WalkToWorkplace(CSettler& settler)
{
    SetTargetPos(settler, Service<IBuildingWorkService>().GetDoorPosition(m_wHomeBuilding));
    settler.StartTypeJobList(0);
}

void IHomeWorkerRole::ComeToWork(CSettler& settler, int buildingId)
{
    m_wHomeBuilding = uint16_t(buildingId);
    if (CheckHome(settler))
        WalkToWorkplace(settler);
}

// A settler that is already scheduled keeps its wake time, and no trace is written for it.
void IHomeWorkerRole::RefuseEvent(CSettler& settler, const char* format, const CEntityEvent& event)
{
    if (settler.HasStateFlags(EntityFlag::SCHEDULED))
        return;
    SettlerTrace(format, unsigned(event.m_iType));
    settler.ScheduleUpdate(1);
}

void IHomeWorkerRole::CheckInAtHome(CSettler& settler)
{
    ClearDrawOffsets();
    settler.SetActivity(Activity::WORKING);
    Service<IBuildingWorkService>().OnWorkerArrived(m_wHomeBuilding, settler.GetId());
}

void IHomeWorkerRole::WalkHome(CSettler& settler)
{
    StartWalk(settler, Service<IBuildingWorkService>().GetDoorPosition(m_wHomeBuilding), 0);
}

void IHomeWorkerRole::WalkToHomePile(CSettler& settler, int good)
{
    IBuildingWorkService& buildings = Service<IBuildingWorkService>();
    IEntity* pile = SettlerWorld::LookUp(buildings.GetPileForGood(m_wHomeBuilding, good), EntityKind::PILE);
    StartWalk(settler, pile != nullptr ? pile->GetPosition() : buildings.GetDoorPosition(m_wHomeBuilding),
              WalkFlag::APPROACH);
}

// A countdown of 20 with 8 frames goes to 12, then 4, then 0, so the third call returns true. The
// frame count must not be 0, or a running countdown would never fall.
bool IHomeWorkerRole::TimedStep(CSettler& settler)
{
    const int step = std::min<int>(m_cCountdown, m_byFrameCount);
    m_cCountdown = int8_t(m_cCountdown - step);
    if (m_cCountdown > 0)
    {
        settler.ScheduleUpdate(step);
        return false;
    }
    return true;
}

// After true the caller must return at once, since NextJobPart may already have loaded the next
// part into the same fields.
bool IHomeWorkerRole::HalfStepEnds(CSettler& settler)
{
    if (NextHalfStep())
        return false;
    NextJobPart(settler);
    return true;
}

// The good selects the pile, so it is cleared only afterwards, and it is cleared even when no pile
// is found.
void IHomeWorkerRole::PutGoodIntoHome(CSettler& settler, uint8_t& good)
{
    if (CPile* pile = PileMgr::GetPile(Service<IBuildingWorkService>().GetPileForGood(m_wHomeBuilding, good)))
        pile->AddGoods(1);
    good = 0;
    settler.ScheduleUpdate(HalfStep() - 1);
}

void IHomeWorkerRole::DropCarriedGood(const CSettler& settler, uint8_t& good)
{
    if (good != 0)
        g_cPileMgr.DropGoods(settler.GetX(), settler.GetY(), good, 1);
    good = 0;
}

// Needs a part with at least one frame, as 0 - 1 would wrap to 255 in the byte.
void IHomeWorkerRole::StartPutGood(CSettler& settler)
{
    StartHalfSteps();
    settler.m_byFrame = uint8_t(m_byFrameCount - 1);
    settler.ScheduleUpdate(m_cCountdown / 2);
}

void IHomeWorkerRole::ShowPutGoodFrame(CSettler& settler) const
{
    settler.m_byFrame = uint8_t(std::max(settler.m_byFrame - int(m_wElapsedTicks), 0));
}

// Holds at the last frame: frame 6 of 8 after 3 ticks gives 7, not 9.
void IHomeWorkerRole::ShowGetGoodFrame(CSettler& settler) const
{
    const int last = m_byFrameCount > 0 ? m_byFrameCount - 1 : 0;
    settler.m_byFrame = uint8_t(std::min(settler.m_byFrame + int(m_wElapsedTicks), last));
}

// A plan with no countdown still wakes the settler after one tick, so that VirtualWalkStep can end
// the part.
void IHomeWorkerRole::StartVirtualWalk(CSettler& settler, const SVirtualWalk& plan, SVirtualStep& step)
{
    m_cCountdown = plan.m_cCountdown;
    step.m_fX = plan.m_fStepX;
    step.m_fY = plan.m_fStepY;
    settler.ScheduleUpdate(m_cCountdown > 0 ? SVirtualWalk::TICKS_PER_CELL : 1);
}

void IHomeWorkerRole::VirtualWalkStep(CSettler& settler)
{
    m_cCountdown = int8_t(m_cCountdown - SVirtualWalk::TICKS_PER_CELL);
    if (m_cCountdown <= 0)
        NextJobPart(settler);
    else
        settler.ScheduleUpdate(SVirtualWalk::TICKS_PER_CELL);
}

void IHomeWorkerRole::ShowVirtualWalk(CSettler& settler, const SVirtualStep& step)
{
    const int elapsed = m_wElapsedTicks;
    settler.m_byFrame = AdvanceVirtualWalkFrame(settler.m_byFrame, m_byFrameCount, elapsed);
    AdvanceVirtualWalkOffset(m_fDrawOffsetX, m_fDrawOffsetY, step.m_fX, step.m_fY, elapsed);
}

void IHomeWorkerRole::ClearDrawOffsets()
{
    m_fDrawOffsetX = 0;
    m_fDrawOffsetY = 0;
}
