/*
 * Creates and restores building roles and keeps, per player and type, a linked list of buildings,
 * a roving cursor and the counts of sites and finished buildings. The links sit in the buildings
 * themselves as entity ids with 0 as the end, so walks go from id to id through GetBuilding.
 * AddBuilding, RemoveBuilding and ChangeOwner change list, counts and statistics together, and
 * other code should go through them to keep the three in step. AddSoldierToBuilding creates a
 * soldier and moves it straight into a building.
 */
#include "Units/Building/BuildingMgr.h"

#include <cstring>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/PersistentClassTable.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Building/AnimalRanchRole.h"
#include "Units/Building/BuildingInfo.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BarrackRole.h"
#include "Units/Building/BuildingSymbols.h"
#include "Units/Building/BigTempleRole.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Building/EyeCatcherRole.h"
#include "Units/Building/FarmBuildingRole.h"
#include "Units/Building/GatherBuildingRole.h"
#include "Units/Building/LookoutTowerRole.h"
#include "Units/Building/MineRole.h"
#include "Units/Building/CastleRole.h"
#include "Units/Building/MilitaryBuildingRole.h"
#include "Units/Building/WorkshopBuildingRole.h"
#include "Units/Building/NullBuildingRole.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Building/ProductionBuildingRole.h"
#include "Units/Building/ResidenceBuildingRole.h"
#include "Units/Building/SimpleBuildingRole.h"
#include "Units/Building/SmallTempleRole.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Building/WorkUpBuildingRole.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/ChunkHold.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

const char* GetRoleClassName(int kind);

CBuildingMgr& GetBuildingMgr()
{
    static CBuildingMgr s_Mgr;
    return s_Mgr;
}

// Gives null without an object manager, for an id with no entity and for an entity that is no
// building. The kind is tested before the static_cast, which checks nothing itself. List walks end
// on this null.
CBuilding* GetBuilding(int id)
{
    IEntity* entity = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    return entity && entity->GetKind() == EntityKind::BUILDING ? static_cast<CBuilding*>(entity) : nullptr;
}

namespace
{
// A player outside 1 to MAX_PLAYERS has no record to ask and gets people 0; AddBuilding does
// accept player 0.
int PeopleOf(int player) { return player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace : 0; }
}  // namespace

// Empties lists, counts, cursors and the digger and levelling tables. The buildings are not
// deleted here, and their own links stay as they are.
void CBuildingMgr::Reset()
{
    m_nBuildingCount = 0;
    m_FirstBuilding.fill(0);
    for (auto& a : m_Amounts)
        a = {0, 0};
    m_Cursor.fill(0);
    for (auto& player : m_DiggerTables)
        for (SDiggerTable& t : player)
            t = SDiggerTable{};
    m_Level.m_abyTarget.fill(0);
    m_Level.m_abyState.fill(0);
    m_bLoadingMapBuildings = false;
}

// Makes an empty role for a finished building. A kind from 1 to LAST without a class of its own
// gets the null role, which remembers the kind; anything else, the building site included, gives
// nullptr.
std::unique_ptr<IBuildingRole> CBuildingMgr::CreateRoleOfKind(int kind)
{
    switch (kind)
    {
    case CProductionBuildingRole::KIND:
        return std::make_unique<CProductionBuildingRole>();
    case CMineRole::KIND:
        return std::make_unique<CMineRole>();
    case CSmallTempleRole::KIND:
        return std::make_unique<CSmallTempleRole>();
    case CBigTempleRole::KIND:
        return std::make_unique<CBigTempleRole>();
    case CStorageBuildingRole::KIND:
        return std::make_unique<CStorageBuildingRole>();
    case CLookoutTowerRole::KIND:
        return std::make_unique<CLookoutTowerRole>();
    case CResidenceBuildingRole::KIND:
        return std::make_unique<CResidenceBuildingRole>();
    case CEyeCatcherRole::KIND:
        return std::make_unique<CEyeCatcherRole>();
    case CGatherBuildingRole::KIND:
        return std::make_unique<CGatherBuildingRole>();
    case CFarmBuildingRole::KIND:
        return std::make_unique<CFarmBuildingRole>();
    case CSimpleBuildingRole::KIND:
        return std::make_unique<CSimpleBuildingRole>();
    case CWorkUpBuildingRole::KIND:
        return std::make_unique<CWorkUpBuildingRole>();
    case CAnimalRanchRole::KIND:
        return std::make_unique<CAnimalRanchRole>();
    case HouseKind::MILITARY:
        return std::make_unique<CMilitaryBuildingRole>();
    case HouseKind::CASTLE:
        return std::make_unique<CCastleRole>();
    case HouseKind::BARRACK:
        return std::make_unique<CBarrackRole>();
    case HouseKind::WORKSHOP:
        return std::make_unique<CWorkshopBuildingRole>();
    case CTradingBuildingRole::KIND:
        return std::make_unique<CTradingBuildingRole>();
    case CDarkTempleRole::KIND:
        return std::make_unique<CDarkTempleRole>();
    case CDarkMushroomFarmRole::KIND:
        return std::make_unique<CDarkMushroomFarmRole>();
    default:
        break;
    }
    if (kind >= 1 && kind <= HouseKind::LAST)
        return std::make_unique<CNullBuildingRole>(kind);
    return nullptr;
}

