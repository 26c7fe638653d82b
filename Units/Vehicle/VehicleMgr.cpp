/*
 * Creates vehicles through a table of creator functions and keeps, for each player and type,
 * counters and a doubly linked list. The lists are intrusive: the manager stores only the id of
 * each head, the vehicles store the ids before and after them, and 0 ends a chain. AddVehicle
 * creates, counts and links; ForgetVehicle reverses the counting and linking when a vehicle is
 * killed. Links are followed through the entity table, so a vehicle must be registered there while
 * it is linked or unlinked. The searches walk either such a list or the map cells around a point
 * in spiral order.
 */
#include "Units/Vehicle/VehicleMgr.h"

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/Tiling.h"
#include "Units/Vehicle/Cart.h"
#include "Units/Vehicle/FerryShip.h"
#include "Units/Vehicle/TransportShip.h"
#include "Units/Vehicle/WarShip.h"
#include "Units/Vehicle/MayaCatapult.h"
#include "Units/Vehicle/RomanCatapult.h"
#include "Units/Vehicle/VikingCatapult.h"
#include "Units/Vehicle/Vehicle.h"
#include "Units/Vehicle/VehicleInfoMgr.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/VehicleInfo.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

namespace
{
// Indexed by type and then people, the reverse of the property table. A null entry means the
// people cannot build that type.
CVehicleMgr::TCreator s_aaCreators[VEHICLE_TYPE_COUNT][CVehicleInfoMgr::PEOPLE_COUNT] = {};

// The spiral entries within grid distance 2 and 10 of a centre.
constexpr int CELLS_WITHIN_2 = 19;
// On the hex grid a disc of radius n has 1 + 3n(n + 1) cells: 1 + 3 * 2 * 3 = 19 and 1 + 3 * 10 *
// 11 = 331.
constexpr int CELLS_WITHIN_10 = 331;

// The mask keeps the result within 0..3, the four peoples of the tables. A player out of range
// gives 0, which is also a real people, so CreateVehicle checks the player separately.
int PeopleOf(int player)
{
    return player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace & 3 : 0;
}

// Null for an empty slot or an entity of another kind, which lets the list code pass a link
// without testing it first.
CVehicle* VehicleOf(int id)
{
    IEntity* entity = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!entity || (entity->GetKind() != EntityKind::SHIP && entity->GetKind() != EntityKind::VEHICLE))
        return nullptr;
    // Tests stand probes of other classes in for vehicles.
    return dynamic_cast<CVehicle*>(entity);
}
}  // namespace

CVehicleMgr& CVehicleMgr::GetInstance()
{
    static CVehicleMgr s_Instance;
    return s_Instance;
}

CBlockPool& CVehicleMgr::GetPool()
{
    static CBlockPool s_Pool(BLOCK_SIZE, BLOCKS_PER_CHUNK);
    return s_Pool;
}

// Must run before vehicles are created, since CreateVehicle refuses a type whose creator is null.
// The war machines have one class per people and are entered here for peoples 0 to 2; people 3
// gets none.
void CVehicleMgr::RegisterClasses()
{
    CCart::Register();
    CTransportShip::Register();
    CFerryShip::Register();
    CWarShip::Register();
    SetCreator(VEHICLE_WARMACHINE, 0, &CRomanCatapult::Make);
    SetCreator(VEHICLE_WARMACHINE, 1, &CVikingCatapult::Make);
    SetCreator(VEHICLE_WARMACHINE, 2, &CMayaCatapult::Make);
}

// A position outside the table is ignored, and a second call for the same position replaces the
// first creator.
void CVehicleMgr::SetCreator(int type, int people, TCreator creator)
{
    if (type >= 0 && type < VEHICLE_TYPE_COUNT && people >= 0 && people < CVehicleInfoMgr::PEOPLE_COUNT)
        s_aaCreators[type][people] = creator;
}

int CVehicleMgr::AddVehicle(int x, int y, int player, int type, int direction, bool underConstruction)
{
    const int id = CreateVehicle(x, y, player, type, direction, underConstruction);
    if (id == 0)
        return 0;
    // A non-zero id means CreateVehicle has already checked player and type, so no IsRow test
    // stands here.
    uint16_t& counter = m_aawCounters[player][type][underConstruction ? MADE_UNDER_CONSTRUCTION : MADE_COMPLETE];
    counter = uint16_t(counter + 1);
    LinkVehicle(player, type, id);
    Service<IStatistic>().AddVehicles(player, type, 1);
    return id;
}

