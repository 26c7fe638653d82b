/*
 * Holds the behaviour shared by roles that work on a building site: stepping round the job list,
 * answering a stop, leaving the site and walking to the working spot.
 */
#include "Units/Settler/SiteWorkerRole.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/EntityEvent.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"

void ISiteWorkerRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    if (list == nullptr || list->empty())
        return;
    const int next = settler.GetJobPart() + 1;
    // With three parts, part 2 is followed by part 0.
    settler.SetJobPart(next < int(list->size()) ? next : 0);
    TakeJob(settler);
}

void ISiteWorkerRole::AnswerOtherEvent(CSettler& settler, const CEntityEvent& event)
{
    if (event.m_iType == SettlerEvent::STOP || event.m_iType == SettlerEvent::VOIDED)
    {
        Release(settler, event.m_aiArgs[3]);
        return;
    }
    // A pending update is left as it is; only a settler without one is woken.
    if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
        settler.ScheduleUpdate(1);
}

void ISiteWorkerRole::LeaveSite(CSettler& settler)
{
    IBuildingWorkService& sites = Service<IBuildingWorkService>();
    // The home building may no longer be a site, and only a site is told to remove the worker. The
    // home link itself stays set.
    if (m_wHomeBuilding != 0 && sites.GetBuildingRoleKind(m_wHomeBuilding) == IBuildingWorkService::SITE_ROLE)
        sites.RemoveWorker(m_wHomeBuilding, settler.GetId());
}

void ISiteWorkerRole::WalkToTarget(CSettler& settler)
{
    settler.m_byFrame = 1;
    StartWalk(settler, m_iTargetPosition, 0);
}