bool CBuildingMgr::IsStandInKind(int kind)
{
    return dynamic_cast<CNullBuildingRole*>(CreateRoleOfKind(kind).get()) != nullptr;
}

// A site gets the site role whatever its type; otherwise the record's kind decides. An unknown
// type or people reads the empty record with kind 0, which ends in the trace and nullptr.
std::unique_ptr<IBuildingRole> CBuildingMgr::CreateBuildingRole(int type, int people, bool asSite) const
{
    if (asSite)
        return std::make_unique<CBuildingSiteRole>();
    const int kind = BuildingInfoTable::Get().GetInfo(people, type).m_byKind;
    if (std::unique_ptr<IBuildingRole> role = CreateRoleOfKind(kind))
        return role;
    const char* name = GetBuildingSymbolName(type);
    TraceF("No building role for building %i (%s) of race %i!\n", type, name ? name : "Unknown", people);
    return nullptr;
}

// Reads a role in the order it was saved: first the class id, then the data, which the role's
// stream constructor consumes. A new role kind needs a case both here and in CreateRoleOfKind, or
// it loads as the null role.
std::unique_ptr<IBuildingRole> CBuildingMgr::LoadBuildingRole(std::istream& stream, int kind) const
{
    if (kind < 0 || kind > HouseKind::LAST)
        throw CKZInvalidMapException();
    const uint32_t classId = ReadUInt32(stream);
    // The stored id must match the class expected for this kind; otherwise the constructor would
    // read another class's data and every later read would be out of place.
    if (classId != GetPersistentClassID(GetRoleClassName(kind)))
        throw CKZInvalidMapException();
    if (kind != HouseKind::BUILDINGSITE && (m_uStoredStandInKinds >> kind & 1u) && !IsStandInKind(kind))
    {
        // Saved by a build without this role: the building is set up as
        // one just finished once everything is loaded.
        const CNullBuildingRole standIn(stream, kind);
        m_StandInsToSetUp.push_back(standIn.GetBuildingId());
        return CreateRoleOfKind(kind);
    }
    switch (kind)
    {
    case HouseKind::BUILDINGSITE:
        return std::make_unique<CBuildingSiteRole>(stream);
    case CProductionBuildingRole::KIND:
        return std::make_unique<CProductionBuildingRole>(stream);
    case CMineRole::KIND:
        return std::make_unique<CMineRole>(stream);
    case CSmallTempleRole::KIND:
        return std::make_unique<CSmallTempleRole>(stream);
    case CBigTempleRole::KIND:
        return std::make_unique<CBigTempleRole>(stream);
    case CStorageBuildingRole::KIND:
        return std::make_unique<CStorageBuildingRole>(stream);
    case CLookoutTowerRole::KIND:
        return std::make_unique<CLookoutTowerRole>(stream);
    case CResidenceBuildingRole::KIND:
        return std::make_unique<CResidenceBuildingRole>(stream);
    case CEyeCatcherRole::KIND:
        return std::make_unique<CEyeCatcherRole>(stream);
    case CGatherBuildingRole::KIND:
        return std::make_unique<CGatherBuildingRole>(stream);
    case CFarmBuildingRole::KIND:
        return std::make_unique<CFarmBuildingRole>(stream);
    case CSimpleBuildingRole::KIND:
        return std::make_unique<CSimpleBuildingRole>(stream);
    case CWorkUpBuildingRole::KIND:
        return std::make_unique<CWorkUpBuildingRole>(stream);
    case CAnimalRanchRole::KIND:
        return std::make_unique<CAnimalRanchRole>(stream);
    case HouseKind::MILITARY:
        return std::make_unique<CMilitaryBuildingRole>(stream);
    case HouseKind::CASTLE:
        return std::make_unique<CCastleRole>(stream);
    case HouseKind::BARRACK:
        return std::make_unique<CBarrackRole>(stream);
    case HouseKind::WORKSHOP:
        return std::make_unique<CWorkshopBuildingRole>(stream);
    case CTradingBuildingRole::KIND:
        return std::make_unique<CTradingBuildingRole>(stream);
    case CDarkTempleRole::KIND:
        return std::make_unique<CDarkTempleRole>(stream);
    case CDarkMushroomFarmRole::KIND:
        return std::make_unique<CDarkMushroomFarmRole>(stream);
    default:
        break;
    }
    // The null role reads its own data too, so the stream stands at the right place afterwards.
    return std::make_unique<CNullBuildingRole>(stream, kind);
}

