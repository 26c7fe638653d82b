/*
 * Walks a donkey between two trading buildings, or from a pile to a vehicle, by turning the parts
 * of a job list into walks, waits and calls to the trade, pile and vehicle services. Events and
 * calls from outside choose the list; TakeJob starts a part, LogicUpdateJob works on it and
 * NextJobPart moves on, ending in the default list. Route goods sit in the two baskets, while a
 * load for a vehicle is kept apart in m_iLoadAmount and m_byPickedGood, with m_wPile non-zero
 * until it is picked up. The role finds its settler by id, so Init or loading must have set that
 * id first.
 */
#include "Units/Settler/DonkeyRole.h"

#include <algorithm>
#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceOnce.h"
#include "Pathing/WalkingBase.h"
#include "Units/Settler/ITradeBuildingService.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/WorkerRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IVehicleService.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
namespace Task = TaskCode;

// TakeJob switches over these codes together with the TaskCode values, so they must stay distinct
// from the ones handled there.
constexpr uint8_t GO_TO_SOURCE_PILE = 18;
constexpr uint8_t LOAD_GOOD = 23;
constexpr uint8_t ATTACK_REACTION = 32;
constexpr int PILE_PICKUP_LINK = 2;
constexpr uint32_t WALK_APPROACH = 0x1000;
// The loaded look of a donkey on a one-way trip.
constexpr uint32_t LOADED_LOOK = 0x00010000 | 0x00020000;
constexpr uint32_t SELECTION_DISPLAY = 0x00000200 | 0x00002000;
constexpr uint32_t INIT_CLEARED = 0x00000200 | SELECTION_DISPLAY | LOADED_LOOK;
constexpr uint32_t INIT_SET = 0x00004000;
// A building in service: under construction or complete.
constexpr uint32_t IN_SERVICE = 0x01000000 | 0x02000000;
constexpr uint32_t VEHICLE_KINDS = EntityKind::SHIP | EntityKind::VEHICLE;

// The clamp lets callers pass computed waits that reach zero or below: a countdown of 2 halved
// less one gives 0 and still wakes the settler after 1 tick.
void Wake(CSettler& settler, int ticks) { settler.ScheduleUpdate(std::clamp(ticks, 1, 31)); }

bool InService(int buildingId)
{
    const IEntity* building = SettlerWorld::LookUp(buildingId, EntityKind::BUILDING);
    return building != nullptr && building->HasStateFlags(IN_SERVICE);
}

// Gives 0 for no building, which WalkTo takes as "nowhere to go", so callers can chain the two
// without a test.
int32_t FlagOf(int buildingId)
{
    return buildingId != 0 ? Service<IBuildingWorkService>().GetFlagPosition(buildingId) : 0;
}

// Adds an offset to a packed position coordinate by coordinate, kept on the map.
int32_t Offset(int32_t position, int dx, int dy)
{
    // If either coordinate leaves the map the whole offset is dropped, not just the part on that
    // axis.
    const int x = MapPosX(uint32_t(position)) + dx;
    const int y = MapPosY(uint32_t(position)) + dy;
    return SettlerWorld::IsOnMap(x, y) ? int32_t(PackMapPos(x, y)) : position;
}
}  // namespace

CDonkeyRole::CDonkeyRole(std::istream& stream)
    : TPersistentRole(stream)
{
    // The base part has been read by the constructor above; the own fields follow it in the
    // stream, so this order is fixed.
    LoadOwnFields(stream);
}

CDonkeyRole* CDonkeyRole::Of(int settlerId)
{
    CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    return settler != nullptr ? dynamic_cast<CDonkeyRole*>(settler->GetRole()) : nullptr;
}

// The role keeps an id instead of a pointer. The comparison with this gives null once the settler
// is gone or has another role, so callers must be ready for null.
CSettler* CDonkeyRole::Settler() const
{
    CSettler* settler = SettlerWorld::LookUpSettler(m_iSettlerId);
    return settler != nullptr && settler->GetRole() == this ? settler : nullptr;
}

void CDonkeyRole::AfterLoad(CSettler& settler) { UpdateEntityGridPos(&settler); }

std::unique_ptr<CWalking> CDonkeyRole::CreateWalker(CSettler& settler)
{
    return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
}

