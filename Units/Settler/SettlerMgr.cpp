/*
 * Creates, counts and hands out the settlers of the players. Creation builds a role for the type,
 * takes an entity id and constructs the settler; removal comes back through OnSettlerRemoved,
 * which undoes the entries. Settlers that are not workers are chained into a free list per player
 * and type through two words they carry themselves, while workers are entered with the sector
 * service. Requests for the nearest free settler walk such a list, mark the chosen one as taken
 * and send it an event. Further parts read roles from saved games and search for free cells around
 * a point.
 */
#include "Units/Settler/SettlerMgr.h"

#include <climits>
#include <istream>

#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/BuilderRole.h"
#include "Units/Settler/CarrierRole.h"
#include "Units/Settler/DarkGardenerRole.h"
#include "Units/Settler/DiggerRole.h"
#include "Units/Settler/DonkeyRole.h"
#include "Units/Settler/DoorRole.h"
#include "Units/Settler/HouseWorkerRole.h"
#include "Units/Settler/HunterRole.h"
#include "Units/Settler/ISettlerAIRecords.h"
#include "Units/Settler/FleeRole.h"
#include "Units/Settler/FreeWorkerRole.h"
#include "Units/Settler/GardenerRole.h"
#include "Units/Settler/GeologistRole.h"
#include "Units/Settler/MushroomFarmerRole.h"
#include "Units/Settler/NullSettlerRole.h"
#include "Units/Settler/PioneerRole.h"
#include "Units/Settler/PriestRole.h"
#include "Units/Settler/SaboteurRole.h"
#include "Units/Settler/ShamanRole.h"
#include "Units/Settler/SlaveRole.h"
#include "Units/Settler/SoldierRole.h"
#include "Units/Settler/ThiefRole.h"
#include "Units/Settler/TowerSoldier.h"
#include "Units/Settler/SquadLeaderRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerSymbols.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/PathServices.h"
#include "WorldCore/PlayerTables.h"

CSettlerMgr* g_pSettlerMgr = nullptr;

// Hot state stays compact: tens of thousands of settlers are woken a tick.
static_assert(sizeof(CSettler) <= 256, "a settler outgrew its pool block budget");

namespace
{
uint32_t s_uLocalRandom = CSettlerMgr::LOCAL_RANDOM_SEED;

// The ids of the saved game being read whose role streams are in the
// stand-in's form, in ascending order.
std::vector<uint16_t>& StandInSettlers()
{
    static std::vector<uint16_t> s_Ids;
    return s_Ids;
}

int RaceOf(int player)
{
    return player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace & 3 : 0;
}

bool IsFreeForSettlers(int cell, uint8_t flagMask)
{
    return (g_WorldManager.GetFlags(cell) & flagMask) == 0 && g_WorldManager.GetMovingEntityId(cell) == 0;
}
}  // namespace

CBlockPool& CSettlerMgr::GetPool()
{
    // Being static in the function, the pool is built on first use and does not depend on a
    // manager object existing.
    static TBlockPool<CSettler, 32> s_Pool;
    return s_Pool;
}

int CSettlerMgr::LocalRandom()
{
    // The state wraps at 32 bits, and bits 16 to 30 are returned, so results lie between 0 and
    // 32767. A state of 1 becomes 2745024 and gives 41.
    s_uLocalRandom = s_uLocalRandom * 214013u + 2531011u;
    return int((s_uLocalRandom >> 16) & 0x7FFF);
}

CSettlerMgr::CSettlerMgr()
{
    // The random state is shared by the whole program, so a new manager resets it and its sequence
    // starts from the same point.
    s_uLocalRandom = LOCAL_RANDOM_SEED;
    g_pSettlerMgr = this;
}

CSettlerMgr::~CSettlerMgr()
{
    // The test keeps a manager that goes away late from clearing the pointer to its successor.
    if (g_pSettlerMgr == this)
        g_pSettlerMgr = nullptr;
}

