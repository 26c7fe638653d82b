/*
 * Builds vehicles to order on the work area position beside the building. LogicUpdate waits for a
 * worker, counts off the delay, and then either goes on with the current vehicle or starts one for
 * the next order in turn. WorkOnVehicle sends the worker with one needed good at a time, and
 * OnWorkerArrived restarts the delay after each trip. The vehicle is known only by its id, which
 * CheckVehicle compares with owner and position before the building works on it or deletes it. The
 * orders sit in an array indexed by vehicle type minus one.
 */
#include "Units/Building/WorkshopBuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/InfoRecords/AddVehicleBarInfo.h"
#include "WorldCore/InfoRecords/VehicleProductionInfo.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CWorkshopBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr uint8_t PATCH_DRAWN_BY_BUILDING = 1;
}  // namespace

// The vehicle hall builds types 4 and 5, and any other building type passed in gets 1 to 3.
// ChangeVehicleOrder relies on this test to keep its array index in range.
bool CWorkshopBuildingRole::BuildsVehicleType(int buildingType, int vehicleType)
{
    if (buildingType == VEHICLE_HALL)
        return vehicleType == 4 || vehicleType == 5;
    return vehicleType >= 1 && vehicleType <= 3;
}

// The result goes unchanged to StartVehicle of the vehicle service. Types 59 and 62 pass -1, and
// building types without a case of their own pass 2.
int CWorkshopBuildingRole::GetVehicleDirection(int buildingType)
{
    switch (buildingType)
    {
    case 58: return 4;
    case 59:
    case 62: return -1;
    case 60: return 5;
    case 61: return 1;
    case 76: return 0;
    case 77: return 3;
    default: return 2;
    }
}

template <class TSelf, class TVisitor>
void CWorkshopBuildingRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(OWN_VERSION);
    v.Field(self.m_byNextOrder, FIELD.InRange(0, ORDERS - 1));
    // 0 means that no type is chosen; otherwise this is the array index plus one, hence the upper
    // bound of ORDERS rather than ORDERS - 1.
    v.Field(self.m_byCurrentType, FIELD.InRange(0, ORDERS));
    v.Field(self.m_wVehicle);
    v.Field(self.m_uReserved);
    v.Sequence(self.m_vPiles, FIELD.InRange(0, SBuildingInfo::MAX_PILES), [](auto& visitor, auto& id) { visitor.Field(id); });
    // Five orders are stored; a stream that names more keeps the first five.
    if constexpr (TVisitor::LOADING)
    {
        const uint32_t count = v.template Read<uint32_t>(FIELD.InRange(0, 255));
        for (uint32_t i = 0; i < count; ++i)
        {
            // Surplus entries are still read so that the stream ends up behind the list: a count
            // of 7 reads seven bytes and keeps five. With a count of 3 the last two orders keep
            // the value they had before.
            const uint8_t order = v.template Read<uint8_t>(FIELD.InRange(0, ENDLESS));
            if (i < ORDERS)
                self.m_abyOrders[i] = order;
        }
    }
    else
    {
        v.Field(uint32_t(ORDERS));
        for (const uint8_t order : self.m_abyOrders)
            v.Field(order);
    }
}