// Creates a building as a site or already finished and returns its id, or 0 when the limit is
// reached, an argument is out of range, or no role or id can be had.
int CBuildingMgr::AddBuilding(int x, int y, int player, int type, bool asSite)
{
    if (m_nBuildingCount >= MAX_BUILDINGS || !IsValidBuildingType(type) || player < 0 || player >= PLAYER_SLOTS ||
        !g_pMapObjectMgr)
        return 0;
    // The role and the id come first: a failure leaves everything as it was.
    std::unique_ptr<IBuildingRole> role = CreateBuildingRole(type, PeopleOf(player), asSite);
    if (!role)
        return 0;
    const int id = g_pMapObjectMgr->GetFreeEntityId();
    if (!IsValidEntityId(id))
        return 0;
    ++m_nBuildingCount;
    // The role's ownership passes to the building. No pointer is kept here: LinkBuilding finds the
    // building by its id, so it has to be registered once construction is done.
    CBuilding* building = new CBuilding(x, y, type, player, std::move(role), id);
    const int t = building->GetType();
    // A site has no footprint placed here and is not added to the statistics; it only enters the
    // list and the count of sites.
    if (!asSite)
    {
        building->PlaceFootprint();
        Service<IStatistic>().AddBuildings(player, t, 1);
        building->SetStateFlags(BuildingFlag::FINISHED);
    }
    LinkBuilding(player, t, id);
    ChangeAmount(player, t, asSite ? 0 : 1, +1);
    return id;
}

// Takes a building off the books but neither deletes it nor clears its footprint. It must run
// while the id still resolves, because player, type and links are read from the building.
void CBuildingMgr::RemoveBuilding(int id)
{
    CBuilding* building = GetBuilding(id);
    if (!building)
        return;
    const int player = building->GetPlayer();
    const int t = building->GetType();
    if (!IsListKey(player, t))
        return;
    // The cursor moves on before unlinking, while the building still knows its successor. In the
    // list 7, 4 with the cursor on 4, removing 4 wraps it to 7. If it comes back to the same id,
    // the building was alone and the cursor is cleared.
    if (m_Cursor[size_t(Index(player, t))] == id)
    {
        GetNextBuilding(player, t);
        if (m_Cursor[size_t(Index(player, t))] == id)
            m_Cursor[size_t(Index(player, t))] = 0;
    }
    UnlinkBuilding(player, t, id);
    // The role tells which count the building is in: a site role, or none, means the sites, and
    // those were never added to the statistics.
    if (building->GetRole() && building->GetRole()->GetRoleKind() != HouseKind::BUILDINGSITE)
    {
        Service<IStatistic>().RemoveBuildings(player, t, 1);
        ChangeAmount(player, t, 1, -1);
    }
    else
    {
        ChangeAmount(player, t, 0, -1);
    }
    --m_nBuildingCount;
}

// Puts the building at the head of its list. With 12 as head, adding 20 sets the previous link of
// 12 to 20, the next link of 20 to 12 and the head to 20. The links are 16 bits wide, so ids have
// to fit that.
void CBuildingMgr::LinkBuilding(int player, int type, int id)
{
    CBuilding* building = GetBuilding(id);
    if (!building || !IsListKey(player, type))
        return;
    uint32_t& first = m_FirstBuilding[size_t(Index(player, type))];
    building->SetPrevInList(0);
    if (CBuilding* head = GetBuilding(int(first)))
        head->SetPrevInList(uint16_t(id));
    building->SetNextInList(uint16_t(first));
    first = uint32_t(id);
}

