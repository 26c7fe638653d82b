/*
 * Runs a gardener that looks for free cells in its area, walks to them, plants dark mushrooms next
 * to them and lets the dark land spread. A command sets the target and the job list; TakeJob then
 * starts the parts of that list, and LogicUpdateJob finishes them and moves on to the next. Both
 * share m_Reserved: the search keeps its target there with the map bit set, while the work part
 * gives that cell back and uses the same pair for a planting cell without a bit.
 */
#include "Units/Settler/DarkGardenerRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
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
// The two masks differ only in bit 0x20. A cell whose flags are just 0x20 fails the free mask but
// passes the reserved one.
constexpr uint8_t REFUSED_FREE = 0x3F;
constexpr uint8_t REFUSED_RESERVED = 0x1F;
constexpr uint8_t ROCK = 0x2;
}  // namespace

CDarkGardenerRole::CDarkGardenerRole(std::istream& stream) : TPersistentRole(stream) { LoadOwnFields(stream); }

// A gardener that goes away while still walking to its searched cell would otherwise leave the
// reserved bit on the map.
CDarkGardenerRole::~CDarkGardenerRole() { m_Reserved.GiveBack(); }

void CDarkGardenerRole::Init(CSettler& settler)
{
    InitArea(settler);
    m_Reserved.Forget();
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
    // The upper four bits of the ground type name its group: 0x20 to 0x2F all give 2 and are
    // refused as rock.
    return g_WorldManager.GetStaticObjectId(cell) == 0 && (g_WorldManager.GetGroundType(cell) >> 4) != ROCK;
}

bool CDarkGardenerRole::Search(CSettler& settler)
{
    // One step of distance from the centre weighs as much as four from the settler: 3 from the
    // centre and 5 from the settler scores 17.
    const int best = SearchBand(
        settler, BAND_SIZE, [&](int x, int y) { return IsReachable(settler, x, y) && TestCell(x, y, false); },
        [&](int x, int y) { return 4 * ToCentre(x, y) + ToSettler(settler, x, y); });
    if (best < 0)
        return false;
    const auto [x, y] = CellOfEntry(settler, best);
    m_Reserved.Take(x, y);
    // A find starts the band count afresh, so the next search begins with the first band again.
    m_iFailedBands = 0;
    m_iBandStart = 0;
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
    // An empty band does not end the work yet: until FailBand reports true, the job list simply
    // goes on to its next part.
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
    // Must come before the pair is overwritten below, or the bit of the searched cell would stay
    // set with nobody left to clear it.
    m_Reserved.GiveBack();
    for (int i = 1; i <= 6; ++i)
    {
        const auto [x, y] = CellOfEntry(settler, i);
        if (!TestCell(x, y, false) || !DecoObjMgr::Get().CanPlaceObject(x, y, DARK_MUSHROOM, false, 0))
            continue;
        // Held without its bit: the planting needs it only for this part.
        m_Reserved.m_iX = x;
        m_Reserved.m_iY = y;
        settler.m_byDirection = uint8_t(GetDirection(x - settler.GetX(), y - settler.GetY()));
        settler.SetActivity(Activity::WORKING);
        settler.ScheduleUpdate(std::max(1, int(m_cCountdown)));
        return;
    }
    // With none of the six cells fit, nothing is held; the update after one tick then plants no
    // mushroom but still darkens the land.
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
        WalkToTarget(settler, true);
        return;
    case Task::WORK:
        ChoosePlanting(settler);
        return;
    case Task::WAIT:
        WaitAWhile(settler);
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
        WalkOn(settler);
        return;
    case Task::WORK:
        // Placement is tested again because the map may have changed during the countdown since
        // ChoosePlanting.
        if (m_Reserved.IsHeld() && DecoObjMgr::Get().CanPlaceObject(m_Reserved.m_iX, m_Reserved.m_iY, DARK_MUSHROOM, false, 0))
            DecoObjMgr::Get().AddObject(m_Reserved.m_iX, m_Reserved.m_iY, DARK_MUSHROOM, 1, true);
        // The planting cell never held its bit: it is forgotten either way, so
        // that no later release clears a bit another settler has set there.
        m_Reserved.Forget();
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
    // Given back before the command is even looked at, so a refused command also ends the
    // reservation.
    m_Reserved.GiveBack();
    if (arg[0] != SettlerCommand::GO_TO)
        return;
    if ((uint32_t(arg[1]) & COMMAND_PATROL_OR_QUEUE) != 0)
    {
        TraceF("CGardenerRole - Either COMMAND_FLAG_QUEUE or COMMAND_FLAG_PATROUILLE got...!\n");
        return;
    }
    // Flags of 4 keep the old area and only set the target; 0 also moves the area to the target; 5
    // was already refused above.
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
        WakeOnUnknownEvent(settler, "ConvertEventIntoGoal DarkGardenerRole - unknown event %u\n", event.m_iType);
        return;
    }
}