// Releases the role of a settler standing on a cell its player does not own. Settlers already
// fleeing are left alone, as are unknown ids and settlers without a role.
void CSettlerMgr::CService::NotifyForeignTerritory(int settlerId)
{
    CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    if (settler == nullptr || settler->GetRole() == nullptr || settler->GetRole()->GetRoleType() == RoleKind::FLEE)
        return;
    if (SettlerWorld::GetCellOwner(settler->GetPosition()) != settler->GetPlayer())
        settler->GetRole()->Release(*settler, -1);
}

// Kinds not listed give null. FLEE and DOOR are among them: CreateSettler and CreateDoorGuard
// build those roles directly.
std::unique_ptr<ISettlerRole> CSettlerMgr::MakeRole(int kind)
{
    switch (kind)
    {
    case RoleKind::CARRIER: return std::make_unique<CCarrierRole>();
    case RoleKind::DIGGER: return std::make_unique<CDiggerRole>();
    case RoleKind::BUILDER: return std::make_unique<CBuilderRole>();
    case RoleKind::HOUSE_WORKER: return std::make_unique<CHouseWorkerRole>();
    case RoleKind::HUNTER: return std::make_unique<CHunterRole>();
    case RoleKind::FREE_WORKER: return std::make_unique<CFreeWorkerRole>();
    case RoleKind::SOLDIER: return std::make_unique<CSoldierRole>();
    case RoleKind::SQUAD_LEADER: return std::make_unique<CSquadLeaderRole>();
    case RoleKind::PRIEST: return std::make_unique<CPriestRole>();
    case RoleKind::SABOTEUR: return std::make_unique<CSaboteurRole>();
    case RoleKind::SHAMAN: return std::make_unique<CShamanRole>();
    case RoleKind::THIEF: return std::make_unique<CThiefRole>();
    case RoleKind::TOWER_SOLDIER: return std::make_unique<CTowerSoldier>();
    case RoleKind::PIONEER: return std::make_unique<CPioneerRole>();
    case RoleKind::MUSHROOMFARMER: return std::make_unique<CMushroomFarmerRole>();
    case RoleKind::DONKEY: return std::make_unique<CDonkeyRole>();
    case RoleKind::SLAVE: return std::make_unique<CSlaveRole>();
    case RoleKind::GEOLOGIST: return std::make_unique<CGeologistRole>();
    case RoleKind::GARDENER: return std::make_unique<CGardenerRole>();
    case RoleKind::DARK_GARDENER: return std::make_unique<CDarkGardenerRole>();
    default: return nullptr;
    }
}

std::unique_ptr<ISettlerRole> CSettlerMgr::CreateRole(int race, int type)
{
    const int kind = GetSettlerTypeInfo(race, type).m_byRole;
    if (std::unique_ptr<ISettlerRole> role = MakeRole(kind))
        return role;
    SettlerTrace("This settler type %s has no role ... ", GetSettlerSymbolName(type));
    return nullptr;
}

void CSettlerMgr::SetStandInSettlers(std::vector<uint16_t> ids)
{
    // IsStandInSettler uses a binary search, which needs the ids in ascending order.
    std::sort(ids.begin(), ids.end());
    StandInSettlers() = std::move(ids);
}

bool CSettlerMgr::IsStandInSettler(int id)
{
    const std::vector<uint16_t>& ids = StandInSettlers();
    return id > 0 && std::binary_search(ids.begin(), ids.end(), uint16_t(id));
}

