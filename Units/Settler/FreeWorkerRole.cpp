/*
 * Runs a worker's trips as lists of job parts. An event stores the goal and picks the list,
 * TakeJob starts the current part and schedules an update, LogicUpdateJob completes the part and
 * calls NextJobPart, and UpdateJob refreshes the drawing of virtual walks and of goods changing
 * hands. The target position, target entity and plant type carry the goal through the parts, and
 * m_byCarriedGood takes the yield to the pile. Release undoes on the map what an interrupted trip
 * had prepared, so a finished part must zero its field or the work would be undone afterwards.
 */
#include "Units/Settler/FreeWorkerRole.h"

#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/IDecoObject.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"

namespace
{
constexpr uint8_t RESERVED_CELL = 0x20;
constexpr int FIRST_NO_GOOD = 38;
constexpr int FISHING_JOB = 76;
constexpr int FACING_ENTRIES = 19;

// Good numbers from 38 up count as empty hands: 37 stays 37, 38 becomes 0.
int GoodOrNone(int good) { return good >= FIRST_NO_GOOD ? 0 : good; }
}  // namespace

CFreeWorkerRole::CFreeWorkerRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CFreeWorkerRole::Init(CSettler& settler)
{
    TakeOwner(settler);
    ClearDrawOffsets();
    m_byCarriedGood = 0;
    m_byWorking = 0;
}

bool CFreeWorkerRole::SearchCell(const CSettler& settler, int entry, int& x, int& y) const
{
    const SSearchEntry* search = GetSettlerSearchEntry(settler.GetRace(), settler.GetType(), entry);
    // The offset is subtracted: a settler at (50, 40) with the entry (1, -1) gets the cell (49,
    // 41). Without an entry it is the settler's own cell. Both results are written even when the
    // cell is off the map, so callers must test the return value first.
    x = settler.GetX() - (search != nullptr ? search->m_cDx : 0);
    y = settler.GetY() - (search != nullptr ? search->m_cDy : 0);
    return SettlerWorld::IsOnMap(x, y);
}

void CFreeWorkerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::WORK:
        ComeToWork(settler, arg[1]);
        return;
    case SettlerEvent::GATHER:
        if (!CheckHome(settler))
            return;
        m_iTargetPosition = arg[3];
        // Fishers and waterworkers go by the position alone, so the entity argument is not stored
        // for them.
        if (settler.GetType() != SETTLER_FISHER && settler.GetType() != SETTLER_WATERWORKER)
            m_wTargetEntity = uint16_t(arg[2]);
        settler.StartTypeJobList(1);
        return;
    case SettlerEvent::PLANT:
        if (!CheckHome(settler))
            return;
        m_wPlantType = uint16_t(arg[2] & 0xFFFF);
        m_iTargetPosition = arg[3];
        settler.StartTypeJobList(2);
        return;
    case SettlerEvent::VOIDED:
        // A waiting worker is released at once. If it is busy, or Release returns false, it is
        // only woken, and the home check at the start of LogicUpdateJob runs when that update
        // comes.
        if (m_byTaskCode == TaskCode::WAIT && Release(settler, arg[3]))
            return;
        if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
            settler.ScheduleUpdate(1);
        return;
    default:
        RefuseEvent(settler, "ConvertEventIntoGoal FreeWorkerRole - unknown event %u", event);
        return;
    }
}

// Turns the settler towards a cell with a resource, or failing that towards water. It sets the
// direction only and leaves position and schedule alone.
void CFreeWorkerRole::FaceWater(CSettler& settler) const
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    int water = 0;
    for (int i = 0; i < FACING_ENTRIES; ++i)
    {
        const int x = settler.GetX() + spiral[i].m_cDx;
        const int y = settler.GetY() + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(x, y))
            continue;
        const int cell = g_WorldManager.GetCellIndex(x, y);
        const int ground = g_WorldManager.GetGroundType(cell);
        // The last matching cell wins, as the loop goes on looking for a resource. Ground 0 to 8
        // and 96 to 111 match; if nothing does, the direction becomes 0.
        if (ground <= 8 || (ground >> 4) == 6)
            water = spiral[i].m_byDirection;
        const int resource = g_WorldManager.GetResource(cell);
        // The high half of the byte must be 0 and the low half must not: 0x05 ends the search,
        // 0x00 and 0x15 do not.
        if ((resource >> 4) == 0 && (resource & 0x0F) != 0)
        {
            settler.m_byDirection = spiral[i].m_byDirection;
            return;
        }
    }
    settler.m_byDirection = uint8_t(water);
}

