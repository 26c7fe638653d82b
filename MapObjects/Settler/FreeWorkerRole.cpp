/*
 * Runs a settler that leaves its building to gather, plant or work on map entities and to carry
 * goods. Events choose a job list; TakeJob sets up the current part and schedules an update,
 * LogicUpdateJob counts the part down and applies its effect, and NextJobPart steps on and calls
 * TakeJob again. UpdateJob advances frames and draw offsets by the elapsed ticks. Target entity,
 * target position, plant type and carried good are shared between parts, so what one part stores a
 * later one uses, and Release gives back what is still held.
 */
#include "MapObjects/Settler/FreeWorkerRole.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "MapObjects/Deco/DecoObjMgr.h"
#include "MapObjects/Deco/IDecoObject.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/GameInfoRecord.h"
#include "MapObjects/Settler/JobInfoMgr.h"
#include "MapObjects/Settler/Settler.h"
#include "MapObjects/Settler/SettlerRoleServices.h"
#include "MapObjects/Settler/SettlerServices.h"
#include "MapObjects/Settler/SettlerTrace.h"
#include "MapObjects/Settler/SettlerTypeInfo.h"
#include "MapObjects/Settler/SettlerWorld.h"
#include "MapObjects/Settler/VirtualWalk.h"
#include "MapObjects/SpiralTable.h"
#include "MapObjects/UnitTypes.h"
#include "MapObjects/WorldManager.h"
#include "Pathing/WalkingBase.h"

uint32_t CFreeWorkerRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
namespace Task
{
// These codes are matched against m_byTaskCode by number. GO_VIRTUAL shifts the draw offset and
// leaves the map position alone, whereas the GO_TO codes and GO_HOME are turned into TaskCode::GO
// and really walk. The virtual and plain forms of putting and getting goods share one case in each
// switch.
constexpr uint8_t GO_VIRTUAL = 0;
constexpr uint8_t WORK_VIRTUAL = 1;
constexpr uint8_t WAIT_VIRTUAL = 2;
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
}  // namespace Task

// Cell flag that ClearReserved takes off the target cell when the work there is finished.
constexpr uint8_t RESERVED_CELL = 0x20;
constexpr int FIRST_NO_GOOD = 38;
// Compared with the settler's animation id in TakeJob, not with a job list id.
constexpr int FISHING_JOB = 76;
constexpr int FACING_ENTRIES = 19;

// Maps ids outside the goods range to 0, the value for empty hands: 37 stays 37, 38 becomes 0.
int GoodOrNone(int good) { return good >= FIRST_NO_GOOD ? 0 : good; }

void WriteStep(std::ostream& stream, float value)
{
    // Eighteen significant digits are enough for a float to survive the round trip. The old
    // precision is restored because the same stream carries the other fields.
    const std::streamsize precision = stream.precision(18);
    // Infinity and NaN are written as 0, and the blanks on both sides keep the number a separate
    // token for ReadStep.
    stream << ' ' << (std::isfinite(value) ? double(value) : 0.0) << ' ';
    stream.precision(precision);
}

float ReadStep(std::istream& stream)
{
    const double value = ReadFloatToken(stream);
    return std::isfinite(value) ? float(value) : 0.0f;
}
}  // namespace

CFreeWorkerRole::CFreeWorkerRole(std::istream& stream)
    : ISettlerRole(stream)
{
    // The read order must mirror Store exactly: base part, version, good, working flag, both
    // steps, plant type. The steps bypass the field reader because they have their own text form.
    CFieldReader reader(stream);
    reader.Version(VERSION);
    reader.Field(m_byCarriedGood);
    reader.Field(m_byWorking);
    m_fStepX = ReadStep(stream);
    m_fStepY = ReadStep(stream);
    reader.Field(m_wPlantType);
}