void CDonkeyRole::Init(CSettler& settler)
{
    // Settler() resolves through this id; without it the route operations would find no settler
    // and return early.
    m_iSettlerId = settler.GetId();
    UpdateEntityGridPos(&settler);
    settler.ClearStateFlags(INIT_CLEARED);
    settler.SetStateFlags(INIT_SET);
    m_iHome = 0;
    m_iDestination = 0;
    m_iTradeState = TRADE_IDLE;
}

int CDonkeyRole::GetPlayer() const
{
    const CSettler* settler = Settler();
    return settler != nullptr ? settler->GetPlayer() : 0;
}

// Baskets ------------------------------------------------------------------

int CDonkeyRole::GetGoodAmount(int good) const
{
    int amount = 0;
    // Good 0 marks an empty basket, so asking for it gives 0. DropAllGoods relies on that, because
    // RemoveGood refuses good 0 and its loop would not end otherwise.
    for (const SBasket& basket : m_aBaskets)
        if (basket.m_iGood == good && good != 0)
            amount += basket.m_iAmount;
    return amount;
}

bool CDonkeyRole::HasGood(int good) const { return GetGoodAmount(good) > 0; }

bool CDonkeyRole::HasGoods() const
{
    return std::any_of(m_aBaskets.begin(), m_aBaskets.end(), [](const SBasket& b) { return b.m_iAmount > 0; });
}

int CDonkeyRole::AddGood(int good, int count)
{
    // A good outside 1 to GOODS - 1 is turned away whole: the full count comes back as not
    // fitting, and a negative count comes back as 0.
    if (good <= 0 || good >= GOODS || count <= 0)
        return std::max(count, 0);
    // Started baskets are topped up before an empty one is opened, which keeps the second basket
    // free for another good. With 5 units in one basket and the other empty, adding 10 puts 3 into
    // the first and 7 into the second, and 0 is returned; adding 13 would return 2.
    for (SBasket& basket : m_aBaskets)
        if (basket.m_iGood == good && basket.m_iAmount > 0)
        {
            const int n = std::min(count, BASKET_ROOM - basket.m_iAmount);
            basket.m_iAmount += n;
            count -= n;
        }
    for (SBasket& basket : m_aBaskets)
        if (count > 0 && basket.m_iAmount == 0)
        {
            const int n = std::min(count, int(BASKET_ROOM));
            basket = {good, n, 0};
            count -= n;
            m_iMoved += n;
        }
    RefreshShownLoad();
    return count;
}

int CDonkeyRole::RemoveGood(int good, int count)
{
    if (good <= 0 || count <= 0)
        return std::max(count, 0);
    // Baskets are emptied in order until the count is met. With 8 and 3 units of the good,
    // removing 10 clears the first and leaves 1 in the second.
    for (SBasket& basket : m_aBaskets)
        if (basket.m_iGood == good && count > 0)
        {
            const int n = std::min(count, basket.m_iAmount);
            basket.m_iAmount -= n;
            count -= n;
            m_iMoved += n;
            // Resets the good along with the amount. Loading checks that the two are zero
            // together, so a basket with a good but no units would make a saved game fail that
            // check.
            if (basket.m_iAmount == 0)
                basket = {};
        }
    RefreshShownLoad();
    return count;
}

bool CDonkeyRole::CanLoadGood(int good) const
{
    // True when at least one more unit fits, either in an empty basket or on top of the same good;
    // how many fit is told by the two methods below.
    return std::any_of(m_aBaskets.begin(), m_aBaskets.end(), [good](const SBasket& b) {
        return b.m_iAmount == 0 || (b.m_iGood == good && b.m_iAmount < BASKET_ROOM);
    });
}

int CDonkeyRole::GetFreeSpaceForGood(int good) const
{
    // Counts room in started baskets alone. The full room for a good is this plus
    // GetEmptySlotSpace: with 5 units in one basket and the other empty, 3 + 8 = 11.
    int room = 0;
    for (const SBasket& basket : m_aBaskets)
        if (basket.m_iGood == good && basket.m_iAmount > 0)
            room += BASKET_ROOM - basket.m_iAmount;
    return room;
}

int CDonkeyRole::GetEmptySlotSpace() const
{
    return int(std::count_if(m_aBaskets.begin(), m_aBaskets.end(), [](const SBasket& b) { return b.m_iAmount == 0; })) *
           BASKET_ROOM;
}

