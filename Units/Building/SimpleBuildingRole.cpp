/*
 * Runs a one-worker building as a cycle of delay, work and return. OnWorkerArrived starts the
 * delay, LogicUpdate lets StepCycle run it down and then hands over to Plant or Heal by building
 * type. When either sends the worker off, no update is booked, and the cycle goes on with the next
 * OnWorkerArrived; otherwise the building books its own next try. The healer keeps two pieces of
 * state between updates: m_byWait, which holds back new calls, and a search cursor into the
 * working area.
 */
#include "Units/Building/SimpleBuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Search/SearchRoutines.h"

uint32_t CSimpleBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// The tasks of a unit that stands idle and may be called to the healer.
constexpr uint8_t TASK_IDLE = 17;
constexpr uint8_t TASK_IDLE_FIGHTER = 27;

// Gives null for id 0, for an id with no entity and for an entity of another kind, so callers can
// pass a stored or map id unchecked. The kind is tested before the cast because entity ids are not
// limited to settlers.
CSettler* FindSettler(int id)
{
    IEntity* entity = g_pMapObjectMgr && id != 0 ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    return entity && entity->GetKind() == EntityKind::SETTLER ? static_cast<CSettler*>(entity) : nullptr;
}
}  // namespace

CSimpleBuildingRole::CSimpleBuildingRole(std::istream& stream) : IWorkerBuildingRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(OWN_VERSION);
    reader.Field(m_byWait);
}

void CSimpleBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(OWN_VERSION);
    writer.Field(m_byWait);
}

// The worker type's work-cell test: its first search entry that has one
// (the forester lists its planting spot third). The healer has none.
void CSimpleBuildingRole::SetCellTest(const CBuilding& building)
{
    // Cleared first, so that the healer, or a worker type without a test, ends up with none
    // instead of keeping an earlier one.
    SetSearchCallback(nullptr);
    if (building.GetBuildingType() == HEALER_HUT || !m_pInfo)
        return;
    const int race = building.GetRace();
    // The entry list ends at the first null entry.
    for (int i = 0; const SSearchEntry* entry = GetSettlerSearchEntry(race, m_pInfo->m_byInhabitant, i); ++i)
    {
        if (TSearchCellTest test = GetSearchTypeInfo(entry->m_bySearchType).m_pTest)
        {
            SetSearchCallback(test);
            return;
        }
    }
}

void CSimpleBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byWait = 0;
    m_byState = WAIT_FOR_WORKER;
    // Has to follow InitBase, since without m_pInfo the test would stay empty.
    SetCellTest(building);
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
}

// The cell test is not among the stored fields, so it is found again here, after BindInfo has
// supplied the inhabitant type it depends on.
void CSimpleBuildingRole::AfterLoad(CBuilding& building)
{
    BindInfo(building);
    SetCellTest(building);
}

bool CSimpleBuildingRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    // A worker that comes back from a job finds the flag already set and keeps its recorded id.
    if (!m_bWorkerPresent)
    {
        m_bWorkerPresent = true;
        m_wWorkerId = uint16_t(settlerId);
    }
    if (building.GetBuildingType() == HEALER_HUT)
    {
        ParkWorker(building, settlerId);
    }
    else if (CSettler* worker = FindSettler(settlerId))
    {
        // The worker stays hidden while it is inside; Plant sets VISIBLE again when it sends the
        // worker out.
        worker->ClearStateFlags(EntityFlag::VISIBLE);
        worker->m_byFrameExtra = PARKED_ANIMATION;
    }
    m_byCounter = 0;
    m_byState = DELAY;
    // A type without a delay still gets an update booked, or the building would stand still after
    // the worker's arrival.
    if (GetProductionDelay() > 0)
    {
        building.ScheduleUpdate(DELAY_PERIOD_TICKS);
    }
    else
    {
        building.ScheduleUpdate(WAIT_TICKS);
        TraceF("WARNING: One of the simple building have no productionDelay\n");
    }
    SetPilesBusy(building, false);
    return true;
}

void CSimpleBuildingRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!m_pInfo)
        BindInfo(building);
    // On false this method books nothing itself; the cycle step has not yet reached the point
    // where work may start.
    if (!StepCycle(building))
        return;
    // A stopped building keeps polling, so it takes up work again soon after the WORK flag comes
    // back.
    if (!m_bWorkerPresent || !building.HasStateFlags(BuildingFlag::WORK))
    {
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    switch (building.GetBuildingType())
    {
    case FORESTER_HUT:
        Plant(building);
        break;
    case HEALER_HUT:
        Heal(building);
        break;
    default:
        building.ScheduleUpdate(WAIT_TICKS);
        break;
    }
}

