/*
 * Keeps the table of economy sectors by id and carries settlers, piles, orders and site counters
 * along when land changes its sector. OnCellSectorChanged handles one cell at a time, and
 * MergeSectors and SplitSector settle what belongs to a sector as a whole. For a merge,
 * SetMergePending has to come before the cell changes: settlers then stay where they are booked
 * until MergeSectors moves them together. Creating and deleting a sector also updates the player's
 * sector list and tells the computer players.
 */
#include "economy/ESMgr.h"

#include <algorithm>

#include "BaseLib/ServiceInstallations.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/PlayerTables.h"
#include "economy/EcoSupplies.h"
#include "economy/IPlayerSectorList.h"

CESMgr g_ESMgr;

namespace
{
// LeaveSettler and MoveSettler act only on a settler whose low four state bits are all zero.
constexpr uint32_t CATEGORY_MASK = 0x0F;
constexpr uint32_t REREGISTER = 0x80;

enum EAIEvent
{
    CELL_CHANGED = 12,
    SECTOR_CREATED = 13,
    SECTOR_DELETED = 14,
    SECTORS_MERGED = 15,
    SECTOR_SPLIT = 16,
};

// Gives null for id 0, negative ids and while there is no object manager, so the list walks below
// can pass an id on without testing it.
IEntity* Entity(int id)
{
    return g_pMapObjectMgr && id > 0 ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

uint8_t Larger(uint8_t a, uint8_t b)
{
    return a > b ? a : b;
}

const ISettlerRole* RoleOf(int settlerId)
{
    const CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    return settler ? settler->GetRole() : nullptr;
}

// A fleeing settler is not counted in the sector it crosses.
bool HasFleeRole(int settlerId)
{
    const ISettlerRole* role = RoleOf(settlerId);
    return role && role->GetRoleType() == RoleKind::FLEE;
}

// The type a settler is being converted into: 0 for none.
int GetConversionType(int settlerId)
{
    const ISettlerRole* role = RoleOf(settlerId);
    return role ? role->GetConversionType() : 0;
}
}  // namespace

// The table has its full size from the start. Entry 0 stays empty, because ids begin at 1 and 0
// stands for no sector.
CESMgr::CESMgr() : m_apSectors(MAX_SECTORS) {}

CESMgr::~CESMgr() = default;

void CESMgr::InstallServices(CServiceInstallations& installed)
{
    installed.Install<IEcoSectorListener>(*this);
    installed.Install<IEcoSectorService>(*this);
    installed.Install<IEcoSupplies>(CEcoSupplies::GetInstance());
}

// Every sector leaves its player's list with the table, so that the lists
// of the next world do not name sectors of this one.
void CESMgr::Clear()
{
    for (int id = 1; id < MAX_SECTORS; ++id)
    {
        if (!m_apSectors[size_t(id)])
            continue;
        // Read before reset destroys the sector. Unlike DeleteSector, clearing raises no event.
        const int player = m_apSectors[size_t(id)]->GetPlayer();
        m_apSectors[size_t(id)].reset();
        Service<IPlayerSectorList>().RemoveSector(player, id);
    }
    m_iMergePending = 0;
    m_iSearchStart = 1;
    m_iHighestId = 0;
    m_iHighestIdEver = 0;
    m_iNextSerial = FIRST_SERIAL;
    m_iBalanceTicks = 0;
    m_aiBaseCapacity.fill(0);
    for (std::vector<uint16_t>& list : m_aInactive)
        list.clear();
    m_Splits = SChange{};
    m_Merges = SChange{};
}

// No id below m_iSearchStart is free: the search moves the mark up and RemoveSector moves it down.
// With 1 to 5 in use, removing 2 makes 2 the next id given. The id is not reserved here, so a
// second call before RegisterSector returns the same one.
int CESMgr::FindFreeSectorId()
{
    for (int id = std::max(m_iSearchStart, 1); id < MAX_SECTORS; ++id)
    {
        if (!m_apSectors[size_t(id)])
        {
            m_iSearchStart = id;
            return id;
        }
    }
    // A full table makes later searches fail at once until RemoveSector lowers the mark.
    m_iSearchStart = MAX_SECTORS;
    return -1;
}

void CESMgr::RegisterSector(int id, std::unique_ptr<CEcoSector> sector, bool newSerial)
{
    // Ids are reused after a removal while the serial counts on until Clear, so the serial tells a
    // new sector from an earlier one with the same id. Without newSerial the sector keeps the
    // serial it came with.
    if (newSerial)
        sector->SetSerial(m_iNextSerial++);
    if (id > m_iHighestId)
        m_iHighestId = id;
    if (id > m_iHighestIdEver)
        m_iHighestIdEver = id;
    m_apSectors[size_t(id)] = std::move(sector);
}

CEcoSector* CESMgr::GetPlayerSector(int sector, int player) const
{
    CEcoSector* found = GetSector(sector);
    return found && found->GetPlayer() == player ? found : nullptr;
}

int CESMgr::GetSectorCount() const
{
    int count = 0;
    for (int id = 1; id <= m_iHighestId; ++id)
        count += m_apSectors[size_t(id)] ? 1 : 0;
    return count;
}

// Start with after = 0 and pass each result back in. For a player with sectors 2 and 5 this gives
// 2, then 5, then 0 for the end.
int CESMgr::FindNextSectorOfPlayer(int player, int after) const
{
    for (int id = std::max(after + 1, 1); id <= m_iHighestId; ++id)
        if (GetPlayerSector(id, player))
            return id;
    return 0;
}

// A full table gives no sector: the tiling then leaves the land without an
// economy sector instead of writing into a table entry out of range.
int CESMgr::CreateSector(int player)
{
    const int id = FindFreeSectorId();
    if (id < 0)
        return 0;
    // The sector enters the table before the player's list and the event name its id, so whoever
    // reacts to them can already look it up.
    RegisterSector(id, std::make_unique<CEcoSector>(player, id), true);
    const CEcoSector& sector = *GetSector(id);
    Service<IPlayerSectorList>().AddSector(player, id);
    Service<IGameSession>().OnAIEvent(SECTOR_CREATED, player, id, sector.GetSerial());
    return id;
}

// Touches the table alone; the player's list and the event are left to DeleteSector. The id must
// be within the table.
void CESMgr::RemoveSector(int id)
{
    m_apSectors[size_t(id)].reset();
    if (id < m_iSearchStart)
        m_iSearchStart = id;
    // Gaps below the top are passed over as well: with 1, 2 and 5 in use, removing 5 brings the
    // highest id down to 2.
    while (m_iHighestId > 0 && !m_apSectors[size_t(m_iHighestId)])
        --m_iHighestId;
}

void CESMgr::DeleteSector(int id)
{
    const CEcoSector* sector = GetSector(id);
    if (!sector)
        return;
    // Player and serial are copied first, because RemoveSector destroys the sector they are read
    // from.
    const int player = sector->GetPlayer();
    const int serial = sector->GetSerial();
    RemoveSector(id);
    Service<IPlayerSectorList>().RemoveSector(player, id);
    Service<IGameSession>().OnAIEvent(SECTOR_DELETED, player, id, serial);
}

// Takes the settler out of the sector's books when its cell falls to no sector: free list, amount
// and conversion are separate records, each undone only if it applies.
void CESMgr::LeaveSettler(int settlerId, CEcoSector& from)
{
    IEntity* settler = Entity(settlerId);
    if (!settler || (settler->GetStateFlags() & CATEGORY_MASK) != 0)
        return;
    if (settler->HasStateFlags(CEcoSector::LISTED))
        from.RemoveFreeSettler(settlerId);
    if (!HasFleeRole(settlerId))
        from.ChangeSettlerAmount(settler->GetType(), -1);
    if (GetConversionType(settlerId) != 0)
        from.EndSettlerConversion(settlerId);
    settler->SetStateFlags(REREGISTER);
}

void CESMgr::MoveSettler(int settlerId, CEcoSector& from, CEcoSector& to)
{
    IEntity* settler = Entity(settlerId);
    if (!settler || settler->GetPlayer() != from.GetPlayer() || (settler->GetStateFlags() & CATEGORY_MASK) != 0)
        return;
    const int type = settler->GetType();
    if (!HasFleeRole(settlerId))
    {
        // The amount goes up in one sector and down in the other, so the player's total stays the
        // same. A fleeing settler is in neither amount and is left out.
        to.ChangeSettlerAmount(type, +1);
        from.ChangeSettlerAmount(type, -1);
    }
    if (GetConversionType(settlerId) != 0)
    {
        from.ChangeConversions(-1);
        to.ChangeConversions(+1);
    }
    if (settler->HasStateFlags(CEcoSector::LISTED))
    {
        // Removal comes first: the list links lie in the settler itself and unlinking clears them,
        // so adding first would lose the new links.
        from.RemoveFreeSettler(settlerId);
        to.AddFreeSettler(type, settlerId);
    }
}

void CESMgr::OnCellSectorChanged(int cell, int oldSector, int newSector)
{
    // The event goes out for every call, before the books change and even if neither id has a
    // sector.
    Service<IGameSession>().OnAIEvent(CELL_CHANGED, cell, oldSector, newSector);
    CEcoSector* from = GetSector(oldSector);
    CEcoSector* to = GetSector(newSector);
    // Off the map there is no pile or settler to look up, but the sectors' cell counts still
    // change.
    const bool onMap = cell >= 0 && cell < g_WorldManager.GetCellCount();
    const int pile = onMap ? g_WorldManager.GetPileAt(cell) : 0;
    const int settler = onMap ? g_WorldManager.GetSettlerAt(cell) : 0;
    if (from && !to)
    {
        from->RemoveCell();
        if (CPile* found = PileMgr::GetPile(pile))
            found->LeaveEcoSector(oldSector);
        if (settler)
            LeaveSettler(settler, *from);
        return;
    }
    if (to && !from)
    {
        to->AddCell();
        if (CPile* found = PileMgr::GetPile(pile))
            found->EnterEcoSector(newSector);
        return;
    }
    if (!from || !to)
        return;
    to->AddCell();
    from->RemoveCell();
    // Between sectors of different players only the cell counts change here; the pile and the
    // settler are not passed on.
    if (from->GetPlayer() != to->GetPlayer())
        return;
    if (CPile* found = PileMgr::GetPile(pile))
        found->ChangeEcoSector(oldSector, newSector);
    // While a merge is pending the settler stays booked in the old sector, because MergeSectors
    // adds that sector's whole amounts later and would count it twice.
    if (settler && !m_iMergePending)
        MoveSettler(settler, *from, *to);
}

void CESMgr::SetMergePending(int, int)
{
    m_iMergePending = 1;
}

void CESMgr::MergeSectors(int survivor, int loser)
{
    // Cleared ahead of the early return, so that a merge with a missing sector does not leave the
    // moving of settlers switched off.
    m_iMergePending = 0;
    m_Merges = {m_Merges.m_iCount + 1, survivor, loser};
    CEcoSector* a = GetSector(survivor);
    CEcoSector* b = GetSector(loser);
    if (!a || !b || a == b)
        return;
    Service<IGameSession>().OnAIEvent(SECTORS_MERGED, a->GetPlayer(), survivor, loser);
    SUrgentSiteCounters& sa = a->SiteCounters();
    const SUrgentSiteCounters& sb = b->SiteCounters();
    // Site counts and reservations are added up, since each site belonged to just one of the two
    // sectors.
    sa.m_iUrgentSites = uint8_t(sa.m_iUrgentSites + sb.m_iUrgentSites);
    sa.m_iUrgentDiggerSites = uint8_t(sa.m_iUrgentDiggerSites + sb.m_iUrgentDiggerSites);
    sa.m_iUrgentBuilderSites = uint8_t(sa.m_iUrgentBuilderSites + sb.m_iUrgentBuilderSites);
    sa.m_iDiggersReserved = int16_t(sa.m_iDiggersReserved + sb.m_iDiggersReserved);
    sa.m_iBuildersReserved = int16_t(sa.m_iBuildersReserved + sb.m_iBuildersReserved);
    sa.m_iUrgentBoardSites = uint8_t(sa.m_iUrgentBoardSites + sb.m_iUrgentBoardSites);
    sa.m_iUrgentStoneSites = uint8_t(sa.m_iUrgentStoneSites + sb.m_iUrgentStoneSites);
    // Orders take the larger value and not the sum: 3 and 5 soldiers ordered give 5. SplitSector
    // copies the soldier orders to both halves, so adding would double them when the halves merge
    // again.
    for (int slot = 0; slot < CEcoSector::SOLDIER_SLOTS; ++slot)
        a->SetSoldierOrder(slot, std::max(a->GetSoldierOrder(slot), b->GetSoldierOrder(slot)));
    for (size_t i = 0; i < a->WeaponOrders().size() && i < b->WeaponOrders().size(); ++i)
        a->WeaponOrders()[i] = Larger(a->WeaponOrders()[i], b->WeaponOrders()[i]);
    for (size_t i = 0; i < a->ToolOrders().size() && i < b->ToolOrders().size(); ++i)
        a->ToolOrders()[i] = Larger(a->ToolOrders()[i], b->ToolOrders()[i]);
    for (int type = 0; type < CEcoSector::SETTLER_TYPES; ++type)
    {
        // Take the next id before the unlink clears the links.
        for (int id = b->GetFirstFreeSettler(type); id != 0;)
        {
            // m_awAnimWords[1] holds the id of the next entry in the list. If an id has no entity
            // there is no link to read, and the walk of this type ends with it.
            IAnimatedEntity* settler = Entity(id) ? Entity(id)->AsAnimatedEntity() : nullptr;
            const int next = settler ? settler->m_awAnimWords[1] : 0;
            b->RemoveFreeSettler(id);
            a->AddFreeSettler(settler ? settler->GetType() : type, id);
            id = next;
        }
    }
    for (int good = 0; good < CEcoSector::GOODS; ++good)
    {
        for (int id = b->GetFirstPileOfGood(good); id != 0;)
        {
            IAnimatedEntity* pile = Entity(id) ? Entity(id)->AsAnimatedEntity() : nullptr;
            const int next = pile ? pile->m_awAnimWords[1] : 0;
            b->RemovePile(id);
            a->AddPile(good, id);
            id = next;
        }
    }
    for (int type = 0; type < CEcoSector::SETTLER_TYPES; ++type)
        a->ChangeSettlerAmount(type, b->GetSettlerAmount(type));
}

// The player's construction sites (laid out, state flag 0x1000000) with
// their site role, building types 1..79 in order, each type's sites in the
// building list's order.
void CESMgr::RecountUrgentSites(CEcoSector& a, CEcoSector& b)
{
    // Only a is cleared. The recount adds to whatever b holds, so b has to come in with its
    // counters at zero.
    a.ClearSiteCounters();
    const int player = a.GetPlayer();
    if (player < 1 || player > MAX_PLAYERS)
        return;
    const CBuildingMgr& buildings = GetBuildingMgr();
    for (int type = 1; type <= BuildingType::LAST; ++type)
    {
        for (const CBuilding* site = GetBuilding(buildings.GetFirstBuildingId(player, type)); site;
             site = GetBuilding(site->GetNextInList()))
        {
            const auto* role = dynamic_cast<const CBuildingSiteRole*>(site->GetRole());
            if (!site->IsKilled() && site->HasStateFlags(BuildingFlag::SITE_LAID_OUT) && role)
                CountUrgentSite(site->GetFlagCellIndex(), *role, a, b);
        }
    }
}

void CESMgr::CountUrgentSite(int flagCell, const CBuildingSiteRole& site, CEcoSector& a, CEcoSector& b)
{
    const bool onMap = flagCell >= 0 && flagCell < g_WorldManager.GetCellCount();
    // The sector is read from the tiling at the site's flag, so the cells must already carry their
    // new sector ids. A site in a third sector, or with its flag off the map, is left out.
    const int id = onMap ? g_Tiling.GetEcoSector(flagCell) : 0;
    CEcoSector* sector = id == a.GetId() ? &a : id == b.GetId() ? &b : nullptr;
    if (!sector)
        return;
    SUrgentSiteCounters& c = sector->SiteCounters();
    // A site counts among the urgent sites only while it holds a
    // reservation: one that stays marked without any (the sector was
    // full, or the site is stopped) never takes the count down again,
    // so counting it would keep the sector's count up for good.
    const bool reserving =
        site.HasUrgentDiggers() || site.HasUrgentBuilders() || site.HasUrgentBoards() || site.HasUrgentStone();
    if (site.IsUrgent() && reserving)
        ++c.m_iUrgentSites;
    if (site.HasUrgentDiggers())
    {
        ++c.m_iUrgentDiggerSites;
        // Adds the number of diggers, not of sites: two such sites wanting 3 and 4 give 2 urgent
        // digger sites and 7 reserved diggers.
        c.m_iDiggersReserved = int16_t(c.m_iDiggersReserved + site.GetWantedDiggers());
    }
    if (site.HasUrgentBuilders())
    {
        ++c.m_iUrgentBuilderSites;
        c.m_iBuildersReserved = int16_t(c.m_iBuildersReserved + site.GetBuilderNumber());
    }
    if (site.HasUrgentBoards())
        ++c.m_iUrgentBoardSites;
    if (site.HasUrgentStone())
        ++c.m_iUrgentStoneSites;
}

// Settlers and piles are not touched here, as OnCellSectorChanged moves them with their cells.
// What remains are the site counters and the orders, which belong to no cell.
void CESMgr::SplitSector(int oldSector, int newSector)
{
    m_Splits = {m_Splits.m_iCount + 1, oldSector, newSector};
    CEcoSector* a = GetSector(oldSector);
    CEcoSector* b = GetSector(newSector);
    if (!a || !b || a == b)
        return;
    // Both ids share one event value: old sector 3 and new sector 5 give 3 + 65536 * 5 = 327683.
    Service<IGameSession>().OnAIEvent(SECTOR_SPLIT, a->GetPlayer(), oldSector + 65536 * newSector, b->GetSerial());
    if (a->SiteCounters().m_iUrgentSites != 0)
        RecountUrgentSites(*a, *b);
    for (int slot = 0; slot < CEcoSector::SOLDIER_SLOTS; ++slot)
        b->SetSoldierOrder(slot, a->GetSoldierOrder(slot));
    // Goods and orders are matched by index, so the two lists of the old sector have to stay in
    // the same order. Its own orders are left as they are.
    for (size_t i = 0; i < a->GetWeaponGoods().size(); ++i)
        b->ChangeWeaponOrder(a->GetWeaponGoods()[i], a->GetWeaponOrders()[i]);
    for (size_t i = 0; i < a->GetToolGoods().size(); ++i)
        b->ChangeToolOrder(a->GetToolGoods()[i], a->GetToolOrders()[i]);
}