CWorkshopBuildingRole::CWorkshopBuildingRole(std::istream& stream) : IBuildingRole(stream)
{
    // The stream may name fewer orders than the array holds, and the entries it leaves out must
    // read as no order.
    m_abyOrders.fill(0);
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CWorkshopBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

int CWorkshopBuildingRole::GetRoleKind() const { return HouseKind::WORKSHOP; }

void CWorkshopBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byCurrentType = m_byNextOrder = 0;
    m_wVehicle = 0;
    m_uReserved = 0;
    m_abyOrders.fill(0);
    m_vPiles.clear();
    m_byState = WAITING_FOR_WORKER;
    for (int i = 0; i < m_pInfo->m_byPileNumber; ++i)
    {
        const SPilePlace& p = m_pInfo->m_aPile[size_t(i)];
        const int id = g_cPileMgr.CreatePile(building.GetX() + p.m_cX, building.GetY() + p.m_cY, p.m_byGood, 0, p.m_byType,
                                             p.m_byAppearance, p.m_byPatch, p.m_iPixelX, p.m_iPixelY);
        CPile* pile = PileMgr::GetPile(id);
        // A pile that could not be made is skipped, so positions in m_vPiles need not match those
        // in the type's pile list. WorkOnVehicle therefore looks its piles up by good and not by
        // index.
        if (pile == nullptr)
            continue;
        pile->RegisterWithEntity(building.GetId());
        if (p.m_byPatch == PATCH_DRAWN_BY_BUILDING)
            pile->ClearStateFlags(EntityFlag::VISIBLE);
        m_vPiles.push_back(uint16_t(id));
    }
    building.ScheduleUpdate(2);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
    // This position is where StartVehicle places the vehicle and what CheckVehicle compares
    // against, so it has to be set before the first update runs.
    building.SetWorkAreaPos(int32_t(PackMapPos(building.GetX() + m_pInfo->m_WorkingPos.m_cX,
                                               building.GetY() + m_pInfo->m_WorkingPos.m_cY)));
    ResetSearchCursors();
}

// Tests loaded values against the building type, which the stream reader alone can't do. There may
// be fewer piles than the type lists, but not more, and a current type must be one this building
// makes.
void CWorkshopBuildingRole::CheckLoaded(const CBuilding& building) const
{
    const SBuildingInfo& info = building.GetInfo();
    if (m_vPiles.size() > info.m_byPileNumber || (m_byCurrentType != 0 && !BuildsVehicleType(building.GetBuildingType(), m_byCurrentType)))
        throw CKZInvalidMapException();
    // Each pile id must be valid and occur exactly once; a list such as 7, 9, 7 is refused.
    for (const uint16_t id : m_vPiles)
        if (!IsValidEntityId(id) || std::count(m_vPiles.begin(), m_vPiles.end(), id) != 1)
            throw CKZInvalidMapException();
    if (m_wVehicle != 0 && !IsValidEntityId(m_wVehicle))
        throw CKZInvalidMapException();
}

// Types count from 1, so type 1 reads entry 0. Types outside the range give 0, which lets
// FillSideBarInfo ask for its unused type 0.
int CWorkshopBuildingRole::GetOrder(int vehicleType) const
{
    return vehicleType >= 1 && vehicleType <= ORDERS ? m_abyOrders[size_t(vehicleType - 1)] : 0;
}

void CWorkshopBuildingRole::ChangeVehicleOrder(const CBuilding& building, int vehicleType, int amount)
{
    if (!BuildsVehicleType(building.GetBuildingType(), vehicleType))
        return;
    uint8_t& order = m_abyOrders[size_t(vehicleType - 1)];
    // An amount of 0 clears the order and is the only way out of an endless one: the -1 from
    // StartVehicle leaves ENDLESS as it is. Other amounts are added and clamped, so 2 with -5
    // becomes 0. The 64-bit sum can't overflow for any int amount.
    if (amount == 0)
        order = 0;
    else if (amount == ENDLESS || order == ENDLESS)
        order = ENDLESS;
    else
        order = uint8_t(std::clamp(int64_t(order) + amount, int64_t(0), int64_t(MAX_ORDER)));
}

int CWorkshopBuildingRole::GetPileForGood(int good)
{
    for (const uint16_t id : m_vPiles)
        if (const CPile* pile = PileMgr::GetPile(id); pile != nullptr && pile->GetGood() == good)
            return id;
    return 0;
}

// Goods already announced count as if they were lying there, so deliveries under way can't push
// the pile past the limit. 0 means that no pile of this good has room.
int CWorkshopBuildingRole::GetDeliveryPile(int good)
{
    for (const uint16_t id : m_vPiles)
        if (const CPile* pile = PileMgr::GetPile(id);
            pile != nullptr && pile->GetGood() == good && pile->GetAmount() + pile->GetAnnounced() < DELIVERY_LIMIT)
            return id;
    return 0;
}

