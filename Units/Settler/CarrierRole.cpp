/*
 * Runs a settler that hauls goods between piles, loads or boards vehicles and turns into other
 * settler types. ConvertEventIntoGoal maps an event to a target and a job list, TakeJob starts
 * each part of that list, LogicUpdateJob finishes the timed parts, and NextJobPart moves on or
 * ends the job through Release. The links, the carried good and the conversion type hold the state
 * between these calls, and most events are obeyed only if the matching links were set before. A
 * conversion or a release can replace this role, so code after either must check the result before
 * touching members.
 */
#include "Units/Settler/CarrierRole.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/LinkKinds.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IStatistic.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/SpiralTable.h"
#include "Pathing/PathServices.h"
#include "Pathing/WalkingBase.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{

namespace Task
{
constexpr uint8_t GO_TO_TARGET = 10;
constexpr uint8_t WORK = 16;
constexpr uint8_t GO_TO_SOURCE_PILE = 18;
constexpr uint8_t GO_TO_DESTINATION_PILE = 19;
constexpr uint8_t GET_GOOD_CHANGE_JOB = 20;
constexpr uint8_t PUT_GOOD = 21;
constexpr uint8_t GET_GOOD = 22;
constexpr uint8_t LOAD_GOOD = 23;
constexpr uint8_t CHECKIN = 24;
constexpr uint8_t CHANGE_JOB = 26;
constexpr uint8_t GO_TO_TARGET_ROUGHLY = 37;
constexpr uint8_t CHANGE_TYPE_AT_BARRACKS = 38;
constexpr uint8_t CHANGE_JOB_COME_TO_WORK = 39;
}  // namespace Task

constexpr uint32_t FLAG_HOME = 0x20;
constexpr uint32_t FLAG_WALKING_BACK = 0x200;
constexpr uint32_t FLAG_13 = 0x2000;
constexpr uint32_t FLAG_16 = 0x10000;
constexpr uint32_t FLAG_BOARDING = 0x100000;
constexpr uint32_t VEHICLE_ACCEPTS = 0x3000000;  // state bits 24 and 25 of a vehicle
constexpr int BARRACKS_LAST_RING = 16;
constexpr int AI_BOARDED = 18;
constexpr int AI_LEFT_VEHICLE = 21;

// An odd countdown rounds down: 15 gives 7, so a GET_GOOD part waits 6 ticks for its first half.
int Half(int8_t countdown) { return countdown / 2; }

int PackedX(int32_t position) { return MapPosX(uint32_t(position)); }
int PackedY(int32_t position) { return MapPosY(uint32_t(position)); }

int GoodOf(int pileId)
{
    IEntity* pile = SettlerWorld::LookUp(pileId, EntityKind::PILE);
    return pile != nullptr ? pile->GetGoodType() : 0;
}
}  // namespace

uint16_t CCarrierRole::DrawIdleLimit()
{
    // The remainder is 0 to 299, so the limit lies between 300 and 599 and carriers do not all
    // begin their idle lists together.
    return uint16_t(300 + (DrawGameRandom() >> 16) % 300);
}

CCarrierRole::CCarrierRole()
    : m_wIdleLimit(DrawIdleLimit())
{
}

CCarrierRole::CCarrierRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CCarrierRole::AfterLoad(CSettler& settler)
{
    UpdateEntityGridPos(&settler);
}

std::unique_ptr<CWalking> CCarrierRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::WORKER, settler.GetPlayer());
}

void CCarrierRole::Init(CSettler& settler)
{
    m_wOwnerId = settler.GetId();
    m_byCarriedGood = 0;
    m_byConversionType = 0;
    m_wDestination = 0;
    m_wLink3 = 0;
    m_wLink4 = 0;
    m_wHomeBuilding = 0;
    m_wSecondLink = 0;
    UpdateEntityGridPos(&settler);
    settler.ClearStateFlags(FLAG_WALKING_BACK | FLAG_13 | FLAG_16);
    const int sector = SettlerWorld::GetOwnSector(settler.GetPosition(), settler.GetPlayer());
    // The links are cleared by now, so a settler listed as free brings no old job along. Sector 0
    // means there is no sector of its player here, and it stays unlisted.
    if (sector != 0)
        Service<IEcoSectorService>().AddFreeSettler(sector, settler.GetType(), settler.GetId());
}

