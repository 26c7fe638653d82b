/*
 * Drives a settler that works on a building site. An event of type 1 picks a place at the site and
 * installs the work list; TakeJob starts the current part of that list, LogicUpdateJob carries on
 * walking or building, and NextJobPart moves through the list in a circle. Each work update adds
 * progress as long as the site has material. Release signs the worker off and either walks it away
 * or leaves it waiting.
 */
#include "MapObjects/Settler/BuilderRole.h"

#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/Settler/JobInfoMgr.h"
#include "MapObjects/Settler/Settler.h"
#include "MapObjects/Settler/SettlerRoleServices.h"
#include "MapObjects/Settler/SettlerWorld.h"
#include "Pathing/WalkingBase.h"

uint32_t CBuilderRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr uint8_t TASK_WORK = 16;
constexpr uint32_t BUILDING_WORKING = 0x1000;  // cleared while the player has stopped the site
constexpr int STEP_OFF_RING = 3;
}  // namespace

// Reading and writing share this one list, so their order cannot drift apart. Adding or moving a
// field changes the stored format guarded by VERSION.
template <class TSelf, class TVisitor>
void CBuilderRole::Fields(TSelf& self, TVisitor& v)
{
    v.Field(self.m_byWorkDirection);
    v.Field(self.m_byAtSite);
}

CBuilderRole::CBuilderRole(std::istream& stream)
    : ISettlerRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(VERSION);
    Fields(*this, reader);
}

void CBuilderRole::Store(std::ostream& stream) const
{
    ISettlerRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(VERSION);
    Fields(*this, writer);
}

// Enters the loaded settler in the entity grid, as Init does for a new one.
void CBuilderRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
}

std::unique_ptr<CWalking> CBuilderRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::WORKER, settler.GetPlayer());
}

void CBuilderRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    UpdateEntityGridPos(&settler);
    m_byAtSite = 0;
}

void CBuilderRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    switch (event.m_iType)
    {
    case 1:
    {
        // Cleared first, so that a Release below leaves the settler waiting and does not send it
        // to a position saved for an earlier job.
        m_byAtSite = 0;
        IEntity* site = SettlerWorld::LookUp(event.m_aiArgs[1], EntityKind::BUILDING);
        // The job is refused when the id names no building, the site is stopped or the settler has
        // no home building.
        if (site == nullptr || !site->HasStateFlags(BUILDING_WORKING) || m_wHomeBuilding == 0)
        {
            Release(settler, -1);
            return;
        }
        // Remembered before the walk begins, as Release uses it as the target when the builder
        // leaves the site.
        m_iSavedPosition = settler.GetPosition();
        int x = 0;
        int y = 0;
        int direction = 0;
        if (!Service<ISettlerSiteService>().GetNextBuilderPos(m_wHomeBuilding, x, y, direction))
        {
            Release(settler, -1);
            return;
        }
        SetTargetXY(settler, x, y);
        // Without the job manager the list is null; GetCurrentTask then gives null and TakeJob
        // does nothing.
        settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), LIST_WORK) : nullptr,
                           LIST_WORK);
        // Held back until the work part starts, when TakeJob turns the settler this way.
        m_byWorkDirection = uint8_t(direction);
        return;
    }
    case 7:
    case 9:
        Release(settler, event.m_aiArgs[3]);
        return;
    default:
        // Other events only make sure the settler gets another update; one already scheduled keeps
        // its time.
        if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
            settler.ScheduleUpdate(1);
        return;
    }
}

void CBuilderRole::TakeJob(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    // Must precede the switch, which works on the role's own copy of the task.
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case TaskCode::GO_TO_POS:
        settler.m_byFrame = 1;
        settler.SetWalkTarget(m_iTargetPosition, 0);
        // Changing the code to GO makes later updates continue the walk in LogicUpdateJob without
        // setting the target again.
        m_byTaskCode = TaskCode::GO;
        settler.m_byActivity = Activity::WALKING;
        WalkStep(settler);
        return;
    case TASK_WORK:
        if (!CheckHome(settler))
            return;
        Service<ISettlerSiteService>().OnWorkerArrived(m_wHomeBuilding, settler.GetId());
        settler.m_byActivity = Activity::WORKING;
        settler.ScheduleUpdate(m_byFrameCount);
        settler.m_byDirection = m_byWorkDirection;
        // From now on Release treats the settler as standing at the site and tries to move it off.
        m_byAtSite = 1;
        return;
    case TaskCode::WAIT:
        settler.m_byActivity = Activity::IDLE;
        settler.ScheduleUpdate(1);
        return;
    default:
        return;
    }
}

void CBuilderRole::LogicUpdateJob(CSettler& settler)
{
    if (m_byTaskCode == TaskCode::GO)
    {
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        return;
    }
    if (m_byTaskCode != TASK_WORK || !CheckHome(settler))
        return;
    const CEntityTask* part = settler.GetCurrentTask();
    // A missing part or a frame count of 0 gives 1, so the next update is at least one tick ahead.
    const int n = part != nullptr && part->m_byFrameCount > 0 ? part->m_byFrameCount : 1;
    settler.ScheduleUpdate(n);
    m_byFrameCount = 1;
    ISettlerSiteService& sites = Service<ISettlerSiteService>();
    if (sites.HasBuildingMaterial(m_wHomeBuilding))
    {
        m_byFrameCount = uint8_t(n);
        // Progress equals the time until the next update: a part of 8 frames adds 8 and comes back
        // 8 ticks later.
        sites.AddBuildProgress(m_wHomeBuilding, n);
        return;
    }
    // Without material the builder does not wait at the site but gives up the job.
    Release(settler, -1);
}

void CBuilderRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    if (list == nullptr || list->empty())
        return;
    const int next = settler.GetJobPart() + 1;
    // Past the end it starts over: in a list of 3 parts, part 2 is followed by part 0.
    settler.SetJobPart(next < int(list->size()) ? next : 0);
    TakeJob(settler);
}

bool CBuilderRole::Release(CSettler& settler, int reason)
{
    ISettlerSiteService& sites = Service<ISettlerSiteService>();
    // Signing off needs the home building's id, so it comes before the base class release. It is
    // skipped when the building no longer has the site role.
    if (m_wHomeBuilding != 0 && sites.GetBuildingRoleKind(m_wHomeBuilding) == ISettlerSiteService::SITE_ROLE)
        sites.RemoveWorker(m_wHomeBuilding, settler.GetId());
    // Read before the base release runs, so the decision below rests on where the settler stood
    // when it was released.
    const bool wasAtSite = m_byAtSite == 1;
    if (ISettlerRole::Release(settler, reason))
        return true;
    m_byAtSite = 0;
    settler.m_byFrame = 1;
    // A builder that had reached the site walks off if a spot is found; in all other cases it
    // stays where it is and waits.
    if (wasAtSite && FindFreeSpotNear(settler, STEP_OFF_RING))
    {
        settler.SetWalkTarget(m_iSavedPosition, WalkFlag::ARRIVE_STALLED);
        m_byTaskCode = TaskCode::GO;
        settler.m_byActivity = Activity::WALKING;
        return false;
    }
    m_byTaskCode = TaskCode::WAIT;
    return false;
}