// The id alone proves nothing, as it may have been reused. The vehicle must exist, belong to this
// player and stand on the work area; if not, the building forgets it together with its type, and
// is free to start another.
bool CWorkshopBuildingRole::CheckVehicle(const CBuilding& building)
{
    if (m_wVehicle == 0)
        return false;
    IVehicleService::SVehicle vehicle;
    if (Service<IVehicleService>().GetVehicle(m_wVehicle, vehicle) && vehicle.m_iPlayer == building.GetPlayer() &&
        vehicle.m_iPosition == building.GetWorkAreaPos())
        return true;
    m_wVehicle = 0;
    m_byCurrentType = 0;
    return false;
}

void CWorkshopBuildingRole::DeleteVehicle(const CBuilding& building)
{
    // Without this check a stale id could delete a vehicle that has nothing to do with this
    // building.
    if (!CheckVehicle(building))
        return;
    const int x = MapPosX(uint32_t(building.GetWorkAreaPos()));
    const int y = MapPosY(uint32_t(building.GetWorkAreaPos()));
    Service<IGameSession>().AddEffect(EBuildingEffect::CRUSH_SMALL, x, y);
    Service<IVehicleService>().DeleteVehicle(m_wVehicle);
    m_wVehicle = 0;
}

void CWorkshopBuildingRole::CancelVehicle(CBuilding& building)
{
    if (m_wVehicle == 0)
        return;
    DeleteVehicle(building);
    // Brings the next LogicUpdate forward instead of waiting out the usual interval.
    building.ScheduleUpdate(1);
}

void CWorkshopBuildingRole::OnRemove(CBuilding& building) { DeleteVehicle(building); }

// Takes the orders in turn, so one large order can't hold up the rest. With orders 2, 0, 1, 0, 0
// and the cursor at 1, index 1 is empty and index 2 gives type 3, leaving the cursor at 3. The
// next call passes 3 and 4 and wraps round to index 0, type 1.
bool CWorkshopBuildingRole::ChooseNextOrder()
{
    for (int i = 0; i < ORDERS; ++i)
    {
        const int index = (m_byNextOrder + i) % ORDERS;
        if (m_abyOrders[size_t(index)] != 0)
        {
            m_byCurrentType = uint8_t(index + 1);
            m_byNextOrder = uint8_t((index + 1) % ORDERS);
            return true;
        }
    }
    m_byCurrentType = 0;
    return false;
}

void CWorkshopBuildingRole::StartVehicle(CBuilding& building)
{
    const int x = MapPosX(uint32_t(building.GetWorkAreaPos()));
    const int y = MapPosY(uint32_t(building.GetWorkAreaPos()));
    IVehicleService& vehicles = Service<IVehicleService>();
    // ChooseNextOrder must come first because it sets m_byCurrentType for the placement test. It
    // also moves the cursor, so after a blocked attempt the search begins behind the type just
    // tried.
    if (!ChooseNextOrder() || !vehicles.CanPlaceVehicle(x, y, m_byCurrentType))
        return;
    const int id = vehicles.StartVehicle(x, y, building.GetPlayer(), m_byCurrentType,
                                         GetVehicleDirection(building.GetBuildingType()));
    if (id == 0)
        return;
    m_wVehicle = uint16_t(id);
    // The order is counted down only once the vehicle exists, so a failed start costs nothing.
    ChangeVehicleOrder(building, m_byCurrentType, -1);
}

