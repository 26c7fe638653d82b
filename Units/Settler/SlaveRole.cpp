/*
 * Drives an enslaved settler through its work. Events pick a target and one of the type's job
 * lists, TakeJob starts the current part, scheduled updates carry on the walk or look for the next
 * cell, and UpdateJob only moves the picture frame. The cell being worked is held twice, in
 * m_iWorkX and m_iWorkY and as a RESERVED_CELL flag on the map, so the two must change together:
 * FindWorkCell sets both and ReleaseWorkCell clears both.
 */
#include "Units/Settler/SlaveRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Pathing/WalkingBase.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldObjects/Search/SearchRoutines.h"

namespace
{
namespace Task = TaskCode;

constexpr int EVENT_GO_TO_WORK_AREA = 1;
constexpr int EVENT_GO_TO_DOOR = 2;
constexpr int EVENT_ORDERED_TO_ENTITY = 3;
constexpr int EVENT_LOOK_FOR_WORK = 5;
constexpr int EVENT_HAND_OVER = 9;
// Numbers a future event, not an entity event, so it does not clash with the 9 above.
constexpr int FUTURE_MAKE_CARRIER = 9;
constexpr int HAND_OVER_DELAY = 4;
constexpr uint8_t TASK_GO_TO_POS_ROUGHLY = 33;
constexpr uint32_t WALK_ROUGHLY = 0x2000;
constexpr uint8_t WORK_DIRECTION = 5;
constexpr int16_t ANIMATION_SS_WALK = 301;
// The draw's upper half above this lets a cell qualify: seven in eight.
constexpr uint32_t CELL_DRAW_FLOOR = 0x1FFF;

int PosX(int32_t position) { return MapPosX(uint32_t(position)); }
int PosY(int32_t position) { return MapPosY(uint32_t(position)); }
}  // namespace

CSlaveRole::CSlaveRole(std::istream& stream) : TPersistentRole(stream) { LoadOwnFields(stream); }

// The flag on the map outlives the role, so it has to be cleared here or the cell would stay
// reserved.
CSlaveRole::~CSlaveRole() { ReleaseWorkCell(); }

const CJobList& CSlaveRole::HandOverList()
{
    // SetJobList is handed the address of this list, so it is built once and kept for the rest of
    // the run.
    static const CJobList s_List = [] {
        CEntityTask part;
        part.m_byTask = Task::IDLE;
        part.m_sJob = ANIMATION_SS_WALK;
        part.m_byFrameCount = 1;
        part.m_bVisible = true;
        part.m_bForward = true;
        return CJobList{part};
    }();
    return s_List;
}

int CSlaveRole::LastEntryOfRadius(int radius)
{
    if (radius <= 0)
        return 0;
    return CSpiralTable::Get().GetRingLast(std::min(radius, CSpiralTable::RING_COUNT - 1));
}

void CSlaveRole::AfterLoad(CSettler& settler) { UpdateEntityGridPos(&settler); }

std::unique_ptr<CWalking> CSlaveRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
}

void CSlaveRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    // A negative x is the mark for no reserved cell.
    m_iWorkX = -1;
    m_iWorkY = -1;
    m_iScanIndex = 0;
    UpdateEntityGridPos(&settler);
}

bool CSlaveRole::IsAwaitingWork() const { return m_wHomeBuilding == 0 && m_byTaskCode != Task::IDLE; }

void CSlaveRole::ReleaseWorkCell()
{
    if (m_iWorkX < 0)
        return;
    if (SettlerWorld::IsOnMap(m_iWorkX, m_iWorkY))
        g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(m_iWorkX, m_iWorkY), RESERVED_CELL);
    m_iWorkX = -1;
    m_iWorkY = -1;
}

