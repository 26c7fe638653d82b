/*
 * Lets a settler look for mushrooms and dark land around an area centre and work on what it finds.
 * RunSearch tests one band of cells at a time; a hit is reserved, becomes the walk target and
 * starts the matching job list. On arrival TakeJob tests the cell again, and LogicUpdateJob
 * completes the work and frees the reservation. Two things outlive a single call and must be given
 * back when work is broken off: the reserved cell in m_Reserved and the mushroom's own instance in
 * m_wTargetEntity.
 */
#include "Units/Settler/GardenerRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/IDecoObject.h"

namespace
{
namespace Task = TaskCode;

constexpr int EVENT_GO_TO = 13;
constexpr uint32_t COMMAND_KEEP_AREA = 4;
constexpr uint8_t BLOCKED_CELL = 0x01;
constexpr uint8_t DARK_LAND = 0x04;
constexpr uint32_t RIPE = 0x02000000;  // state bit 25 of a mushroom

// A ripe shared mushroom stands at the cell.
const IDecoObject* SharedMushroomAt(int x, int y)
{
    if (!SettlerWorld::IsOnMap(x, y))
        return nullptr;
    const IEntity* entity = SettlerWorld::LookUp(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)),
                                                 EntityKind::DECORATION);
    const auto* object = static_cast<const IDecoObject*>(entity);
    if (object == nullptr || !object->HasStateFlags(RIPE) || !DecoType::IsMushroom(object->GetType()) ||
        !object->IsStatic())
        return nullptr;
    return object;
}
}  // namespace

CGardenerRole::CGardenerRole(std::istream& stream) : TPersistentRole(stream) { LoadOwnFields(stream); }

// A role destroyed on its way to a cell must not leave that cell reserved, or later searches would
// pass it over.
CGardenerRole::~CGardenerRole() { m_Reserved.GiveBack(); }

void CGardenerRole::Init(CSettler& settler)
{
    InitArea(settler);
    m_Reserved.Forget();
    m_wTargetEntity = 0;
}

bool CGardenerRole::TestCell(int x, int y, int kind, bool reserved)
{
    if (!SettlerWorld::IsOnMap(x, y))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    const uint8_t flags = g_WorldManager.GetFlags(cell);
    // A search asks for cells that nobody has reserved, while the test on arrival asks for one
    // that still is. The caller's flag says which of the two is wanted.
    if (reserved != ((flags & RESERVED_CELL) != 0))
        return false;
    switch (kind)
    {
    case SEARCH_MUSHROOM:
        // The cell tested is where the gardener stands, and the mushroom is diagonally beside it:
        // from (10, 10) it is looked for at (11, 9).
        return SharedMushroomAt(x + 1, y - 1) != nullptr;
    case SEARCH_DARK_LAND:
        // On arrival the gardener itself may be the moving entity in the cell, so that test
        // applies to searches alone.
        if ((flags & BLOCKED_CELL) != 0 || (!reserved && g_WorldManager.GetMovingEntityId(cell) != 0))
            return false;
        return (flags & DARK_LAND) != 0;
    default:
        TraceF("GardernerRole: Unknown Searchtype %d\n", kind);
        return false;
    }
}

void CGardenerRole::ClearReservationAt(const CSettler& settler)
{
    // Clears the flag under the settler's feet, so it is meant for a gardener that has reached its
    // reserved cell. The record is then dropped, as the flag needs no second clearing.
    if (SettlerWorld::IsOnMap(settler.GetX(), settler.GetY()))
        g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(settler.GetX(), settler.GetY()), RESERVED_CELL);
    m_Reserved.Forget();
}

void CGardenerRole::RestoreTargetObject()
{
    const IEntity* target = SettlerWorld::LookUp(m_wTargetEntity, EntityKind::DECORATION);
    // Only an instance of its own is turned back, with the health it has now. A static object or a
    // missing one needs nothing, and the id is zeroed either way.
    if (target != nullptr && !static_cast<const IDecoObject*>(target)->IsStatic())
        DecoObjMgr::Get().ReplaceObject(target->GetX(), target->GetY(), target->GetType(), target->GetHealth());
    m_wTargetEntity = 0;
}

bool CGardenerRole::Release(CSettler& settler, int reason)
{
    RestoreTargetObject();
    return ISelectableSettlerRole::Release(settler, reason);
}

bool CGardenerRole::Search(CSettler& settler, int kind)
{
    const int best = SearchBand(
        settler, BAND_SIZE,
        [&](int x, int y) { return IsReachable(settler, x, y) && TestCell(x, y, kind, false); },
        [&](int x, int y) { return ToCentre(x, y) + 2 * ToSettler(settler, x, y); });
    if (best < 0)
        return false;
    const auto [x, y] = CellOfEntry(settler, best);
    // Reserved before the walk starts, so that another gardener's search rejects the cell in the
    // meantime.
    m_Reserved.Take(x, y);
    // A hit resets the band state, and the next search begins again at the first band.
    m_iFailedBands = 0;
    m_iBandStart = 0;
    SetTargetXY(settler, x, y);
    StartList(settler, kind == SEARCH_MUSHROOM ? LIST_MUSHROOM : LIST_DARK_LAND);
    return true;
}