std::unique_ptr<ISettlerRole> CSettlerMgr::LoadRole(std::istream& stream, int roleKind, int settlerId)
{
    if (IsStandInSettler(settlerId))
    {
        // The base part under the kind's class id: the role of a built kind
        // starts from it in its initial state.
        if (ReadUInt32(stream) != CNullSettlerRole::GetKindClassID(roleKind) || stream.fail())
            throw CKZInvalidMapException();
        std::unique_ptr<ISettlerRole> role = MakeRole(roleKind);
        if (!role)
            throw CKZInvalidMapException();
        role->LoadBasePart(stream);
        return role;
    }
    if (roleKind == RoleKind::FLEE || roleKind == RoleKind::DOOR || roleKind == RoleKind::CARRIER ||
        roleKind == RoleKind::DIGGER || roleKind == RoleKind::BUILDER || roleKind == RoleKind::HOUSE_WORKER ||
        roleKind == RoleKind::HUNTER || roleKind == RoleKind::FREE_WORKER || roleKind == RoleKind::SOLDIER ||
        roleKind == RoleKind::SQUAD_LEADER || roleKind == RoleKind::PRIEST || roleKind == RoleKind::SABOTEUR ||
        roleKind == RoleKind::SHAMAN || roleKind == RoleKind::THIEF || roleKind == RoleKind::TOWER_SOLDIER ||
        roleKind == RoleKind::PIONEER || roleKind == RoleKind::MUSHROOMFARMER || roleKind == RoleKind::DONKEY ||
        roleKind == RoleKind::SLAVE || roleKind == RoleKind::GEOLOGIST || roleKind == RoleKind::GARDENER ||
        roleKind == RoleKind::DARK_GARDENER)
    {
        // The object keeps ownership until both class and kind have been checked, so a mismatch
        // that throws also deletes it. After the release the same object is handed on as a role.
        std::unique_ptr<CPersistence> object = CPersistence::CreateFromStream(stream);
        ISettlerRole* role = dynamic_cast<ISettlerRole*>(object.get());
        if (role != nullptr && role->GetRoleType() != roleKind)
            role = nullptr;
        if (role == nullptr)
            throw CKZInvalidMapException();
        (void)object.release();
        return std::unique_ptr<ISettlerRole>(role);
    }
    SettlerTrace("Can't load settler role %d", roleKind);
    throw CKZInvalidMapException();
}

// Returns the new id, or 0 if the settler limit is reached, an argument is out of range, or no
// role or id can be had. These tests come before the count is raised, so a refusal leaves nothing
// to undo.
int CSettlerMgr::CreateSettler(int x, int y, int player, int type, int creatorId)
{
    if (m_wCount >= MAX_SETTLERS)
    {
        SettlerTrace("No more settler allowed!");
        return 0;
    }
    if (player < 1 || player > MAX_PLAYERS || type < 1 || type > SettlerType::LAST || !SettlerWorld::IsOnMap(x, y))
        return 0;
    const int race = RaceOf(player);
    const int32_t position = int32_t(PackMapPos(x, y));
    std::unique_ptr<ISettlerRole> role;
    // A carrier created on land its player does not own starts out fleeing instead of with the
    // carrier role.
    if (type == SettlerType::CARRIER && SettlerWorld::GetCellOwner(position) != player)
        role = std::make_unique<CFleeRole>();
    else
        role = CreateRole(race, type);
    if (!role)
        return 0;
    const int id = RequireMapObjectMgr().GetFreeEntityId();
    if (!IsValidEntityId(id))
        return 0;
    ++m_wCount;
    CSettler* settler = new CSettler(x, y, type, player, true, role.release(), id);
    // The constructor has already entered workers with their sector, so the manager's free list
    // takes the others here. The AI event goes out for those others alone, and only with a creator
    // id above 0.
    if (GetSettlerCategory(type) != SettlerCategory::WORKER)
    {
        AddToFreeList(*settler);
        if (creatorId > 0)
            Service<IGameSession>().OnAIEvent(20, player, id, creatorId);
    }
    IncSettlerCount(player, type);
    return id;
}

// Tries the cells in the order of the spiral table until enough settlers exist or the table ends,
// so fewer than count may be created. A failed creation does not lower the remaining number, and
// the next cell is tried.
void CSettlerMgr::CreateSettlersAround(int x, int y, int player, int type, int count, int creatorId)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    int remaining = count;
    for (int i = 0; i < CSpiralTable::ENTRY_COUNT && remaining > 0; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(cx, cy) || !IsFreeForSettlers(g_WorldManager.GetCellIndex(cx, cy), 0x39))
            continue;
        if (CreateSettler(cx, cy, player, type, creatorId) != 0)
            --remaining;
    }
}