// Ids are kept in 16 bits, and 0 means no link. An unknown kind is ignored here and reads as 0 in
// GetLink.
void CCarrierRole::SetLink(int kind, int id)
{
    switch (kind)
    {
    case LinkKind::HOME: m_wHomeBuilding = uint16_t(id); break;
    case LinkKind::DESTINATION: m_wDestination = uint16_t(id); break;
    case LinkKind::PICKUP: m_wSecondLink = uint16_t(id); break;
    case LinkKind::GOOD_2: m_wLink3 = uint16_t(id); break;
    case LinkKind::GOOD_3: m_wLink4 = uint16_t(id); break;
    default: break;
    }
}

int CCarrierRole::GetLink(int kind) const
{
    switch (kind)
    {
    case LinkKind::HOME: return m_wHomeBuilding;
    case LinkKind::DESTINATION: return m_wDestination;
    case LinkKind::PICKUP: return m_wSecondLink;
    case LinkKind::GOOD_2: return m_wLink3;
    case LinkKind::GOOD_3: return m_wLink4;
    default: return 0;
    }
}

bool CCarrierRole::SetConversionType(int type)
{
    // Stored without a range check; a type that ChangeType refuses is dealt with in
    // CompleteConversion.
    m_byConversionType = uint8_t(type);
    return true;
}

void CCarrierRole::StartList(CSettler& settler, int listId)
{
    // Without a job manager the list is null, which NextJobPart treats as the end of the job.
    settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), listId) : nullptr,
                       listId);
}

void CCarrierRole::WalkBack(CSettler& settler)
{
    // The saved place may lie in another eco sector than the one the carrier ended in; then it
    // stays where it is.
    if (SettlerWorld::GetEcoSector(m_iSavedPosition) != SettlerWorld::GetEcoSector(settler.GetPosition()))
        return;
    settler.m_byFrame = 1;
    settler.SetWalkTarget(m_iSavedPosition, 0);
    m_byTaskCode = TaskCode::GO;
    settler.SetActivity(Activity::WALKING);
    WalkStep(settler);
}

void CCarrierRole::GiveBackOrder(int sector) const
{
    // Outside any sector there is no order book to return the order to.
    if (sector == 0)
        return;
    const int type = m_byConversionType;
    IEcoSectorService& sectors = Service<IEcoSectorService>();
    // Every type whose open order the sector keeps gets its order back:
    // diggers and builders, the specialists 46 to 50, and the soldiers of
    // the barracks, whose conversion ends with it.
    if (type == 2 || type == 3)
        sectors.ChangeSectorWorkerOrder(sector, type, 1);
    else if (type >= 46 && type <= 50)
        sectors.ChangeSectorSpecialistOrder(sector, type, 1);
    else if (const int slot = GetSoldierOrderSlot(type); slot >= 0)
    {
        const int order = sectors.GetSoldierOrder(sector, slot);
        // The unlimited order is a marker, not a count: adding one would turn it into something
        // else. A counted order of 4 goes back to 5.
        if (order != UNLIMITED_SOLDIER_ORDER)
            sectors.SetSoldierOrder(sector, slot, order + 1);
        // Ended for an unlimited order as well, since the sector tracks the conversion apart from
        // the count.
        sectors.EndSettlerConversion(sector, m_wOwnerId);
    }
}