void CFreeWorkerRole::TakeJob(CSettler& settler)
{
    // The current part is copied into the role's own fields first; the switch and the frame counts
    // below read those copies.
    if (!CopyCurrentPart(settler, true))
        return;
    switch (m_byTaskCode)
    {
    case TaskCode::GO_VIRTUAL:
        if (StartWorking(settler))
            StartVirtualWalk(settler, PlanFreeWorkerWalk(m_fDrawOffsetX, m_fDrawOffsetY, m_sPartX, m_sPartY), m_Step);
        return;
    case TaskCode::WORK_VIRTUAL:
    case TaskCode::WAIT_VIRTUAL:
    case TaskCode::RESOURCE_GATHERING:
    case TaskCode::WORK:
    case TaskCode::RESOURCE_GATHERING_VIRTUAL:
        if (!StartWorking(settler))
            return;
        // The delay is one less than the frame count but at least 1: 12 frames wait 11 ticks, 0 or
        // 1 frame waits 1.
        settler.ScheduleUpdate(m_byFrameCount < 2 ? 1 : m_byFrameCount - 1);
        if (settler.GetType() == SETTLER_FISHER && settler.m_wAnimation == FISHING_JOB)
            FaceWater(settler);
        return;
    case TaskCode::PUT_GOOD_VIRTUAL:
    case TaskCode::PUT_GOOD:
        if (StartWorking(settler))
            StartPutGood(settler);
        return;
    case TaskCode::GET_GOOD_VIRTUAL:
    case TaskCode::GET_GOOD:
        if (!StartWorking(settler))
            return;
        StartHalfSteps();
        // The part is split in two halves, and this schedules the end of the first: a countdown of
        // 20 gives 9 ticks. LogicUpdateJob takes the good when HalfStepEnds reports false.
        settler.ScheduleUpdate(m_cCountdown / 2 - 1);
        return;
    case TaskCode::GO_TO_TARGET:
        settler.m_byFrame = 1;
        StartWalk(settler, m_iTargetPosition, 0);
        return;
    case TaskCode::GO_HOME:
        if (!CheckHome(settler))
            return;
        settler.m_byFrame = 0;
        WalkHome(settler);
        return;
    case TaskCode::WAIT:
        StartWaiting(settler);
        return;
    case TaskCode::GO_TO_DESTINATION_PILE:
        // The carried good chooses the pile, so it has to be set by an earlier part of the list.
        if (CheckHome(settler))
            WalkToHomePile(settler, m_byCarriedGood);
        return;
    case TaskCode::CHECKIN:
        if (!CheckHome(settler))
            return;
        // With the position at 0, a later ClearReserved finds nothing to clear and leaves the
        // cell's flag to whoever sets it next.
        m_iTargetPosition = 0;
        m_byWorking = 0;
        CheckInAtHome(settler);
        return;
    case TaskCode::PLANT:
        if (StartWorking(settler))
            settler.ScheduleUpdate(m_byFrameCount - 1);
        return;
    case TaskCode::WORK_ON_ENTITY:
    case TaskCode::WORK_ON_ENTITY_VIRTUAL:
    {
        if (!CheckHome(settler))
            return;
        int x = 0;
        int y = 0;
        // The object is looked up again on arrival, since it may have gone or been replaced during
        // the walk. Off the map the id is 0, which never counts as a match, even if the stored
        // target is 0 too.
        const int standing = SearchCell(settler, 0, x, y) ? g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)) : 0;
        if (standing != 0 && standing == m_wTargetEntity)
        {
            m_byWorking = 1;
            settler.SetActivity(Activity::WORKING);
            settler.ScheduleUpdate(m_byFrameCount - 1);
            return;
        }
        SettlerTrace("Freeworkerrole: Working entity differs from stored entity! Should not happen! Settler %u, Race %u, Entity %u",
                     unsigned(settler.GetType()), unsigned(settler.GetRace()), unsigned(m_wTargetEntity));
        BackHome(settler);
        return;
    }
    default:
        SettlerTrace("FreeWorkerJob - TakeJob unknown task");
        return;
    }
}

