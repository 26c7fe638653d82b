// The target searches of the warrior behaviour: the block pre-tests, the
// spiral searches around the unit, stepping back from an enemy too close,
// and the vehicles' search over the position grid's block lists.

#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/WarriorBehavior.h"

#include "Pathing/BlockScan.h"
#include "Pathing/PathServices.h"
#include "Pathing/Tiling.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/SettlerServices.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MovingEntity.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"

namespace
{
// Cells holding 1..6 are entered by a unit from that side.
constexpr uint16_t LAST_TRANSIT_MARK = 6;
constexpr int HIGH_PRIORITY = 7;
constexpr int GOOD_PRIORITY = 3;
// Counted in spiral entries, not rings: once IN_RANGE holds a target of priority 4 to 7, it looks
// at 199 more cells for a better one and then settles.
constexpr int ENTRIES_AFTER_GOOD = 199;
constexpr int STEP_BACK_DISTANCE = 6;
constexpr int GRID_SEARCH_RADIUS = 31;
constexpr int IMPORTANT_PRIORITY = 4;
constexpr int MILITARY_BUILDING = 12;
constexpr int SCORE_IN_RANGE = 10;
constexpr int NO_DISTANCE = 0x4000;
constexpr int WOUNDED_RINGS = 2;
constexpr int BUILDING_RADIUS_IN_RANGE = 15;
constexpr int BUILDING_RADIUS_NEAR = 21;
constexpr int SPOT_REACH_IN_RANGE = 2;
constexpr int SPOT_REACH_NEAR = 8;
constexpr int SPOT_REACH_FAR = 12;
constexpr int SPOT_TAKEN = 8;
constexpr int NEIGHBOUR_TAKEN = 2;
constexpr int MAX_ATTACK_SPOTS = 10;
constexpr int AXE_WARRIOR_DESCRIPTOR = 16;
constexpr int DARK_TRIBE = 3;

int Category(const IEntity& entity) { return int(entity.GetStateFlags() & EntityFlag::CATEGORY_MASK); }

// The entity standing on a map cell, null off the map, on an empty cell and
// on a transit mark.
IEntity* OccupantAt(int x, int y, bool* inTransit = nullptr)
{
    // The map tests come first because a cell index may only be formed for a cell inside the map.
    // The flag behind inTransit is only ever set, never cleared, so a caller has to reset it
    // before each call.
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y) || g_pMapObjectMgr == nullptr)
        return nullptr;
    const uint16_t id = g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y));
    if (id >= 1 && id <= LAST_TRANSIT_MARK)
    {
        if (inTransit != nullptr)
            *inTransit = true;
        return nullptr;
    }
    return id == 0 ? nullptr : g_pMapObjectMgr->GetEntity(id);
}

// Gives the index one past the ring's last entry, for use as an exclusive loop bound: ring 3
// yields the start of ring 4. Rings beyond the table are cut to SHORT_SPIRAL_RINGS, so a
// descriptor with a larger range cannot run the loop past that ring.
int LastEntryOfRing(int ring)
{
    const int bounded = ring < SHORT_SPIRAL_RINGS ? ring : SHORT_SPIRAL_RINGS;
    return ShortSpiralRingStart(bounded + 1);
}

bool IsWoundedAlly(int ownerPlayer, const IEntity& entity)
{
    return entity.GetKind() == EntityKind::SETTLER && HasPlayerBit(GetPlayerAlliesMask(ownerPlayer), entity.GetPlayer()) &&
           entity.GetHealth() < entity.GetMaxHealth();
}

// Units on and around an attack spot: 8 for the spot, 2 for each neighbour.
int CrowdAround(int x, int y)
{
    // Any nonzero id counts, transit marks included, so a cell that a unit is just entering is
    // already taken. A taken spot with two taken neighbours gives 8 + 2 + 2 = 12.
    const auto holdsUnit = [](int cx, int cy) {
        return g_WorldManager.IsInside(cx, cy) && g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(cx, cy)) != 0;
    };
    int crowd = holdsUnit(x, y) ? SPOT_TAKEN : 0;
    for (int dir = 0; dir < DIRECTION_COUNT; ++dir)
        crowd += holdsUnit(x + g_acDirDx[dir], y + g_acDirDy[dir]) ? NEIGHBOUR_TAKEN : 0;
    return crowd;
}