bool CCarrierRole::CompleteConversion(CSettler& settler, bool restartJob, bool registerAsFree)
{
    const int sector = SettlerWorld::GetEcoSector(settler.GetPosition());
    // Both types are copied before ChangeType, which may replace the role this code runs in. After
    // a success nothing but the settler, the locals and the bare address of this role is used.
    const int type = m_byConversionType;
    const int oldType = settler.GetType();
    if (sector != 0)
        Service<IEcoSectorService>().EndSettlerConversion(sector, settler.GetId());
    settler.ChangeType(type, restartJob, registerAsFree);
    // Either sign is enough: a new type, or a new role under the same type. On true the callers
    // must leave this role's members alone.
    if (settler.GetType() != oldType || settler.GetRole() != this)
        return true;
    // The settler kept its type (no sector of its player there, a type out
    // of range): the order goes back, the hands are emptied and the carrier
    // is free again instead of idling unlisted with the conversion counted.
    SettlerTrace("carrier %d: conversion into type %d refused", settler.GetId(), type);
    Release(settler, -1);
    return false;
}

void CCarrierRole::ConvertToWorkAtHome(CSettler& settler)
{
    // Copied first, as the link belongs to the role that the conversion may replace. The new role
    // needs its home before the WORK event reaches it: a builder without one answers that event
    // with a release.
    const int home = m_wHomeBuilding;
    if (!CompleteConversion(settler, true, false))
        return;
    settler.GetRole()->SetHomeBuilding(home);
    settler.PostEvent(CEntityEvent::Work(home));
}

void CCarrierRole::RetargetTo(int32_t position)
{
    // The role keeps the owner's id, not a pointer, so a settler that no longer exists is simply
    // passed over.
    if (CSettler* settler = SettlerWorld::LookUpSettler(m_wOwnerId))
        SetTargetPos(*settler, position);
}

void CCarrierRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::WORK:
        // The event must name the home already linked. An order for another building, or for none,
        // sets the carrier free instead.
        if (arg[1] != 0 && arg[1] == m_wHomeBuilding)
        {
            SetTargetPos(settler, Service<IBuildingWorkService>().GetDoorPosition(m_wHomeBuilding));
            settler.StartTypeJobList(0);
        }
        else
        {
            Release(settler, -1);
        }
        return;
    case SettlerEvent::STOP:
        // A carrier still tied to a home is not released by STOP; it gets an update and carries on
        // with its job. VOIDED below releases it in either case.
        if (m_wHomeBuilding != 0)
        {
            settler.ScheduleUpdate(1);
            return;
        }
        // Release reads a positive value here as the sector that gets the conversion order back.
        Release(settler, arg[2]);
        return;
    case SettlerEvent::VOIDED:
        Release(settler, arg[2]);
        return;
    case SettlerEvent::CARRY:
        // One matching link is enough to start. The walking parts look up their piles again and
        // release the carrier if one is gone.
        if ((arg[2] != 0 && arg[2] == m_wSecondLink) || (arg[3] != 0 && arg[3] == m_wDestination))
            StartList(settler, LIST_TRANSPORT);
        else
            Release(settler, -1);
        return;
    case SettlerEvent::LOAD_VEHICLE:
    {
        // Read before any Release, so that the cancellation after it still names the good the
        // event was about.
        const int good = GoodOf(arg[2]);
        IVehicleService& cargo = Service<IVehicleService>();
        if (m_wHomeBuilding == 0)
        {
            Release(settler, -1);
            cargo.CancelAnnouncedGood(arg[3], good, 1);
            return;
        }
        if (m_wSecondLink == 0)
        {
            Release(settler, -1);
            return;
        }
        const int32_t p = cargo.GetBoardingPosition(arg[3], EntityKind::SETTLER, settler.GetId());
        if (p != 0)
        {
            // The target has to stand before the list starts, because its walking part takes the
            // target from the role.
            SetTargetPos(settler, p);
            StartList(settler, LIST_TO_VEHICLE);
            cargo.AnnounceGood(arg[3], good, 1);
            return;
        }
        Release(settler, -1);
        cargo.CancelAnnouncedGood(arg[3], good, 1);
        return;
    }
    case SettlerEvent::BECOME:
        if (m_byConversionType != 0)
        {
            CompleteConversion(settler, true, false);
            return;
        }
        break;
    case SettlerEvent::FETCH_TOOL_AND_BECOME:
        // Without a linked tool pile the list would have nothing to fetch, so the link is required
        // along with the type.
        if (m_byConversionType != 0 && m_wSecondLink != 0)
        {
            StartList(settler, LIST_FETCH_TOOL);
            return;
        }
        // A type that needs no tool comes without a tool pile: the plain
        // conversion.
        if (m_byConversionType != 0 && arg[2] == 0)
        {
            CompleteConversion(settler, true, false);
            return;
        }
        break;
    case SettlerEvent::BECOME_AT:
        // Type and home must both agree with what was set on the carrier beforehand. An event that
        // no longer fits changes nothing and merely wakes the settler at the end.
        if (m_byConversionType != 0 && arg[1] == m_byConversionType && arg[2] != 0 && arg[2] == m_wHomeBuilding)
        {
            ConvertToWorkAtHome(settler);
            return;
        }
        break;
    case SettlerEvent::FETCH_TOOL_AND_BECOME_AT:
        if (m_byConversionType != 0 && arg[1] == m_byConversionType && arg[3] != 0 && arg[3] == m_wHomeBuilding)
        {
            if (arg[2] != 0 && arg[2] == m_wSecondLink)
            {
                StartList(settler, LIST_FETCH_TOOL_TO_WORK);
                return;
            }
            // No tool named and none linked: the conversion happens at once. If just one side has
            // a pile, neither branch applies and the settler is only woken.
            if (arg[2] == 0 && m_wSecondLink == 0)
            {
                ConvertToWorkAtHome(settler);
                return;
            }
        }
        break;
    case SettlerEvent::BOARD_VEHICLE:
        BoardVehicle(settler, arg[1]);
        return;
    case SettlerEvent::LEAVE_VEHICLE:
        LeaveVehicle(settler, arg[2]);
        return;
    case SettlerEvent::CHANGE_TYPE_AT_BARRACKS:
        // The barracks books the gold and the second good only for the
        // soldiers that need them: links 3 and 4 may be empty.
        if (m_byConversionType != 0 && m_wHomeBuilding != 0 && m_wSecondLink != 0)
        {
            SetTargetPos(settler, Service<IBuildingWorkService>().GetDoorPosition(m_wHomeBuilding));
            settler.StartTypeJobList(3);
        }
        else
        {
            Release(settler, -1);
        }
        return;
    case SettlerEvent::HOUSING:
        StartList(settler, arg[1] == 0 ? LIST_GO_ACTIVE : LIST_GO_INACTIVE);
        return;
    default:
        break;
    }
    // Events that left the switch by break started no list. An unscheduled settler is woken on the
    // next tick so that it does not stand without an update; a scheduled one keeps its time.
    if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
        settler.ScheduleUpdate(1);
}

void CCarrierRole::BoardVehicle(CSettler& settler, int vehicleId)
{
    IEntity* vehicle = SettlerWorld::LookUp(vehicleId, EntityKind::VEHICLE | EntityKind::SHIP);
    IVehicleService& cargo = Service<IVehicleService>();
    const int32_t p = vehicle != nullptr ? cargo.GetBoardingPosition(vehicleId, EntityKind::SETTLER, settler.GetId()) : 0;
    // The position stays 0 when the vehicle is gone, so the first test also keeps the null pointer
    // from being used in the second.
    if (p == 0 || !vehicle->HasStateFlags(VEHICLE_ACCEPTS))
    {
        settler.SetStateFlags(FLAG_13);
        settler.StartDefaultJobList();
        return;
    }
    SetTargetPos(settler, p);
    settler.SetStateFlags(FLAG_BOARDING);
    settler.StartTypeJobList(0);
    cargo.AddPassenger(vehicleId, settler.GetId());
    settler.ClearStateFlags(FLAG_WALKING_BACK | FLAG_13);
    Service<IGameSession>().OnAIEvent(AI_BOARDED, settler.GetPlayer(), settler.GetId(), m_wHomeBuilding);
}