void CFreeWorkerRole::BackHome(CSettler& settler)
{
    // The door becomes the target before the list starts, so a GO_TO_TARGET part in it leads home
    // and not back to the work place.
    m_iTargetPosition = Service<IBuildingWorkService>().GetDoorPosition(m_wHomeBuilding);
    settler.StartTypeJobList(0);
}

void CFreeWorkerRole::ClearReserved() const
{
    // Zero or less means that there is no target position, and so no flag to clear.
    if (m_iTargetPosition <= 0)
        return;
    const int cell = SettlerWorld::CellOf(m_iTargetPosition);
    if (cell >= 0)
        g_WorldManager.ClearFlag(cell, RESERVED_CELL);
}

void CFreeWorkerRole::CheckScheduled(const CSettler& settler, const char* message) const
{
    // A job step may have given the settler another role or ended its work. The role comparison
    // keeps the trace to settlers that still belong to this role but have no update to wake them.
    if (!settler.HasStateFlags(EntityFlag::SCHEDULED) && settler.GetRole() == this)
        SettlerTrace("%s %u", message, unsigned(settler.GetId()));
}

void CFreeWorkerRole::GatherResource(CSettler& settler)
{
    IEntity* target = SettlerWorld::LookUp(m_wTargetEntity);
    // A target that has vanished and one whose good number is out of range both end as 0, so the
    // test below also guards the pointer.
    m_byCarriedGood = uint8_t(target != nullptr ? GoodOrNone(target->GetGoodType()) : 0);
    m_wTargetEntity = 0;
    m_byWorking = 0;
    // The flag must go before the job list moves on, because the cell is found through
    // m_iTargetPosition, which the failure branch overwrites.
    ClearReserved();
    if (m_byCarriedGood != 0)
    {
        target->ApplyWork(1);
        NextJobPart(settler);
    }
    else
    {
        SettlerTrace("FreeworkerRole: Could not get good! Race %d, Type %d", settler.GetRace(), settler.GetType());
        m_iTargetPosition = m_iSavedPosition;
        settler.StartTypeJobList(0);
    }
    CheckScheduled(settler, "LogicUpdateJob - ResourceGather - not registered settler");
}