void CFreeWorkerRole::Store(std::ostream& stream) const
{
    ISettlerRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(VERSION);
    writer.Field(m_byCarriedGood);
    writer.Field(m_byWorking);
    WriteStep(stream, m_fStepX);
    WriteStep(stream, m_fStepY);
    writer.Field(m_wPlantType);
}

void CFreeWorkerRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
}

std::unique_ptr<CWalking> CFreeWorkerRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::WORKER, settler.GetPlayer());
}

void CFreeWorkerRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    UpdateEntityGridPos(&settler);
    m_fDrawOffsetX = 0;
    m_fDrawOffsetY = 0;
    m_byCarriedGood = 0;
    // While this is 0, Release still puts a targeted decoration back.
    m_byWorking = 0;
}

void CFreeWorkerRole::StartList(CSettler& settler, int listId)
{
    // Without a job manager the list is null but the id is still passed on; NextJobPart treats a
    // null list as finished.
    settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), listId) : nullptr,
                       listId);
}

// Finds the cell that an entry of the settler type's search table refers to. The offsets are
// subtracted: a settler at 50,40 with an entry of 1,-1 gets 49,41. Without an entry it is the
// settler's own cell. x and y are written even when the result is false, so test the result before
// using them.
bool CFreeWorkerRole::SearchCell(const CSettler& settler, int entry, int& x, int& y) const
{
    const SSearchEntry* search = GetSettlerSearchEntry(settler.GetRace(), settler.GetType(), entry);
    x = settler.GetX() - (search != nullptr ? search->m_cDx : 0);
    y = settler.GetY() - (search != nullptr ? search->m_cDy : 0);
    return SettlerWorld::IsOnMap(x, y);
}

void CFreeWorkerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case 1:
        // The new home is stored before CheckHome, so the check already runs with it in place.
        m_wHomeBuilding = uint16_t(arg[1]);
        if (!CheckHome(settler))
            return;
        SetTargetPos(settler, Service<ISettlerSiteService>().GetDoorPosition(m_wHomeBuilding));
        settler.StartTypeJobList(0);
        return;
    case 5:
        if (!CheckHome(settler))
            return;
        m_iTargetPosition = arg[3];
        // Fishers and waterworkers work on a position, so for them the entity argument is ignored.
        if (settler.GetType() != SETTLER_FISHER && settler.GetType() != SETTLER_WATERWORKER)
            m_wTargetEntity = uint16_t(arg[2]);
        settler.StartTypeJobList(1);
        return;
    case 6:
        if (!CheckHome(settler))
            return;
        // The object type sits in the low 16 bits. Until planting is done, a nonzero m_wPlantType
        // also tells Release that there are object cells to unblock.
        m_wPlantType = uint16_t(arg[2] & 0xFFFF);
        m_iTargetPosition = arg[3];
        settler.StartTypeJobList(2);
        return;
    case 9:
        // A release takes effect while the settler waits. During another task, or if Release
        // returns false, the settler is merely kept scheduled so that it does not stall.
        if (m_byTaskCode == TaskCode::WAIT && Release(settler, arg[3]))
            return;
        if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
            settler.ScheduleUpdate(1);
        return;
    default:
        if (settler.HasStateFlags(EntityFlag::SCHEDULED))
            return;
        SettlerTrace("ConvertEventIntoGoal FreeWorkerRole - unknown event %u", unsigned(event.m_iType));
        settler.ScheduleUpdate(1);
        return;
    }
}

// Starts a real walk. The task code is replaced by GO, so later updates continue the walk instead
// of repeating the part that began it.
void CFreeWorkerRole::WalkTo(CSettler& settler, int32_t position, uint32_t flags)
{
    settler.SetWalkTarget(position, flags);
    m_byTaskCode = TaskCode::GO;
    settler.m_byActivity = Activity::WALKING;
    WalkStep(settler);
}

