/*
 * Keeps a list of bookings and two running totals of places, and moves each unit from the shore
 * into the hold and out again. Book sends the unit to a land cell and the ferry to water near it;
 * EntityArrived marks the unit, and TakeArrivedAboard lifts it off the map, either at once or when
 * UpdateAction sees the drive end. UnloadAll picks landing cells and posts the landings.
 * HasRoomFor reads only the totals, so they must change together with the list. Units are held by
 * id and looked up afresh through UnitOf, because a unit can vanish between two calls.
 */
#include "Units/Vehicle/FerryShip.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/AStarPath.h"
#include "Pathing/AStarTiling.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "Units/Vehicle/Wheeler.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/LinkKinds.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/Walking.h"
#include "WorldCore/WorldManager.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
// The spiral entries within grid distance 10 of a centre.
constexpr int CELLS_WITHIN_10 = 331;
// Ground types up to and including 8 count as water, so 9 is already land.
constexpr uint8_t LAST_WATER_GROUND = 8;
constexpr int EVENT_LEFT_BEHIND = 7;
constexpr int EVENT_BOARD = 24;
constexpr int EVENT_LAND = 25;
constexpr int WAKE_AFTER_STOPPED_PASS = 16;
constexpr uint32_t SEARCH_SETTLER = 0;
constexpr uint32_t SEARCH_VEHICLE = 2;


// Gives -1 for a position off the map. Callers test for a negative cell before they read ground,
// flags or occupants, since a spiral around a centre near the map edge reaches outside it.
int CellAt(int x, int y)
{
    return g_WorldManager.IsInside(x, y) ? g_WorldManager.GetCellIndex(x, y) : -1;
}

bool IsWater(int cell)
{
    return g_WorldManager.GetGroundType(cell) <= LAST_WATER_GROUND;
}

// HasRoomFor and the check on loaded records both rest on this test, so a further land vehicle has
// to be added here, and in LoadGroupOf to be counted in the dialog.
bool IsLandVehicleType(int type)
{
    return type == VEHICLE_WARMACHINE || type == VEHICLE_CART;
}

// The ferry's load dialog: one count per group of passengers.
int LoadGroupOf(int kind, int type)
{
    // The kind decides how the type number is read, so vehicles are answered before the settler
    // types are looked at.
    if (kind == EntityKind::VEHICLE)
        return type == VEHICLE_WARMACHINE ? 10 : type == VEHICLE_CART ? 11 : -1;
    switch (type)
    {
    case 50: return 0;  // gardeners
    case 49: return 1;  // geologists
    case 48: return 2;  // thieves
    case 47: return 3;  // pioneers
    case 46: return 4;  // saboteurs
    case 44: return 8;  // squad leaders
    case 45: return 9;  // priests
    default: break;
    }
    if (type >= 29 && type <= 31)
        return 5;  // swordsmen
    if (type >= 32 && type <= 34)
        return 6;  // bowmen
    if (type >= 35 && type <= 43)
        return 7;
    // A settler type outside 29 to 50 belongs to no group; PublishInfo then leaves the unit out of
    // its counts, although it still takes up a place.
    return -1;
}
}  // namespace

uint32_t CFerryShip::s_uClassID = CPersistence::NO_CLASS_ID;

