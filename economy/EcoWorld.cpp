/*
 * Answers the economy's questions about players, settlers and buildings by passing them to the
 * managers, data tables and roles that hold the facts. Objects are looked up by id on each call
 * and no pointer is kept between calls, so an id whose object is gone simply finds nothing. A
 * failed lookup becomes a neutral answer such as 0, false or an empty result, and a change aimed
 * at a missing object is dropped. Callers therefore need no check of their own before asking, but
 * cannot tell a missing object from a real 0.
 */
#include "economy/EcoWorld.h"

#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Building/BuildingTypes.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"

CEcoWorld g_EcoWorld;

namespace
{
// Exclusive upper bound: people 0 to 3 pass the range checks below, which guard the table lookups.
constexpr int PEOPLES = 4;
// First and last of a run of consecutive type numbers; the bed count walks 40, 41 and 42.
constexpr int RESIDENCE_SMALL = 40;
constexpr int RESIDENCE_BIG = 42;
constexpr int READY = 1;  // the building manager's count of finished buildings

// Player numbers start at 1, so 0 is refused as well as anything above MAX_PLAYERS.
bool IsPlayer(int player)
{
    return player >= 1 && player <= MAX_PLAYERS;
}
}  // namespace

// The goods of the building type's production piles (pile kind 0), in
// the order of the building data.
int CEcoWorld::GetProductionGoods(int people, int buildingType, uint8_t* goods, int capacity)
{
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    if (!table.IsLoaded() || people < 0 || people >= PEOPLES || buildingType < 0 || buildingType > BuildingType::LAST)
        return 0;
    const SBuildingInfo& info = table.GetInfo(people, buildingType);
    int count = 0;
    // Three limits end the walk: the declared pile number, the entries really present and the
    // caller's room. Piles of another kind or without a good are passed over and use up no room in
    // the output.
    for (int i = 0; i < info.m_byPileNumber && i < int(info.m_aPile.size()) && count < capacity; ++i)
        if (info.m_aPile[size_t(i)].m_byType == PileKind::PRODUCTION && info.m_aPile[size_t(i)].m_byGood != 0)
            goods[count++] = info.m_aPile[size_t(i)].m_byGood;
    return count;
}

int CEcoWorld::GetPlayerSettlerCount(int player, int settlerType)
{
    return g_pSettlerMgr && IsPlayer(player) ? g_pSettlerMgr->GetSettlerCount(player, settlerType) : 0;
}

void CEcoWorld::SetConversionType(int settlerId, int settlerType)
{
    // A settler can exist without a role, so both are tested; without a role the type is not
    // stored anywhere.
    CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    if (settler && settler->GetRole())
        settler->GetRole()->SetConversionType(settlerType);
}

int CEcoWorld::GetConversionType(int settlerId)
{
    const CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    return settler && settler->GetRole() ? settler->GetRole()->GetConversionType() : 0;
}

bool CEcoWorld::HasFleeRole(int settlerId)
{
    const CSettler* settler = SettlerWorld::LookUpSettler(settlerId);
    return settler && settler->GetRole() && settler->GetRole()->GetRoleType() == RoleKind::FLEE;
}

// Each finished residence holds the beds that the building data gives its
// type for the player's people.
int CEcoWorld::GetResidenceBeds(int player)
{
    const int people = GetPlayerPeople(player);
    const BuildingInfoTable& table = BuildingInfoTable::Get();
    if (people < 0 || people >= PEOPLES || !table.IsLoaded())
        return 0;
    int beds = 0;
    // Sums finished buildings times beds per type: with 10 beds for type 40 and 50 for type 42,
    // three of the first and one of the second give 80.
    for (int type = RESIDENCE_SMALL; type <= RESIDENCE_BIG; ++type)
        beds += GetBuildingMgr().GetBuildingAmount(player, type, READY) * table.GetInfo(people, type).m_iDummyValue;
    return beds;
}