int CSettlerMgr::CreateDoorGuard(int x, int y, int player)
{
    if (m_wCount >= MAX_SETTLERS)
    {
        SettlerTrace("No more settler allowed!");
        return 0;
    }
    if (!SettlerWorld::IsOnMap(x, y))
        return 0;
    const int id = RequireMapObjectMgr().GetFreeEntityId();
    if (!IsValidEntityId(id))
        return 0;
    auto role = std::make_unique<CDoorRole>();
    // The plain pointer remains usable after the release below, because the guard then owns the
    // role.
    CDoorRole* door = role.get();
    // The guard's removal lowers the settler count, so its creation raises it.
    ++m_wCount;
    CSettler* guard = new CSettler(x, y, player, true, role.release(), id);
    door->Init(*guard);
    return id;
}

void CSettlerMgr::KillSettler(int id)
{
    RequireMapObjectMgr().KillEntity(id, 0);
}

// Called from OnKilled while the role still exists, as its kind is read here. The type must still
// be the one the settler was listed under, or the wrong list and total would be changed. A type
// outside the tables lowers the overall count alone.
void CSettlerMgr::OnSettlerRemoved(CSettler& settler)
{
    const int type = settler.GetType();
    if (type >= TYPES)
    {
        if (m_wCount > 0)
            --m_wCount;
        return;
    }
    if (GetSettlerCategory(type) != SettlerCategory::WORKER)
    {
        RemoveFromFreeList(settler);
    }
    else
    {
        const int sector = SettlerWorld::GetOwnSector(settler.GetPosition(), settler.GetPlayer());
        if (sector != 0)
        {
            if (settler.HasStateFlags(SettlerFlag::SECTOR_LISTED))
                Service<IEcoSectorService>().RemoveFreeSettler(sector, settler.GetId());
            // A worker that was off the map before it was killed lacks the DISGUISED mark OnKilled
            // sets, and its sector amount stays as it is. The same holds for fleeing workers and
            // for those still flagged to re-register.
            const bool offMapUnmarked = settler.HasStateFlags(EntityFlag::OFF_MAP) && !settler.HasStateFlags(EntityFlag::DISGUISED);
            if (settler.GetRole()->GetRoleType() != RoleKind::FLEE && !settler.HasStateFlags(SettlerFlag::REREGISTER) &&
                !offMapUnmarked)
            {
                Service<IEcoSectorService>().ChangeSettlerAmount(sector, type, -1);
                settler.ClearStateFlags(EntityFlag::DISGUISED);
            }
        }
    }
    DecSettlerCount(settler.GetPlayer(), type);
    if (m_wCount > 0)
        --m_wCount;
}

// Puts the settler on the first suitable cell among 1000 spiral entries and restarts its default
// job. A cell is suitable if no moving entity is on it and its walk sector is not 0. On failure
// nothing has changed.
bool CSettlerMgr::PlaceSettlerNear(int settlerId, int x, int y)
{
    CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    if (settler == nullptr)
        return false;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i < 1000; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(cx, cy))
            continue;
        const int cell = g_WorldManager.GetCellIndex(cx, cy);
        const int32_t position = int32_t(PackMapPos(cx, cy));
        if (g_WorldManager.GetMovingEntityId(cell) != 0 || SettlerWorld::GetWalkSector(position) == 0)
            continue;
        // A settler still standing on the map leaves its old cell, or the
        // cell would keep naming it after it went.
        const int oldCell = SettlerWorld::CellOf(settler->GetPosition());
        if (!settler->HasStateFlags(EntityFlag::OFF_MAP) && oldCell >= 0 &&
            g_WorldManager.GetMovingEntityId(oldCell) == settler->GetId())
            g_WorldManager.SetMovingEntityId(oldCell, 0);
        g_WorldManager.SetMovingEntityId(cell, settler->GetId());
        settler->SetPosition(position);
        settler->StartDefaultJobList();
        return true;
    }
    return false;
}