void CCarrierRole::LeaveVehicle(CSettler& settler, int32_t position)
{
    // Nothing is counted or listed for a settler that found no cell to
    // stand on: it stays aboard.
    if (g_pSettlerMgr == nullptr || !g_pSettlerMgr->PlaceSettlerNear(settler.GetId(), PackedX(position), PackedY(position)))
    {
        SettlerTrace("carrier %d found no cell to leave its vehicle", settler.GetId());
        return;
    }
    // Must follow the placement, since the grid has to take the new cell and not the place where
    // the settler boarded.
    UpdateEntityGridPos(&settler);
    settler.ClearStateFlags(EntityFlag::OFF_MAP);
    settler.SetStateFlags(EntityFlag::VISIBLE);
    settler.StartDefaultJobList();
    Service<IGameSession>().OnAIEvent(AI_LEFT_VEHICLE, settler.GetPlayer(), settler.GetId(), m_wHomeBuilding);
    // Taken from the cell the settler was really placed on, which may differ from the one asked
    // for.
    const int sector = SettlerWorld::GetOwnSector(settler.GetPosition(), settler.GetPlayer());
    if (sector != 0)
        Service<IEcoSectorService>().AddSettler(sector, SettlerType::CARRIER, settler.GetId());
    if (SettlerWorld::GetCellOwner(position) != settler.GetPlayer())
        Release(settler, -1);
}

