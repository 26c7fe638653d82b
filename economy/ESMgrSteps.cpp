// The sector manager's periodic steps, the housing balance, the look-ups
// over a player's sectors and the commands given at a building.

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/GridGeometry.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "WorldCore/PlayerTables.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingRole.h"
#include "economy/IPlayerSectorList.h"

namespace
{
constexpr int BALANCE_PERIOD = 32;
constexpr int ROLE_PRODUCTION = 4;
constexpr int BUILDING_TOOLSMITH = 21;
constexpr int BUILDING_WEAPONSMITH = 22;

IEntity* Entity(int id)
{
    return g_pMapObjectMgr && id > 0 ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

int CellSector(const IEntity& entity)
{
    const int cell = g_WorldManager.GetCellIndex(entity.GetX(), entity.GetY());
    return cell >= 0 && cell < g_WorldManager.GetCellCount() ? g_Tiling.GetEcoSector(cell) : 0;
}
}  // namespace

void CESMgr::LogicUpdate()
{
    // Counting comes before the test, so from 0 the balance runs on the 32nd call, and the reset
    // makes the next one come 32 calls later.
    if (++m_iBalanceTicks >= BALANCE_PERIOD)
    {
        BalanceSettlersToCapacity();
        m_iBalanceTicks = 0;
    }
}

void CESMgr::DistributeGoods()
{
    // Sector ids start at 1, so slot 0 is left out. A slot without a sector holds a null pointer
    // and is passed over.
    for (int id = 1; id < MAX_SECTORS; ++id)
        if (m_apSectors[size_t(id)])
            m_apSectors[size_t(id)]->DistributeGoods();
}

void CESMgr::ProduceSpecialists()
{
    for (int id = 1; id < MAX_SECTORS; ++id)
        if (m_apSectors[size_t(id)])
            m_apSectors[size_t(id)]->ProduceSpecialists();
}

void CESMgr::ProduceWorkers()
{
    for (int id = 1; id < MAX_SECTORS; ++id)
        if (m_apSectors[size_t(id)])
            m_apSectors[size_t(id)]->ProduceWorkers();
}

void CESMgr::OrderMinimumWorkers()
{
    // The loop ends at m_iHighestId, itself included, and not at the end of the table, so that
    // number must not fall below the largest occupied slot.
    for (int id = 1; id <= m_iHighestId; ++id)
        if (m_apSectors[size_t(id)])
            m_apSectors[size_t(id)]->OrderMinimumWorkers();
}

// Carriers above the housing go inactive, sector by sector in the order of
// the player's sector list; when there is room again the last to go
// inactive come back first. A listed id that no longer names a settler of
// the player is dropped without counting.
void CESMgr::BalanceSettlersToCapacity()
{
    const int players = std::min(MAX_PLAYERS, PLAYERS - 1);
    for (int player = 1; player <= players; ++player)
    {
        std::vector<uint16_t>& inactive = m_aInactive[size_t(player)];
        // h is the number of active carriers above the housing. With 50 carriers, 4 of them
        // inactive, and room for 40, h is 6 and six more go inactive; with room for 48, h is -2
        // and two come back. At 0 neither loop runs.
        const int64_t h =
            int64_t(GetPlayerCarriers(player)) - int64_t(inactive.size()) - GetPlayerSettlerCapacity(player);
        for (int64_t room = -h; room > 0 && !inactive.empty();)
        {
            const int id = inactive.back();
            inactive.pop_back();
            const IEntity* settler = Entity(id);
            // The id has already left the list, so a stale one is gone for good while room stays
            // as it was. The loop still ends, because the list shrinks each time round.
            if (!settler || settler->GetKind() != EntityKind::SETTLER || settler->GetPlayer() != player)
                continue;
            CEcoSector::PostSettlerEvent(id, CEntityEvent::Housing(false));
            // The settler joins the free list of the sector it stands in now, which need not be
            // the one it left. Its count is not raised, as RemoveFreeSettler below does not lower
            // it either.
            if (CEcoSector* sector = GetSector(CellSector(*settler)))
                sector->AddFreeSettler(CEcoSector::CARRIER, id);
            --room;
        }
        for (int64_t surplus = h; surplus > 0;)
        {
            bool found = false;
            // Each pass takes at most one carrier per listed sector, which spreads the loss: a
            // surplus of 3 over two sectors with enough free carriers takes one from the first,
            // one from the second and another from the first.
            for (int id : Service<IPlayerSectorList>().GetSectors(player))
            {
                CEcoSector* sector = GetPlayerSector(id, player);
                const int carrier = sector ? sector->GetFirstFreeSettler(CEcoSector::CARRIER) : 0;
                if (carrier == 0 || surplus <= 0)
                    continue;
                CEcoSector::PostSettlerEvent(carrier, CEntityEvent::Housing(true));
                // Taking the carrier off the free list gives the sector a new first carrier;
                // otherwise the next pass would pick the same id again.
                sector->RemoveFreeSettler(carrier);
                inactive.push_back(uint16_t(carrier));
                --surplus;
                found = true;
            }
            // A pass without a find means that no listed sector has a free carrier. The rest of
            // the surplus is left to a later balance, which works out h afresh.
            if (!found)
                break;
        }
    }
}

int CESMgr::FindNearestPileOfGood(int player, int x, int y, int good) const
{
    if (good < 0 || good >= CEcoSector::GOODS || x < 0 || y < 0 || x >= g_WorldManager.GetWidth() ||
        y >= g_WorldManager.GetHeight())
        return 0;
    // Piles count only if their cell has the same walk sector as the start cell, however near the
    // others may be.
    const int area = g_Tiling.GetWalkSector(g_WorldManager.GetCellIndex(x, y));
    int best = 0, bestDistance = 0;
    for (int id = FindFirstSectorOfPlayer(player); id != 0; id = FindNextSectorOfPlayer(player, id))
    {
        int pile = GetSector(id)->GetFirstPileOfGood(good);
        // The link words hold 16 bits, so no list can have more than 65535 members. The step limit
        // ends the walk even if the links ran in a circle.
        for (int steps = 0; pile != 0 && steps < 65536; ++steps)
        {
            const IEntity* entity = Entity(pile);
            const IAnimatedEntity* animated = entity ? const_cast<IEntity*>(entity)->AsAnimatedEntity() : nullptr;
            if (!animated)
                break;
            const int cell = g_WorldManager.GetCellIndex(animated->GetX(), animated->GetY());
            const int distance = GetHexDistance(animated->GetX() - x, animated->GetY() - y);
            // The first pile that fits is taken at any distance. After that only a strictly
            // smaller distance wins, so on a tie the earlier pile stays.
            if (cell >= 0 && cell < g_WorldManager.GetCellCount() && g_Tiling.GetWalkSector(cell) == area &&
                (best == 0 || distance < bestDistance))
            {
                best = pile;
                bestDistance = distance;
            }
            pile = animated->m_awAnimWords[1];
        }
    }
    return best;
}

int CESMgr::FindSectorNearViewPoint() const
{
    int x = 0, y = 0;
    if (!Service<IGameSelection>().GetViewMapPosition(x, y) || !g_WorldManager.IsInside(x, y))
        return 0;
    const int local = LocalPlayer;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i < CSpiralTable::ENTRY_COUNT; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        // Offsets off the map are skipped and do not end the search, because near an edge later
        // offsets can lie inside again.
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const int cell = g_WorldManager.GetCellIndex(cx, cy);
        const int sector = g_Tiling.GetEcoSector(cell);
        if (sector != 0 && g_Tiling.GetCellOwner(cell) == local)
            return sector;
    }
    return 0;
}

