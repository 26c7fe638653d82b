/*
 * Carries the shared job steps that working roles combine: a list is put on the settler, its
 * current part is copied into the role, and the part then runs as a walk or a wait. The settler
 * holds the list, activity and walk target, while the role holds the copied part and its task
 * code.
 */
#include "Units/Settler/WorkerRole.h"

#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Pathing/WalkingBase.h"

void IWorkerRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
}

std::unique_ptr<CWalking> IWorkerRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::WORKER, settler.GetPlayer());
}

void IWorkerRole::TakeOwner(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    UpdateEntityGridPos(&settler);
}

bool IWorkerRole::CopyCurrentPart(CSettler& settler, bool restartFrameClock)
{
    // Without a current part, both role and settler stay unchanged.
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return false;
    if (restartFrameClock && g_pGameInfoRecord != nullptr)
        settler.m_iAnimValue = int32_t(g_pGameInfoRecord->m_uTick);
    CopyJobPart(settler, *part);
    return true;
}

void IWorkerRole::StartList(CSettler& settler, int listId)
{
    settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), listId) : nullptr,
                       listId);
}

void IWorkerRole::StartWalk(CSettler& settler, int32_t position, uint32_t flags)
{
    // The target must be set before WalkStep, which takes the first step within this call.
    settler.SetWalkTarget(position, flags);
    m_byTaskCode = TaskCode::GO;
    settler.SetActivity(Activity::WALKING);
    WalkStep(settler);
}

void IWorkerRole::WalkOn(CSettler& settler)
{
    settler.m_byStepRemainder = 0;
    WalkStep(settler);
}

void IWorkerRole::StartWaiting(CSettler& settler)
{
    settler.SetActivity(Activity::IDLE);
    settler.ScheduleUpdate(1);
}

int IWorkerRole::CurrentPartFrames(const CSettler& settler)
{
    // A missing part or a count of 0 gives 1.
    const CEntityTask* part = settler.GetCurrentTask();
    return part != nullptr && part->m_byFrameCount > 0 ? part->m_byFrameCount : 1;
}