CFerryShip::CFerryShip(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CShip(x, y, player, id, type, direction, underConstruction)
{
}

// Has the signature that CVehicleMgr::SetCreator takes, so that Register can hand it over as the
// ferry's creator.
CVehicle* CFerryShip::Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
{
    return new CFerryShip(x, y, player, id, type, direction, underConstruction);
}

void CFerryShip::Register()
{
    // The ferry is the same class for all four peoples, so people 0 to 3 get the same creator.
    for (int people = 0; people < 4; ++people)
        CVehicleMgr::SetCreator(VEHICLE_FERRY, people, &CFerryShip::Make);
}

CFerryShip::CFerryShip(std::istream& stream) : CShip(stream)
{
    // The base class has taken its part of the stream by now. The fields follow in exactly the
    // order Store writes them; a change on one side alone misreads everything after it. Reaches
    // and capacity are not in the stream and keep their default values.
    CFieldReader reader(stream);
    reader.Version(VERSION);
    reader.Field(m_iPlacesAboard, FIELD.InRange(0, 0xFFFF));
    reader.Field(m_iPlacesBooked, FIELD.InRange(0, 0xFFFF));
    reader.Field(m_byBoardingState, FIELD.InRange(IDLE, WAITING_AT_BOARDING));
    reader.Field(m_byLastAction);
    reader.Sequence(m_Bookings, FIELD.InRange(0, MAX_BOOKINGS), [](auto& element, SFerryBooking& booking) {
        element.Field(booking.m_iType, FIELD.InRange(0, 255));
        element.Field(booking.m_iCount, FIELD.InRange(0, 1));
        element.Field(booking.m_iId, FIELD.InRange(FIRST_ENTITY_ID, LAST_ENTITY_ID));
        element.Field(booking.m_iLandingCell);
        element.Field(booking.m_byArrived, FIELD.InRange(0, 1));
        element.Field(booking.m_iKind);
        element.Field(booking.m_byAboard, FIELD.InRange(0, 1));
        // Kind and type are checked as a pair: a vehicle record passes only as a war machine or
        // cart, while a settler record passes with any type from 0 to 255.
        element.CheckRead(booking.m_iKind == EntityKind::SETTLER ||
                          (booking.m_iKind == EntityKind::VEHICLE && IsLandVehicleType(booking.m_iType)));
    });
}

void CFerryShip::Store(std::ostream& stream) const
{
    CShip::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(VERSION);
    writer.Field(m_iPlacesAboard);
    writer.Field(m_iPlacesBooked);
    writer.Field(m_byBoardingState);
    writer.Field(m_byLastAction);
    // The count goes ahead of the records, to match the Sequence call in the loading constructor.
    writer.Field(uint32_t(m_Bookings.size()));
    for (const SFerryBooking& booking : m_Bookings)
    {
        writer.Field(booking.m_iType);
        writer.Field(booking.m_iCount);
        writer.Field(booking.m_iId);
        writer.Field(booking.m_iLandingCell);
        writer.Field(booking.m_byArrived);
        writer.Field(booking.m_iKind);
        writer.Field(booking.m_byAboard);
    }
}

// Places are the measure of capacity. With 15 of them the ferry takes fifteen settlers, three
// vehicles, or two vehicles and five settlers (2 * 5 + 5).
int CFerryShip::PlaceCost(int kind)
{
    return kind == EntityKind::VEHICLE ? VEHICLE_PLACES : 1;
}

// Callers get null for a unit that was killed, changed its player or no longer matches the
// recorded kind, and treat all of these as a lost passenger.
IEntity* CFerryShip::UnitOf(SFerryBooking& booking) const
{
    IEntity* unit = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(booking.m_iId) : nullptr;
    if (!unit || unit->IsKilled() || unit->GetKind() != booking.m_iKind || unit->GetPlayer() != GetPlayer())
        return nullptr;
    if (booking.m_iKind == EntityKind::VEHICLE && !dynamic_cast<CWheeler*>(unit))
        return nullptr;
    // Writing the serial back is why a const method takes the booking by non-const reference.
    // After this first look, a different serial under the same id counts as another unit.
    if (booking.m_iSerial == 0)
        booking.m_iSerial = unit->GetSerial();
    return unit->GetSerial() == booking.m_iSerial ? unit : nullptr;
}

// Gives back what the record still holds: the count stands for the booked places, the aboard flag
// for the occupied ones. The erase moves later records down by one, so a loop that calls this must
// look at the same index again instead of advancing.
void CFerryShip::DropBooking(size_t index)
{
    const SFerryBooking booking = m_Bookings[index];
    const int cost = PlaceCost(booking.m_iKind);
    // Loading checks the totals only for their range, not against the records, so the subtraction
    // stops at zero.
    if (booking.m_iCount > 0)
        m_iPlacesBooked = std::max(0, m_iPlacesBooked - cost);
    if (booking.m_byAboard)
        m_iPlacesAboard = std::max(0, m_iPlacesAboard - cost);
    m_Passengers.Remove(booking.m_iId);
    m_Bookings.erase(m_Bookings.begin() + std::ptrdiff_t(index));
}

bool CFerryShip::HasRoomFor(int kind, int type) const
{
    if (kind != EntityKind::SETTLER && !(kind == EntityKind::VEHICLE && IsLandVehicleType(type)))
        return false;
    const int cost = PlaceCost(kind);
    // Both totals must leave room. With 10 places booked a vehicle still fits (10 + 5 = 15); with
    // 11 it does not (16), though a settler does.
    return m_iCapacity >= m_iPlacesAboard + cost && m_iCapacity >= m_iPlacesBooked + cost;
}

bool CFerryShip::IsBooked(int id) const
{
    return std::any_of(m_Bookings.begin(), m_Bookings.end(),
                       [id](const SFerryBooking& booking) { return booking.m_iId == id && booking.m_iCount > 0; });
}

int CFerryShip::Book(int kind, int id)
{
    if (!HasStateFlags(EntityFlag::COMMANDABLE) || !g_pMapObjectMgr)
        return FerryBooking::REFUSED;
    IEntity* unit = g_pMapObjectMgr->GetEntity(id);
    const bool settler = unit && unit->GetKind() == EntityKind::SETTLER;
    const bool wheeler = unit && unit->GetKind() == EntityKind::VEHICLE && dynamic_cast<CWheeler*>(unit);
    if (!settler && !wheeler)
        return FerryBooking::REFUSED;
    // The unit's real kind replaces the caller's argument, so the cost and the cell tests below
    // cannot work with a wrong one.
    kind = unit->GetKind();
    if (!HasRoomFor(kind, unit->GetType()))
        return FerryBooking::NO_ROOM;
    // Room was tested first, so another player's unit hears NO_ROOM from a full ferry and
    // NOT_ALLOWED from one with space. The IsBooked test keeps one unit from holding places twice.
    if (unit->GetPlayer() != GetPlayer() || unit->GetLink(LinkKind::HOME) != 0 || IsBooked(id))
        return FerryBooking::NOT_ALLOWED;
    const int32_t boarding = GetApproachPosition(kind, id);
    if (boarding == 0)
        return FerryBooking::REFUSED;
    const int bx = MapPosX(uint32_t(boarding)), by = MapPosY(uint32_t(boarding));
    unit->PostEvent(CEntityEvent(EVENT_BOARD, 0, m_wId, bx, by));
    // Looks for the first water cell in spiral order around the boarding cell. The 331 entries are
    // the centre and ten hexagonal rings of 6, 12 and so on up to 60 cells: 1 + 6 * 55.
    for (int i = 0; i < CELLS_WITHIN_10; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int cell = CellAt(bx + e.m_cDx, by + e.m_cDy);
        if (cell < 0 || !IsWater(cell))
            continue;
        const int32_t water = int32_t(PackMapPos(bx + e.m_cDx, by + e.m_cDy));
        PostEvent(CEntityEvent::GoTo(0, water));
        // The state must be set before the drive begins, or UpdateAction would take it for setting
        // sail and release the unit just booked. If the ferry already lies on that water cell,
        // WAITING_AT_BOARDING lets EntityArrived take the unit in directly.
        m_byBoardingState = water == m_iPosition ? WAITING_AT_BOARDING : SAILING_TO_BOARDING;
        break;
    }
    SFerryBooking booking;
    booking.m_iKind = kind;
    booking.m_iType = unit->GetType();
    booking.m_iId = id;
    booking.m_iSerial = unit->GetSerial();
    m_Bookings.push_back(booking);
    // The places are reserved while the unit is still on its way and stay counted once it is
    // aboard, so the booked total covers both groups.
    m_iPlacesBooked += PlaceCost(kind);
    return FerryBooking::BOOKED;
}

int32_t CFerryShip::FindNearestShore(int& distance) const
{
    // Starting at 11, one past the unload reach, lets land at distance 10 still win. If no land is
    // found, 11 fails the callers' reach test and the returned 0 is not used as a position.
    distance = NO_SHORE;
    int32_t shore = 0;
    for (int i = 0; i < CELLS_WITHIN_10; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int x = GetX() + e.m_cDx, y = GetY() + e.m_cDy;
        const int cell = CellAt(x, y);
        if (cell < 0 || IsWater(cell))
            continue;
        const int d = GetHexDistance(e.m_cDx, e.m_cDy);
        // The strict comparison keeps the first of several cells at the same distance.
        if (d < distance)
        {
            distance = d;
            shore = int32_t(PackMapPos(x, y));
        }
    }
    return shore;
}

bool CFerryShip::CanUse(int kind, int type, int x, int y)
{
    const int cell = CellAt(x, y);
    // A cell with a moving entity on it is refused for both kinds. After that the vehicle manager
    // decides for vehicles by type, while a settler needs only a cell that is not blocked.
    if (cell < 0 || g_WorldManager.GetMovingEntityId(cell) != 0)
        return false;
    if (kind == EntityKind::VEHICLE)
        return CVehicleMgr::GetInstance().CanPlaceVehicle(x, y, type);
    return !(g_WorldManager.GetFlags(cell) & CellFlag::BLOCKED);
}

bool CFerryShip::CanBoardFrom(IEntity& unit, int kind, int x, int y)
{
    if (!CanUse(kind, unit.GetType(), x, y))
        return false;
    // The unit's own walker must take the cell too, or the unit would
    // never set out for it.
    const IMovingEntity* walker = unit.AsMovingEntity();
    const int cell = CellAt(x, y);
    // A unit that is no moving entity, or has no walker, is judged by CanUse alone.
    return !walker || !walker->GetWalker() || (walker->IsCellPassable(cell) && walker->IsCellUnoccupied(cell));
}

int32_t CFerryShip::GetApproachPosition(int kind, int id) const
{
    int distance = 0;
    const int32_t shore = FindNearestShore(distance);
    // The distance 11 for "no shore" ends the search here, before a shore of 0 is unpacked into
    // coordinates.
    if (distance > m_iUnloadReach || !g_pMapObjectMgr)
        return 0;
    IEntity* unit = g_pMapObjectMgr->GetEntity(id);
    // The boarding reach is exclusive: a unit 49 cells from the ferry may board, one at 50 may
    // not.
    if (!unit || GetHexDistance(unit->GetX() - GetX(), unit->GetY() - GetY()) >= m_iBoardingReach)
        return 0;
    const int sx = MapPosX(uint32_t(shore)), sy = MapPosY(uint32_t(shore));
    for (int i = 0; i < CELLS_WITHIN_10; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int x = sx + e.m_cDx, y = sy + e.m_cDy;
        const int cell = CellAt(x, y);
        if (cell < 0 || IsWater(cell) || (g_WorldManager.GetFlags(cell) & CellFlag::BLOCKED) ||
            !CanBoardFrom(*unit, kind, x, y))
            continue;
        SAStarPath path;
        const int32_t target = int32_t(PackMapPos(x, y));
        const uint32_t flags = kind == EntityKind::VEHICLE ? SEARCH_VEHICLE : SEARCH_SETTLER;
        // The path search comes after the plain cell tests, so it runs only for cells that could
        // serve. A free cell may still be cut off from the unit, so the first one with a path
        // wins, not simply the first free one.
        if (AStarTiling::FindPath(unit->GetPosition(), target, path, flags) == TileSearch::FOUND)
            return target;
    }
    return 0;
}

void CFerryShip::EntityArrived(int id)
{
    for (SFerryBooking& booking : m_Bookings)
        if (booking.m_iId == id && booking.m_iCount > 0)
            booking.m_byArrived = 1;
    // While the ferry is under way to the boarding water, the arrival is only marked, and
    // UpdateAction boards the unit when the drive ends. IDLE is accepted as well because the first
    // arrival resets the state to it, and later ones must still get in.
    if (m_byBoardingState == IDLE || m_byBoardingState == WAITING_AT_BOARDING || m_byAction == VehicleAction::STAND)
    {
        TakeArrivedAboard();
        m_byBoardingState = IDLE;
    }
}

bool CFerryShip::TakeArrivedAboard()
{
    bool complete = true;
    // The index advances by hand, because DropBooking brings the next record into the same slot.
    for (size_t i = 0; i < m_Bookings.size();)
    {
        SFerryBooking& booking = m_Bookings[i];
        if (!booking.m_byArrived || booking.m_byAboard)
        {
            ++i;
            continue;
        }
        IEntity* unit = UnitOf(booking);
        if (!unit)
        {
            // A unit gone or an id reused: the booking goes, the others board.
            DropBooking(i);
            continue;
        }
        if (auto* wheeler = dynamic_cast<CWheeler*>(unit))
        {
            wheeler->LeaveMap();
            wheeler->SetPosition(0);
            wheeler->Unschedule();
        }
        else if (unit->GetKind() == EntityKind::SETTLER)
        {
            RemoveEntityFromGridIfLinked(unit);
            const int cell = CellAt(unit->GetX(), unit->GetY());
            // The cell is cleared only if it still names this settler. Wiping another unit's id
            // would make an occupied cell look free to CanUse.
            if (cell >= 0 && g_WorldManager.GetMovingEntityId(cell) == unit->GetId())
                g_WorldManager.SetMovingEntityId(cell, 0);
            unit->SetStateFlags(EntityFlag::OFF_MAP);
            if (unit->HasStateFlags(EntityFlag::SELECTED))
                ::Service<IGameSelection>().RemoveFromSelection(unit->GetId());
        }
        else
        {
            complete = false;
            break;
        }
        m_Passengers.Remove(booking.m_iId);
        // Only the aboard total grows here; the booked total has held these places since Book.
        m_iPlacesAboard += PlaceCost(booking.m_iKind);
        booking.m_byAboard = 1;
        ++i;
    }
    PublishIfSelected();
    return complete;
}

void CFerryShip::ForgetEntity(int id)
{
    const auto it = std::find_if(m_Bookings.begin(), m_Bookings.end(),
                                 [id](const SFerryBooking& booking) { return booking.m_iId == id; });
    // An id without a booking leaves the ferry's course and boarding state as they are.
    if (it == m_Bookings.end())
        return;
    m_byBoardingState = IDLE;
    PostEvent(CEntityEvent::GoTo(0, m_iPosition));
    m_iPlacesBooked = std::max(0, m_iPlacesBooked - PlaceCost(it->m_iKind));
    m_Bookings.erase(it);
}

void CFerryShip::OnPassengerRemoved(int id)
{
    const IEntity* unit = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (unit && !unit->HasStateFlags(EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE))
        ForgetEntity(id);
}

// Clears out the units still on shore and keeps those aboard. The places come back even if the
// unit can no longer be found. Records are marked with count 0 and erased after the loop, since
// erasing inside it would invalidate the loop's iterators.
void CFerryShip::ReleaseBookedNotAboard()
{
    for (SFerryBooking& booking : m_Bookings)
    {
        if (booking.m_iCount == 0 || booking.m_byAboard)
            continue;
        if (IEntity* unit = UnitOf(booking))
            unit->PostEvent(CEntityEvent(EVENT_LEFT_BEHIND, 0, m_wId));
        m_Passengers.RemoveAndUnlink(booking.m_iId);
        m_iPlacesBooked = std::max(0, m_iPlacesBooked - PlaceCost(booking.m_iKind));
        booking.m_iCount = 0;
        booking.m_byArrived = 0;
    }
    std::erase_if(m_Bookings, [](const SFerryBooking& booking) { return booking.m_iCount == 0; });
}

void CFerryShip::UpdateAction()
{
    Service(g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0);
    if (HasStateFlags(EntityFlag::SELECTED_B))
        PublishInfo(true);
    if (m_pWalker)
    {
        switch (m_byAction)
        {
        case VehicleAction::DRIVE: ApplyStepResult(m_pWalker->Walk(m_iPosition), true); break;
        case VehicleAction::STAND: ApplyStepResult(m_pWalker->StepAside(m_iPosition, 0), false); break;
        case VehicleAction::WAIT:
            NextTask();
            ApplyStepResult(m_pWalker->StepAside(m_iPosition, 0), false);
            break;
        default: break;
        }
    }
    // What follows happens only when the action differs from that of the last call. The comparison
    // comes after the walking step, so a change made by that step counts in the same call.
    if (m_byAction != m_byLastAction)
    {
        // The drive to the boarding water has just ended, so units that reached the shore in the
        // meantime go aboard now. With the state back at IDLE, the next drive counts as setting
        // sail.
        if (m_byLastAction == VehicleAction::DRIVE && m_byBoardingState == SAILING_TO_BOARDING)
        {
            if (TakeArrivedAboard())
                m_byBoardingState = IDLE;
            else
            {
                m_byBoardingState = WAITING_AT_BOARDING;
                ScheduleUpdate(WAKE_AFTER_STOPPED_PASS);
            }
        }
        // Setting sail leaves behind whoever is not aboard, unless the ferry
        // is on its way to pick them up.
        if (m_byAction == VehicleAction::DRIVE && m_byBoardingState != SAILING_TO_BOARDING)
            ReleaseBookedNotAboard();
    }
    // Has to come after both tests above, which would otherwise never see a change.
    m_byLastAction = m_byAction;
}

void CFerryShip::TakeBackPassenger(int id)
{
    IEntity* unit = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!unit)
        return;
    SFerryBooking booking;
    booking.m_iKind = unit->GetKind();
    booking.m_iType = unit->GetType();
    booking.m_iId = id;
    booking.m_iSerial = unit->GetSerial();
    // The record starts as arrived and aboard, so TakeArrivedAboard skips it and UnloadAll can
    // land it. Both totals grow below because no Book call reserved the places: a vehicle adds 5
    // to each.
    booking.m_byArrived = 1;
    booking.m_byAboard = 1;
    m_Bookings.push_back(booking);
    unit->SetStateFlags(EntityFlag::OFF_MAP);
    m_iPlacesAboard += PlaceCost(booking.m_iKind);
    m_iPlacesBooked += PlaceCost(booking.m_iKind);
    PublishIfSelected();
}