// Whether the owner may use the short-spiral searches: vehicles search the
// position grid instead.
bool IsSpiralSearcher(const IMovingEntity& owner)
{
    return owner.GetKind() == EntityKind::SETTLER;
}
}  // namespace

// Judges only the block the owner stands in, so an enemy just across the block border does not
// count here.
bool CWarriorBehavior::PreTest(const IMovingEntity& owner) const
{
    const int bx = owner.GetX() >> BLOCK_SHIFT;
    const int by = owner.GetY() >> BLOCK_SHIFT;
    switch (GetDescriptor().m_PreTest)
    {
    case EWarriorPreTest::ALWAYS: return true;
    case EWarriorPreTest::ENEMY_PLAYER_IN_BLOCK:
    {
        // The players present in the block: those whose units the block's
        // position-grid lists hold.
        SBlockList block;
        block.m_iCount = 1;
        block.m_aBlocks[0] = {bx, by};
        const uint32_t hostile = GetPlayerHostileMask(owner.GetPlayer()) & 0xFF;
        // The visitor returns false at the first settler of a hostile player, which ends the walk,
        // and the negation turns that into a yes. Vehicles and buildings in the block are not
        // looked at.
        return !ForEachInBlocks(block, GridList::SETTLERS,
                                [&](const IEntity& e) { return !HasPlayerBit(hostile, e.GetPlayer()); });
    }
    case EWarriorPreTest::ENEMY_IN_BLOCK:
    default:
    {
        if (bx < 0 || bx >= BLOCK_COLUMNS || by < 0 || by >= BLOCK_ROWS - 2)
            return false;
        const SBlockInfluence& block = GetBlockInfluence(bx, by);
        const int team = GetPlayerTeam(owner.GetPlayer());
        // A team without a counter of its own counts as 0. Team 0 must not be used as an index,
        // since counter 0 would then be compared with itself and the answer would always be no.
        // With counter 0 at 5, an own counter of 3 says yes and one of 5 says no.
        const int own = team >= 1 && team < BLOCK_INFLUENCE_COUNTERS ? block.m_asCounter[team] : 0;
        return own < block.m_asCounter[0];
    }
    }
}