bool CDonkeyRole::IsFull() const
{
    // A basket holds at most 8, so the sum passes 15 only when both are full.
    if (m_byShuttle != 0)
        return m_aBaskets[0].m_iAmount + m_aBaskets[1].m_iAmount > 2 * BASKET_ROOM - 1;
    return std::all_of(m_aBaskets.begin(), m_aBaskets.end(),
                       [](const SBasket& b) { return b.m_iGood != 0 && b.m_iAmount == BASKET_ROOM; });
}

void CDonkeyRole::DropAllGoods(CSettler& settler)
{
    for (int good = 0; good < GOODS; ++good)
        for (int amount = GetGoodAmount(good); amount > 0; amount = GetGoodAmount(good))
        {
            // One pile gets at most a basket's worth at a time: 12 units of one good, spread over
            // both baskets, fall as 8 and then 4. RemoveGood lowers the amount that the loop reads
            // again, which ends it.
            const int n = std::min(amount, int(BASKET_ROOM));
            g_cPileMgr.DropGoods(settler.GetX(), settler.GetY(), good, n);
            RemoveGood(good, n);
        }
    settler.ClearStateFlags(LOADED_LOOK);
}

void CDonkeyRole::RefreshShownLoad() const
{
    const CSettler* settler = Settler();
    // The load display is shared, so a donkey that is not selected must not write its baskets
    // there.
    if (settler != nullptr && settler->HasStateFlags(EntityFlag::SELECTED))
        ShowLoad(true);
}