void CCarrierRole::TakeJob(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    settler.ClearStateFlags(FLAG_BOARDING);
    // Fills the task code, the countdown and the part's offsets, which the cases below rely on. It
    // must come before the switch.
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_TARGET:
    case Task::GO_TO_TARGET_ROUGHLY:
    {
        // The walking animations with a good follow the plain one in the order of the goods: base
        // 100 and good 7 give 107.
        if (m_byCarriedGood != 0)
            settler.m_wAnimation = uint16_t(settler.m_wAnimation + m_byCarriedGood);
        settler.m_byFrame = 1;
        // The part's values are an offset to the target: (40, 50) with a part of (2, -1) becomes
        // (42, 49). The result is stored, so a second such part counts from the moved cell.
        const int x = PackedX(m_iTargetPosition) + m_sPartX;
        const int y = PackedY(m_iTargetPosition) + m_sPartY;
        m_iTargetPosition = int32_t(PackMapPos(x, y));
        settler.SetWalkTarget(m_iTargetPosition, m_byTaskCode == Task::GO_TO_TARGET_ROUGHLY ? WalkFlag::ARRIVE_STALLED : 0);
        // Replaces the part's own code, so that LogicUpdateJob continues the walk at each update
        // until the next part is taken.
        m_byTaskCode = TaskCode::GO;
        settler.SetActivity(Activity::WALKING);
        WalkStep(settler);
        return;
    }
    case Task::WORK:
        settler.SetActivity(Activity::WORKING);
        settler.m_byFrame = 0;
        settler.ScheduleUpdate(m_cCountdown);
        return;
    case TaskCode::WAIT:
        settler.SetActivity(Activity::IDLE);
        // The mask leaves 0 to 3, giving a wait of 1 to 4 ticks.
        settler.ScheduleUpdate(1 + int((DrawGameRandom() >> 16) & 3));
        return;
    case Task::GO_TO_SOURCE_PILE:
    {
        IEntity* source = SettlerWorld::LookUp(m_wSecondLink, EntityKind::PILE);
        if (source == nullptr)
        {
            Release(settler, -1);
            return;
        }
        // WalkBack returns the carrier to this place after the delivery, so it is noted before the
        // first step.
        m_iSavedPosition = settler.GetPosition();
        settler.SetWalkTarget(source->GetPosition(), WalkFlag::APPROACH);
        m_byTaskCode = TaskCode::GO;
        settler.SetActivity(Activity::WALKING);
        WalkStep(settler);
        return;
    }
    case Task::GO_TO_DESTINATION_PILE:
    {
        IEntity* destination = SettlerWorld::LookUp(m_wDestination, EntityKind::PILE);
        if (destination == nullptr)
        {
            Release(settler, -1);
            return;
        }
        settler.m_wAnimation = uint16_t(settler.m_wAnimation + m_byCarriedGood);
        settler.SetWalkTarget(destination->GetPosition(), WalkFlag::APPROACH);
        m_byTaskCode = TaskCode::GO;
        settler.SetActivity(Activity::WALKING);
        WalkStep(settler);
        return;
    }
    case Task::GET_GOOD_CHANGE_JOB:
    case Task::GET_GOOD:
        settler.SetActivity(Activity::WORKING);
        // The part runs in two halves. The update after the first one takes the good from the
        // pile, in the middle of the movement.
        StartHalfSteps();
        settler.ScheduleUpdate(Half(m_cCountdown) - 1);
        return;
    case Task::PUT_GOOD:
        settler.SetActivity(Activity::WORKING);
        StartHalfSteps();
        // Putting down plays the frames backwards: with 8 frames it starts at 7 and UpdateJob
        // counts down to 0. A frame count of 0 starts at 0 instead of wrapping to 255.
        settler.m_byFrame = uint8_t(m_byFrameCount > 0 ? m_byFrameCount - 1 : 0);
        settler.ScheduleUpdate(Half(m_cCountdown));
        return;
    case Task::LOAD_GOOD:
        settler.SetActivity(Activity::WORKING);
        settler.ScheduleUpdate(m_cCountdown);
        return;
    case Task::CHECKIN:
        if (m_wHomeBuilding == 0)
            return;
        settler.ClearStateFlags(EntityFlag::VISIBLE);
        settler.SetActivity(Activity::WORKING);
        if (IEntity* home = SettlerWorld::LookUp(m_wHomeBuilding, EntityKind::BUILDING | EntityKind::SHIP | EntityKind::VEHICLE))
        {
            // The home link can hold a vehicle or ship as well as a building, so the kind decides
            // which service learns of the arrival. This part schedules no update of its own.
            if (home->GetKind() == EntityKind::BUILDING)
                Service<IBuildingWorkService>().OnWorkerArrived(m_wHomeBuilding, settler.GetId());
            else
                Service<IVehicleService>().OnPassengerArrived(m_wHomeBuilding, settler.GetId());
        }
        return;
    case Task::CHANGE_JOB:
        if (m_byConversionType == 0)
            Release(settler, -1);
        else
            CompleteConversion(settler, true, true);
        return;
    case Task::CHANGE_JOB_COME_TO_WORK:
        // Unlike CHANGE_JOB, this needs a home too: the converted settler is sent to work there
        // instead of being registered as free.
        if (m_byConversionType == 0 || m_wHomeBuilding == 0)
            Release(settler, -1);
        else
            ConvertToWorkAtHome(settler);
        return;
    case Task::CHANGE_TYPE_AT_BARRACKS:
        ChangeTypeAtBarracks(settler);
        return;
    default:
        settler.ScheduleUpdate(3);
        return;
    }
}