// Runs the chosen strategy around the owner and returns target 0 with position -1 when nothing
// fits. Some strategies call Search again with a simpler one as fallback; those fallbacks never
// fall back further, so the recursion is one level deep.
SWarriorFind CWarriorBehavior::Search(const IMovingEntity& owner, EWarriorSearch search) const
{
    const SWarriorDescriptor& d = GetDescriptor();
    const int player = owner.GetPlayer();
    const int ox = owner.GetX();
    const int oy = owner.GetY();
    SWarriorFind found;
    if (!IsSpiralSearcher(owner))
        return found;
    auto take = [&](const IEntity& e) {
        found.m_iTarget = e.GetId();
        found.m_iPosition = e.GetPosition();
    };
    // The first valid target of the spiral entries [first, last), or a
    // wounded ally as well when asked.
    auto firstInSpiral = [&](int first, int last, bool wounded) {
        // The first match in spiral order wins and priorities play no part, unlike in ADJACENT and
        // IN_RANGE.
        for (int i = first; i < last; ++i)
        {
            const IEntity* e = OccupantAt(ox + g_aShortSpiral[size_t(i)].m_cDx, oy + g_aShortSpiral[size_t(i)].m_cDy);
            if (e == nullptr)
                continue;
            if (IsValidTarget(d, player, *e) ||
                (wounded && e->HasStateFlags(EntityFlag::COMMANDABLE) && IsWoundedAlly(player, *e)))
            {
                take(*e);
                return;
            }
        }
    };
    switch (search)
    {
    case EWarriorSearch::ADJACENT:
    {
        int transit = 0;
        // Starting at -1 lets a target of priority 0 still be taken. On equal priority the earlier
        // direction stays.
        int best = -1;
        for (int dir = 0; dir < DIRECTION_COUNT; ++dir)
        {
            bool moving = false;
            const IEntity* e = OccupantAt(ox + g_acDirDx[dir], oy + g_acDirDy[dir], &moving);
            if (moving)
            {
                ++transit;
                continue;
            }
            if (e == nullptr || !IsValidTarget(d, player, *e))
                continue;
            const int priority = d.m_aiPriority[Category(*e)];
            if (priority > best)
            {
                best = priority;
                take(*e);
            }
        }
        // With no target beside the owner but exactly one neighbour cell being entered, the whole
        // second ring is searched, not just the cells behind the mark. With two or more such cells
        // the search ends empty.
        if (found.m_iTarget == 0 && transit == 1)
            firstInSpiral(ShortSpiralRingStart(2), ShortSpiralRingStart(3), false);
        return found;
    }
    case EWarriorSearch::IN_RANGE:
    {
        // A minimum range of 0 or one beyond the spiral table finds nothing, which also keeps the
        // start index below valid.
        if (d.m_iMinRange < 1 || d.m_iMinRange > SHORT_SPIRAL_RINGS)
            return found;
        int best = -1;
        // Negative means no limit yet, a positive value counts down the entries still to be looked
        // at, and 0 ends the loop.
        int left = -1;
        const int last = LastEntryOfRing(d.m_iMaxRange);
        for (int i = ShortSpiralRingStart(d.m_iMinRange); i < last && left != 0; ++i)
        {
            if (left > 0)
                --left;
            const IEntity* e = OccupantAt(ox + g_aShortSpiral[size_t(i)].m_cDx, oy + g_aShortSpiral[size_t(i)].m_cDy);
            if (e == nullptr || !IsValidTarget(d, player, *e))
                continue;
            const int priority = d.m_aiPriority[Category(*e)];
            if (priority > best)
            {
                best = priority;
                take(*e);
                // Priority 8 or more cannot be improved on enough to matter, so the search stops
                // at the first such target.
                if (priority > HIGH_PRIORITY)
                    return found;
            }
            // The countdown starts once only; a later, better target does not extend it.
            if (priority > GOOD_PRIORITY && left < 0)
                left = ENTRIES_AFTER_GOOD;
        }
        return found;
    }
    case EWarriorSearch::NEAR:
    case EWarriorSearch::NEAR_OR_WOUNDED:
        // Starts one ring outside the minimum range and runs to the search radius: minimum 1 and
        // radius 8 cover rings 2 to 8. The test keeps the starting ring inside the table.
        if (d.m_iMinRange + 1 <= SHORT_SPIRAL_RINGS)
            firstInSpiral(ShortSpiralRingStart(d.m_iMinRange + 1), LastEntryOfRing(d.m_iSearchRadius),
                          search == EWarriorSearch::NEAR_OR_WOUNDED);
        return found;
    case EWarriorSearch::WOUNDED_OR_ADJACENT:
        // A wounded ally in the two nearest rings goes before any enemy, even one standing right
        // beside the owner.
        for (int i = ShortSpiralRingStart(1); i < ShortSpiralRingStart(WOUNDED_RINGS + 1); ++i)
        {
            const IEntity* e = OccupantAt(ox + g_aShortSpiral[size_t(i)].m_cDx, oy + g_aShortSpiral[size_t(i)].m_cDy);
            if (e != nullptr && IsWoundedAlly(player, *e))
            {
                take(*e);
                return found;
            }
        }
        return Search(owner, EWarriorSearch::ADJACENT);
    case EWarriorSearch::BUILDING_OR_IN_RANGE:
        found = SearchBuildingSpot(owner, BUILDING_RADIUS_IN_RANGE, SPOT_REACH_IN_RANGE);
        return found.m_iTarget != 0 ? found : Search(owner, EWarriorSearch::IN_RANGE);
    case EWarriorSearch::BUILDING_SPOT_NEAR:
        found = SearchBuildingSpot(owner, BUILDING_RADIUS_NEAR, SPOT_REACH_NEAR);
        return found.m_iTarget != 0 ? found : Search(owner, EWarriorSearch::NEAR);
    // Reach 0 accepts only a spot the owner already stands on, because every other spot is farther
    // than 0. Neither this case nor the next falls back to units.
    case EWarriorSearch::BUILDING_SPOT: return SearchBuildingSpot(owner, BUILDING_RADIUS_IN_RANGE, 0);
    case EWarriorSearch::BUILDING_SPOT_FAR: return SearchBuildingSpot(owner, BUILDING_RADIUS_NEAR, SPOT_REACH_FAR);
    default: return found;
    }
}

