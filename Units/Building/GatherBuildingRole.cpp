/*
 * Runs the cycle of a building whose single worker fetches goods. Init makes the output pile and
 * schedules the first update; LogicUpdate waits until StepCycle allows a trip, finds a target and
 * sends the worker out with an event. No update is scheduled for the trip itself: OnWorkerArrived
 * hides the worker again and starts the delay before the next one. A search leaves its result in
 * m_wSearchTarget and m_iSearchTargetPos, and these choose the event. The pile helpers, SendOut
 * and SendDialog also serve the farm role.
 */
#include "Units/Building/GatherBuildingRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/BlockQueries.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldObjects/Search/SearchRoutines.h"

uint32_t CGatherBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// The flag-layer bit of a cell a worker is on its way to.
constexpr uint8_t CELL_TAKEN = 0x20;
// An animal the hunter may go for: one of these state flags.
constexpr uint32_t HUNTABLE_TARGET = EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE;
}  // namespace

CGatherBuildingRole::CGatherBuildingRole(std::istream& stream) : IWorkerBuildingRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(OWN_VERSION);
    reader.Field(m_wOutputPile);
}

void CGatherBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(OWN_VERSION);
    // The pile's id is the one field this class saves; the search function is not saved, so
    // AfterLoad sets it again.
    writer.Field(m_wOutputPile);
}

void CGatherBuildingRole::UseSearchFunction(const CBuilding& building, int entry)
{
    // Without bound type info the lookup uses inhabitant 0, and where no entry is found the search
    // function becomes null.
    const SSearchEntry* search = GetSettlerSearchEntry(building.GetRace(), m_pInfo ? m_pInfo->m_byInhabitant : 0, entry);
    SetSearchCallback(search ? GetSearchTypeInfo(search->m_bySearchType).m_pTest : nullptr);
}

void CGatherBuildingRole::CreateOutputPile(CBuilding& building, bool withDrawing)
{
    // The id is set again only at the very end, so it stays 0 when the type has no pile or none
    // could be made. The type info must be bound before this call.
    m_wOutputPile = 0;
    if (m_pInfo->m_byPileNumber == 0)
        return;
    // The place is an offset from the building: for a building at (100, 60) an offset of (-2, 3)
    // puts the pile at (98, 63).
    const SPilePlace& place = m_pInfo->m_aPile[0];
    const int id = withDrawing
                       ? g_cPileMgr.CreatePile(building.GetX() + place.m_cX, building.GetY() + place.m_cY, place.m_byGood, 0,
                                               place.m_byType, place.m_byAppearance, place.m_byPatch, place.m_iPixelX,
                                               place.m_iPixelY)
                       : g_cPileMgr.CreatePile(building.GetX() + place.m_cX, building.GetY() + place.m_cY, place.m_byGood, 0,
                                               place.m_byType, 0, 0, 0, 0);
    CPile* pile = PileMgr::GetPile(id);
    if (!pile)
        return;
    pile->RegisterWithEntity(building.GetId());
    // A pile that the building's own picture shows is not drawn again.
    if (withDrawing && place.m_byPatch != 0)
        pile->ClearStateFlags(EntityFlag::VISIBLE);
    m_wOutputPile = uint16_t(id);
}

void CGatherBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byState = WAIT_FOR_WORKER;
    m_bWorkerPresent = false;
    CreateOutputPile(building, false);
    UseSearchFunction(building, 0);
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
}

void CGatherBuildingRole::AfterLoad(CBuilding& building)
{
    // This has to come first, because UseSearchFunction reads the inhabitant from the type info.
    BindInfo(building);
    UseSearchFunction(building, 0);
}

bool CGatherBuildingRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    m_bWorkerPresent = true;
    m_wWorkerId = uint16_t(settlerId);
    if (IEntity* worker = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(settlerId) : nullptr)
        worker->ClearStateFlags(EntityFlag::VISIBLE);
    StartDelay(building);
    return true;
}