void CDonkeyRole::ShowLoad(bool refresh) const
{
    // This is one global record for whichever donkey is shown; it is cleared and refilled before
    // Publish passes it on.
    CVehicleLoadInfo& record = g_cInfoRecords.m_VehicleLoadInfo;
    record.Clear();
    record.m_iKind = CVehicleLoadInfo::KIND_DONKEY;
    for (size_t i = 0; i < m_aBaskets.size(); ++i)
        record.m_aSlots[i] = {m_aBaskets[i].m_iGood, m_aBaskets[i].m_iAmount, 0};
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

// Route ----------------------------------------------------------------------

void CDonkeyRole::SetTradeState(int state)
{
    m_iTradeState = state;
    CSettler* settler = Settler();
    if (state == TRADE_IDLE)
    {
        // Going idle forgets the home but leaves the destination alone. Code that assigns
        // m_iTradeState directly skips this and keeps the home.
        m_iHome = 0;
        if (settler != nullptr)
            settler->SetActivity(Activity::WALKING);
    }
    else if ((state == TRADE_UNLOADING || state == TRADE_LOADING) && settler != nullptr)
        settler->SetActivity(Activity::WORKING);
}

void CDonkeyRole::SetShuttleMode(bool on)
{
    if (on)
    {
        if (CSettler* settler = Settler())
            settler->ClearStateFlags(LOADED_LOOK);
        // Each call with on set flips the leg, so repeated calls are not neutral: 0 becomes 1,
        // then 2, then 1 again. Switching off returns it to 0.
        m_iLeg = m_iLeg == 1 ? 2 : 1;
    }
    else
        m_iLeg = 0;
    m_byShuttle = on ? 1 : 0;
}

void CDonkeyRole::WalkTo(int32_t position, uint32_t flags)
{
    CSettler* settler = Settler();
    // Position 0 stands for no target; the task and any walk under way are then left as they were.
    if (position == 0 || settler == nullptr)
        return;
    settler->SetWalkTarget(position, flags);
    // Overwrites the code of the job part that ordered the walk, so that the following updates
    // reach the walking branch of LogicUpdateJob.
    m_byTaskCode = Task::GO;
    settler->SetActivity(Activity::WALKING);
    WalkStep(*settler);
}

// Gives up the home and lets the destination take its place, with the donkey walking there at
// once. If the destination does not exist either, the load is dropped and the donkey heads back to
// its start.
void CDonkeyRole::MoveHomeToDestination()
{
    // The home is told only while the donkey is bound for it, and this must happen before the id
    // is cleared below.
    if (m_byBoundHome != 0 && m_iHome != 0)
        Service<ITradeBuildingService>().UnregisterDonkey(m_iHome, m_iSettlerId);
    m_iHome = 0;
    if (SettlerWorld::LookUp(m_iDestination, EntityKind::BUILDING) != nullptr)
    {
        m_iHome = m_iDestination;
        m_iDestination = 0;
        Service<ITradeBuildingService>().RegisterDonkey(m_iHome, m_iSettlerId, m_byShuttle != 0);
        WalkTo(FlagOf(m_iHome), 0);
        return;
    }
    RestartDefaultJob();
    WalkBackToStart();
    SetTradeState(TRADE_IDLE);
}

void CDonkeyRole::CancelDestination()
{
    const int old = m_iDestination;
    m_iDestination = 0;
    if (m_byBoundOut != 0 && old != 0)
        Service<ITradeBuildingService>().UnregisterDonkey(old, m_iSettlerId);
    // With a home left the donkey keeps its load and its present course. Without one it turns idle
    // and tries to walk back, which drops the goods.
    if (m_iHome != 0)
        return;
    SetTradeState(TRADE_IDLE);
    WalkBackToStart();
}

void CDonkeyRole::ReverseRoute()
{
    // The target is chosen before the swap below, while home and destination still have their old
    // meaning. On leg 1 from home A to destination B the donkey walks to B, and B then becomes the
    // home.
    if (m_iLeg == 1 && m_iDestination != 0)
        WalkTo(FlagOf(m_iDestination), 0);
    else if (m_iLeg == 2 && m_iHome != 0)
        WalkTo(FlagOf(m_iHome), 0);
    else
        WalkTo(m_iSavedPosition, 0);
    std::swap(m_iHome, m_iDestination);
    m_byShuttle = 0;
    m_iLeg = 0;
    // Marks the walk as the end of the trip: when it finishes, OnArrived clears the mark and
    // restarts the default job.
    m_byWalkBack = 1;
}

void CDonkeyRole::WalkBackToStart()
{
    CSettler* settler = Settler();
    if (settler == nullptr || m_iSavedPosition == 0)
        return;
    const int home = SettlerWorld::GetEcoSector(m_iSavedPosition);
    // The walk is tried only inside one eco sector, with sector 0 counting as none. On these early
    // returns m_byWalkBack is not set, which OnEntityWithdrawn uses to see whether a walk began.
    if (home == 0 || home != SettlerWorld::GetEcoSector(settler->GetPosition()))
        return;
    // Comes before the walk is set up, because it drops the load and starts another job list; the
    // GO task below must be what remains in force.
    RestartDefaultJob();
    settler->m_byFrame = 1;
    settler->SetWalkTarget(m_iSavedPosition, 0);
    m_byTaskCode = Task::GO;
    settler->SetActivity(Activity::WALKING);
    WalkStep(*settler);
    m_byWalkBack = 1;
}

void CDonkeyRole::RetargetTo(int32_t position)
{
    if (m_byLoading == 0)
        return;
    // The new position is stored in either case. Before the donkey heads for the vehicle, the
    // GO_TO_TARGET part will read it later; once it is on its way, the running walk is turned as
    // well.
    m_iTargetPosition = position;
    CSettler* settler = Settler();
    if (m_byBoundHome != 0 && settler != nullptr)
    {
        settler->SetWalkTarget(position, 0);
        WalkStep(*settler);
    }
}

void CDonkeyRole::GoToCart(int32_t position, int cartId)
{
    // The list comes before the walk, since WalkTo sets the task that the next updates must find.
    if (CSettler* settler = Settler())
        StartList(*settler, LIST_TO_CART);
    WalkTo(position, 0);
    m_iTradeState = TRADE_TO_CART;
    // A non-zero cart makes LogicUpdate call OnArrived when this walk ends.
    m_iCart = cartId;
}

void CDonkeyRole::WakeSettler()
{
    if (CSettler* settler = Settler())
        settler->ScheduleUpdate(1);
}

void CDonkeyRole::RestartDefaultJob()
{
    CSettler* settler = Settler();
    if (settler == nullptr)
        return;
    // Clears m_byLoading too, so a vehicle load is cancelled once even when several paths lead
    // here. Home, destination and cart are not touched.
    if (m_byLoading != 0)
        ForgetLoad(*settler);
    if (HasGoods())
        DropAllGoods(*settler);
    settler->StartDefaultJobList();
}

void CDonkeyRole::StartList(CSettler& settler, int listId)
{
    // Without a job manager the list is null but its id is still set; NextJobPart answers a null
    // list by restarting the default job.
    settler.SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(settler.GetRace(), listId) : nullptr, listId);
}

// Events -------------------------------------------------------------------

