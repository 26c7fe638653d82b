/*
 * Keeps a settler idling on his default job list when his role kind has no working class of its
 * own. TakeJob copies the current part and asks for an update one tick later, whatever the task
 * is; LogicUpdateJob then puts him back on the default list. NextJobPart does the same, so he does
 * not advance through a list.
 */
#include "Units/Settler/NullSettlerRole.h"

#include "BaseLib/PersistentClassTable.h"
#include "WorldCore/EntityGrid.h"
#include "Units/Settler/Settler.h"
#include "Pathing/WalkingBase.h"

namespace
{
// The class of each role kind 0..23, in kind order.
constexpr const char* KIND_CLASSES[] = {
    "",                "CCarrierRole",   "CDiggerRole",      "CBuilderRole",        "CHouseWorkerRole",
    "CFreeWorkerRole", "",               "CSoldierRole",     "CHunterRole",         "CPriestRole",
    "CSaboteurRole",   "CPioneerRole",   "CGeologistRole",   "CGardenerRole",       "CDarkGardenerRole",
    "CMushroomFarmerRole", "CShamanRole", "CSlaveRole",      "CFleeRole",           "CThiefRole",
    "CDonkeyRole",     "CDoorRole",      "CTowerSoldier",    "CSquadLeaderRole"};
}  // namespace

CNullSettlerRole::CNullSettlerRole(int roleKind)
    : m_iRoleKind(roleKind)
{
}

// The kind is the index into KIND_CLASSES, so the order of the names matters: kind 15 gives
// CMushroomFarmerRole, whose KIND is 15. A kind of -1 or 24 lies outside the table and gives 0.
uint32_t CNullSettlerRole::GetKindClassID(int roleKind)
{
    if (roleKind < 0 || roleKind >= int(std::size(KIND_CLASSES)))
        return 0;
    return GetPersistentClassID(KIND_CLASSES[roleKind]);
}

void CNullSettlerRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
}

std::unique_ptr<CWalking> CNullSettlerRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
}

void CNullSettlerRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    UpdateEntityGridPos(&settler);
}

void CNullSettlerRole::TakeJob(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    CopyJobPart(settler, *part);
    // A list this stand-in cannot work ends on the default list at the next
    // update; a WAIT idles there.
    if (part->m_byTask == TaskCode::WAIT)
        settler.SetActivity(Activity::IDLE);
    settler.ScheduleUpdate(1);
}

void CNullSettlerRole::LogicUpdateJob(CSettler& settler)
{
    settler.StartDefaultJobList();
}

void CNullSettlerRole::NextJobPart(CSettler& settler)
{
    settler.StartDefaultJobList();
}

void CNullSettlerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent&)
{
    // A settler who already has an update pending keeps it, so a run of events does not schedule
    // him again each time.
    if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
        settler.ScheduleUpdate(1);
}
