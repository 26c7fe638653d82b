/*
 * Turns a work order from a building site into a walk to a spot there and a repeating work cycle.
 * ConvertEventIntoGoal checks the site and picks the spot, TakeJob starts each part of the list,
 * and LogicUpdateJob books progress cycle by cycle. A stopped site, a missing spot or a lack of
 * material ends in Release, which can walk the settler off the site.
 */
#include "Units/Settler/BuilderRole.h"

#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerWorld.h"
#include "Pathing/WalkingBase.h"

namespace
{
constexpr uint32_t BUILDING_WORKING = 0x1000;  // cleared while the player has stopped the site
constexpr int STEP_OFF_RING = 3;
}  // namespace

CBuilderRole::CBuilderRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CBuilderRole::Init(CSettler& settler)
{
    TakeOwner(settler);
    m_byAtSite = 0;
}

void CBuilderRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    if (event.m_iType != SettlerEvent::WORK)
    {
        AnswerOtherEvent(settler, event);
        return;
    }
    // Cleared before the checks, so that a Release from them does not take the settler for one
    // standing at the site.
    m_byAtSite = 0;
    IEntity* site = SettlerWorld::LookUp(event.m_aiArgs[1], EntityKind::BUILDING);
    if (site == nullptr || !site->HasStateFlags(BUILDING_WORKING) || m_wHomeBuilding == 0)
    {
        Release(settler, -1);
        return;
    }
    m_iSavedPosition = settler.GetPosition();
    int x = 0;
    int y = 0;
    int direction = 0;
    if (!Service<IBuildingWorkService>().GetNextBuilderPos(m_wHomeBuilding, x, y, direction))
    {
        Release(settler, -1);
        return;
    }
    SetTargetXY(settler, x, y);
    StartList(settler, LIST_WORK);
    m_byWorkDirection = uint8_t(direction);
}

void CBuilderRole::TakeJob(CSettler& settler)
{
    if (!CopyCurrentPart(settler, false))
        return;
    switch (m_byTaskCode)
    {
    case TaskCode::GO_TO_POS:
        WalkToTarget(settler);
        return;
    case TaskCode::WORK:
        if (!CheckHome(settler))
            return;
        Service<IBuildingWorkService>().OnWorkerArrived(m_wHomeBuilding, settler.GetId());
        settler.SetActivity(Activity::WORKING);
        settler.ScheduleUpdate(m_byFrameCount);
        settler.m_byDirection = m_byWorkDirection;
        // No progress is booked on arrival; that starts with the next logic update, one work cycle
        // later.
        m_byAtSite = 1;
        return;
    case TaskCode::WAIT:
        StartWaiting(settler);
        return;
    default:
        return;
    }
}

void CBuilderRole::LogicUpdateJob(CSettler& settler)
{
    if (m_byTaskCode == TaskCode::GO)
    {
        WalkOn(settler);
        return;
    }
    if (m_byTaskCode != TaskCode::WORK || !CheckHome(settler))
        return;
    const int n = CurrentPartFrames(settler);
    settler.ScheduleUpdate(n);
    m_byFrameCount = 1;
    IBuildingWorkService& sites = Service<IBuildingWorkService>();
    if (sites.HasBuildingMaterial(m_wHomeBuilding))
    {
        // A cycle is worth as much progress as it has frames: 12 frames add 12 and bring the next
        // update 12 ticks later.
        m_byFrameCount = uint8_t(n);
        sites.AddBuildProgress(m_wHomeBuilding, n);
        return;
    }
    Release(settler, -1);
}

bool CBuilderRole::Release(CSettler& settler, int reason)
{
    LeaveSite(settler);
    const bool wasAtSite = m_byAtSite == 1;
    // True means the role was replaced, so no member may be touched after it; the flag was copied
    // beforehand.
    if (ISettlerRole::Release(settler, reason))
        return true;
    m_byAtSite = 0;
    settler.m_byFrame = 1;
    if (wasAtSite && FindFreeSpotNear(settler, STEP_OFF_RING))
    {
        settler.SetWalkTarget(m_iSavedPosition, WalkFlag::ARRIVE_STALLED);
        m_byTaskCode = TaskCode::GO;
        settler.SetActivity(Activity::WALKING);
        return false;
    }
    m_byTaskCode = TaskCode::WAIT;
    return false;
}