int CDonkeyRole::ModifyDamage(int)
{
    // The result is 0 whatever the amount; a hit costs the donkey its goods instead. The test of
    // the task code keeps further hits from starting the reaction again while it runs.
    CSettler* settler = Settler();
    if (HasGoods() && settler != nullptr && m_byTaskCode != ATTACK_REACTION)
        StartList(*settler, LIST_ATTACKED);
    return 0;
}

void CDonkeyRole::ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event)
{
    const int32_t* arg = event.m_aiArgs;
    switch (event.m_iType)
    {
    case SettlerEvent::STOP:
    case SettlerEvent::VOIDED:
        OnEntityWithdrawn(settler, arg[1]);
        return;
    case SettlerEvent::CARRY:
        CheckRoute(settler);
        return;
    case SettlerEvent::LOAD_VEHICLE:
        FetchForVehicle(settler, arg[1], arg[2], arg[3]);
        return;
    default:
        // An event with no handling is ignored if an update is already due; otherwise the settler
        // is woken so that it does not stand without one.
        if (settler.HasStateFlags(EntityFlag::SCHEDULED))
            return;
        SettlerTrace("ConvertEventIntoGoal DonkeyRole - unknown event %u", unsigned(event.m_iType));
        settler.ScheduleUpdate(1);
        return;
    }
}

void CDonkeyRole::ForgetLoad(const CSettler& settler)
{
    // Once the pile has handed its goods over, the donkey carries them.
    const bool carried = m_wPile == 0;
    if (CPile* pile = PileMgr::GetPile(m_wPile))
    {
        pile->CancelRequest(m_iSettlerId);
        pile->UnlinkEntity(m_iSettlerId);
    }
    // Whether the goods were already picked up was read from this field above, so it may be
    // cleared only now.
    m_wPile = 0;
    if (m_wVehicle != 0)
    {
        // Takes back the promise made to the vehicle, which would otherwise go on counting on
        // these units.
        if (m_iLoadAmount > 0)
            Service<IVehicleService>().CancelAnnouncedGood(m_wVehicle, m_byPickedGood, m_iLoadAmount);
        Service<IVehicleService>().RemovePassenger(m_wVehicle, m_iSettlerId);
        if (IEntity* vehicle = SettlerWorld::LookUp(m_wVehicle, VEHICLE_KINDS))
            vehicle->UnlinkEntity(m_iSettlerId);
    }
    if (carried)
        for (int left = m_iLoadAmount; left > 0; left -= BASKET_ROOM)
            g_cPileMgr.DropGoods(settler.GetX(), settler.GetY(), m_byPickedGood, std::min(left, int(BASKET_ROOM)));
    m_iLoadAmount = 0;
    m_byPickedGood = 0;
    m_wVehicle = 0;
    m_byLoading = 0;
    m_iTradeState = TRADE_IDLE;
}

void CDonkeyRole::OnEntityWithdrawn(CSettler& settler, int id)
{
    // While a vehicle load is under way only its pile and its vehicle matter here; the route's
    // buildings are looked at otherwise.
    if (m_byLoading != 0)
    {
        if (id != 0 && id == m_wPile)
        {
            // The goods never left the pile: the vehicle waits for them no more.
            RestartDefaultJob();
            return;
        }
        if (id != 0 && id == m_wVehicle)
        {
            if (IEntity* vehicle = SettlerWorld::LookUp(m_wVehicle, VEHICLE_KINDS | EntityKind::PILE))
                vehicle->UnlinkEntity(m_iSettlerId);
            // Cleared before ForgetLoad, which then skips the announcement and passenger calls for
            // a vehicle that is withdrawing.
            m_wVehicle = 0;
            ForgetLoad(settler);
            WalkBackToStart();
            // No walk was started, so the donkey still needs a job list to go on with.
            if (m_byWalkBack == 0)
                RestartDefaultJob();
        }
        return;
    }
    if (id != 0 && id == m_iHome)
        MoveHomeToDestination();
    else if (id != 0 && id == m_iDestination)
    {
        CancelDestination();
        settler.ScheduleUpdate(1);
    }
}

void CDonkeyRole::CheckRoute(CSettler& settler)
{
    m_byLoading = 0;
    m_byWalkBack = 0;
    if (m_iHome == 0 || m_iDestination == 0)
        return;
    const bool home = InService(m_iHome);
    const bool destination = InService(m_iDestination);
    // The route list needs both ends in service. If both are out, the destination is the one
    // cancelled, as it is tested first.
    if (home && destination)
        StartList(settler, LIST_ROUTE);
    else if (!destination)
        CancelDestination();
    else
        MoveHomeToDestination();
}