// Turns the settler towards the first nearby cell with a matching resource, or failing that
// towards matching ground. If neither is found the direction becomes 0.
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
        // Ground 0 to 8 or 96 to 111 matches. Each hit overwrites the one before, so the last
        // matching spiral entry provides the fallback.
        if (ground <= 8 || (ground >> 4) == 6)
            water = spiral[i].m_byDirection;
        const int resource = g_WorldManager.GetResource(cell);
        // High nibble zero and low nibble nonzero means values 1 to 15: 0x05 matches, 0x00 and
        // 0x15 do not.
        if ((resource >> 4) == 0 && (resource & 0x0F) != 0)
        {
            settler.m_byDirection = spiral[i].m_byDirection;
            return;
        }
    }
    settler.m_byDirection = uint8_t(water);
}

// Sets up the current job part and, for timed parts, schedules the first LogicUpdateJob. Without a
// current part nothing changes and nothing is scheduled.
void CFreeWorkerRole::TakeJob(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    if (g_pGameInfoRecord != nullptr)
        settler.m_iAnimValue = int32_t(g_pGameInfoRecord->m_uTick);
    // The part has to be copied before the switch, since the cases work on the role's own fields.
    CopyJobPart(settler, *part);
    ISettlerSiteService& buildings = Service<ISettlerSiteService>();
    switch (m_byTaskCode)
    {
    case Task::GO_VIRTUAL:
    {
        if (!CheckHome(settler))
            return;
        settler.m_byActivity = Activity::WORKING;
        const SVirtualWalk walk = PlanFreeWorkerWalk(m_fDrawOffsetX, m_fDrawOffsetY, m_sPartX, m_sPartY);
        m_cCountdown = walk.m_cCountdown;
        m_fStepX = walk.m_fStepX;
        m_fStepY = walk.m_fStepY;
        // A walk with no distance left still needs one update, because LogicUpdateJob is what
        // moves on to the next part.
        settler.ScheduleUpdate(m_cCountdown > 0 ? SVirtualWalk::TICKS_PER_CELL : 1);
        return;
    }
    case Task::WORK_VIRTUAL:
    case Task::WAIT_VIRTUAL:
    case Task::RESOURCE_GATHERING:
    case Task::WORK:
    case Task::RESOURCE_GATHERING_VIRTUAL:
        if (!CheckHome(settler))
            return;
        settler.m_byActivity = Activity::WORKING;
        // The first update comes one tick before the frames run out, but never sooner than one
        // tick: 12 frames give 11, and 0 or 1 frames give 1.
        settler.ScheduleUpdate(m_byFrameCount < 2 ? 1 : m_byFrameCount - 1);
        if (settler.GetType() == SETTLER_FISHER && settler.m_wAnimation == FISHING_JOB)
            FaceWater(settler);
        return;
    case Task::PUT_GOOD_VIRTUAL:
    case Task::PUT_GOOD:
        if (!CheckHome(settler))
            return;
        settler.m_byActivity = Activity::WORKING;
        // Putting down plays backwards: it starts on the last frame and UpdateJob counts down to
        // 0.
        settler.m_byFrame = uint8_t(m_byFrameCount - 1);
        settler.ScheduleUpdate(m_cCountdown / 2);
        return;
    case Task::GET_GOOD_VIRTUAL:
    case Task::GET_GOOD:
        if (!CheckHome(settler))
            return;
        settler.m_byActivity = Activity::WORKING;
        settler.ScheduleUpdate(m_cCountdown / 2 - 1);
        return;
    case Task::GO_TO_TARGET:
        settler.m_byFrame = 1;
        WalkTo(settler, m_iTargetPosition, 0);
        return;
    case Task::GO_HOME:
        if (!CheckHome(settler))
            return;
        settler.m_byFrame = 0;
        WalkTo(settler, buildings.GetDoorPosition(m_wHomeBuilding), 0);
        return;
    case TaskCode::WAIT:
        settler.m_byActivity = Activity::IDLE;
        settler.ScheduleUpdate(1);
        return;
    case Task::GO_TO_DESTINATION_PILE:
    {
        if (!CheckHome(settler))
            return;
        // The pile depends on the good in hand, so a part that picks one up must have run before.
        // If no pile is found the settler walks to the door.
        IEntity* pile = SettlerWorld::LookUp(buildings.GetPileForGood(m_wHomeBuilding, m_byCarriedGood), EntityKind::PILE);
        WalkTo(settler, pile != nullptr ? pile->GetPosition() : buildings.GetDoorPosition(m_wHomeBuilding), WalkFlag::APPROACH);
        return;
    }
    case Task::CHECKIN:
        if (!CheckHome(settler))
            return;
        m_fDrawOffsetX = 0;
        m_fDrawOffsetY = 0;
        // Position 0 means no target, which makes a later ClearReserved do nothing.
        m_iTargetPosition = 0;
        m_byWorking = 0;
        settler.m_byActivity = Activity::WORKING;
        // No update is scheduled here; the building's service takes over from this call.
        buildings.OnWorkerArrived(m_wHomeBuilding, settler.GetId());
        return;
    case Task::PLANT:
        if (!CheckHome(settler))
            return;
        settler.m_byActivity = Activity::WORKING;
        settler.ScheduleUpdate(m_byFrameCount - 1);
        return;
    case Task::WORK_ON_ENTITY:
    case Task::WORK_ON_ENTITY_VIRTUAL:
    {
        if (!CheckHome(settler))
            return;
        int x = 0;
        int y = 0;
        // The entity may have changed while the settler was walking, so the static object on the
        // cell from search entry 0 must still be the stored target. An off-map cell counts as 0
        // and fails the test.
        const int standing = SearchCell(settler, 0, x, y) ? g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)) : 0;
        if (standing != 0 && standing == m_wTargetEntity)
        {
            // From here on Release no longer puts the target decoration back.
            m_byWorking = 1;
            settler.m_byActivity = Activity::WORKING;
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
    m_iTargetPosition = Service<ISettlerSiteService>().GetDoorPosition(m_wHomeBuilding);
    settler.StartTypeJobList(0);
}

// Uses up one animation cycle of the countdown and returns true when none is left. With a
// countdown of 30 and 12 frames, the calls leave 18, then 6, then 0; the first two schedule 12
// more ticks and the third returns true.
bool CFreeWorkerRole::TimedStep(CSettler& settler)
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

// Lifts the reservation from the target cell. Call it before anything that changes
// m_iTargetPosition, or the flag stays on the old cell.
void CFreeWorkerRole::ClearReserved() const
{
    if (m_iTargetPosition <= 0)
        return;
    const int cell = SettlerWorld::CellOf(m_iTargetPosition);
    if (cell >= 0)
        g_WorldManager.ClearFlag(cell, RESERVED_CELL);
}

void CFreeWorkerRole::CheckScheduled(const CSettler& settler, const char* message) const
{
    // After a job step the settler may already have a different role, and then the missing update
    // is not this role's concern.
    if (!settler.HasStateFlags(EntityFlag::SCHEDULED) && settler.GetRole() == this)
        SettlerTrace("%s %u", message, unsigned(settler.GetId()));
}

void CFreeWorkerRole::GatherResource(CSettler& settler)
{
    IEntity* target = SettlerWorld::LookUp(m_wTargetEntity);
    // The good type is read before ApplyWork is called on the target. A missing target and an id
    // of 38 or more both give 0, so a nonzero good below also proves that target is not null.
    m_byCarriedGood = uint8_t(target != nullptr ? GoodOrNone(target->GetGoodType()) : 0);
    m_wTargetEntity = 0;
    m_byWorking = 0;
    ClearReserved();
    if (m_byCarriedGood != 0)
    {
        target->ApplyWork(1);
        NextJobPart(settler);
    }
    else
    {
        SettlerTrace("FreeworkerRole: Could not get good! Race %d, Type %d", settler.GetRace(), settler.GetType());
        // With nothing gathered the rest of the list makes no sense, so the settler returns to its
        // saved position through list 0.
        m_iTargetPosition = m_iSavedPosition;
        settler.StartTypeJobList(0);
    }
    CheckScheduled(settler, "LogicUpdateJob - ResourceGather - not registered settler");
}

// Runs when a scheduled update is due. A case must schedule the next update, move to the next part
// or go on walking, or the settler gets no further step from here.
void CFreeWorkerRole::LogicUpdateJob(CSettler& settler)
{
    if (!CheckHome(settler))
        return;
    AdvanceFrame(settler);
    const int half = m_byFrameCount / 2;
    switch (m_byTaskCode)
    {
    case Task::GO_VIRTUAL:
        // A walk worth three cells of ticks takes three updates: two schedule another cell and the
        // third starts the next part.
        m_cCountdown = int8_t(m_cCountdown - SVirtualWalk::TICKS_PER_CELL);
        if (m_cCountdown <= 0)
            NextJobPart(settler);
        else
            settler.ScheduleUpdate(SVirtualWalk::TICKS_PER_CELL);
        CheckScheduled(settler, "LogicUpdateJob - GoVirtual - not registered settler");
        return;
    case Task::WORK_VIRTUAL:
    case Task::WORK:
        if (!TimedStep(settler))
            return;
        // Must come before NextJobPart, which may enter CHECKIN at once and reset the target
        // position.
        ClearReserved();
        NextJobPart(settler);
        return;
    case Task::WAIT_VIRTUAL:
        NextJobPart(settler);
        return;
    case TaskCode::GO:
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        return;
    case Task::PUT_GOOD_VIRTUAL:
    case Task::PUT_GOOD:
        // The part has two halves. With 12 frames and a countdown of 12, the first update leaves 6
        // and delivers the good, and the second leaves 0 and ends the part.
        m_cCountdown = int8_t(m_cCountdown - half);
        if (m_cCountdown < half)
        {
            NextJobPart(settler);
        }
        else
        {
            if (const int pile = Service<ISettlerSiteService>().GetPileForGood(m_wHomeBuilding, m_byCarriedGood))
                Service<ISettlerStockService>().AddGoods(pile, 1);
            // The hands are emptied whether or not a pile was found.
            m_byCarriedGood = 0;
            settler.ScheduleUpdate(half - 1);
        }
        CheckScheduled(settler, "LogicUpdateJob - PutGood - not registered settler ");
        return;
    case Task::GET_GOOD_VIRTUAL:
    case Task::GET_GOOD:
        // Same halving as for putting down: the good is taken at the midpoint, and the second
        // update ends the part.
        m_cCountdown = int8_t(m_cCountdown - half);
        if (m_cCountdown < half)
        {
            NextJobPart(settler);
            CheckScheduled(settler, "LogicUpdateJob - GetGood ready - not registered settler");
            return;
        }
        if (IEntity* target = SettlerWorld::LookUp(m_wTargetEntity))
        {
            m_byCarriedGood = uint8_t(GoodOrNone(target->GetGoodType()));
            // The target is damaged only if it really yields a good.
            if (m_byCarriedGood != 0)
                target->Damage(1);
        }
        settler.ScheduleUpdate(half);
        CheckScheduled(settler, "LogicUpdateJob - GetGood - not registered settler");
        return;
    case Task::RESOURCE_GATHERING:
    case Task::RESOURCE_GATHERING_VIRTUAL:
        if (TimedStep(settler))
            GatherResource(settler);
        return;
    case Task::PLANT:
    {
        if (!TimedStep(settler))
            return;
        int x = 0;
        int y = 0;
        if (SearchCell(settler, 1, x, y))
            DecoObjMgr::Get().CreateObject(x, y, m_wPlantType, 0, false);
        // Cleared before the next part so that a later Release does not unblock the cells of the
        // object just planted.
        m_wPlantType = 0;
        NextJobPart(settler);
        CheckScheduled(settler, "LogicUpdateJob - Plant - not registered settler ");
        return;
    }
    case Task::WORK_ON_ENTITY:
    case Task::WORK_ON_ENTITY_VIRTUAL:
        if (!TimedStep(settler))
            return;
        // The target id is kept after the blow, since a gathering part later in the list reads its
        // good from it.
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

// Moves what is drawn between logic updates; countdown and task code are not touched here.
void CFreeWorkerRole::UpdateJob(CSettler& settler)
{
    const int elapsed = m_wElapsedTicks;
    switch (m_byTaskCode)
    {
    case Task::GO_VIRTUAL:
        settler.m_byFrame = AdvanceVirtualWalkFrame(settler.m_byFrame, m_byFrameCount, elapsed);
        AdvanceVirtualWalkOffset(m_fDrawOffsetX, m_fDrawOffsetY, m_fStepX, m_fStepY, elapsed);
        return;
    case Task::PUT_GOOD_VIRTUAL:
    case Task::PUT_GOOD:
        // The sum is done in int and clamped at 0, as a byte would wrap around: frame 2 after 5
        // ticks gives 0, not 253.
        settler.m_byFrame = uint8_t(std::max(settler.m_byFrame - elapsed, 0));
        return;
    case Task::GET_GOOD_VIRTUAL:
    case Task::GET_GOOD:
    {
        const int last = m_byFrameCount > 0 ? m_byFrameCount - 1 : 0;
        settler.m_byFrame = uint8_t(std::min(settler.m_byFrame + elapsed, last));
        return;
    }
    default:
        return;
    }
}

void CFreeWorkerRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    const int next = settler.GetJobPart() + 1;
    // With four parts, part 3 is the last: next is 4 and the role waits. No update is scheduled,
    // so an event has to start the next job.
    if (list == nullptr || next >= int(list->size()))
    {
        m_byTaskCode = TaskCode::WAIT;
        return;
    }
    settler.SetJobPart(next);
    TakeJob(settler);
}

// Gives back what the unfinished job holds, then lets the base class complete the release and
// decide the result.
bool CFreeWorkerRole::Release(CSettler& settler, int reason)
{
    if (m_byWorking == 0 && m_wTargetEntity != 0)
    {
        // A decoration that has not been worked on and is not static is replaced by one of the
        // same type and health at the same place.
        auto* deco = dynamic_cast<IDecoObject*>(SettlerWorld::LookUp(m_wTargetEntity, EntityKind::DECORATION));
        if (deco != nullptr && !deco->IsStatic())
            DecoObjMgr::Get().ReplaceObject(deco->GetX(), deco->GetY(), deco->GetType(), deco->GetHealth());
        m_wTargetEntity = 0;
        settler.SetStateFlags(EntityFlag::VISIBLE);
    }
    if (m_wPlantType != 0)
    {
        const SSearchEntry* search = GetSettlerSearchEntry(settler.GetRace(), settler.GetType(), 1);
        // Same offset as SearchCell with entry 1, but taken from the target position, because the
        // settler may still be on its way there.
        const int x = MapPosX(uint32_t(m_iTargetPosition)) - (search != nullptr ? search->m_cDx : 0);
        const int y = MapPosY(uint32_t(m_iTargetPosition)) - (search != nullptr ? search->m_cDy : 0);
        if (SettlerWorld::IsOnMap(x, y))
            DecoObjMgr::Get().UnblockObjectCells(x, y, m_wPlantType);
        m_wPlantType = 0;
    }
    // Goods 1 to 37 are dropped where the settler stands, so that they are not lost with the role.
    if (m_byCarriedGood != 0 && m_byCarriedGood < FIRST_NO_GOOD)
        Service<ISettlerPileService>().DropGoods(settler.GetX(), settler.GetY(), m_byCarriedGood, 1);
    m_byCarriedGood = 0;
    return ISettlerRole::Release(settler, reason);
}