int32_t CFerryShip::FindLandingCell(int32_t shore, IEntity& unit, int kind, const std::vector<int32_t>& taken)
{
    const int sx = MapPosX(uint32_t(shore)), sy = MapPosY(uint32_t(shore));
    for (int i = 0; i < CELLS_WITHIN_10; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int x = sx + e.m_cDx, y = sy + e.m_cDy;
        // A cell the unit's own walker refuses would leave it standing
        // there for good.
        if (!CanBoardFrom(unit, kind, x, y))
            continue;
        // No neighbour of this cell may be a neighbour of a cell already given.
        const bool touches = std::any_of(taken.begin(), taken.end(), [x, y](int32_t other) {
            const int ox = MapPosX(uint32_t(other)), oy = MapPosY(uint32_t(other));
            // Compares the neighbours of both cells pair by pair. On the hex grid two cells two
            // steps apart share the one between them, so landing cells end up at least three steps
            // apart.
            for (int a = 0; a < DIRECTION_COUNT; ++a)
                for (int b = 0; b < DIRECTION_COUNT; ++b)
                    if (x + g_acDirDx[a] == ox + g_acDirDx[b] && y + g_acDirDy[a] == oy + g_acDirDy[b])
                        return true;
            return false;
        });
        if (!touches)
            return int32_t(PackMapPos(x, y));
    }
    return 0;
}