// Radius limits how far the building may be, reach how far the spot may be from the owner. Returns
// the building as target and the spot, not the building's own cell, as position.
SWarriorFind CWarriorBehavior::SearchBuildingSpot(const IMovingEntity& owner, int radius, int reach) const
{
    SWarriorFind found;
    const int player = owner.GetPlayer();
    const int ox = owner.GetX();
    const int oy = owner.GetY();
    const uint32_t hostile = GetPlayerHostileMask(player);
    const bool militaryOnly = m_byDescriptor == AXE_WARRIOR_DESCRIPTOR;
    // Far spots weigh the crowd on and around them, so that saboteurs
    // spread over a building's sides.
    const bool crowded = reach == SPOT_REACH_FAR;
    int bestScore = 0;
    SBlockList blocks;
    blocks.CollectBlocksInRadius(ox, oy, radius);
    ForEachInBlocks(blocks, GridList::BUILDINGS, [&](const IEntity& building) {
        // Returning true here skips this building and goes on to the next one.
        if (!HasPlayerBit(hostile, building.GetPlayer()) || !building.HasStateFlags(EntityFlag::COMMANDABLE) ||
            building.GetRace() == DARK_TRIBE || (militaryOnly && Category(building) != MILITARY_BUILDING) ||
            EntityDistance(building, ox, oy) > radius)
            return true;
        int32_t spots[MAX_ATTACK_SPOTS];
        const int count = Service<IBuildingWorkService>().GetAttackSpots(building.GetId(), spots, MAX_ATTACK_SPOTS);
        for (int i = 0; i < count; ++i)
        {
            const int x = MapPosX(uint32_t(spots[i]));
            const int y = MapPosY(uint32_t(spots[i]));
            const int distance = GetHexDistance(x - ox, y - oy);
            if (distance == 0)
            {
                // Overrides a candidate from an earlier building, and false ends the walk over the
                // remaining ones.
                found = {building.GetId(), spots[i]};
                return false;
            }
            if (distance > reach)
                continue;
            // The crowd is weighed only when reach equals SPOT_REACH_FAR. A free spot 3 cells away
            // then scores 3 and beats an occupied one at distance 1, which scores at least 9.
            const int score = distance + (crowded ? CrowdAround(x, y) : 0);
            // The test for no target yet lets the first spot in whatever its score, so the initial
            // bestScore of 0 never shuts one out.
            if (found.m_iTarget == 0 || score < bestScore)
            {
                found = {building.GetId(), spots[i]};
                bestScore = score;
            }
        }
        return true;
    });
    return found;
}

// Looks for a valid target closer than the minimum range and picks a cell to retreat to. The
// result names that enemy as target, but its position is the retreat cell. A minimum range of 1 or
// less has no inner rings, so nothing is returned.
SWarriorFind CWarriorBehavior::StepBack(const IMovingEntity& owner) const
{
    const SWarriorDescriptor& d = GetDescriptor();
    SWarriorFind found;
    if (!IsSpiralSearcher(owner) || d.m_iMinRange <= 1)
        return found;
    const int ox = owner.GetX();
    const int oy = owner.GetY();
    const IEntity* enemy = nullptr;
    // A minimum range of 4 searches rings 1 to 3.
    const int last = LastEntryOfRing(d.m_iMinRange - 1);
    for (int i = ShortSpiralRingStart(1); i < last && enemy == nullptr; ++i)
    {
        const IEntity* e = OccupantAt(ox + g_aShortSpiral[size_t(i)].m_cDx, oy + g_aShortSpiral[size_t(i)].m_cDy);
        if (e != nullptr && IsValidTarget(d, owner.GetPlayer(), *e))
            enemy = e;
    }
    if (enemy == nullptr || !g_WorldManager.IsInside(ox, oy))
        return found;
    // Drawn only after an enemy was found, so a call without one leaves the game's random sequence
    // untouched. The result is direction 2, 3 or 4.
    const int dir = 2 + int((GameRandomDraw()) % 3);
    const int cx = ox + STEP_BACK_DISTANCE * g_acDirDx[dir];
    const int cy = oy + STEP_BACK_DISTANCE * g_acDirDy[dir];
    const uint16_t sector = g_Tiling.GetWalkSector(g_WorldManager.GetCellIndex(ox, oy));
    // Tries the cells around the point six steps away and takes the first one on the map in the
    // owner's own walk sector, so that the retreat does not lead into a separate area. If none
    // qualifies, the result stays empty although an enemy is near.
    for (const SShortSpiralEntry& entry : g_aShortSpiral)
    {
        const int x = cx + entry.m_cDx;
        const int y = cy + entry.m_cDy;
        if (!g_WorldManager.IsInside(x, y) || g_Tiling.GetWalkSector(g_WorldManager.GetCellIndex(x, y)) != sector)
            continue;
        found.m_iTarget = enemy->GetId();
        found.m_iPosition = int32_t(PackMapPos(x, y));
        return found;
    }
    return found;
}