void CDonkeyRole::FetchForVehicle(CSettler& settler, int amount, int pileId, int vehicleId)
{
    m_byBoundHome = 0;
    // A donkey busy with trade declines the order and takes itself off the vehicle's passengers.
    // One still walking to a cart may accept.
    if (m_iTradeState != TRADE_IDLE && m_iTradeState != TRADE_TO_CART)
    {
        Service<IVehicleService>().RemovePassenger(vehicleId, m_iSettlerId);
        return;
    }
    CPile* pile = PileMgr::GetPile(pileId);
    if (pile == nullptr)
        return;
    // Only what lies there unreserved can be promised to the vehicle.
    const int n = std::min(amount, pile->GetAmount() - pile->GetReserved());
    // With 10 units in the pile and 7 reserved, an order for 8 is cut to 3. With none left, no
    // load is recorded.
    if (n <= 0)
        return;
    IVehicleService& cargo = Service<IVehicleService>();
    // Asked before the pile is, so a vehicle without a boarding place leaves no reservation
    // behind.
    const int32_t boarding = cargo.GetBoardingPosition(vehicleId, EntityKind::SETTLER, m_iSettlerId);
    if (boarding == 0 || SettlerWorld::LookUp(vehicleId, VEHICLE_KINDS) == nullptr)
    {
        RestartDefaultJob();
        return;
    }
    // The load fields below are set only once the pile has accepted, so that they never describe
    // goods nobody reserved.
    if (!pile->RequestPickup(m_iSettlerId, n, PILE_PICKUP_LINK))
        return;
    m_wPile = uint16_t(pileId);
    m_wVehicle = uint16_t(vehicleId);
    // Noted now, since the pile is no longer consulted after the pickup.
    m_byPickedGood = uint8_t(pile->GetGoodType());
    m_iTargetPosition = boarding;
    m_iLoadAmount = n;
    // Must be set along with the pile before the list's parts are taken, as GO_TO_SOURCE_PILE uses
    // both to choose the pile over the trade route.
    m_byLoading = 1;
    m_iTradeState = TRADE_FETCHING;
    cargo.AddPassenger(vehicleId, m_iSettlerId);
    cargo.AnnounceGood(vehicleId, pile->GetGoodType(), n);
    StartList(settler, LIST_LOAD_VEHICLE);
}

bool CDonkeyRole::Release(CSettler& settler, int)
{
    // Killed, or its walk failed: either way it leaves its buildings' books.
    ITradeBuildingService& trade = Service<ITradeBuildingService>();
    // The buildings are told while their ids are still known; the fields are zeroed afterwards.
    for (int building : {m_iHome, m_iDestination})
        if (building != 0)
            trade.OnDonkeyKilled(building, m_iSettlerId);
    if (m_byLoading != 0)
        ForgetLoad(settler);
    m_iHome = 0;
    m_iDestination = 0;
    m_iTradeState = TRADE_IDLE;
    DropAllGoods(settler);
    // A living donkey (its walk failed) idles on and may be called again.
    if (Settler() == &settler)
        settler.StartDefaultJobList();
    return false;
}

// Jobs -----------------------------------------------------------------------