void CFerryShip::UnloadAll()
{
    if (HasStateFlags(VehicleFlag::NO_UNLOADING))
        return;
    int distance = 0;
    const int32_t shore = FindNearestShore(distance);
    if (distance <= m_iUnloadReach)
    {
        // A landing is only posted as an event, so the map need not show a chosen cell as taken
        // when the next unit's turn comes. This list keeps the cells of one unload order apart.
        std::vector<int32_t> taken;
        for (size_t i = 0; i < m_Bookings.size();)
        {
            SFerryBooking& booking = m_Bookings[i];
            if (!booking.m_byAboard || booking.m_iCount <= 0)
            {
                ++i;
                continue;
            }
            IEntity* unit = UnitOf(booking);
            if (!unit)
            {
                DropBooking(i);
                continue;
            }
            const int32_t cell = FindLandingCell(shore, *unit, booking.m_iKind, taken);
            // Advancing before the test lets a unit without a landing cell stay aboard while the
            // loop goes on to the next. The booking reference remains good, as nothing more is
            // erased until the loop is over.
            ++i;
            if (cell == 0)
                continue;
            const int x = MapPosX(uint32_t(cell)), y = MapPosY(uint32_t(cell));
            // A vehicle receives its cell as separate x and y, a settler as one packed position.
            if (booking.m_iKind == EntityKind::VEHICLE)
                unit->PostEvent(CEntityEvent(EVENT_LAND, 0, m_wId, x, y));
            else
                unit->PostEvent(CEntityEvent(EVENT_LAND, 0, m_wId, cell));
            taken.push_back(cell);
            const int cost = PlaceCost(booking.m_iKind);
            m_iPlacesAboard = std::max(0, m_iPlacesAboard - cost);
            m_iPlacesBooked = std::max(0, m_iPlacesBooked - cost);
            // Count 0 hands the record to the erase after the loop. Landing one cart from a full
            // ferry takes both totals from 15 to 10.
            booking.m_iCount = 0;
            booking.m_byAboard = 0;
            booking.m_iLandingCell = cell;
        }
        std::erase_if(m_Bookings, [](const SFerryBooking& booking) { return booking.m_iCount == 0; });
    }
    PublishInfo(true);
}

