/*
 * Turns building ids from the world objects and settlers into calls on the building, its role or
 * the building manager. Nearly every method follows one path: look the id up, narrow the role to a
 * site, storage, trading, production or temple role where needed, then forward the call. An id
 * that names no building, or one with another role, yields a neutral answer or no action, so
 * callers may hold ids of buildings that are gone. The object keeps no state of its own; one
 * instance serves both interfaces once InstallServices has entered it in the list.
 */
#include "Units/Building/BuildingWorldServices.h"

#include <algorithm>

#include "BaseLib/ServiceInstallations.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/DarkTempleRole.h"
#include "Units/Building/StorageBuildingRole.h"
#include "Units/Building/ProductionBuildingRole.h"
#include "Units/Building/TradingBuildingRole.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"

namespace
{
// Gives null for an unknown id and for a building whose current role is not a construction site,
// so the site methods below need only one test.
CBuildingSiteRole* SiteOf(int buildingId)
{
    CBuilding* b = GetBuilding(buildingId);
    return b ? dynamic_cast<CBuildingSiteRole*>(b->GetRole()) : nullptr;
}
}  // namespace

// Answers -1 for no building, because 0 is itself a type number.
int CBuildingWorldServices::GetBuildingType(int buildingId)
{
    const CBuilding* b = GetBuilding(buildingId);
    return b ? b->GetType() : -1;
}

int CBuildingWorldServices::GetEcoSectorId(int buildingId)
{
    const CBuilding* b = GetBuilding(buildingId);
    return b ? b->GetEcoSectorId() : 0;
}

void CBuildingWorldServices::OnGoodDelivered(int buildingId, int good)
{
    if (CBuilding* b = GetBuilding(buildingId))
        b->OnGoodDelivered(good);
}

void CBuildingWorldServices::Crush(int buildingId)
{
    CBuilding* b = GetBuilding(buildingId);
    // A building already killed is left alone, so a repeated call does not crush it twice.
    if (b && !b->IsKilled())
        b->Crush();
}

void CBuildingWorldServices::LinkEntity(int buildingId, int entityId)
{
    if (CBuilding* b = GetBuilding(buildingId))
        b->AddInhabitant(entityId);
}

// This and the other pile notices rely on Of to give null when the id has no matching role; the
// notice is then dropped.
void CBuildingWorldServices::OnPileSectorChanged(int buildingId, int pileId, int fromSector, int toSector)
{
    if (CStorageBuildingRole* storage = CStorageBuildingRole::Of(buildingId))
        storage->OnPileSectorChanged(pileId, fromSector, toSector);
}

void CBuildingWorldServices::OnStoragePileGoodChanged(int buildingId, int pileId, int oldGood, int newGood)
{
    if (CStorageBuildingRole* storage = CStorageBuildingRole::Of(buildingId))
        storage->OnPileGoodChanged(pileId, oldGood, newGood);
}

void CBuildingWorldServices::UnregisterPile(int buildingId, int pileId)
{
    if (CStorageBuildingRole* storage = CStorageBuildingRole::Of(buildingId))
        storage->UnregisterPile(pileId);
}

void CBuildingWorldServices::OnStoragePileEmptied(int buildingId, int pileId)
{
    if (CStorageBuildingRole* storage = CStorageBuildingRole::Of(buildingId))
        storage->ReleaseEmptyPile(pileId);
}

void CBuildingWorldServices::OnTradingPileGoodChanged(int buildingId, int pileId, int oldGood, int newGood)
{
    if (CTradingBuildingRole* trading = CTradingBuildingRole::Of(buildingId))
        trading->OnPileGoodChanged(pileId, oldGood, newGood);
}

bool CBuildingWorldServices::OnWorkerArrived(int buildingId, int settlerId)
{
    CBuilding* b = GetBuilding(buildingId);
    // Only the building is tested, not its role: the code relies on a building that can be looked
    // up having one. The same holds for the other direct role calls below.
    return b && b->GetRole()->OnWorkerArrived(*b, settlerId);
}

void CBuildingWorldServices::OnWorkerLost(int buildingId, int settlerId)
{
    if (CBuilding* b = GetBuilding(buildingId))
        b->GetRole()->OnWorkerLost(settlerId);
}

// The settler goes into the same inhabitant list as an entity linked by LinkEntity.
void CBuildingWorldServices::AddInhabitant(int buildingId, int settlerId) { LinkEntity(buildingId, settlerId); }

void CBuildingWorldServices::ActivateTrigger(int buildingId, int trigger)
{
    if (CBuilding* b = GetBuilding(buildingId))
        b->GetRole()->ActivateTrigger(*b, trigger);
}