// Rates units first and buildings second, and keeps the best by score, then by distance. The held
// target passed in has no influence on the result.
SWarriorGridResult CWarriorBehavior::GridSearch(const IMovingEntity& owner, int) const
{
    const SWarriorDescriptor& d = GetDescriptor();
    const int player = owner.GetPlayer();
    const int ox = owner.GetX();
    const int oy = owner.GetY();
    SWarriorGridResult result;
    // Below every score from 0 up, so a target of priority 0 out of range can still win. The end
    // of the method turns it into 0 when nothing was found, while both distances then stay at
    // NO_DISTANCE.
    result.m_iScore = -1;
    result.m_iDistance = NO_DISTANCE;
    result.m_iNearestImportant = NO_DISTANCE;
    SBlockList blocks;
    blocks.CollectBlocksInRadius(ox, oy, GRID_SEARCH_RADIUS);
    auto unit = [&](const IEntity& e) {
        if (!IsValidTarget(d, player, e))
            return true;
        const int distance = EntityDistance(e, ox, oy);
        const int priority = d.m_aiPriority[Category(e)];
        // Being in range is worth ten priority steps: priority 2 in range scores 12 and beats
        // priority 9 out of range.
        const int score = priority + (distance <= d.m_iMaxRange ? SCORE_IN_RANGE : 0);
        if (score > result.m_iScore || (score == result.m_iScore && distance < result.m_iDistance))
        {
            result.m_iBest = e.GetId();
            result.m_iScore = score;
            result.m_iDistance = distance;
        }
        // Kept apart from the best target, which may be another unit. Buildings never change this
        // distance.
        if (priority >= IMPORTANT_PRIORITY && distance < result.m_iNearestImportant)
            result.m_iNearestImportant = distance;
        return true;
    };
    // Block by block, settlers before vehicles. The order matters because the first unit visited
    // stays on a tie in both score and distance.
    for (int b = 0; b < blocks.m_iCount; ++b)
    {
        SBlockList one;
        one.m_iCount = 1;
        one.m_aBlocks[0] = blocks.m_aBlocks[b];
        ForEachInBlocks(one, GridList::SETTLERS, unit);
        ForEachInBlocks(one, GridList::VEHICLES, unit);
    }
    const int buildingPriority = d.m_aiPriority[MILITARY_BUILDING];
    // Buildings are walked only if one in range could still beat the best unit. With a building
    // priority of 1 that bound is 11, so a unit scoring 11 or more skips the walk.
    if (result.m_iScore < buildingPriority + SCORE_IN_RANGE)
    {
        const IEntity* nearest = nullptr;
        int nearestDistance = NO_DISTANCE;
        ForEachInBlocks(blocks, GridList::BUILDINGS, [&](const IEntity& e) {
            if (!IsValidTarget(d, player, e))
                return true;
            const int distance = EntityDistance(e, ox, oy);
            if (distance < nearestDistance)
            {
                nearest = &e;
                nearestDistance = distance;
            }
            return true;
        });
        if (nearest != nullptr)
        {
            // Every building is rated with the priority of MILITARY_BUILDING, whatever its own
            // category, so only the nearest valid one needs scoring. A unit with the same score
            // keeps its place.
            const int score = buildingPriority + (nearestDistance <= d.m_iMaxRange ? SCORE_IN_RANGE : 0);
            if (score > result.m_iScore)
            {
                result.m_iBest = nearest->GetId();
                result.m_iScore = score;
                result.m_iDistance = nearestDistance;
            }
        }
    }
    if (result.m_iBest == 0)
        result.m_iScore = 0;
    return result;
}