void CFerryShip::OnKilled()
{
    for (SFerryBooking& booking : m_Bookings)
    {
        // The lookup matters here: without it, a unit that had taken over a dead passenger's id
        // would be destroyed with the ferry.
        IEntity* unit = UnitOf(booking);
        if (!unit)
            continue;
        if (booking.m_iKind == EntityKind::VEHICLE)
        {
            // A vehicle still on its way drives on; one aboard sinks.
            if (booking.m_byAboard)
                CVehicleMgr::GetInstance().DeleteVehicle(booking.m_iId);
            else
            {
                m_Passengers.RemoveAndUnlink(booking.m_iId);
                unit->PostEvent(CEntityEvent(EVENT_LEFT_BEHIND, 0, m_wId));
            }
        }
        else if (booking.m_byAboard && g_pSettlerMgr)
            g_pSettlerMgr->KillSettler(booking.m_iId);
    }
    // The list and both totals are emptied before the base class handles the loss, so it runs with
    // no bookings left.
    m_Bookings.clear();
    m_iPlacesAboard = 0;
    m_iPlacesBooked = 0;
    CShip::OnKilled();
}

SGfxObjectInfo* CFerryShip::GetDrawInfo()
{
    SGfxObjectInfo& record = FillDrawRecord();
    if (HasStateFlags(EntityFlag::SELECTED_B))
        record.m_byHealthBar = uint8_t(GetHealthBar());
    return &record;
}

void CFerryShip::PublishIfSelected()
{
    if (HasStateFlags(EntityFlag::SELECTED))
        PublishInfo(true);
}

void CFerryShip::PublishInfo(bool refresh)
{
    CFerryLoadInfo& record = g_cInfoRecords.m_FerryLoadInfo;
    record.m_iKind = CFerryLoadInfo::KIND;
    // The record is a shared global that still holds the figures published last, so counting
    // starts from zero.
    std::fill(std::begin(record.m_aiCounts), std::end(record.m_aiCounts), 0);
    for (const SFerryBooking& booking : m_Bookings)
    {
        // Only units aboard are counted. With swordsmen of types 29 and 31 aboard and a bowman
        // still walking, group 5 shows 2 and group 6 shows 0.
        const int group = booking.m_byAboard ? LoadGroupOf(booking.m_iKind, booking.m_iType) : -1;
        if (group >= 0)
            ++record.m_aiCounts[group];
    }
    ::Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}
