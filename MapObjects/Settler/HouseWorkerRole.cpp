/*
 * Runs a settler that works inside its building, where walking is mostly a shift of the draw
 * offset. Events select a job list, TakeJob prepares a part and schedules an update,
 * LogicUpdateJob counts it down and applies the result to piles, patients or vehicles, and
 * NextJobPart moves to the following part. UpdateJob keeps frames and offsets in step with the
 * elapsed ticks. The good being handled is passed along in m_byEntityValue, and the entity being
 * served in m_wTargetEntity.
 */
#include "MapObjects/Settler/HouseWorkerRole.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/MapObjectMgr.h"
#include "MapObjects/Settler/JobInfoMgr.h"
#include "MapObjects/Settler/Settler.h"
#include "MapObjects/Settler/SettlerRoleServices.h"
#include "MapObjects/Settler/SettlerTrace.h"
#include "MapObjects/Settler/SettlerWorld.h"
#include "MapObjects/Settler/VirtualWalk.h"
#include "MapObjects/UnitTypes.h"
#include "Pathing/PathServices.h"
#include "Pathing/WalkingBase.h"
#include "MapObjects/GameInfoRecord.h"

uint32_t CHouseWorkerRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{

namespace Task
{
// Numbers matched against m_byTaskCode. GO_TO_TARGET is the one code here that starts a walk on
// the map; it turns into TaskCode::GO.
constexpr uint8_t GO_VIRTUAL = 0;
constexpr uint8_t WORK_VIRTUAL = 1;
constexpr uint8_t WAIT_VIRTUAL = 2;
constexpr uint8_t PRODUCE_VIRTUAL = 3;
constexpr uint8_t PUT_GOOD_VIRTUAL = 4;
constexpr uint8_t GET_GOOD_VIRTUAL = 5;
constexpr uint8_t GO_TO_TARGET = 10;
constexpr uint8_t CHECKIN = 24;
}  // namespace Task

// Longest wait scheduled in one go; WAIT_VIRTUAL splits longer countdowns into slices of this
// size.
constexpr int MAX_WAIT = 31;

void WriteStep(std::ostream& stream, float value)
{
    const std::streamsize precision = stream.precision(18);
    // Non-finite steps are stored as 0, and the blanks separate the number from its neighbours in
    // the stream.
    stream << ' ' << (std::isfinite(value) ? double(value) : 0.0) << ' ';
    stream.precision(precision);
}

float ReadStep(std::istream& stream)
{
    const double value = ReadFloatToken(stream);
    return std::isfinite(value) ? float(value) : 0.0f;
}
}  // namespace

CHouseWorkerRole::CHouseWorkerRole(std::istream& stream)
    : ISettlerRole(stream)
{
    // Reads in the order Store writes: base part, version, then the X step before the Y step.
    CFieldReader reader(stream);
    reader.Version(VERSION);
    m_fStepX = ReadStep(stream);
    m_fStepY = ReadStep(stream);
}

void CHouseWorkerRole::Store(std::ostream& stream) const
{
    ISettlerRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(VERSION);
    WriteStep(stream, m_fStepX);
    WriteStep(stream, m_fStepY);
}

void CHouseWorkerRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
}

std::unique_ptr<CWalking> CHouseWorkerRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::WORKER, settler.GetPlayer());
}

void CHouseWorkerRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    UpdateEntityGridPos(&settler);
    m_fDrawOffsetX = 0;
    m_fDrawOffsetY = 0;
}

void CHouseWorkerRole::StartList(CSettler& settler, int listId)
{
    // A missing job manager results in a null list, which NextJobPart treats as finished.
    settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), listId) : nullptr,
                       listId);
}

void CHouseWorkerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case 1:
        if (!CheckHome(settler))
            return;
        m_wHomeBuilding = uint16_t(arg[1]);
        SetTargetPos(settler, Service<ISettlerSiteService>().GetDoorPosition(m_wHomeBuilding));
        settler.StartTypeJobList(0);
        return;
    case 3:
        if (!CheckHome(settler))
            return;
        // The event names the job list directly in arg[2], unlike event 1, which uses the settler
        // type's list 0.
        StartList(settler, arg[2]);
        m_wTargetEntity = uint16_t(arg[3]);
        return;
    case 4:
        if (!CheckHome(settler))
            return;
        // Takes the same arguments as event 3, but here the target is in place before the list is
        // set.
        m_wTargetEntity = uint16_t(arg[3]);
        StartList(settler, arg[2]);
        return;
    case 9:
        // The release is passed on at once, whatever task is running, and its result is not used.
        Release(settler, arg[3]);
        return;
    default:
        // A settler that already has an update pending ignores the unknown event; otherwise one is
        // scheduled so that it does not stall.
        if (settler.HasStateFlags(EntityFlag::SCHEDULED))
            return;
        SettlerTrace("ConvertEventIntoGoal HouseWorker - unknown event %u", unsigned(event.m_iType));
        settler.ScheduleUpdate(1);
        return;
    }
}