int32_t CBuildingWorldServices::GetFlagPosition(int buildingId)
{
    const CBuilding* b = GetBuilding(buildingId);
    return b ? b->GetFlagPos() : 0;
}

// Reuses the builders' places of the building record as attack positions, shifted to the
// building's cell and packed. Returns how many entries were written; the rest of the array stays
// untouched.
int CBuildingWorldServices::GetAttackSpots(int buildingId, int32_t* positions, int capacity)
{
    const CBuilding* b = GetBuilding(buildingId);
    if (!b)
        return 0;
    const SBuildingInfo& info = b->GetInfo();
    // The smallest of three limits protects both arrays: with 6 builder places and room for 4
    // positions, at most 4 are written.
    const int count = std::min({int(info.m_byBuilderNumber), SBuildingInfo::MAX_BUILDERS, capacity});
    for (int i = 0; i < count; ++i)
    {
        const SBuilderPlace& place = info.m_aBuilderInfo[size_t(i)];
        positions[i] = int32_t(PackMapPos(b->GetX() + place.m_cX, b->GetY() + place.m_cY));
    }
    return count;
}

void CBuildingWorldServices::CheckLoadedSettlers()
{
    if (!g_pMapObjectMgr)
        return;
    // Walks the object ids from 1 up to and including the upper mark. Ids of other objects give no
    // building and are passed over, as are killed buildings.
    for (int id = 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
    {
        const CBuilding* b = GetBuilding(id);
        if (b && !b->IsKilled())
            b->GetRole()->CheckLoadedSettlers(*b);
    }
}

bool CBuildingWorldServices::HasBuildingMaterial(int buildingId)
{
    CBuildingSiteRole* site = SiteOf(buildingId);
    return site && site->HasBuildingMaterial();
}

// On false the three outputs keep the caller's values, so they must not be read then.
bool CBuildingWorldServices::GetNextBuilderPos(int buildingId, int& x, int& y, int& direction)
{
    CBuildingSiteRole* site = SiteOf(buildingId);
    if (!site)
        return false;
    site->GetNextBuilderPos(x, y, direction);
    return true;
}

void CBuildingWorldServices::AddBuildProgress(int buildingId, int amount)
{
    if (CBuildingSiteRole* site = SiteOf(buildingId))
        site->AddBuildProgress(amount);
}

void CBuildingWorldServices::RemoveWorker(int buildingId, int settlerId)
{
    if (CBuildingSiteRole* site = SiteOf(buildingId))
        site->RemoveWorker(settlerId);
}

void CBuildingWorldServices::EndDigging(int buildingId, int player)
{
    if (CBuildingSiteRole* site = SiteOf(buildingId))
        site->EndDigging(player);
}

int CBuildingWorldServices::GetBuildingRoleKind(int buildingId)
{
    const CBuilding* b = GetBuilding(buildingId);
    return b ? b->GetRole()->GetRoleKind() : NO_ROLE;
}

int32_t CBuildingWorldServices::GetDoorPosition(int buildingId)
{
    const CBuilding* b = GetBuilding(buildingId);
    return b ? b->GetDoorPos() : 0;
}

// Centre and radius come from different places: the centre belongs to the single building, radius
// and worker type to its record. Nothing is written on false.
bool CBuildingWorldServices::GetWorkArea(int buildingId, int32_t& centre, int& radius, int& workerType)
{
    const CBuilding* b = GetBuilding(buildingId);
    if (!b)
        return false;
    const SBuildingInfo& info = b->GetInfo();
    centre = b->GetWorkAreaPos();
    radius = info.m_iWorkingAreaRadius;
    workerType = info.m_byInhabitant;
    return true;
}

int CBuildingWorldServices::GetPileForGood(int buildingId, int good)
{
    CBuilding* b = GetBuilding(buildingId);
    return b ? b->GetRole()->GetPileForGood(good) : 0;
}

int CBuildingWorldServices::GetCurrentProduct(int buildingId)
{
    const CBuilding* building = GetBuilding(buildingId);
    const auto* role = building ? dynamic_cast<const CProductionBuildingRole*>(building->GetRole()) : nullptr;
    return role ? role->GetCurrentGood() : NO_PRODUCT;
}

int CBuildingWorldServices::GetDiggerSlot(int buildingId)
{
    const CBuildingSiteRole* site = SiteOf(buildingId);
    return site ? site->GetDigSlot() : -1;
}

int CBuildingWorldServices::GetDiggerCount(int buildingId)
{
    const CBuildingSiteRole* site = SiteOf(buildingId);
    return site ? site->GetDiggers() : 0;
}

namespace
{
// The one bounds test for both digger table accessors. Player 0 is within range here, while each
// upper bound is exclusive.
bool InDiggerTable(int player, int slot, int index)
{
    return player >= 0 && player < CBuildingMgr::PLAYER_SLOTS && slot >= 0 && slot < CBuildingMgr::DIG_SLOTS &&
           index >= 0 && index < CBuildingMgr::WINDOW_CELLS;
}
}  // namespace

uint8_t CBuildingWorldServices::GetDiggerTarget(int player, int slot, int index)
{
    if (!InDiggerTable(player, slot, index))
        return 0;
    return GetBuildingMgr().GetDiggerTable(player, slot).m_abyTarget[size_t(index)];
}

void CBuildingWorldServices::SetDiggerTarget(int player, int slot, int index, uint8_t height)
{
    if (InDiggerTable(player, slot, index))
        GetBuildingMgr().GetDiggerTable(player, slot).m_abyTarget[size_t(index)] = height;
}

// Translates a map cell into the window of the digger table around the building and reads the
// height stored there.
int CBuildingWorldServices::GetDigTarget(int buildingId, int x, int y)
{
    CBuildingSiteRole* site = SiteOf(buildingId);
    const CBuilding* b = GetBuilding(buildingId);
    // A site implies a building, so b needs no test of its own. A negative slot means that no
    // table is assigned and must not reach the lookup.
    if (!site || site->GetDigSlot() < 0)
        return -1;
    // The window starts 15 cells before the building on both axes. A cell at +3, -2 from the
    // building becomes dx 18, dy 13 and is read at 18 * WINDOW + 13.
    const int dx = x - b->GetX() + 15;
    const int dy = y - b->GetY() + 15;
    if (dx < 0 || dy < 0 || dx >= CBuildingMgr::LEVEL_SPAN || dy >= CBuildingMgr::LEVEL_SPAN)
        return -1;
    const int target =
        GetBuildingMgr().GetDiggerTable(b->GetPlayer(), site->GetDigSlot()).m_abyTarget[size_t(dx * CBuildingMgr::WINDOW + dy)];
    // A stored 0 stands for no target, so it is reported as -1 and cannot be taken for a height.
    return target ? target : -1;
}

void CBuildingWorldServices::OnDigStep(int buildingId)
{
    if (CBuildingSiteRole* site = SiteOf(buildingId))
        site->OnDigStep();
}

void CBuildingWorldServices::DestroyBuildingAt(int x, int y, int mode) { GetBuildingMgr().DestroyBuildingAt(x, y, mode); }

// Needs both the operation flag and a worker present according to the role; either one alone is
// not enough.
bool CBuildingWorldServices::IsManned(int buildingId)
{
    const CBuilding* b = GetBuilding(buildingId);
    return b && b->HasStateFlags(BuildingFlag::IN_OPERATION) && b->GetRole()->IsWorkerPresent();
}

bool CBuildingWorldServices::HasHitPlayer(int buildingId, int player)
{
    const CBuilding* b = GetBuilding(buildingId);
    const auto* temple = b ? dynamic_cast<const CDarkTempleRole*>(b->GetRole()) : nullptr;
    return temple && temple->WasPlayerHit(player);
}

// Appends to out without clearing it, so results of several calls can be gathered. The rectangle
// includes its edges on all four sides.
void CBuildingWorldServices::Collect(int x0, int y0, int x1, int y1, std::vector<SBuilding>& out) const
{
    // Players and types in order, each list in its order: the same on every machine.
    const CBuildingMgr& mgr = GetBuildingMgr();
    for (int player = 1; player <= MAX_PLAYERS; ++player)
    {
        for (int type = 1; type <= BuildingType::LAST; ++type)
        {
            if (!IsMilitaryBuildingType(type))
                continue;
            // Each player and type has its own list, linked by ids; it ends at the first id that
            // gives no building.
            for (const CBuilding* b = GetBuilding(mgr.GetFirstBuildingId(player, type)); b;
                 b = GetBuilding(b->GetNextInList()))
            {
                if (b->GetX() < x0 || b->GetX() > x1 || b->GetY() < y0 || b->GetY() > y1)
                    continue;
                // The same condition as IsManned, applied to the building already at hand.
                if (b->HasStateFlags(BuildingFlag::IN_OPERATION) && b->GetRole()->IsWorkerPresent())
                    out.push_back({b->GetX(), b->GetY(), type, player});
            }
        }
    }
}

// Both interfaces point at this same object, which therefore has to outlive the list.
void CBuildingWorldServices::InstallServices(CServiceInstallations& installed)
{
    installed.Install<IBuildingService>(*this);
    installed.Install<IBuildingWorkService>(*this);
}

// Built on the first call and kept until the program ends, so installed references stay valid for
// the whole run.
CBuildingWorldServices& GetBuildingWorldServices()
{
    static CBuildingWorldServices s_Services;
    return s_Services;
}