// Looks at no more than ENTRIES_PER_SEARCH spiral entries a call and goes on from m_iScanIndex
// next time, so false may mean only that this slice held nothing. A cell held before is given up
// first, even if nothing new is found. On success the walk target is set but no job part is
// started; that is left to the caller.
bool CSlaveRole::FindWorkCell(CSettler& settler)
{
    ReleaseWorkCell();
    int32_t centre = 0;
    int radius = 0;
    int workerType = 0;
    if (m_wHomeBuilding == 0 || !Service<IBuildingWorkService>().GetWorkArea(m_wHomeBuilding, centre, radius, workerType))
        return false;
    const SSearchEntry* search = GetSettlerSearchEntry(settler.GetRace(), workerType, 0);
    const TSearchCellTest accepts = search ? GetSearchTypeInfo(search->m_bySearchType).m_pTest : nullptr;
    const int last = LastEntryOfRadius(radius);
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int looked = 0; looked < ENTRIES_PER_SEARCH; ++looked)
    {
        if (m_iScanIndex > last)
        {
            m_iScanIndex = 0;
            return false;
        }
        const SSpiralEntry& entry = spiral[m_iScanIndex++];
        const int x = settler.GetX() + entry.m_cDx;
        const int y = settler.GetY() + entry.m_cDy;
        // The spiral runs round the slave but the radius is measured from the work area's centre,
        // so the distance needs its own check. The cell below must be on the map as well, because
        // the slave stands there.
        if (!SettlerWorld::IsOnMap(x, y) || !SettlerWorld::IsOnMap(x, y + 1) ||
            GetHexDistance(x - PosX(centre), y - PosY(centre)) > radius)
            continue;
        const int below = g_WorldManager.GetCellIndex(x, y + 1);
        if (g_WorldManager.HasFlag(below, RESERVED_CELL) || accepts == nullptr || accepts(x, y, 0) == 0)
            continue;
        // Drawn only for a cell that passed every other test.
        if (GameRandomDraw() <= CELL_DRAW_FLOOR)
            continue;
        // Keeps the standing cell, not the accepted one: accepting (10, 20) reserves and walks to
        // (10, 21), and the release clears that same flag.
        m_iWorkX = x;
        m_iWorkY = y + 1;
        g_WorldManager.SetFlag(below, RESERVED_CELL);
        m_iTargetPosition = int32_t(PackMapPos(x, y + 1));
        settler.SetWalkTarget(m_iTargetPosition, WORK_CELL_WALK);
        return true;
    }
    return false;
}

// Overwrites the task code with GO so that later updates continue the walk; whatever depends on
// the part's own code must be worked out before the call.
void CSlaveRole::Walk(CSettler& settler, int32_t position, uint32_t flags)
{
    settler.m_byFrame = 1;
    settler.SetWalkTarget(position, flags);
    m_byTaskCode = Task::GO;
    settler.SetActivity(Activity::WALKING);
    WalkStep(settler);
}

void CSlaveRole::RestartList(CSettler& settler)
{
    settler.SetJobPart(0);
    TakeJob(settler);
}

void CSlaveRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    if (list == nullptr || list->empty())
        return;
    const int part = settler.GetJobPart() + 1;
    settler.SetJobPart(part >= int(list->size()) ? 0 : part);
    TakeJob(settler);
}

void CSlaveRole::TakeJob(CSettler& settler)
{
    // The switch works on the copied part, so this comes first; with no current task it sees the
    // previous code.
    if (const CEntityTask* part = settler.GetCurrentTask())
        CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_POS:
    case TASK_GO_TO_POS_ROUGHLY:
        // The part's offset is added to the stored target and written back: target (40, 50) with
        // offset (2, -1) becomes (42, 49), and a later part of this kind starts from there.
        m_iTargetPosition = int32_t(PackMapPos(PosX(m_iTargetPosition) + m_sPartX, PosY(m_iTargetPosition) + m_sPartY));
        Walk(settler, m_iTargetPosition, m_byTaskCode == TASK_GO_TO_POS_ROUGHLY ? WALK_ROUGHLY : 0u);
        return;
    case Task::GO_HOME:
        Walk(settler, m_iSavedPosition, 0);
        return;
    case Task::WORK:
        // No cell is reserved, so no work starts; the task code stays WORK and the next update
        // searches for one.
        if (m_iWorkX < 0)
        {
            settler.ScheduleUpdate(1);
            return;
        }
        settler.m_byDirection = WORK_DIRECTION;
        settler.SetActivity(Activity::WORKING);
        settler.ScheduleUpdate(WAIT_TICKS);
        return;
    case Task::WAIT:
        settler.SetActivity(Activity::IDLE);
        settler.ScheduleUpdate(WAIT_TICKS);
        return;
    case Task::CHECKIN:
        if (m_wHomeBuilding == 0)
        {
            Release(settler, -1);
            return;
        }
        SetDrawOffsets(0, 0);
        m_iTargetPosition = 0;
        settler.SetActivity(Activity::WORKING);
        Service<IBuildingWorkService>().OnWorkerArrived(m_wHomeBuilding, settler.GetId());
        return;
    case Task::WORK_ON_ENTITY:
        settler.StartTypeJobList(2);
        return;
    default:
        TraceF("SlaveRole - TakeJob unknown task\n");
        return;
    }
}

void CSlaveRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case Task::WAIT_VIRTUAL:
        if (FindWorkCell(settler))
            RestartList(settler);
        else
            settler.ScheduleUpdate(WAIT_TICKS);
        return;
    case Task::GO:
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        return;
    case Task::WORK:
        ReleaseWorkCell();
        if (FindWorkCell(settler))
        {
            // Together with the step inside NextJobPart this passes over one part: from part 1 of
            // 4, a found cell leads to part 3 and a failed search to part 2.
            settler.SetJobPart(settler.GetJobPart() + 1);
            NextJobPart(settler);
            return;
        }
        NextJobPart(settler);
        settler.ScheduleUpdate(1);
        return;
    default:
        return;
    }
}

void CSlaveRole::UpdateJob(CSettler& settler)
{
    // At least 1, as the remainder below would otherwise divide by zero.
    const int frames = std::max(1, int(m_byFrameCount));
    switch (m_byTaskCode)
    {
    case Task::RESOURCE_GATHERING:
    case Task::WORK:
        settler.m_byFrame = uint8_t((m_wElapsedTicks + settler.m_byFrame) % frames);
        return;
    case Task::PUT_GOOD:
        settler.m_byFrame = uint8_t(settler.m_byFrame - m_wElapsedTicks);
        return;
    case Task::GET_GOOD:
    {
        const int frame = settler.m_byFrame + m_wElapsedTicks;
        // Falls back to 0 past the end instead of keeping the overshoot: frame 6 plus 3 ticks of 8
        // frames gives 0, where the remainder above gives 1.
        settler.m_byFrame = uint8_t(frame >= frames ? 0 : frame);
        return;
    }
    default:
        return;
    }
}

bool CSlaveRole::Release(CSettler& settler, int)
{
    ReleaseWorkCell();
    if (m_wHomeBuilding != 0)
    {
        // The link is cleared before the call, so if ReleaseHelper leads back here the home is not
        // released twice.
        const int home = m_wHomeBuilding;
        m_wHomeBuilding = 0;
        Service<IDarkTribe>().ReleaseHelper(home, settler.GetId());
    }
    return false;
}

void CSlaveRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case EVENT_GO_TO_WORK_AREA:
    {
        ReleaseWorkCell();
        int32_t centre = 0;
        int radius = 0;
        int workerType = 0;
        if (m_wHomeBuilding == 0 || !Service<IBuildingWorkService>().GetWorkArea(m_wHomeBuilding, centre, radius, workerType))
        {
            Release(settler, -1);
            return;
        }
        SetTargetPos(settler, centre);
        settler.StartTypeJobList(1);
        return;
    }
    case EVENT_GO_TO_DOOR:
        if (m_wHomeBuilding == 0)
        {
            Release(settler, -1);
            return;
        }
        SetTargetPos(settler, Service<IBuildingWorkService>().GetDoorPosition(m_wHomeBuilding));
        settler.StartTypeJobList(0);
        return;
    case EVENT_ORDERED_TO_ENTITY:
        m_iTargetPosition = arg[3];
        SetTarget(arg[2]);
        settler.StartTypeJobList(1);
        return;
    case EVENT_LOOK_FOR_WORK:
        // The task is tested first because FindWorkCell gives up the present cell: a slave that is
        // not waiting must keep its own.
        if (m_byTaskCode == Task::WAIT && FindWorkCell(settler))
            RestartList(settler);
        settler.ScheduleUpdate(1);
        return;
    case EVENT_HAND_OVER:
        Release(settler, -1);
        if (arg[2] < 1)
        {
            Service<IDarkTribe>().AssignSlavedSettler(settler.GetId());
            return;
        }
        // The slave stays on the one-part list until the future event, posted with argument 2,
        // comes due.
        settler.SetJobList(&HandOverList(), -1);
        settler.SetActivity(Activity::WORKING);
        if (g_pFutureEvents != nullptr)
            g_pFutureEvents->PostEvent(FUTURE_MAKE_CARRIER, HAND_OVER_DELAY, settler.GetId(), arg[2], 0);
        return;
    default:
        // An event the role does not know is marked on the settler, and its job is left as it was.
        settler.SetStateFlags(REFUSED_EVENT_FLAG);
        return;
    }
}