// Prepares the current part and schedules its first update. CHECKIN schedules none, as it hands
// the settler to the building's service.
void CHouseWorkerRole::TakeJob(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    if (g_pGameInfoRecord != nullptr)
        settler.m_iAnimValue = int32_t(g_pGameInfoRecord->m_uTick);
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_VIRTUAL:
    {
        if (!CheckHome(settler))
            return;
        settler.m_byActivity = Activity::WORKING;
        const SVirtualWalk walk = PlanHouseWorkerWalk(m_fDrawOffsetX, m_fDrawOffsetY, m_sPartX, m_sPartY);
        m_cCountdown = walk.m_cCountdown;
        m_fStepX = walk.m_fStepX;
        m_fStepY = walk.m_fStepY;
        // A zero-length walk gets one tick, so that LogicUpdateJob can still move on to the next
        // part.
        settler.ScheduleUpdate(m_cCountdown > 0 ? SVirtualWalk::TICKS_PER_CELL : 1);
        return;
    }
    case Task::WORK_VIRTUAL:
    case Task::PRODUCE_VIRTUAL:
        if (CheckHome(settler))
            settler.ScheduleUpdate(m_byFrameCount - 1);
        return;
    case Task::WAIT_VIRTUAL:
        if (CheckHome(settler))
            settler.ScheduleUpdate(std::min<int>(m_cCountdown, MAX_WAIT));
        return;
    case Task::PUT_GOOD_VIRTUAL:
        if (!CheckHome(settler))
            return;
        // Starts on the last frame because UpdateJob plays the put-down movement backwards.
        settler.m_byFrame = uint8_t(m_byFrameCount - 1);
        settler.ScheduleUpdate(m_cCountdown / 2);
        return;
    case Task::GET_GOOD_VIRTUAL:
        if (CheckHome(settler))
            settler.ScheduleUpdate(m_cCountdown / 2);
        return;
    case Task::GO_TO_TARGET:
    {
        settler.m_byFrame = 1;
        // The part holds an offset to the target: 100,60 with a part of 2,-1 gives 102,59. The sum
        // is written back, so another part of this kind would start from the shifted position
        // unless the target is set anew.
        const int x = MapPosX(uint32_t(m_iTargetPosition)) + m_sPartX;
        const int y = MapPosY(uint32_t(m_iTargetPosition)) + m_sPartY;
        m_iTargetPosition = int32_t(PackMapPos(x, y));
        settler.SetWalkTarget(m_iTargetPosition, 0);
        m_byTaskCode = TaskCode::GO;
        settler.m_byActivity = Activity::WALKING;
        WalkStep(settler);
        return;
    }
    case TaskCode::WAIT:
        settler.m_byActivity = Activity::IDLE;
        // Two random bits give 0 to 3, so the wait lasts 1 to 4 ticks and idle settlers do not all
        // update together.
        settler.ScheduleUpdate(int((DrawGameRandom() >> 16) & 3) + 1);
        return;
    case Task::CHECKIN:
        if (!CheckHome(settler))
            return;
        settler.m_byActivity = Activity::WORKING;
        // The worker disappears from view on arrival, and its draw offset is reset for the next
        // virtual walk.
        settler.ClearStateFlags(EntityFlag::VISIBLE);
        m_fDrawOffsetX = 0;
        m_fDrawOffsetY = 0;
        Service<ISettlerSiteService>().OnWorkerArrived(m_wHomeBuilding, settler.GetId());
        return;
    default:
        return;
    }
}

// Takes at most one animation cycle off the countdown and returns true once it is used up. A
// countdown of 20 with 8 frames goes to 12, 4 and 0, finishing on the third call. The frame count
// must not be 0, or the countdown would stand still.
bool CHouseWorkerRole::TimedStep(CSettler& settler)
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