int CGatherBuildingRole::GoodsOnPile() const
{
    const CPile* pile = PileMgr::GetPile(m_wOutputPile);
    return pile && !pile->IsKilled() ? pile->GetAmount() : PILE_LIMIT;
}

bool CGatherBuildingRole::FindGame(const CBuilding& building)
{
    const uint32_t centre = uint32_t(building.GetWorkAreaPos());
    const int32_t at = FindNearestAnimalInSector(MapPosX(centre), MapPosY(centre), m_pInfo->m_iWorkingAreaRadius,
                                                 building.GetEcoSectorId(), true);
    if (at < 0)
        return false;
    const int x = MapPosX(uint32_t(at)), y = MapPosY(uint32_t(at));
    const int id = g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y));
    const IEntity* animal = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    // The search gives only a position, so the animal is looked up through its cell; one of the
    // two flags is enough.
    if (!animal || (animal->GetStateFlags() & HUNTABLE_TARGET) == 0)
        return false;
    // Both results are written only after every check has passed, so a failed hunt leaves the
    // zeros that LogicUpdate put there.
    m_wSearchTarget = uint16_t(id);
    m_iSearchTargetPos = at;
    return true;
}

void CGatherBuildingRole::SendOut(const CBuilding&, const CEntityEvent& event) const
{
    if (IEntity* worker = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(m_wWorkerId) : nullptr)
    {
        worker->SetStateFlags(EntityFlag::VISIBLE);
        worker->PostEvent(event);
    }
}

void CGatherBuildingRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!m_pInfo)
        BindInfo(building);
    if (!StepCycle(building))
        return;
    // Cleared before each search, so that a target left from the last trip cannot choose the event
    // below.
    m_wSearchTarget = 0;
    m_iSearchTargetPos = 0;
    bool found = false;
    // With 7 goods on the pile a trip can still start; with 8 there is no search and the building
    // rests for WAIT_TICKS.
    if (m_bWorkerPresent && building.HasStateFlags(BuildingFlag::WORK) && GoodsOnPile() < PILE_LIMIT)
        found = building.GetBuildingType() == HUNTER_HUT ? FindGame(building) : SearchWorkTarget(building, 0);
    if (!found)
    {
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    // The worker's return starts the next cycle.
    const uint32_t target = uint32_t(m_iSearchTargetPos);
    const int x = MapPosX(target), y = MapPosY(target);
    if (g_WorldManager.IsInside(x, y))
        g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), CELL_TAKEN);
    // A target id other than 0 is gathered; a search that yields only a position leaves the id at
    // 0, and the worker gets a Plant event with plant 0 for that spot.
    SendOut(building, m_wSearchTarget != 0 ? CEntityEvent::Gather(m_wSearchTarget, m_iSearchTargetPos)
                                           : CEntityEvent::Plant(0, m_iSearchTargetPos));
}

void CGatherBuildingRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
    GetFlagDrawInfo(building, record);
}

void CGatherBuildingRole::SendDialog(CBuilding& building, bool refresh, uint8_t slider, int goods) const
{
    CResourceCollectorInfo& record = g_cInfoRecords.m_ResourceCollectorInfo;
    // The record is shared by the buildings that use this dialog, so it is emptied first to keep
    // another building's values out.
    record.Clear();
    record.m_iKind = CResourceCollectorInfo::KIND;
    FillDialogHeader(building, record, slider);
    record.m_byWorkAreaButton = 1;
    const CPile* pile = PileMgr::GetPile(m_wOutputPile);
    record.m_Good = SInfoPair{uint8_t(pile ? pile->GetGood() : 0), uint8_t(goods)};
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

void CGatherBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    const CPile* pile = PileMgr::GetPile(m_wOutputPile);
    // Counts reserved goods as well, unlike the farm's dialog: 5 lying with 2 reserved show as 5.
    SendDialog(building, refresh, CBuildingInfo::NO_SLIDER, pile ? pile->GetAmount() : 0);
}