void CBuildingMgr::UnlinkBuilding(int player, int type, int id)
{
    CBuilding* building = GetBuilding(id);
    if (!building || !IsListKey(player, type))
        return;
    // Both neighbours are read before any link changes.
    const uint16_t prev = building->GetPrevInList();
    const uint16_t next = building->GetNextInList();
    if (CBuilding* p = GetBuilding(prev))
        p->SetNextInList(next);
    else if (m_FirstBuilding[size_t(Index(player, type))] == uint32_t(id))
        m_FirstBuilding[size_t(Index(player, type))] = next;
    if (CBuilding* n = GetBuilding(next))
        n->SetPrevInList(prev);
    // Cleared links make a second unlink harmless: it finds no neighbours and another head.
    building->SetListLinks(0, 0);
}

// Moves a building from one owner's list, count and statistics to another's. It shifts the count
// of finished buildings, so it is meant for those. Unlinking has to come before linking, which
// overwrites the links the old list still needs. Player 0 and the present owner are refused.
void CBuildingMgr::ChangeOwner(int id, int newPlayer)
{
    CBuilding* building = GetBuilding(id);
    if (!building || newPlayer < 1 || newPlayer > MAX_PLAYERS || building->GetPlayer() == newPlayer)
        return;
    const int old = building->GetPlayer();
    const int t = building->GetType();
    ChangeAmount(old, t, 1, -1);
    UnlinkBuilding(old, t, id);
    Service<IStatistic>().RemoveBuildings(old, t, 1);
    building->SetOwnerPlayer(newPlayer);
    LinkBuilding(newPlayer, t, id);
    ChangeAmount(newPlayer, t, 1, +1);
    Service<IStatistic>().AddBuildings(newPlayer, t, 1);
}

int CBuildingMgr::GetFirstBuildingId(int player, int type) const
{
    return IsListKey(player, type) ? int(m_FirstBuilding[size_t(Index(player, type))]) : 0;
}

// Hands out the buildings of one list in turn and starts again at the head: for 9, 5, 3 the calls
// give 9, 5, 3, 9. It returns null only when there is nothing to give, so a loop over it needs its
// own end. The callers for one player and type share the cursor.
CBuilding* CBuildingMgr::GetNextBuilding(int player, int type)
{
    if (!IsListKey(player, type))
        return nullptr;
    int32_t& cursor = m_Cursor[size_t(Index(player, type))];
    const CBuilding* current = GetBuilding(cursor);
    cursor = current && current->GetNextInList() ? current->GetNextInList()
                                                 : int32_t(m_FirstBuilding[size_t(Index(player, type))]);
    return GetBuilding(cursor);
}

// Selects sites with 0, finished buildings with 1 and their sum with 2; other selectors and
// invalid keys give 0.
int CBuildingMgr::GetBuildingAmount(int player, int type, int which) const
{
    if (!IsListKey(player, type))
        return 0;
    const auto& a = m_Amounts[size_t(Index(player, type))];
    switch (which)
    {
        case 0: return int(a[0]);
        case 1: return int(a[1]);
        case 2: return int(a[0] + a[1]);
        default: return 0;
    }
}

void CBuildingMgr::ChangeAmount(int player, int type, int which, int delta)
{
    if (!IsListKey(player, type) || (which != 0 && which != 1))
        return;
    uint32_t& a = m_Amounts[size_t(Index(player, type))][size_t(which)];
    // Computed in 64 bits and held at 0, so taking one from an empty count does not wrap to
    // 4294967295.
    a = uint32_t(std::max<int64_t>(0, int64_t(a) + delta));
}

// Splits one list by state flags, not by role. Both results are set to 0 first, so they are valid
// even for an unknown player or type.
void CBuildingMgr::CountBuildingsInSector(int player, int type, int sector, int& sites, int& finished) const
{
    sites = finished = 0;
    for (const CBuilding* b = GetBuilding(GetFirstBuildingId(player, type)); b; b = GetBuilding(b->GetNextInList()))
    {
        if (!b->HasStateFlags(BuildingFlag::SITE_LAID_OUT | BuildingFlag::IN_OPERATION) || b->GetEcoSectorId() != sector)
            continue;
        // Being in operation decides: such a building counts as finished even if its laid-out flag
        // is set as well.
        if (b->HasStateFlags(BuildingFlag::IN_OPERATION))
            ++finished;
        else
            ++sites;
    }
}