void CDonkeyRole::TakeJob(CSettler& settler)
{
    const CEntityTask* part = settler.GetCurrentTask();
    if (part == nullptr)
        return;
    // The switch and the offsets below read what this call copies from the part.
    CopyJobPart(settler, *part);
    switch (m_byTaskCode)
    {
    case Task::GO_TO_TARGET:
        settler.m_byFrame = 1;
        // The part's offset is added to the stored target itself, so the field afterwards holds
        // the cell really walked to.
        m_iTargetPosition = Offset(m_iTargetPosition, m_sPartX, m_sPartY);
        WalkTo(m_iTargetPosition, 0);
        // From here on RetargetTo may redirect the running walk.
        m_byBoundHome = 1;
        return;
    case Task::GO_HOME:
        WalkBackToStart();
        return;
    case Task::WAIT:
        settler.SetActivity(Activity::IDLE);
        // The mask gives 0 to 15, so the wait is 1 to 16 ticks, which the clamp in Wake leaves
        // unchanged.
        Wake(settler, int(GameRandomDraw() & 15) + 1);
        return;
    case GO_TO_SOURCE_PILE:
        // Remembers where the trip began; WalkBackToStart and ReverseRoute return to this
        // position.
        m_iSavedPosition = settler.GetPosition();
        m_byBoundOut = 1;
        m_byBoundHome = 0;
        // A load for a vehicle comes from its pile, whatever route the
        // donkey had before.
        if (m_byLoading != 0 && m_wPile != 0)
        {
            if (const IEntity* pile = SettlerWorld::LookUp(m_wPile, EntityKind::PILE))
                WalkTo(pile->GetPosition(), WALK_APPROACH);
        }
        else if (m_iDestination != 0)
            WalkTo(FlagOf(m_iDestination), 0);
        return;
    case Task::GO_TO_DESTINATION_PILE:
        m_byBoundOut = 0;
        m_byBoundHome = 1;
        // A home that went while the donkey was loading turns it back.
        if (m_iHome != 0 && SettlerWorld::LookUp(m_iHome, EntityKind::BUILDING) == nullptr)
        {
            MoveHomeToDestination();
            return;
        }
        if (m_iHome != 0)
        {
            Service<ITradeBuildingService>().RegisterDonkey(m_iHome, m_iSettlerId, m_byShuttle != 0);
            WalkTo(FlagOf(m_iHome), 0);
            // In shuttle mode the loaded look is left off, matching SetShuttleMode, which clears
            // it.
            if (HasGoods() && m_byShuttle == 0)
                settler.SetStateFlags(LOADED_LOOK);
        }
        return;
    case Task::PUT_GOOD:
        settler.SetActivity(Activity::WORKING);
        settler.ClearStateFlags(LOADED_LOOK);
        OnArrived(settler);
        return;
    case Task::GET_GOOD:
        settler.SetActivity(Activity::WORKING);
        OnArrived(settler);
        return;
    case LOAD_GOOD:
        settler.SetActivity(Activity::WORKING);
        Wake(settler, m_cCountdown);
        return;
    case ATTACK_REACTION:
        Wake(settler, m_cCountdown / 2 - 1);
        return;
    default:
        SettlerTrace("Donkey TakeJob - unknown job");
        Wake(settler, 3);
        return;
    }
}

// Handles the end of a walk in this order: destination and pickup, home, cart, walk back. TakeJob
// calls it for the two goods parts, LogicUpdate for walks to a cart or back to the start.
void CDonkeyRole::OnArrived(CSettler& settler)
{
    // Starts the count of moved goods afresh for this stop, before the buildings are told of the
    // arrival.
    m_iMoved = 0;
    if (m_byBoundOut != 0)
    {
        if (m_iDestination != 0)
            Service<ITradeBuildingService>().OnDonkeyArrived(m_iDestination, m_iSettlerId);
        if (m_byLoading != 0 && m_wPile != 0)
        {
            CPile* pile = PileMgr::GetPile(m_wPile);
            if (pile == nullptr)
            {
                RestartDefaultJob();
                return;
            }
            // What the pile hands over is what reaches the vehicle.
            const int before = pile->GetAmount();
            pile->CompleteRequest(m_iSettlerId);
            const int taken = before - pile->GetAmount();
            // With 8 units announced and 5 handed over, the vehicle is told to expect 3 fewer, and
            // 5 become the load.
            if (taken < m_iLoadAmount && m_wVehicle != 0)
                Service<IVehicleService>().CancelAnnouncedGood(m_wVehicle, m_byPickedGood, m_iLoadAmount - taken);
            m_iLoadAmount = taken;
            // Zero means the donkey now carries the goods: from here ForgetLoad drops them on the
            // ground and GetFetchedAmount reports them.
            m_wPile = 0;
            NextJobPart(settler);
            return;
        }
    }
    if (m_byBoundHome != 0 && m_iHome != 0)
        Service<ITradeBuildingService>().OnDonkeyArrived(m_iHome, m_iSettlerId);
    if (m_iCart != 0)
    {
        const int cart = m_iCart;
        // Cleared first, so that this arrival is not handled again on a later update.
        m_iCart = 0;
        if (SettlerWorld::LookUp(cart, VEHICLE_KINDS) == nullptr)
        {
            m_iTradeState = TRADE_IDLE;
            return;
        }
        // The harness takes the donkey off the map for good; a cart that
        // got its donkey meanwhile lets this one go.
        Service<IVehicleService>().TakeDonkeyAboard(cart, m_iSettlerId);
        // If the donkey still exists and still waits for the cart, it was not taken, and it
        // returns to its default job.
        if (Settler() == &settler && m_iTradeState == TRADE_TO_CART)
        {
            m_iTradeState = TRADE_IDLE;
            RestartDefaultJob();
        }
        return;
    }
    if (m_byWalkBack != 0)
    {
        m_byWalkBack = 0;
        RestartDefaultJob();
    }
}