int CVehicleMgr::CreateVehicle(int x, int y, int player, int type, int direction, bool underConstruction)
{
    const int people = PeopleOf(player);
    const bool known = player >= 1 && player <= MAX_PLAYERS && type >= 0 && type < VEHICLE_TYPE_COUNT;
    // The lookup waits for the range check, as player and type come unchecked from the caller.
    TCreator creator = known ? s_aaCreators[type][people] : nullptr;
    if (!creator || (GetVehicleInfo(people, type).Defined & 0xFF) == 0 || !g_pMapObjectMgr)
    {
        TraceF("The program can't use this vehicle at the moment! (type %d, people %d, player %d)", type, people,
               player);
        return 0;
    }
    const int id = g_pMapObjectMgr->GetFreeEntityId();
    if (id == 0)
        return 0;
    // The returned pointer is dropped and the object is reached by id from here on. The creator
    // therefore has to enter it in the entity table, or LinkVehicle finds nothing to link.
    creator(x, y, player, id, type, direction, underConstruction);
    return id;
}

bool CVehicleMgr::CanPlaceVehicle(int x, int y, int type) const
{
    if (!g_WorldManager.IsInside(x, y))
        return false;
    // Ships, types 1 to 3, are judged by the ship grid alone; the walk sector and neighbour tests
    // below concern land vehicles.
    if (type >= VEHICLE_WARSHIP && type <= VEHICLE_TRANSPORTSHIP)
        return g_ShipGrid.IsInitialised() && g_ShipGrid.CanOccupyShipPosition(PackMapPos(x, y));
    if (type != VEHICLE_WARMACHINE && type != VEHICLE_CART)
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    if (g_Tiling.GetCellWalkSector(cell) == 0)
        return false;
    // The first seven spiral entries are the cell and its six neighbours. A moving entity on one
    // of them blocks the place, while a neighbour beyond the map edge does not.
    for (int i = 0; i < 7; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int nx = x + e.m_cDx, ny = y + e.m_cDy;
        if (g_WorldManager.IsInside(nx, ny) && g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(nx, ny)))
            return false;
    }
    return true;
}

void CVehicleMgr::DeleteVehicle(int id)
{
    CVehicle* vehicle = id != 0 ? VehicleOf(id) : nullptr;
    if (!vehicle)
        return;
    // The selection holds ids, so the id has to leave it while it still names this vehicle.
    // Counters and list are not touched here; that is ForgetVehicle's part.
    if (vehicle->HasStateFlags(EntityFlag::SELECTED))
        Service<IGameSelection>().RemoveFromSelection(id);
    g_pMapObjectMgr->KillEntity(id, 0);
}

// Needs the vehicle still in the entity table, because UnlinkVehicle looks it up by id and would
// otherwise leave its neighbours pointing at it.
void CVehicleMgr::ForgetVehicle(const CVehicle& vehicle)
{
    const int player = vehicle.GetPlayer(), type = vehicle.GetType();
    if (!IsRow(player, type))
        return;
    UnlinkVehicle(player, type, vehicle.GetId());
    uint16_t& counter =
        m_aawCounters[player][type][vehicle.IsComplete() ? MADE_COMPLETE : MADE_UNDER_CONSTRUCTION];
    // The counter is unsigned 16-bit; lowering it from 0 would give 65535.
    if (counter > 0)
        --counter;
    Service<IStatistic>().RemoveVehicles(player, type, 1);
}

// Puts the vehicle at the front. With head 12, linking 30 gives 30 the links (0, 12), sets the
// previous link of 12 to 30 and makes 30 the head. The vehicle must not be in the list yet:
// linking the head again would make it its own successor.
void CVehicleMgr::LinkVehicle(int player, int type, int id)
{
    CVehicle* vehicle = VehicleOf(id);
    if (!vehicle || !IsRow(player, type))
        return;
    const uint16_t head = m_aawListHeads[player][type];
    vehicle->SetListLinks(0, head);
    if (CVehicle* next = VehicleOf(head))
        next->SetListLinks(uint16_t(id), next->GetListNext());
    m_aawListHeads[player][type] = uint16_t(id);
}

// Joins the two neighbours. In the chain 30, 12, 7, removing 12 sets the next link of 30 to 7 and
// the previous link of 7 to 30.
void CVehicleMgr::UnlinkVehicle(int player, int type, int id)
{
    CVehicle* vehicle = VehicleOf(id);
    if (!vehicle || !IsRow(player, type))
        return;
    const uint16_t prev = vehicle->GetListPrev(), next = vehicle->GetListNext();
    if (CVehicle* before = VehicleOf(prev))
        before->SetListLinks(before->GetListPrev(), next);
    else if (m_aawListHeads[player][type] == id)
        m_aawListHeads[player][type] = next;
    if (CVehicle* after = VehicleOf(next))
        after->SetListLinks(prev, after->GetListNext());
    // With cleared links a second unlink finds no neighbours and changes nothing.
    vehicle->SetListLinks(0, 0);
}

int CVehicleMgr::FindNearestVehicle(int player, int type, int x, int y) const
{
    if (!IsRow(player, type))
        return 0;
    int best = 0;
    int bestDistance = 0;
    // A list is at most the entity table long; a damaged link ends the walk.
    int steps = ENTITY_TABLE_SIZE;
    for (const CVehicle* v = VehicleOf(m_aawListHeads[player][type]); v && steps-- > 0; v = VehicleOf(v->GetListNext()))
    {
        const int distance = GetHexDistance(v->GetX() - x, v->GetY() - y);
        // The strict comparison keeps the earlier vehicle on a tie: with distances 5, 3, 3 the
        // second one is returned.
        if (best == 0 || distance < bestDistance)
        {
            best = v->GetId();
            bestDistance = distance;
        }
    }
    return best;
}