// Looks for the first listed pile whose good the vehicle still needs and that has unreserved
// stock. A trip schedules no update here, since the worker's return does so in OnWorkerArrived.
// Only when there is nothing to carry does the method poll again and look whether the vehicle is
// finished.
void CWorkshopBuildingRole::WorkOnVehicle(CBuilding& building)
{
    IVehicleService& vehicles = Service<IVehicleService>();
    for (int i = 0; i < m_pInfo->m_byPileNumber; ++i)
    {
        const int good = m_pInfo->m_aPile[size_t(i)].m_byGood;
        const CPile* pile = PileMgr::GetPile(GetPileForGood(good));
        if (!vehicles.NeedsConstructionGood(m_wVehicle, good) || pile == nullptr || !pile->HasUnreservedGoods())
            continue;
        // Animation lists run parallel to the type's pile list: pile entry 2 uses list entry 2. If
        // the type has fewer lists, 0 is passed.
        const int list = size_t(i) < m_pInfo->m_AnimLists.size() ? m_pInfo->m_AnimLists[size_t(i)] : 0;
        if (IEntity* worker = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(m_wWorkerId) : nullptr)
            worker->PostEvent(CEntityEvent(SettlerEvent::RUN_LIST_FOR_TARGET, 0, 0, list, m_wVehicle));
        SetPilesBusy(building, true);
        return;
    }
    building.ScheduleUpdate(UPDATE_TICKS);
    IVehicleService::SVehicle vehicle;
    if (vehicles.GetVehicle(m_wVehicle, vehicle) && !vehicle.m_bUnderConstruction)
    {
        // A finished vehicle is let go, not deleted. With the id at 0, CheckVehicle fails on the
        // next update and StartVehicle gets its turn.
        m_wVehicle = 0;
        m_byCurrentType = 0;
    }
}

void CWorkshopBuildingRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    switch (m_byState)
    {
    case WAITING_FOR_WORKER:
        // On success nothing is scheduled; the next update comes from OnWorkerArrived.
        if (RequestWorker(building))
            m_byState = WORKING;
        else
            building.ScheduleUpdate(UPDATE_TICKS);
        return;
    case DELAY:
        // With a production delay of 2, three updates raise the counter from 0 to 3, and the
        // fourth sees 3 > 2 and goes on to WORKING.
        if (m_byCounter > m_pInfo->m_byProductionDelay)
        {
            m_byState = WORKING;
            building.ScheduleUpdate(1);
        }
        else
        {
            ++m_byCounter;
            building.ScheduleUpdate(DELAY_TICKS);
        }
        return;
    case WORKING:
        if (!m_bWorkerPresent || !building.HasStateFlags(BuildingFlag::WORK))
        {
            building.ScheduleUpdate(UPDATE_TICKS);
            return;
        }
        // Starting a vehicle and working on it are separate updates: after StartVehicle the first
        // good is carried at the earliest one interval later.
        if (CheckVehicle(building))
        {
            WorkOnVehicle(building);
            return;
        }
        StartVehicle(building);
        building.ScheduleUpdate(UPDATE_TICKS);
        return;
    default:
        return;
    }
}

// Handles both the first arrival and each return from a trip. Only the first records the worker
// and posts the start event; the rest runs every time and sets the next update going.
bool CWorkshopBuildingRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    if (!m_bWorkerPresent)
    {
        m_bWorkerPresent = true;
        m_wWorkerId = uint16_t(settlerId);
        if (building.HasStateFlags(BuildingFlag::WORK))
            building.PostEventToInhabitants(CEntityEvent::Start(building.GetId()));
    }
    if (IEntity* worker = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(settlerId) : nullptr)
    {
        worker->ClearStateFlags(EntityFlag::VISIBLE);
        worker->SetStateFlags(EntityFlag::HIDDEN);
    }
    IVehicleService::SVehicle vehicle;
    // The good just brought may have completed the vehicle. Releasing it here lets the next
    // WORKING update turn to the next order straight away.
    if (m_wVehicle != 0 && Service<IVehicleService>().GetVehicle(m_wVehicle, vehicle) && !vehicle.m_bUnderConstruction)
    {
        m_wVehicle = 0;
        m_byCurrentType = 0;
    }
    if (std::all_of(m_abyOrders.begin(), m_abyOrders.end(), [](uint8_t o) { return o == 0; }))
        Service<IGameSession>().OnAIEvent(AI_NO_ORDERS, building.GetPlayer(), building.GetId(), 0);
    // The delay always counts from zero, so this reset must come before the DELAY state is entered
    // again.
    m_byCounter = 0;
    if (m_pInfo->m_byProductionDelay != 0)
    {
        m_byState = DELAY;
        building.ScheduleUpdate(DELAY_TICKS);
    }
    else
    {
        m_byState = WORKING;
        building.ScheduleUpdate(UPDATE_TICKS);
    }
    // Takes back the mark that WorkOnVehicle set when it sent the worker out.
    SetPilesBusy(building, false);
    return true;
}