int CSettlerMgr::GetFirstFreeSettler(int player, int type) const
{
    return IsTableIndex(player, type) ? m_aiFreeHeads[player][type] : 0;
}

// Inserts at the head. Word 0 holds the id of the previous settler and word 1 that of the next,
// with 0 for none. With 7 at the head, adding 12 gives 12 the words 0 and 7, sets word 0 of 7 to
// 12 and makes 12 the head. The flag test prevents a second entry.
void CSettlerMgr::AddToFreeList(CSettler& settler)
{
    const int player = settler.GetPlayer();
    const int type = settler.GetType();
    if (settler.HasStateFlags(SettlerFlag::MGR_LISTED) || !IsTableIndex(player, type))
        return;
    settler.ClearStateFlags(SettlerFlag::SECTOR_LISTED);
    settler.SetStateFlags(SettlerFlag::MGR_LISTED);
    ++m_aiFreeCounts[player][type];
    const int head = m_aiFreeHeads[player][type];
    settler.m_awAnimWords[0] = 0;
    settler.m_awAnimWords[1] = uint16_t(head);
    if (CSettler* old = SettlerWorld::LookUpSettler(head))
        old->m_awAnimWords[0] = settler.GetId();
    m_aiFreeHeads[player][type] = settler.GetId();
}

// Joins the two neighbours: taking 7 out of 12, 7, 3 sets word 1 of 12 to 3 and word 0 of 3 to 12.
// Without a previous settler the next one becomes the head. Player and type must be unchanged
// since the settler was added, as they select the list.
void CSettlerMgr::RemoveFromFreeList(CSettler& settler)
{
    const int player = settler.GetPlayer();
    const int type = settler.GetType();
    // Unlinking a settler that is not listed would cut the list at its head.
    if (!settler.HasStateFlags(SettlerFlag::MGR_LISTED) || !IsTableIndex(player, type))
        return;
    settler.ClearStateFlags(SettlerFlag::SECTOR_LISTED | SettlerFlag::MGR_LISTED);
    if (m_aiFreeCounts[player][type] > 0)
        --m_aiFreeCounts[player][type];
    const int prev = settler.m_awAnimWords[0];
    const int next = settler.m_awAnimWords[1];
    if (CSettler* before = SettlerWorld::LookUpSettler(prev))
        before->m_awAnimWords[1] = uint16_t(next);
    else
        m_aiFreeHeads[player][type] = next;
    if (CSettler* after = SettlerWorld::LookUpSettler(next))
        after->m_awAnimWords[0] = uint16_t(prev);
    settler.m_awAnimWords[0] = 0;
    settler.m_awAnimWords[1] = 0;
}

void CSettlerMgr::IncSettlerCount(int player, int type)
{
    if (!IsTableIndex(player, type))
        return;
    ++m_aiTotals[player][type];
    Service<IGameSession>().OnSettlerCountChanged(player, type, +1);
}

void CSettlerMgr::DecSettlerCount(int player, int type)
{
    if (!IsTableIndex(player, type))
        return;
    // The total stops at 0, but the session is told of the decrease in either case.
    if (m_aiTotals[player][type] > 0)
        --m_aiTotals[player][type];
    Service<IGameSession>().OnSettlerCountChanged(player, type, -1);
}

// Empties the tables without touching the settlers: their MGR_LISTED flags and link words stay,
// and so does m_wCount.
void CSettlerMgr::ClearCounters()
{
    for (int p = 0; p < PLAYERS; ++p)
    {
        for (int t = 0; t < TYPES; ++t)
        {
            m_aiFreeHeads[p][t] = 0;
            m_aiTotals[p][t] = 0;
            m_aiFreeCounts[p][t] = 0;
        }
    }
}