void CDonkeyRole::LogicUpdate(CSettler& settler)
{
    if (settler.HasStateFlags(EntityFlag::SELECTED))
        ShowLoad(true);
    ISettlerRole::LogicUpdate(settler);
    // The base update can end with the settler no longer holding this role; nothing below may
    // touch it then.
    if (Settler() != &settler)
        return;
    // Detects the moment a walk ends, by the task changing away from GO. It serves the trips whose
    // end is not announced by a goods part.
    if (m_byPreviousTask == Task::GO && m_byTaskCode != Task::GO && (m_iCart != 0 || m_byWalkBack != 0))
        OnArrived(settler);
    // Must stay last, since the test above compares against the task of the previous update.
    m_byPreviousTask = m_byTaskCode;
}

void CDonkeyRole::LogicUpdateJob(CSettler& settler)
{
    switch (m_byTaskCode)
    {
    case Task::GO:
        settler.m_byStepRemainder = 0;
        WalkStep(settler);
        return;
    case Task::PUT_GOOD:
    case Task::GET_GOOD:
        // The exchange of goods already took place in OnArrived when the part began, so this
        // update only moves on.
        NextJobPart(settler);
        return;
    case LOAD_GOOD:
    {
        if (m_iLoadAmount > 0)
            Service<IVehicleService>().ReceiveLoad(m_wVehicle, m_byPickedGood, m_iLoadAmount);
        Service<IVehicleService>().RemovePassenger(m_wVehicle, m_iSettlerId);
        if (IEntity* vehicle = SettlerWorld::LookUp(m_wVehicle, VEHICLE_KINDS))
            vehicle->UnlinkEntity(m_iSettlerId);
        // The load is cleared before RestartDefaultJob. With m_byLoading still set, ForgetLoad
        // would cancel the delivered units and drop them on the ground a second time.
        m_wVehicle = 0;
        m_iLoadAmount = 0;
        m_byPickedGood = 0;
        m_byLoading = 0;
        RestartDefaultJob();
        WalkBackToStart();
        m_iTradeState = TRADE_IDLE;
        return;
    }
    case ATTACK_REACTION:
    {
        const int half = m_byFrameCount / 2;
        m_cCountdown = int8_t(m_cCountdown - half);
        // With a frame count and countdown of 12, TakeJob wakes the donkey after 5 ticks. The
        // first update leaves 6, which is not below half, so the goods fall and it waits 5 more;
        // the second leaves 0 and goes on to the next part.
        if (m_cCountdown >= half)
        {
            DropAllGoods(settler);
            Wake(settler, half - 1);
            return;
        }
        if (m_iDestination != 0)
        {
            // The rest of the list runs with the former destination as home and no destination.
            m_iHome = m_iDestination;
            m_iDestination = 0;
        }
        NextJobPart(settler);
        return;
    }
    default:
        SettlerTrace("LogicUpdateJob Donkey - unknown task %u", unsigned(m_byTaskCode));
        return;
    }
}

void CDonkeyRole::UpdateJob(CSettler& settler)
{
    if (m_byTaskCode != ATTACK_REACTION)
        return;
    settler.m_byFrame = uint8_t(settler.m_byFrame + m_wElapsedTicks);
    // Passing the end restarts at 0 and does not carry the excess: frame 10 plus 3 ticks with 12
    // frames gives 0, not 1.
    if (settler.m_byFrame >= m_byFrameCount)
        settler.m_byFrame = 0;
}

void CDonkeyRole::NextJobPart(CSettler& settler)
{
    const CJobList* list = settler.GetJobList();
    const int next = settler.GetJobPart() + 1;
    // After the last part, or with no list, the default job takes over: in a list of 4 parts, part
    // 3 is the last.
    if (list == nullptr || next >= int(list->size()))
    {
        RestartDefaultJob();
        return;
    }
    // Set before TakeJob, which reads the current part from the settler.
    settler.SetJobPart(next);
    TakeJob(settler);
}