CEcoSector* CESMgr::GetBuildingSector(int player, const CBuilding* building) const
{
    if (!building)
        return nullptr;
    // The cell of the building's flag decides its sector, not the building's own position.
    const int flag = building->GetFlagCellIndex();
    if (flag < 0 || flag >= g_WorldManager.GetCellCount())
        return nullptr;
    return GetPlayerSector(g_Tiling.GetEcoSector(flag), player);
}

// Command 5033: building id in the high half, the good in the low half.
void CESMgr::ChangeSmithOrder(int player, int param1, int delta)
{
    // With param1 0x0012000B the building is 18 and the good 11. The unsigned casts keep an id of
    // 0x8000 or more from turning negative in the shift.
    const CBuilding* building = CEcoSector::GetLiveBuilding(int(uint32_t(param1) >> 16));
    CEcoSector* sector = GetBuildingSector(player, building);
    // GetBuildingSector returns nullptr for a null building, so a sector that was found proves
    // that the building can be read here.
    if (!sector || !building->GetRole() || building->GetRole()->GetRoleKind() != ROLE_PRODUCTION)
        return;
    const int good = int(uint32_t(param1) & 0xFFFF);
    if (building->GetType() == BUILDING_TOOLSMITH)
        sector->ChangeToolOrder(good, delta);
    else if (building->GetType() == BUILDING_WEAPONSMITH)
        sector->ChangeWeaponOrder(good, delta);
}

void CESMgr::SetWeaponShares(int player, int buildingId, uint32_t packed)
{
    if (CEcoSector* sector = GetBuildingSector(player, CEcoSector::GetLiveBuilding(buildingId)))
        sector->SetWeaponShares(packed);
}

void CESMgr::SetShareProduction(int player, int buildingId, int value)
{
    if (CEcoSector* sector = GetBuildingSector(player, CEcoSector::GetLiveBuilding(buildingId)))
        sector->SetShareProduction(value);
}