int CSettlerMgr::GetSettlerCount(int player, int type) const
{
    return IsTableIndex(player, type) ? m_aiTotals[player][type] : 0;
}

int CSettlerMgr::GetFreeCount(int player, int type) const
{
    return IsTableIndex(player, type) ? m_aiFreeCounts[player][type] : 0;
}

// Considers free settlers in the same walk sector as the reference. The comparison is strict, so
// one exactly maxDistance away is not taken, and among equals the one nearer the head wins, which
// is the later added. Null means none was found.
CSettler* CSettlerMgr::FindNearestFree(int player, int type, int32_t reference, int maxDistance) const
{
    const int zone = SettlerWorld::GetWalkSector(reference);
    CSettler* best = nullptr;
    int bestDistance = maxDistance;
    // The list is walked by its links; the count bounds the walk should the
    // links ever form a ring.
    int steps = GetFreeCount(player, type);
    for (CSettler* s = SettlerWorld::LookUpSettler(GetFirstFreeSettler(player, type)); s != nullptr && steps-- > 0;
         s = SettlerWorld::LookUpSettler(s->m_awAnimWords[1]))
    {
        // Assign and CallNearestFreeSettler clear BOX_SELECTABLE but leave the settler in its
        // list; this test keeps it from being given away twice.
        if (!s->HasStateFlags(EntityFlag::BOX_SELECTABLE) || SettlerWorld::GetWalkSector(s->GetPosition()) != zone)
            continue;
        const int distance = GetPackedDistance(s->GetPosition(), reference);
        if (distance < bestDistance)
        {
            best = s;
            bestDistance = distance;
        }
    }
    return best;
}

// Takes the settler out of the player's reach before the building gets it: no box selection, no
// current selection for the local player and, on request, no groups. It is entered as an
// inhabitant before the work event is posted.
void CSettlerMgr::Assign(CSettler& settler, int buildingId, bool leaveGroups)
{
    settler.ClearStateFlags(EntityFlag::BOX_SELECTABLE);
    if (settler.GetPlayer() == LocalPlayer)
        Service<IGameSelection>().RemoveFromSelection(settler.GetId());
    if (leaveGroups)
        settler.RemoveFromGroups();
    settler.AttachToBuilding(buildingId);
    settler.PostEvent(CEntityEvent::Work(buildingId));
}

// The distance is measured from the building's flag, not from the building itself, and a flag
// position of 0 ends the search. Returns the settler's id, or 0 if nobody was assigned.
int CSettlerMgr::AssignNearestFreeSettler(int buildingId, int type, int maxDistance)
{
    IEntity* building = SettlerWorld::LookUp(buildingId, EntityKind::BUILDING);
    if (building == nullptr)
        return 0;
    const int32_t flag = Service<IBuildingWorkService>().GetFlagPosition(buildingId);
    if (flag == 0)
        return 0;
    CSettler* settler = FindNearestFree(building->GetPlayer(), type, flag, maxDistance);
    if (settler == nullptr)
        return 0;
    Assign(*settler, buildingId, false);
    return settler->GetId();
}

// Both ids are checked for existence, but player, distance and walk sector are not compared, so
// the caller has to choose a fitting settler.
void CSettlerMgr::AssignSettlerToBuilding(int buildingId, int settlerId)
{
    CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    if (settler == nullptr || SettlerWorld::LookUp(buildingId, EntityKind::BUILDING) == nullptr)
        return;
    Assign(*settler, buildingId, true);
}