CVehicle* CVehicleMgr::FindFerryShipNear(int x, int y) const
{
    for (int i = 0; i < CELLS_WITHIN_2; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int nx = x + e.m_cDx, ny = y + e.m_cDy;
        if (!g_WorldManager.IsInside(nx, ny))
            continue;
        const int id = g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(nx, ny));
        if (id == 0)
            continue;
        CVehicle* vehicle = VehicleOf(id);
        // The first occupied cell decides, whatever stands on it: another unit at distance 1 hides
        // a ferry at distance 2. The ferry's owner is not compared with anything here.
        return vehicle && vehicle->GetType() == VEHICLE_FERRY ? vehicle : nullptr;
    }
    return nullptr;
}

int CVehicleMgr::FindAttackTarget(const CVehicle& ship, int x, int y)
{
    const int player = ship.GetPlayer();
    // Bit n - 1 stands for player n, so a hostile player 3 sets the value 4. A ship without a
    // valid player gets an empty mask and finds no target.
    const uint32_t hostile = player >= 1 && player <= MAX_PLAYERS ? PlayerAllianceTables.m_auHostileMask[player] : 0;
    for (int i = 0; i < CELLS_WITHIN_10; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int nx = x + e.m_cDx, ny = y + e.m_cDy;
        if (!g_WorldManager.IsInside(nx, ny))
            continue;
        const int cell = g_WorldManager.GetCellIndex(nx, ny);
        // Within a cell the moving entity is tried before the building. Unlike the ferry search,
        // an unsuitable entity does not end this one.
        for (const int id : {int(g_WorldManager.GetMovingEntityId(cell)), int(g_WorldManager.GetBuildingAt(cell))})
        {
            const IEntity* target = id != 0 && id != ship.GetId() && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
            const int owner = target ? target->GetPlayer() : 0;
            // The owner test comes before the shift, since owner 0 would shift by -1, which is
            // undefined.
            if (target && owner >= 1 && (hostile >> (owner - 1) & 1) && target->HasStateFlags(EntityFlag::COMMANDABLE))
                return id;
        }
    }
    return 0;
}

void CVehicleMgr::Fire(int vehicleId, int targetId, int targetPosition)
{
    // The vehicle may be gone or no longer commandable by the time the shot is due; the shot is
    // then dropped silently.
    if (CVehicle* vehicle = VehicleOf(vehicleId); vehicle && vehicle->HasStateFlags(EntityFlag::COMMANDABLE))
        vehicle->Fire(targetId, targetPosition);
}

// Selected carts and transport ships match none of the three entries and are not counted. The
// record is published even when there is no selection, with zero counts.
void CVehicleMgr::FillVehicleSelectionInfo(CVehicleInfo& record, bool refresh) const
{
    record.Clear();
    record.m_iKind = CVehicleInfo::KIND;
    constexpr int TYPES[CVehicleInfo::ENTRIES] = {VEHICLE_WARMACHINE, VEHICLE_WARSHIP, VEHICLE_FERRY};
    for (int i = 0; i < CVehicleInfo::ENTRIES; ++i)
        record.m_aEntries[i].m_iVehicleType = TYPES[i];
    if (const std::vector<uint16_t>* selection = Service<IGameSelection>().GetSelectedIds())
        for (const uint16_t id : *selection)
            if (const CVehicle* vehicle = VehicleOf(id))
                for (CVehicleInfo::SEntry& entry : record.m_aEntries)
                    if (entry.m_iVehicleType == vehicle->GetType())
                        ++entry.m_iSelected;
    Service<IGameMessages>().Publish(InfoEvent::Dialog(refresh), record);
}

// The constructor relies on this, as the arrays have no initialisers. Only the heads are cleared,
// not the links inside the vehicles; Load depends on that, because RestoreLists reads the stored
// links afterwards.
void CVehicleMgr::ClearCounters()
{
    for (auto& player : m_aawCounters)
        for (auto& type : player)
            std::fill(std::begin(type), std::end(type), uint16_t(0));
    for (auto& player : m_aawListHeads)
        std::fill(std::begin(player), std::end(player), uint16_t(0));
}

// Element 0 is accepted but stays at zero, since vehicles are counted under 1 and 2 only.
int CVehicleMgr::GetCount(int player, int type, int element) const
{
    return IsRow(player, type) && element >= 0 && element < 3 ? m_aawCounters[player][type][element] : 0;
}

// An empty list and a player or type outside the table both give 0.
int CVehicleMgr::GetListHead(int player, int type) const
{
    return IsRow(player, type) ? m_aawListHeads[player][type] : 0;
}