void CHouseWorkerRole::LogicUpdateJob(CSettler& settler)
{
    if (!CheckHome(settler))
        return;
    AdvanceFrame(settler);
    ISettlerSiteService& buildings = Service<ISettlerSiteService>();
    const int half = m_byFrameCount / 2;
    switch (m_byTaskCode)
    {
    case Task::GO_VIRTUAL:
        m_cCountdown = int8_t(m_cCountdown - SVirtualWalk::TICKS_PER_CELL);
        if (m_cCountdown <= 0)
            NextJobPart(settler);
        else
            settler.ScheduleUpdate(SVirtualWalk::TICKS_PER_CELL);
        return;
    case Task::WORK_VIRTUAL:
        if (!TimedStep(settler))
            return;
        if (settler.GetType() == SETTLER_HEALER)
        {
            // The patient is looked up when the treatment ends, so one that no longer exists is
            // simply skipped.
            if (IEntity* patient = SettlerWorld::LookUp(m_wTargetEntity, EntityKind::SETTLER))
                patient->Heal(-1);
        }
        NextJobPart(settler);
        return;
    case Task::WAIT_VIRTUAL:
        // A countdown of 70 waits 31, 31 and 8 ticks. The last update takes off a full 31 again
        // and leaves -23, which is why the test is for zero or less.
        m_cCountdown = int8_t(m_cCountdown - MAX_WAIT);
        if (m_cCountdown <= 0)
            NextJobPart(settler);
        else
            settler.ScheduleUpdate(std::min<int>(m_cCountdown, MAX_WAIT));
        return;
    case Task::PRODUCE_VIRTUAL:
    {
        const CEntityTask* part = settler.GetCurrentTask();
        if (part != nullptr)
            m_byFrameCount = std::max<uint8_t>(part->m_byFrameCount, 1);
        if (!TimedStep(settler))
            return;
        // Ids above the highest mark are rejected before the lookup. The good is then added only
        // if the target is still a vehicle or ship.
        const bool known = g_pMapObjectMgr != nullptr && m_wTargetEntity <= g_pMapObjectMgr->GetHighestMark();
        if (known && SettlerWorld::LookUp(m_wTargetEntity, EntityKind::VEHICLE | EntityKind::SHIP) != nullptr)
            Service<ISettlerCargoService>().AddConstructionGood(m_wTargetEntity, m_byEntityValue);
        m_byEntityValue = 0;
        NextJobPart(settler);
        return;
    }
    case Task::PUT_GOOD_VIRTUAL:
        // With 12 frames and a countdown of 12, the first update leaves 6 and stores the good, and
        // the second leaves 0 and ends the part.
        m_cCountdown = int8_t(m_cCountdown - half);
        if (m_cCountdown < half)
        {
            NextJobPart(settler);
            return;
        }
        // A smith's product is asked from the building at the moment of putting it down, replacing
        // any value held so far.
        if (settler.GetType() == SETTLER_SMITH)
            m_byEntityValue = uint8_t(buildings.GetCurrentProduct(m_wHomeBuilding));
        if (const int pile = buildings.GetPileForGood(m_wHomeBuilding, m_byEntityValue))
            Service<ISettlerStockService>().AddGoods(pile, 1);
        m_byEntityValue = 0;
        settler.ScheduleUpdate(half - 1);
        return;
    case Task::GET_GOOD_VIRTUAL:
        m_cCountdown = int8_t(m_cCountdown - half);
        if (m_cCountdown < half)
        {
            NextJobPart(settler);
            return;
        }
        // The good leaves the pile at the midpoint of the movement. m_byEntityValue is kept, and
        // without a pile the movement still plays to its end.
        if (const int pile = buildings.GetPileForGood(m_wHomeBuilding, m_byEntityValue))
            Service<ISettlerStockService>().TakeGoods(pile, 1);
        settler.ScheduleUpdate(half);
        return;
    case TaskCode::GO:
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        return;
    default:
        return;
    }
}

void CHouseWorkerRole::UpdateJob(CSettler& settler)
{
    const int elapsed = m_wElapsedTicks;
    switch (m_byTaskCode)
    {
    case Task::GO_VIRTUAL:
        settler.m_byFrame = AdvanceVirtualWalkFrame(settler.m_byFrame, m_byFrameCount, elapsed);
        AdvanceVirtualWalkOffset(m_fDrawOffsetX, m_fDrawOffsetY, m_fStepX, m_fStepY, elapsed);
        return;
    case Task::PUT_GOOD_VIRTUAL:
        // Clamped at 0 in int arithmetic, since a byte would wrap to a high frame.
        settler.m_byFrame = uint8_t(std::max(settler.m_byFrame - elapsed, 0));
        return;
    case Task::GET_GOOD_VIRTUAL:
    {
        // Holds the last frame until the part ends; with a frame count of 0 the frame stays at 0
        // instead of going negative.
        const int last = m_byFrameCount > 0 ? m_byFrameCount - 1 : 0;
        settler.m_byFrame = uint8_t(std::min(settler.m_byFrame + elapsed, last));
        return;
    }
    default:
        return;
    }
}

void CHouseWorkerRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    const int next = settler.GetJobPart() + 1;
    if (list == nullptr || next >= int(list->size()))
    {
        // At the end of the list the role waits without scheduling an update, so the next job has
        // to come from an event.
        m_byTaskCode = TaskCode::WAIT;
        return;
    }
    settler.SetJobPart(next);
    TakeJob(settler);
}