// Assigns the soldier linked in the building's AI data instead of searching a list. The soldier
// must be selectable, commandable, on the map, of the wanted category and of the building's
// player, and must share a walk sector with the flag. Otherwise the result is 0.
int CSettlerMgr::AssignLinkedSoldier(int buildingId, int category)
{
    IEntity* building = SettlerWorld::LookUp(buildingId, EntityKind::BUILDING);
    if (building == nullptr || building->GetAIData() == nullptr || (category != 2 && category != 3))
        return 0;
    CSettler* soldier = SettlerWorld::LookUpSettler(Service<ISettlerAIRecords>().GetLinkedSoldier(*building->GetAIData()));
    if (soldier == nullptr || !soldier->HasStateFlags(EntityFlag::BOX_SELECTABLE) ||
        !soldier->HasStateFlags(EntityFlag::COMMANDABLE) || soldier->HasStateFlags(EntityFlag::OFF_MAP) ||
        int(soldier->GetStateFlags() & EntityFlag::CATEGORY_MASK) != category ||
        soldier->GetPlayer() != building->GetPlayer())
        return 0;
    const int32_t flag = Service<IBuildingWorkService>().GetFlagPosition(buildingId);
    if (flag == 0 || SettlerWorld::GetWalkSector(soldier->GetPosition()) != SettlerWorld::GetWalkSector(flag))
        return 0;
    Assign(*soldier, buildingId, true);
    return soldier->GetId();
}

// INT_MAX lifts the distance limit, so the walk sector of the vehicle's position is what bounds
// the search. The settler gets a boarding event and is not attached to a building; its groups are
// kept.
int CSettlerMgr::CallNearestFreeSettler(int vehicleId, int type)
{
    IEntity* vehicle = SettlerWorld::LookUp(vehicleId, EntityKind::VEHICLE | EntityKind::SHIP);
    if (vehicle == nullptr)
        return 0;
    CSettler* settler = FindNearestFree(vehicle->GetPlayer(), type, vehicle->GetPosition(), INT_MAX);
    if (settler == nullptr)
        return 0;
    settler->ClearStateFlags(EntityFlag::BOX_SELECTABLE);
    if (settler->GetPlayer() == LocalPlayer)
        Service<IGameSelection>().RemoveFromSelection(settler->GetId());
    settler->PostEvent(CEntityEvent::BoardVehicle(vehicleId));
    return settler->GetId();
}

// A player of 0 or less skips the ownership test, so land of any owner will do.
bool CSettlerMgr::IsTileFreeForSettler(int x, int y, int player) const
{
    if (!SettlerWorld::IsOnMap(x, y) || !IsFreeForSettlers(g_WorldManager.GetCellIndex(x, y), CellFlag::BLOCKED))
        return false;
    return player <= 0 || SettlerWorld::GetCellOwner(int32_t(PackMapPos(x, y))) == player;
}

// x and y are the centre on entry and the found cell on success; on failure they keep their
// values. A zone of -1 stands for the walk sector of the centre, and any zone below 1 finds
// nothing. Cells up to and including ring 16 are tried.
bool CSettlerMgr::FindFreeTileInZone(int& x, int& y, int zone, uint8_t flagMask) const
{
    if (zone == -1)
        zone = SettlerWorld::GetWalkSector(int32_t(PackMapPos(x, y)));
    if (zone < 1)
        return false;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i <= spiral.GetRingLast(16); ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(cx, cy) ||
            !IsFreeForSettlers(g_WorldManager.GetCellIndex(cx, cy), uint8_t(flagMask | CellFlag::BLOCKED)) ||
            SettlerWorld::GetWalkSector(int32_t(PackMapPos(cx, cy))) != zone)
            continue;
        x = cx;
        y = cy;
        return true;
    }
    return false;
}

// Works like FindFreeTileInZone but compares the economic sector, with a fixed flag mask and no
// way to derive the sector from the centre.
bool CSettlerMgr::FindFreeTileInSector(int& x, int& y, int ecoSector) const
{
    if (ecoSector < 1)
        return false;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i <= spiral.GetRingLast(16); ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(cx, cy) || !IsFreeForSettlers(g_WorldManager.GetCellIndex(cx, cy), 0x21) ||
            SettlerWorld::GetEcoSector(int32_t(PackMapPos(cx, cy))) != ecoSector)
            continue;
        x = cx;
        y = cy;
        return true;
    }
    return false;
}