void CGardenerRole::RunSearch(CSettler& settler)
{
    // Dark land is tried only when this band holds no mushroom.
    if (Search(settler, SEARCH_MUSHROOM) || Search(settler, SEARCH_DARK_LAND))
        return;
    // True ends the search with the default job list. Otherwise the settler waits one tick, and
    // LogicUpdateJob moves on through the job list.
    if (FailBand(BAND_SIZE))
    {
        settler.StartDefaultJobList();
        return;
    }
    settler.m_byFrame = 0;
    settler.ScheduleUpdate(1);
}

void CGardenerRole::StartMushroomWork(CSettler& settler)
{
    const int x = settler.GetX();
    const int y = settler.GetY();
    if (TestCell(x, y, SEARCH_MUSHROOM, true))
    {
        settler.SetActivity(Activity::WORKING);
        settler.ScheduleUpdate(std::max(1, int(m_cCountdown)));
        if (SharedMushroomAt(x + 1, y - 1) != nullptr)
            if (const int copy = DecoObjMgr::Get().MakeOwnInstance(x + 1, y - 1); copy > 0)
            {
                m_wTargetEntity = uint16_t(copy);
                return;
            }
    }
    if (m_Reserved.IsHeld())
    {
        ClearReservationAt(settler);
        TraceF("GardenerRole: Funghi disappeared! This should not happen!\n");
    }
    NextJobPart(settler);
}

void CGardenerRole::TakeJob(CSettler& settler)
{
    // An unfinished walk to a commanded position comes before the job list, so no part is copied
    // while it is resumed.
    if (ResumeGoToPos(settler))
        return;
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_TARGET:
        WalkToTarget(settler, true);
        return;
    case Task::RESOURCE_GATHERING:
        StartMushroomWork(settler);
        return;
    case Task::WORK:
        // The land is tested again because it may have changed during the walk; if it no longer
        // fits, the part is skipped.
        if (TestCell(settler.GetX(), settler.GetY(), SEARCH_DARK_LAND, true))
        {
            settler.SetActivity(Activity::WORKING);
            settler.ScheduleUpdate(std::max(1, int(m_cCountdown)));
            return;
        }
        NextJobPart(settler);
        return;
    case Task::WAIT:
        WaitAWhile(settler);
        return;
    case Task::CHECKIN:
        // The home field holds a vehicle's id here, not a building's.
        Service<IVehicleService>().OnPassengerArrived(m_wHomeBuilding, settler.GetId());
        return;
    case Task::SEARCH:
        RunSearch(settler);
        return;
    default:
        TraceF("GardenerRole - TakeJob unknown task\n");
        return;
    }
}

void CGardenerRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case Task::GO:
        WalkOn(settler);
        return;
    case Task::RESOURCE_GATHERING:
        if (IEntity* target = SettlerWorld::LookUp(m_wTargetEntity, EntityKind::DECORATION))
        {
            // The damage must come before the id is zeroed. With the id gone, a later
            // RestoreTargetObject cannot put back a mushroom that was already gathered.
            target->Damage(1);
            ClearReservationAt(settler);
        }
        m_wTargetEntity = 0;
        NextJobPart(settler);
        return;
    case Task::WORK:
        ClearReservationAt(settler);
        Service<IDarkTribe>().MakeLandGreen(settler.GetX(), settler.GetY(), settler.GetPlayer());
        NextJobPart(settler);
        return;
    case Task::SEARCH:
        NextJobPart(settler);
        return;
    default:
        TraceF("GardenerRole - LogicUpdate unknown task\n");
        return;
    }
}

void CGardenerRole::WorkCommand(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    m_Reserved.GiveBack();
    if (arg[0] != SettlerCommand::GO_TO || TryBoardFerry(settler, event))
        return;
    RestoreTargetObject();
    m_Reserved.GiveBack();
    // Argument 1 is a set of bits: 5 contains the 4 and keeps the old area, 3 does not and moves
    // the centre to the commanded position. The job list is chosen to match.
    const bool keep = (uint32_t(arg[1]) & COMMAND_KEEP_AREA) != 0;
    if (!keep)
        SetArea(arg[2]);
    // Set before the list starts, since its walk part reads the target.
    SetTargetPos(settler, arg[2]);
    StartList(settler, keep ? LIST_KEEP_AREA : LIST_MUSHROOM);
}

void CGardenerRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::STOP:
        Stop(settler, arg[1]);
        return;
    case EVENT_GO_TO:
        TraceF("CGardenerRole - NewDestinationEx called from ConvertEventIntoGoal-GO_TO_POS\n");
        GoTo(settler, m_OwnList, arg[2], arg[3], uint32_t(arg[1]));
        return;
    case SettlerEvent::COMMAND:
        WorkCommand(settler, event);
        return;
    case SettlerEvent::BOARD_VEHICLE:
        BoardVehicle(settler, arg[1]);
        return;
    case SettlerEvent::LEAVE_VEHICLE:
        m_wHomeBuilding = 0;
        PlaceOffVehicle(settler, arg[2]);
        m_byTaskCode = Task::IDLE;
        Service<IGameSession>().OnAIEvent(AI_FREE, settler.GetPlayer(), settler.GetId(), m_wHomeBuilding);
        return;
    default:
        WakeOnUnknownEvent(settler, "ConvertEventIntoGoal GardenerRole - unknown event %u\n", event.m_iType);
        return;
    }
}
