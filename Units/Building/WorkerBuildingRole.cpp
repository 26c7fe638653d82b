/*
 * Provides the steps that worker-driven building roles share. StepCycle moves the state from
 * waiting through the delay to ready, and tells the concrete role when it may try a run;
 * SendWorkerOnJob then starts that run. When the worker comes back, the role uses TakeWorkerIn,
 * ParkWorker and StartDelay to register it, hide it and set the next update going. The cycle lives
 * on scheduled updates, so each path must either schedule one or leave that to the worker's
 * return.
 */
#include "Units/Building/WorkerBuildingRole.h"

#include <algorithm>

#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
// Checking the entity kind first is what makes the static_cast valid. Id 0 stands for no settler.
CSettler* FindSettler(int id)
{
    IEntity* entity = g_pMapObjectMgr && id != 0 ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    return entity && entity->GetKind() == EntityKind::SETTLER ? static_cast<CSettler*>(entity) : nullptr;
}
}  // namespace

int IWorkerBuildingRole::GetProductionDelay() const { return m_pInfo ? int(m_pInfo->m_byProductionDelay) : 0; }

bool IWorkerBuildingRole::StepCycle(CBuilding& building, int minimumDelay)
{
    switch (m_byState)
    {
    case WAIT_FOR_WORKER:
        if (RequestWorker(building))
        {
            // No update is scheduled on this path; the worker's arrival has to do that, through
            // StartDelay. The state is already READY by then, so a building without a delay can
            // test for a run at once.
            m_byState = READY;
            m_byCounter = 0;
        }
        else
        {
            building.ScheduleUpdate(WAIT_TICKS);
        }
        return false;
    // The comparison is strict, so a delay of 3 takes five updates: four raise the counter from 0
    // to 4, and the fifth sees 4 > 3 and switches to READY.
    case DELAY:
        // In int: a counter byte at its top must still compare as larger.
        if (int(m_byCounter) > std::max(GetProductionDelay(), minimumDelay))
        {
            m_byCounter = 0;
            m_byState = READY;
            building.ScheduleUpdate(READY_TICKS);
        }
        else
        {
            ++m_byCounter;
            building.ScheduleUpdate(DELAY_PERIOD_TICKS);
        }
        return false;
    case READY:
        return true;
    default:
        return false;
    }
}

void IWorkerBuildingRole::StartDelay(CBuilding& building, int minimumDelay)
{
    if (std::max(GetProductionDelay(), minimumDelay) > 0)
    {
        m_byCounter = 0;
        m_byState = DELAY;
        building.ScheduleUpdate(DELAY_PERIOD_TICKS);
    }
    else
    {
        building.ScheduleUpdate(WAIT_TICKS);
    }
}

void IWorkerBuildingRole::TakeWorkerIn(CBuilding& building, int settlerId)
{
    // Later returns of the worker end here, so the id is kept and the start event is not posted
    // again.
    if (m_bWorkerPresent)
        return;
    m_bWorkerPresent = true;
    m_wWorkerId = uint16_t(settlerId);
    if (building.HasStateFlags(BuildingFlag::WORK))
        building.PostEventToInhabitants(CEntityEvent::Start());
}

void IWorkerBuildingRole::ParkWorker(const CBuilding& building, int settlerId, bool atDoor) const
{
    CSettler* settler = FindSettler(settlerId);
    if (!settler)
        return;
    settler->ClearStateFlags(EntityFlag::VISIBLE);
    settler->SetStateFlags(EntityFlag::HIDDEN);
    settler->m_byFrameExtra = PARKED_ANIMATION;
    if (ISettlerRole* role = settler->GetRole())
    {
        if (!atDoor)
        {
            role->SetDrawOffsets(0, 0);
            return;
        }
        const uint32_t door = uint32_t(building.GetDoorPos());
        const float dx = float(MapPosX(door) - building.GetX());
        const float dy = float(MapPosY(door) - building.GetY());
        // One map row down shifts the picture half a cell left and half a cell down. A door at dx
        // 2, dy 2 gives (2 - 1) * 24 = 24 pixels across and 2 * 24 * 0.5 = 24 down.
        role->SetDrawOffsets((dx - dy * 0.5f) * PARK_CELL_PIXELS, dy * PARK_CELL_PIXELS * 0.5f);
    }
}

bool IWorkerBuildingRole::SendWorkerOnJob(const CBuilding& building, int listIndex) const
{
    const std::vector<uint8_t>& lists = building.GetInfo().m_AnimLists;
    CSettler* worker = FindSettler(m_wWorkerId);
    if (listIndex < 0 || size_t(listIndex) >= lists.size() || !worker)
        return false;
    // listIndex only selects the entry; the byte stored there is the list number that the worker
    // gets.
    worker->PostEvent(CEntityEvent::RunList(lists[size_t(listIndex)], 0));
    return true;
}

int IWorkerBuildingRole::CreateListedPile(const CBuilding& building, const SPilePlace& place)
{
    const int id = g_cPileMgr.CreatePile(building.GetX() + place.m_cX, building.GetY() + place.m_cY, place.m_byGood, 0,
                                         place.m_byType, place.m_byAppearance, place.m_byPatch, place.m_iPixelX,
                                         place.m_iPixelY);
    CPile* pile = PileMgr::GetPile(id);
    if (!pile)
        return 0;
    pile->RegisterWithEntity(building.GetId());
    if (place.m_byPatch == 1)
        pile->ClearStateFlags(EntityFlag::VISIBLE);
    return id;
}