// Looks for a spot, picks a plant that suits the ground there and sends the worker out with both.
// The cases without a worker, spot or plant book a new try instead.
void CSimpleBuildingRole::Plant(CBuilding& building)
{
    CSettler* worker = FindSettler(m_wWorkerId);
    if (!worker || !SearchWorkTarget(building, 1))
    {
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    const int race = building.GetRace();
    const int type = m_pInfo->m_byInhabitant;
    const SSearchEntry* offsets = GetSettlerSearchEntry(race, type, 1);
    const uint32_t found = uint32_t(m_iSearchTargetPos);
    // The entry's offset is taken off the found position to get the plant's own cell: a find at
    // (50, 40) with offset (1, 0) plants at (49, 40). The event below still carries the found
    // position itself.
    const int x = MapPosX(found) - (offsets ? offsets->m_cDx : 0);
    const int y = MapPosY(found) - (offsets ? offsets->m_cDy : 0);
    // The ground is looked up after the bounds check; a cell off the map counts as no plant.
    const int plant = g_WorldManager.IsInside(x, y)
                          ? GetRandomPlantType(GetSettlerTypeInfo(race, type).m_byOther, race,
                                               g_WorldManager.GetGroundType(g_WorldManager.GetCellIndex(x, y)))
                          : 0;
    if (plant == 0)
    {
        building.ScheduleUpdate(DELAY_PERIOD_TICKS);
        return;
    }
    // Blocked before the worker sets out, so the place is already taken while it walks there.
    DecoObjMgr::Get().BlockObjectCells(x, y, plant);
    // The worker leaves by the door, which takes its id; the building's own
    // cell keeps the building, so that it is still found there.
    worker->PlaceOnMap(building.GetDoorPos());
    worker->SetStateFlags(EntityFlag::VISIBLE);
    worker->PostEvent(CEntityEvent::Plant(plant, m_iSearchTargetPos));
}

// Wounded means health below the maximum. The settler must also be on the building's team, which
// may be another player's, and carry at least one category bit.
bool CSimpleBuildingRole::IsWoundedFriend(const CBuilding& building, int id) const
{
    const CSettler* settler = FindSettler(id);
    return settler && GetPlayerTeam(settler->GetPlayer()) == GetPlayerTeam(building.GetPlayer()) &&
           (settler->GetStateFlags() & EntityFlag::CATEGORY_MASK) != 0 && settler->GetHealth() < settler->GetMaxHealth();
}

// Sends the healer out with the first animation list and the patient's id as target. True means
// the healer is on its way, and Heal then books no update.
bool CSimpleBuildingRole::HealOnFlag(const CBuilding& building)
{
    const int id = g_WorldManager.GetSettlerAt(building.GetFlagCellIndex());
    CSettler* healer = FindSettler(m_wWorkerId);
    const std::vector<uint8_t>& lists = building.GetInfo().m_AnimLists;
    if (!IsWoundedFriend(building, id) || !healer || lists.empty())
        return false;
    // A patient has come, so the rest of the waiting time is dropped.
    m_byWait = 0;
    healer->PostEvent(CEntityEvent::RunList(lists[0], id));
    return true;
}

bool CSimpleBuildingRole::CallWounded(const CBuilding& building)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    // Keeps the ring index inside the spiral table, however large the radius in the building's
    // info is.
    const int radius = std::clamp(m_pInfo->m_iWorkingAreaRadius, 0, CSpiralTable::RING_COUNT - 2);
    const int cells = spiral.GetRingLast(radius) + 1;
    // A reference to the stored cursor, so the changes below last until the next update. It is
    // reset if it lies outside the present area.
    uint16_t& cursor = m_awSearchCursor[0][0];
    if (cursor >= cells)
        cursor = 0;
    const uint32_t centre = uint32_t(building.GetWorkAreaPos());
    const int end = std::min(int(cursor) + HEALER_WINDOW, cells);
    int examined = 0;
    bool called = false;
    for (int i = cursor; i < end && !called; ++i, ++examined)
    {
        const int x = MapPosX(centre) + spiral[i].m_cDx;
        const int y = MapPosY(centre) + spiral[i].m_cDy;
        // Cells off the map are skipped but still use up part of the window, which bounds the work
        // per update.
        if (!g_WorldManager.IsInside(x, y))
            continue;
        const int id = g_WorldManager.GetSettlerAt(x, y);
        CSettler* settler = FindSettler(id);
        const ISettlerRole* role = settler ? settler->GetRole() : nullptr;
        // The role is checked for null before its task is read. Units busy with another task are
        // left alone.
        if (!role || !IsWoundedFriend(building, id) ||
            (role->GetTaskCode() != TASK_IDLE && role->GetTaskCode() != TASK_IDLE_FIGHTER))
            continue;
        // The unit is sent to the flag because that is the cell HealOnFlag looks at.
        settler->PostEvent(CEntityEvent::GoTo(0, building.GetFlagPos()));
        called = true;
    }
    cursor = uint16_t(cursor + examined + 1);
    if (cursor >= cells)
        cursor = 0;
    return called;
}

// The flag is checked before the waiting time, so a patient who turns up during the wait is
// treated at once. After a call m_byWait is 10: ten updates count it down, and the one after may
// call again.
void CSimpleBuildingRole::Heal(CBuilding& building)
{
    if (HealOnFlag(building))
        return;
    if (m_byWait > 0)
    {
        --m_byWait;
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    if (CallWounded(building))
    {
        m_byWait = HEALER_WAIT;
        building.ScheduleUpdate(DELAY_PERIOD_TICKS);
    }
    else
    {
        building.ScheduleUpdate(WAIT_TICKS);
    }
}

void CSimpleBuildingRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
    GetFlagDrawInfo(building, record);
}

void CSimpleBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    // m_pInfo may still be null here, because LogicUpdate refreshes the dialog before it binds the
    // info.
    const uint8_t workArea = m_pInfo && m_pInfo->m_iWorkingAreaRadius > 0 ? 1 : 0;
    if (building.GetBuildingType() == HEALER_HUT)
    {
        CBuildingInfoEx& record = g_cInfoRecords.m_BuildingInfoEx;
        record.Clear();
        record.m_iKind = CBuildingInfoEx::KIND;
        FillDialogHeader(building, record, 0);
        record.m_byWorkAreaButton = workArea;
        Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
        return;
    }
    // The record is shared by the whole program, so it is cleared before it is filled, or values
    // of another building would show through.
    CResourceCollectorInfo& record = g_cInfoRecords.m_ResourceCollectorInfo;
    record.Clear();
    record.m_iKind = CResourceCollectorInfo::KIND;
    FillDialogHeader(building, record, 0);
    record.m_byWorkAreaButton = workArea;
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}
