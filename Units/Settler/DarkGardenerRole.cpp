#include "Units/Settler/DarkGardenerRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"

namespace
{
namespace Task = TaskCode;

constexpr int EVENT_GO_TO = 13;
constexpr uint32_t COMMAND_KEEP_AREA = 4;
// Patrol and queue: a dark gardener takes neither.
constexpr uint32_t COMMAND_PATROL_OR_QUEUE = 3;
constexpr uint8_t REFUSED_FREE = 0x3F;
constexpr uint8_t REFUSED_RESERVED = 0x1F;
constexpr uint8_t ROCK = 0x2;
}  // namespace

CDarkGardenerRole::CDarkGardenerRole(std::istream& stream) : TPersistentRole(stream) { LoadOwnFields(stream); }

CDarkGardenerRole::~CDarkGardenerRole() { GiveUpReservation(); }

void CDarkGardenerRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    settler.SetStateFlags(EntityFlag::BOX_SELECTABLE | SettlerFlag::UNDISGUISED);
    UpdateEntityGridPos(&settler);
    m_iReservedX = -1;
    m_iReservedY = -1;
    m_iCentreX = 0;
    m_iCentreY = 0;
    m_iFailedBands = 0;
    m_iBandStart = 0;
    m_wTargetEntity = 0;
}

bool CDarkGardenerRole::TestCell(int x, int y, bool reserved)
{
    if (!SettlerWorld::IsOnMap(x, y))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    const uint8_t flags = g_WorldManager.GetFlags(cell);
    if (reserved != ((flags & RESERVED_CELL) != 0) || (flags & (reserved ? REFUSED_RESERVED : REFUSED_FREE)) != 0)
        return false;
    if (!reserved && g_WorldManager.GetMovingEntityId(cell) != 0)
        return false;
    return g_WorldManager.GetStaticObjectId(cell) == 0 && (g_WorldManager.GetGroundType(cell) >> 4) != ROCK;
}

void CDarkGardenerRole::GiveUpReservation()
{
    if (m_iReservedX >= 0 && SettlerWorld::IsOnMap(m_iReservedX, m_iReservedY))
        g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(m_iReservedX, m_iReservedY), RESERVED_CELL);
    m_iReservedX = -1;
    m_iReservedY = -1;
}

bool CDarkGardenerRole::Search(CSettler& settler)
{
    const int best = SearchBand(
        settler, BAND_SIZE, [&](int x, int y) { return IsReachable(settler, x, y) && TestCell(x, y, false); },
        [&](int x, int y) { return 4 * ToCentre(x, y) + ToSettler(settler, x, y); });
    if (best < 0)
        return false;
    const SSpiralEntry& entry = CSpiralTable::Get()[best];
    const int x = settler.GetX() + entry.m_cDx;
    const int y = settler.GetY() + entry.m_cDy;
    GiveUpReservation();
    g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), RESERVED_CELL);
    m_iFailedBands = 0;
    m_iBandStart = 0;
    m_iReservedX = x;
    m_iReservedY = y;
    SetTargetXY(settler, x, y);
    return true;
}

void CDarkGardenerRole::RunSearch(CSettler& settler)
{
    if (Search(settler))
    {
        settler.ScheduleUpdate(1);
        return;
    }
    if (FailBand(BAND_SIZE))
    {
        settler.StartDefaultJobList();
        return;
    }
    settler.m_byFrame = 0;
    NextJobPart(settler);
}

void CDarkGardenerRole::ChoosePlanting(CSettler& settler)
{
    GiveUpReservation();
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 1; i <= 6; ++i)
    {
        const int x = settler.GetX() + spiral[i].m_cDx;
        const int y = settler.GetY() + spiral[i].m_cDy;
        if (!TestCell(x, y, false) || !DecoObjMgr::Get().CanPlaceObject(x, y, DARK_MUSHROOM, false, 0))
            continue;
        // Held without its bit: the planting needs it only for this part.
        m_iReservedX = x;
        m_iReservedY = y;
        settler.m_byDirection = uint8_t(GetDirection(x - settler.GetX(), y - settler.GetY()));
        settler.m_byActivity = Activity::WORKING;
        settler.ScheduleUpdate(std::max(1, int(m_cCountdown)));
        return;
    }
    settler.ScheduleUpdate(1);
}

void CDarkGardenerRole::TakeJob(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_POS:
        settler.m_byFrame = 1;
        if (m_sPartX > 0 || m_sPartY > 0)
            SetTargetXY(settler, m_sPartX, m_sPartY);
        m_iTargetPosition += m_sPartY * 65536 + m_sPartX;
        settler.SetWalkTarget(m_iTargetPosition, 0);
        m_byTaskCode = Task::GO;
        settler.m_byActivity = Activity::WALKING;
        WalkStep(settler);
        return;
    case Task::WORK:
        ChoosePlanting(settler);
        return;
    case Task::WAIT:
        settler.m_byActivity = Activity::IDLE;
        settler.ScheduleUpdate(int((GameRandomNext() >> 16) & 15) + 1);
        return;
    case Task::SEARCH:
        RunSearch(settler);
        return;
    default:
        TraceF("DarkGardenerRole - TakeJob unknown task\n");
        return;
    }
}

void CDarkGardenerRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case Task::GO:
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        return;
    case Task::WORK:
        if (m_iReservedX >= 0 && DecoObjMgr::Get().CanPlaceObject(m_iReservedX, m_iReservedY, DARK_MUSHROOM, false, 0))
            DecoObjMgr::Get().AddObject(m_iReservedX, m_iReservedY, DARK_MUSHROOM, 1, true);
        // The planting cell never held its bit: it is forgotten either way, so
        // that no later release clears a bit another settler has set there.
        m_iReservedX = -1;
        m_iReservedY = -1;
        Service<IDarkTribe>().SpreadDarkLand(settler.GetX(), settler.GetY(), false);
        NextJobPart(settler);
        return;
    case Task::SEARCH:
        NextJobPart(settler);
        return;
    default:
        TraceF("DarkGardenerRole: Wrong Task %d for logic update\n", int(m_byTaskCode));
        return;
    }
}

void CDarkGardenerRole::WorkCommand(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    GiveUpReservation();
    if (arg[0] != SettlerCommand::GO_TO)
        return;
    if ((uint32_t(arg[1]) & COMMAND_PATROL_OR_QUEUE) != 0)
    {
        TraceF("CGardenerRole - Either COMMAND_FLAG_QUEUE or COMMAND_FLAG_PATROUILLE got...!\n");
        return;
    }
    const bool keep = (uint32_t(arg[1]) & COMMAND_KEEP_AREA) != 0;
    if (!keep)
        SetArea(arg[2]);
    SetTargetPos(settler, arg[2]);
    StartList(settler, keep ? LIST_KEEP_AREA : LIST_WORK);
}

void CDarkGardenerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case EVENT_GO_TO:
        TraceF("CDarkGardenerRole - NewDestinationEx called from ConvertEventIntoGoal-GO_TO_POS\n");
        GoTo(settler, m_OwnList, arg[2], arg[3], uint32_t(arg[1]));
        return;
    case SettlerEvent::COMMAND:
        WorkCommand(settler, event);
        return;
    default:
        if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
        {
            TraceF("ConvertEventIntoGoal DarkGardenerRole - unknown event %u\n", unsigned(event.m_iType));
            settler.ScheduleUpdate(1);
        }
        return;
    }
}