void CWorkshopBuildingRole::FillVehicleProductionInfo(const CBuilding& building, CVehicleProductionInfo& record) const
{
    record.Clear();
    record.m_iKind = CVehicleProductionInfo::KIND;
    FillDialogHeader(building, record, 0);
    for (size_t i = 0; i < m_vPiles.size() && i < size_t(CVehicleProductionInfo::PILES); ++i)
        if (const CPile* pile = PileMgr::GetPile(m_vPiles[i]))
            record.m_aPiles[i] = {uint8_t(pile->GetGood()), uint8_t(std::max(0, pile->GetAmount() - pile->GetReserved()))};
    IVehicleService& vehicles = Service<IVehicleService>();
    IVehicleService::SVehicle vehicle;
    // Only the workshop's own vehicle shows: a reused id shows nothing.
    if (m_wVehicle != 0 && vehicles.GetVehicle(m_wVehicle, vehicle) && vehicle.m_iPlayer == building.GetPlayer() &&
        vehicle.m_iPosition == building.GetWorkAreaPos())
    {
        record.m_iProgress = vehicles.GetConstructionPercent(m_wVehicle);
        record.m_iVehicleType = vehicle.m_iType;
    }
}

void CWorkshopBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CVehicleProductionInfo record;
    FillVehicleProductionInfo(building, record);
    Service<IBuildingDialogs>().ShowVehicleProductionInfo(record, refresh);
}

bool CWorkshopBuildingRole::FillSideBarInfo(CBuilding& building, CInfoExchange& record, bool refresh)
{
    // A record of another kind is refused with false and left untouched.
    auto* vehicles = dynamic_cast<CAddVehicleBarInfo*>(&record);
    if (!vehicles)
        return false;
    FillSideBarInfo(building, *vehicles);
    Service<IBuildingDialogs>().ShowAddVehicleBar(*vehicles, !refresh);
    return true;
}

void CWorkshopBuildingRole::FillSideBarInfo(const CBuilding& building, CAddVehicleBarInfo& record) const
{
    record.Clear();
    record.m_iKind = CAddVehicleBarInfo::KIND;
    const bool hall = building.GetBuildingType() == VEHICLE_HALL;
    // The hall has only two types, so its third entry is 0. The loop below still writes that
    // entry's type and order count but asks for no costs.
    const int types[CAddVehicleBarInfo::ENTRIES] = {hall ? 4 : 1, hall ? 5 : 2, hall ? 0 : 3};
    // The range test guards the array index; a local player outside it gets people 0.
    const int people = LocalPlayer >= 1 && LocalPlayer <= MAX_PLAYERS ? g_aPlayerRecords[LocalPlayer].m_iRace : 0;
    for (int i = 0; i < CAddVehicleBarInfo::ENTRIES; ++i)
    {
        CAddVehicleBarInfo::SEntry& e = record.m_aEntries[i];
        e.m_cVehicleType = int8_t(types[i]);
        e.m_cOrders = int8_t(GetOrder(types[i]));
        if (types[i] == 0)
            continue;
        int boards = 0;
        int iron = 0;
        Service<IVehicleService>().GetCosts(people, types[i], boards, iron);
        // The record keeps signed bytes: an unclamped cost of 200 would show as -56, while the
        // clamp gives 127.
        e.m_cBoards = int8_t(std::clamp(boards, 0, 127));
        e.m_cIronBars = int8_t(std::clamp(iron, 0, 127));
    }
}