std::vector<SEcoSiteInfo> CEcoWorld::GetConstructionSites(int player)
{
    std::vector<SEcoSiteInfo> sites;
    if (!IsPlayer(player))
        return sites;
    const CBuildingMgr& buildings = GetBuildingMgr();
    for (int type = 1; type <= BuildingType::LAST; ++type)
    {
        // Follows the manager's linked list for this player and type; the walk ends at the first
        // id that GetBuilding cannot resolve.
        for (const CBuilding* b = GetBuilding(buildings.GetFirstBuildingId(player, type)); b;
             b = GetBuilding(b->GetNextInList()))
        {
            // The cast gives null both for a building without a role and for one whose role is not
            // a site role, so the single test of site below covers both.
            const auto* site = dynamic_cast<const CBuildingSiteRole*>(b->GetRole());
            if (b->IsKilled() || !b->HasStateFlags(BuildingFlag::SITE_LAID_OUT) || !site)
                continue;
            // The values are copied out, so the caller's list stays readable after the site
            // changes or disappears.
            SEcoSiteInfo info;
            info.m_iBuildingId = b->GetId();
            info.m_iFlagCell = b->GetFlagCellIndex();
            info.m_bUrgent = site->IsUrgent();
            info.m_bUrgentDiggers = site->HasUrgentDiggers();
            info.m_iWantedDiggers = site->GetWantedDiggers();
            info.m_bUrgentBuilders = site->HasUrgentBuilders();
            info.m_iBuilderNumber = site->GetBuilderNumber();
            info.m_bUrgentBoards = site->HasUrgentBoards();
            info.m_bUrgentStone = site->HasUrgentStone();
            sites.push_back(info);
        }
    }
    return sites;
}

SEcoBuildingInfo CEcoWorld::GetBuildingInfo(int buildingId)
{
    const CBuilding* building = GetBuilding(buildingId);
    // A killed building counts as missing. The default result has m_bLive false, which callers
    // must test first, since its other fields then describe no building.
    if (!building || building->IsKilled())
        return {};
    SEcoBuildingInfo info;
    info.m_bLive = true;
    info.m_iPlayer = building->GetPlayer();
    info.m_iType = building->GetType();
    info.m_iX = building->GetX();
    info.m_iY = building->GetY();
    info.m_bWorkEnabled = building->HasStateFlags(BuildingFlag::WORK);
    info.m_bSite = building->HasStateFlags(BuildingFlag::SITE_LAID_OUT);
    // -1 marks a live building without a role and keeps it apart from role kind 0.
    info.m_iRoleKind = building->GetRole() ? building->GetRole()->GetRoleKind() : -1;
    info.m_iFlagCell = building->GetFlagCellIndex();
    return info;
}

int CEcoWorld::GetPileForGood(int buildingId, int good)
{
    const CBuilding* building = GetBuilding(buildingId);
    return building && building->GetRole() ? building->GetRole()->GetPileForGood(good) : 0;
}

int CEcoWorld::GetDeliveryPile(int buildingId, int good)
{
    const CBuilding* building = GetBuilding(buildingId);
    return building && building->GetRole() ? building->GetRole()->GetDeliveryPile(good) : 0;
}

int CEcoWorld::GetFreeStoragePile(int buildingId)
{
    const CStorageBuildingRole* storage = CStorageBuildingRole::Of(buildingId);
    return storage ? storage->GetFreePileId() : 0;
}

void CEcoWorld::ReserveStoragePile(int buildingId, int pileId, int good)
{
    // The role takes the good before the pile id, the reverse of this method's order; both are
    // plain ints, so the compiler would not notice a swap.
    if (CStorageBuildingRole* storage = CStorageBuildingRole::Of(buildingId))
        storage->ReservePileForGood(good, pileId);
}

void CEcoWorld::AttachToBuilding(int settlerId, int buildingId)
{
    if (CSettler* settler = SettlerWorld::LookUpSettler(settlerId))
        settler->AttachToBuilding(buildingId);
}

int CEcoWorld::GetSettlerCategory(int settlerType)
{
    // The leading :: is needed: without it the name would find this method itself and recurse
    // without end.
    return ::GetSettlerCategory(settlerType);
}

int CEcoWorld::GetToolOfType(int people, int settlerType)
{
    // The range check must come before the lookup, as both numbers select the settler type's data.
    if (people < 0 || people >= PEOPLES || settlerType < 0 || settlerType > SettlerType::LAST)
        return 0;
    return GetSettlerTypeInfo(people, settlerType).m_byTool;
}

int CEcoWorld::GetFirstPlayerSettler(int player, int settlerType)
{
    return g_pSettlerMgr && IsPlayer(player) ? g_pSettlerMgr->GetFirstFreeSettler(player, settlerType) : 0;
}

void CEcoWorld::ChangeSettlerType(int settlerId, int settlerType)
{
    if (CSettler* settler = SettlerWorld::LookUpSettler(settlerId))
        settler->ChangeType(settlerType, true, false);
}