void CCarrierRole::ChangeTypeAtBarracks(CSettler& settler)
{
    if (m_byConversionType == 0 || m_wHomeBuilding == 0 || m_wSecondLink == 0)
    {
        Release(settler, -1);
        return;
    }
    // Home and position are taken before the links are cut and the type changes, because the
    // search below runs when this role may already be replaced.
    const int barracks = m_wHomeBuilding;
    IEntity* building = SettlerWorld::LookUp(barracks);
    const int32_t barracksPosition = building != nullptr ? building->GetPosition() : settler.GetPosition();
    if (building != nullptr)
        building->UnlinkEntity(settler.GetId());
    m_wOwnerId = settler.GetId();
    // Steps through the link kinds by number, so a kind added between these two is released here
    // as well. The home was unlinked separately above.
    for (int kind = LinkKind::PICKUP; kind <= LinkKind::GOOD_3; ++kind)
        ReleaseLink(settler, kind, true);
    Service<IStatistic>().CountSettlerMade(settler.GetPlayer(), m_byConversionType);
    // A refused conversion has already been released. A settler with an event waiting has
    // something to do and is not sent out of the way.
    if (!CompleteConversion(settler, true, false) || !settler.GetEvents().empty())
        return;
    const int sector = SettlerWorld::GetWalkSector(settler.GetPosition());
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int last = spiral.GetRingLast(BARRACKS_LAST_RING);
    // The spiral runs outwards from the barracks, and the first cell in the settler's own walk
    // sector is taken. The ring's last index is included; if no cell fits, the settler stays put.
    for (int i = 0; i <= last; ++i)
    {
        const int x = PackedX(barracksPosition) + spiral[i].m_cDx;
        const int y = PackedY(barracksPosition) + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(x, y))
            continue;
        const int32_t cell = int32_t(PackMapPos(x, y));
        if (SettlerWorld::GetWalkSector(cell) == sector)
        {
            settler.PostEvent(CEntityEvent::GoTo(0, cell));
            return;
        }
    }
}

void CCarrierRole::PickUp(CSettler& settler)
{
    IEntity* source = SettlerWorld::LookUp(m_wSecondLink, EntityKind::PILE);
    if (source == nullptr)
    {
        Release(settler, -1);
        return;
    }
    // Read before the request is completed, so the carried good does not depend on what is left in
    // the pile afterwards.
    m_byCarriedGood = uint8_t(source->GetGoodType());
    if (auto* pile = dynamic_cast<CPile*>(source))
        pile->CompleteRequest(settler.GetId());
    settler.ScheduleUpdate(HalfStep());
}

void CCarrierRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case TaskCode::GO:
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        return;
    case Task::WORK:
        // A WORK part is a single stretch: its one scheduled update already means it is over.
        NextJobPart(settler);
        return;
    case Task::GET_GOOD:
        if (NextHalfStep())
            PickUp(settler);
        else
            NextJobPart(settler);
        return;
    case Task::GET_GOOD_CHANGE_JOB:
    {
        const bool pickUp = NextHalfStep();
        if (m_byConversionType == 0)
            Release(settler, -1);
        else if (pickUp)
            PickUp(settler);
        return;
    }
    case Task::PUT_GOOD:
    {
        // Without a destination the good cannot be delivered, and Release drops it on the ground
        // where the carrier stands.
        if (m_wDestination == 0)
        {
            Release(settler, -1);
            return;
        }
        if (NextHalfStep())
        {
            if (CPile* pile = PileMgr::GetPile(m_wDestination))
                pile->CompleteRequest(settler.GetId());
            // Must be empty before the Release that ends the second half, which would otherwise
            // drop the delivered good once more.
            m_byCarriedGood = 0;
            settler.ScheduleUpdate(HalfStep() - 1);
            return;
        }
        // A role replaced by its release is touched no more.
        if (!Release(settler, -1))
            WalkBack(settler);
        return;
    }
    case Task::LOAD_GOOD:
    {
        IEntity* home = SettlerWorld::LookUp(m_wHomeBuilding);
        if (m_wHomeBuilding == 0 || home == nullptr)
        {
            Release(settler, -1);
            return;
        }
        Service<IVehicleService>().ReceiveLoad(m_wHomeBuilding, m_byCarriedGood, 1);
        home->UnlinkEntity(settler.GetId());
        // Emptied before Release for the same reason: the vehicle has the good now, and it must
        // not land on the ground too.
        m_byCarriedGood = 0;
        if (!Release(settler, -1))
            WalkBack(settler);
        return;
    }
    default:
        return;
    }
}

