/*
 * Runs a farm's cycle: once StepCycle lets an update through, it looks for a ripe plant, then for
 * a spot to sow, and sends the worker out for the first it finds. No update is scheduled here for
 * the trip; OnWorkerArrived takes the worker back in and starts the wait before the next round.
 * The output pile carries PILE_BUSY from the sending out until that return. Both searches share
 * one search function, so each sets its own before it looks.
 */
#include "Units/Building/FarmBuildingRole.h"

#include "BaseLib/TraceF.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CFarmBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

void CFarmBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byState = WAIT_FOR_WORKER;
    m_bWorkerPresent = false;
    CreateOutputPile(building, true);
    UseSearchFunction(building, HARVEST_ENTRY);
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
}

void CFarmBuildingRole::SetPilesBusy(CBuilding&, bool on)
{
    CPile* pile = PileMgr::GetPile(m_wOutputPile);
    if (!pile)
        return;
    if (on)
        pile->SetStateFlags(PILE_BUSY);
    else
        pile->ClearStateFlags(PILE_BUSY);
}

bool CFarmBuildingRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    m_bWorkerPresent = true;
    // An id that is already set is kept; SendOut finds the worker by it.
    if (m_wWorkerId == 0)
        m_wWorkerId = uint16_t(settlerId);
    if (IEntity* entity = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(settlerId) : nullptr)
    {
        entity->ClearStateFlags(EntityFlag::VISIBLE);
        if (entity->GetKind() == EntityKind::SETTLER)
            static_cast<CSettler*>(entity)->m_byFrameExtra = PARKED_ANIMATION;
    }
    if (GetProductionDelay() > 0)
    {
        StartDelay(building);
    }
    else
    {
        // Without a delay the farm rests one period after every return.
        m_byState = DELAY;
        building.ScheduleUpdate(WAIT_TICKS);
        TraceF("WARNING: One of the farm building have no productionDelay\n");
    }
    SetPilesBusy(building, false);
    return true;
}

bool CFarmBuildingRole::Harvest(CBuilding& building)
{
    // Sow leaves its own search function behind, so the harvest entry has to be chosen again each
    // time.
    UseSearchFunction(building, HARVEST_ENTRY);
    // A full or vanished pile ends the harvest before any search, and LogicUpdate then goes on to
    // Sow.
    if (GoodsOnPile() >= PILE_LIMIT || !SearchWorkTarget(building, 0))
        return false;
    SendOut(building, CEntityEvent::Gather(m_wSearchTarget, m_iSearchTargetPos));
    SetPilesBusy(building, true);
    return true;
}

bool CFarmBuildingRole::Sow(CBuilding& building)
{
    UseSearchFunction(building, SOW_ENTRY);
    if (!SearchWorkTarget(building, 1))
        return false;
    // The plant stands where the worker plants: the spot less the worker
    // type's planting offsets.
    const int race = building.GetRace();
    const int worker = m_pInfo->m_byInhabitant;
    const SSearchEntry* offsets = GetSettlerSearchEntry(race, worker, 1);
    const uint32_t spot = uint32_t(m_iSearchTargetPos);
    // With the spot at (50, 40) and offsets (1, -2) the plant stands at (49, 42); without an entry
    // it stands on the spot itself.
    const int x = MapPosX(spot) - (offsets ? offsets->m_cDx : 0);
    const int y = MapPosY(spot) - (offsets ? offsets->m_cDy : 0);
    if (!g_WorldManager.IsInside(x, y))
        return false;
    const int plant = GetRandomPlantType(GetSettlerTypeInfo(race, worker).m_byOther, race,
                                         g_WorldManager.GetGroundType(g_WorldManager.GetCellIndex(x, y)));
    // No plant for the ground: nothing is blocked and nobody goes.
    if (plant == 0)
        return false;
    // The cells are blocked before the worker leaves, so they are taken while it is still walking.
    // The event names the worker's spot, not the plant's cell.
    DecoObjMgr::Get().BlockObjectCells(x, y, plant);
    SendOut(building, CEntityEvent::Plant(plant, m_iSearchTargetPos));
    SetPilesBusy(building, true);
    return true;
}

void CFarmBuildingRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!m_pInfo)
        BindInfo(building);
    if (!StepCycle(building))
        return;
    if (m_bWorkerPresent && building.HasStateFlags(BuildingFlag::WORK) && (Harvest(building) || Sow(building)))
        return;
    // Reached without a worker, without the work flag or when neither search sent anyone out;
    // without this call the farm would not try again.
    building.ScheduleUpdate(WAIT_TICKS);
}

void CFarmBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    const CPile* pile = PileMgr::GetPile(m_wOutputPile);
    // Reserved goods are left out: 5 lying with 2 reserved show as 3.
    SendDialog(building, refresh, 0, pile ? pile->GetAmount() - pile->GetReserved() : 0);
}