// Answers whether at least n buildings qualify and stops at the n-th, without counting the rest.
// An n of 0 or less is met without looking.
bool CBuildingMgr::HasOccupiedMilitaryBuildings(int player, int n) const
{
    if (n <= 0)
        return true;
    int count = 0;
    for (int type : {46, 47, 48, 50, 51})
    {
        for (const CBuilding* b = GetBuilding(GetFirstBuildingId(player, type)); b; b = GetBuilding(b->GetNextInList()))
        {
            // The increment stands behind both tests, so it runs only for a building in operation
            // whose worker is present.
            if (b->HasStateFlags(BuildingFlag::IN_OPERATION) && b->GetRole()->IsWorkerPresent() && ++count >= n)
                return true;
        }
    }
    return false;
}

// Creates a soldier near the building's flag and moves it inside. The order is to ask the role,
// find a cell, create the settler, reserve its place, take it off the map and hand it over. Each
// failure before the reservation just returns.
void CBuildingMgr::AddSoldierToBuilding(int buildingId, int kind)
{
    CBuilding* building = GetBuilding(buildingId);
    if (!building || kind < 0 || kind >= SOLDIER_KINDS || !g_WorldManager.HasLayers())
        return;
    const int settlerType = FIRST_SOLDIER_TYPE + kind;
    IBuildingRole& role = *building->GetRole();
    // Called with true before anything exists and again with false once the soldier does, so a
    // failed search or creation never gets as far as the second call.
    if (!role.CanReserveSoldierPlace(GetSettlerCategory(settlerType), true))
        return;
    int cell = -1;
    const int fx = MapPosX(uint32_t(building->GetFlagPos()));
    const int fy = MapPosY(uint32_t(building->GetFlagPos()));
    const CSpiralTable& spiral = CSpiralTable::Get();
    // Walks the spiral outward from the flag and ends at the first free cell, one neither blocked
    // nor held by a moving entity. The creation needs a real cell, although the soldier leaves it
    // again at once.
    for (int i = 0; i <= spiral.GetRingLast(SOLDIER_SEARCH_RING) && cell < 0; ++i)
    {
        const int x = fx + spiral[i].m_cDx;
        const int y = fy + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(x, y))
            continue;
        const int c = g_WorldManager.GetCellIndex(x, y);
        if (!g_WorldManager.HasFlag(c, CellFlag::BLOCKED) && g_WorldManager.GetMovingEntityId(c) == 0)
            cell = c;
    }
    if (cell < 0)
    {
        TraceF("building %d: no free cell for a soldier of type %d\n", buildingId, settlerType);
        return;
    }
    const int width = g_WorldManager.GetWidth();
    // A soldier the building brings into the world: no entity made it.
    constexpr int NO_CREATOR = 0;
    // The cell index is split back into coordinates: with a width of 64, cell 700 is x = 60, y =
    // 10.
    const int id = g_pSettlerMgr ? g_pSettlerMgr->CreateSettler(cell % width, cell / width, building->GetPlayer(), settlerType, NO_CREATOR) : 0;
    IEntity* soldier = id != 0 ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!soldier)
        return;
    // The category now comes from the soldier's own flags, no longer from the type number.
    role.CanReserveSoldierPlace(int(soldier->GetStateFlags() & EntityFlag::CATEGORY_MASK), false);
    // The soldier lives in the building from now on: off the map, out of
    // the update ring and the position grid, not selectable by a box.
    soldier->ClearStateFlags(EntityFlag::BOX_SELECTABLE);
    if (auto* animated = dynamic_cast<IAnimatedEntity*>(soldier))
        animated->Unschedule();
    RemoveEntityFromGridIfLinked(soldier);
    // Frees the cell for others; left in place, the entry would keep it looking occupied by a
    // soldier who is indoors.
    g_WorldManager.SetMovingEntityId(soldier->GetMapIndex(), 0);
    soldier->SetStateFlags(EntityFlag::OFF_MAP);
    // The building lists the soldier before the role hears of the arrival, so the role can already
    // find it among the inhabitants.
    building->AddInhabitant(id);
    role.OnWorkerArrived(*building, id);
}