void CFreeWorkerRole::LogicUpdateJob(CSettler& settler)
{
    // Nothing below may run once the home check has failed, as the settler may no longer be
    // working under this role.
    if (!CheckHome(settler))
        return;
    AdvanceFrame(settler);
    switch (m_byTaskCode)
    {
    case TaskCode::GO_VIRTUAL:
        VirtualWalkStep(settler);
        CheckScheduled(settler, "LogicUpdateJob - GoVirtual - not registered settler");
        return;
    case TaskCode::WORK_VIRTUAL:
    case TaskCode::WORK:
        if (!TimedStep(settler))
            return;
        ClearReserved();
        NextJobPart(settler);
        return;
    case TaskCode::WAIT_VIRTUAL:
        NextJobPart(settler);
        return;
    case TaskCode::GO:
        WalkOn(settler);
        return;
    case TaskCode::PUT_GOOD_VIRTUAL:
    case TaskCode::PUT_GOOD:
        // The good goes into the pile when the halves are over; until then the update only passes
        // from one half to the next.
        if (!HalfStepEnds(settler))
            PutGoodIntoHome(settler, m_byCarriedGood);
        CheckScheduled(settler, "LogicUpdateJob - PutGood - not registered settler ");
        return;
    case TaskCode::GET_GOOD_VIRTUAL:
    case TaskCode::GET_GOOD:
        if (HalfStepEnds(settler))
        {
            CheckScheduled(settler, "LogicUpdateJob - GetGood ready - not registered settler");
            return;
        }
        // If the target has gone, m_byCarriedGood keeps its value and the part still runs to its
        // end. The target loses a point only when it yields a good.
        if (IEntity* target = SettlerWorld::LookUp(m_wTargetEntity))
        {
            m_byCarriedGood = uint8_t(GoodOrNone(target->GetGoodType()));
            if (m_byCarriedGood != 0)
                target->Damage(1);
        }
        settler.ScheduleUpdate(HalfStep());
        CheckScheduled(settler, "LogicUpdateJob - GetGood - not registered settler");
        return;
    case TaskCode::RESOURCE_GATHERING:
    case TaskCode::RESOURCE_GATHERING_VIRTUAL:
        if (TimedStep(settler))
            GatherResource(settler);
        return;
    case TaskCode::PLANT:
    {
        if (!TimedStep(settler))
            return;
        int x = 0;
        int y = 0;
        // Entry 1 gives the planting cell, entry 0 the cell of an object to work on. Off the map
        // nothing is planted, but the job goes on.
        if (SearchCell(settler, 1, x, y))
            DecoObjMgr::Get().CreateObject(x, y, m_wPlantType, 0, false);
        // Zeroed at once, or a later Release would unblock the cells of the object just planted.
        m_wPlantType = 0;
        NextJobPart(settler);
        CheckScheduled(settler, "LogicUpdateJob - Plant - not registered settler ");
        return;
    }
    case TaskCode::WORK_ON_ENTITY:
    case TaskCode::WORK_ON_ENTITY_VIRTUAL:
        if (!TimedStep(settler))
            return;
        // The id is looked up anew because the object may have disappeared during the work; the
        // job list then goes on without doing damage.
        if (IEntity* target = SettlerWorld::LookUp(m_wTargetEntity))
            target->Damage(1);
        ClearReserved();
        NextJobPart(settler);
        CheckScheduled(settler, "LogicUpdateJob - Work - not registered settler");
        return;
    default:
        return;
    }
}

void CFreeWorkerRole::UpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case TaskCode::GO_VIRTUAL:
        ShowVirtualWalk(settler, m_Step);
        return;
    case TaskCode::PUT_GOOD_VIRTUAL:
    case TaskCode::PUT_GOOD:
        ShowPutGoodFrame(settler);
        return;
    case TaskCode::GET_GOOD_VIRTUAL:
    case TaskCode::GET_GOOD:
        ShowGetGoodFrame(settler);
        return;
    default:
        return;
    }
}

bool CFreeWorkerRole::Release(CSettler& settler, int reason)
{
    // Concerns a target on which work has not begun. Once m_byWorking is set, the object is left
    // as it stands.
    if (m_byWorking == 0 && m_wTargetEntity != 0)
    {
        auto* deco = dynamic_cast<IDecoObject*>(SettlerWorld::LookUp(m_wTargetEntity, EntityKind::DECORATION));
        // A decoration that is not static is put back with its place, type and health. For a
        // missing target or one of another kind the cast gives null, and just the id is dropped.
        if (deco != nullptr && !deco->IsStatic())
            DecoObjMgr::Get().ReplaceObject(deco->GetX(), deco->GetY(), deco->GetType(), deco->GetHealth());
        m_wTargetEntity = 0;
        settler.SetStateFlags(EntityFlag::VISIBLE);
    }
    if (m_wPlantType != 0)
    {
        const SSearchEntry* search = GetSettlerSearchEntry(settler.GetRace(), settler.GetType(), 1);
        // SearchCell would start from the settler's cell, but a worker released on its way is not
        // there yet. So the offset is taken from the target: (60, 30) with the entry (2, 1) gives
        // (58, 29).
        const int x = MapPosX(uint32_t(m_iTargetPosition)) - (search != nullptr ? search->m_cDx : 0);
        const int y = MapPosY(uint32_t(m_iTargetPosition)) - (search != nullptr ? search->m_cDy : 0);
        if (SettlerWorld::IsOnMap(x, y))
            DecoObjMgr::Get().UnblockObjectCells(x, y, m_wPlantType);
        m_wPlantType = 0;
    }
    // What the hands hold that is no good is not dropped.
    m_byCarriedGood = uint8_t(GoodOrNone(m_byCarriedGood));
    DropCarriedGood(settler, m_byCarriedGood);
    return ISettlerRole::Release(settler, reason);
}