void CCarrierRole::UpdateJob(CSettler& settler)
{
    // A frame count of 0 gives 0 rather than -1, which would become 255 in the settler's byte.
    const int last = m_byFrameCount > 0 ? m_byFrameCount - 1 : 0;
    switch (m_byTaskCode)
    {
    case Task::PUT_GOOD:
        // Computed as int and held at 0: frame 2 with 5 ticks elapsed gives 0, not a wrapped byte.
        settler.m_byFrame = uint8_t(std::max(settler.m_byFrame - int(m_wElapsedTicks), 0));
        return;
    case Task::GET_GOOD_CHANGE_JOB:
    case Task::GET_GOOD:
    case Task::LOAD_GOOD:
    {
        // Stops at the last frame: of 8 frames, frame 6 plus 3 ticks stays at 7 until the logic
        // update.
        const int next = settler.m_byFrame + int(m_wElapsedTicks);
        settler.m_byFrame = uint8_t(next < m_byFrameCount ? next : last);
        return;
    }
    default:
        return;
    }
}

void CCarrierRole::LogicUpdate(CSettler& settler)
{
    // Waiting is the one task that goes through the base update and the idle count; everything
    // else is handled at once.
    if (m_byTaskCode != TaskCode::WAIT)
    {
        LogicUpdateJob(settler);
        return;
    }
    ISettlerRole::LogicUpdate(settler);
    // Updates without this result bit, or during these two animations, do not count towards the
    // idle limit.
    if ((m_byStepResult & 0x08) == 0 || settler.m_wAnimation == 43 || settler.m_wAnimation == 44)
        return;
    // With a limit of 300 the 300th counted update passes. It resets the count, draws a new limit
    // and starts one of three idle lists.
    if (++m_wIdleCount < m_wIdleLimit)
        return;
    m_wIdleCount = 0;
    m_wIdleLimit = DrawIdleLimit();
    StartList(settler, LIST_IDLE_FIRST + int((DrawGameRandom() >> 16) % 3));
}

void CCarrierRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    const int next = settler.GetJobPart() + 1;
    // The list does not start over here: after part 2 of a list of three the job is done and the
    // carrier is released.
    if (list == nullptr || next >= int(list->size()))
    {
        Release(settler, -1);
        return;
    }
    settler.SetJobPart(next);
    TakeJob(settler);
}

bool CCarrierRole::Release(CSettler& settler, int reason)
{
    Service<IEcoSectorService>().RemoveInactiveSettler(settler.GetPlayer(), settler.GetId());
    // A positive reason names the sector; with 0 or -1 the one under the settler is used.
    const int sector = reason > 0 ? reason : SettlerWorld::GetEcoSector(settler.GetPosition());
    if (m_byCarriedGood != 0)
    {
        g_cPileMgr.DropGoods(settler.GetX(), settler.GetY(), m_byCarriedGood, 1);
        m_byCarriedGood = 0;
    }
    if (m_byConversionType != 0)
    {
        if (settler.HasStateFlags(FLAG_HOME))
        {
            Service<IBuildingWorkService>().OnWorkerLost(m_wHomeBuilding, settler.GetId());
            // Tested again because OnWorkerLost may already have cut the link, and a second
            // unlinking must not follow.
            if (settler.HasStateFlags(FLAG_HOME))
                if (IEntity* home = SettlerWorld::LookUp(m_wHomeBuilding))
                    home->UnlinkEntity(settler.GetId());
        }
        // Cleared so that the general unlinking below skips a home already dealt with here.
        m_wHomeBuilding = 0;
        // Reads the conversion type, which is therefore cleared after this call and not before.
        GiveBackOrder(sector);
    }
    m_byConversionType = 0;
    if (m_wHomeBuilding != 0)
        if (IEntity* home = SettlerWorld::LookUp(m_wHomeBuilding))
            home->UnlinkEntity(settler.GetId());
    // True tells the caller that the role was replaced; LogicUpdateJob then leaves out the walk
    // back.
    return ISettlerRole::Release(settler, reason);
}
