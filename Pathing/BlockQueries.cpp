/*
 * Queries over units share one pattern: CollectBlocksInRadius picks the blocks, ForEachInBlocks
 * walks their entity lists, and a lambda filters by category, player, sector or distance. The
 * lambda's return value steers the walk: true goes on, false stops it, so the yes-or-no queries
 * read a stopped walk as a hit. Nearest queries gather candidates in SNearest and apply the radius
 * at the end, while the counts test it for each entity. An empty player mask matches nobody and
 * leads to the plain "nothing found" result.
 */
#include "Pathing/BlockQueries.h"

#include "WorldCore/WorldManager.h"
#include "Pathing/BlockScan.h"
#include "Pathing/PathServices.h"
#include "Pathing/Tiling.h"

namespace
{
constexpr int START_DISTANCE = 0x4000;
constexpr int MIN_FOREIGN_STRENGTH = 16;
constexpr uint32_t HUNTABLE = 0x20000;
constexpr uint32_t COMMANDABLE_VISIBLE = EntityFlag::COMMANDABLE | EntityFlag::VISIBLE;
constexpr int STRENGTH_RANGE = 12;
constexpr int STRENGTH_SCALE = 16;

struct SNearest
{
    int m_iDistance = START_DISTANCE;
    int32_t m_iPosition = -1;

    void Offer(const IEntity& entity, int x, int y)
    {
        const int d = EntityDistance(entity, x, y);
        if (d < m_iDistance)
        {
            m_iDistance = d;
            m_iPosition = entity.GetPosition();
        }
    }
    // The closest entity decides alone: if it lies beyond the radius, so does everything else that
    // was offered. With nothing offered the position is still -1.
    int32_t Within(int radius) const { return m_iDistance <= radius ? m_iPosition : -1; }
};

// Gives 0 off the map. The sector queries return early when their centre has 0, so an entity off
// the map can never match the sector they compare with.
uint16_t WalkSectorAt(int x, int y)
{
    return g_WorldManager.IsInside(x, y) ? g_Tiling.GetWalkSector(g_WorldManager.GetCellIndex(x, y)) : 0;
}

uint16_t WalkSectorOf(const IEntity& entity) { return WalkSectorAt(entity.GetX(), entity.GetY()); }

bool IsSoldier(const IEntity& entity) { return ((SettlerCategory::SOLDIERS >> EntityCategory(entity)) & 1) != 0; }

// Full weight up to distance 12, then divided by the distance: a settler strength of 10 counts 160
// at distance 12 and 160 / 20 = 8 at distance 20.
int SoldierStrength(const IEntity& entity, int distance)
{
    const int strength = GetSettlerStrength(entity.GetType()) * STRENGTH_SCALE;
    return distance > STRENGTH_RANGE ? strength / distance : strength;
}

// A player outside 1 to 8 gets an empty mask instead of a shift by an invalid amount.
uint32_t OwnMask(int player) { return player >= 1 && player <= 8 ? 1u << (player - 1) : 0; }
}  // namespace

int32_t FindNearestSettlerPos(int x, int y, int radius, uint32_t categoryMask, uint32_t playerMask)
{
    SBlockList blocks;
    blocks.CollectBlocksInRadius(x, y, radius);
    SNearest nearest;
    ForEachInBlocks(blocks, GridList::SETTLERS, [&](const IEntity& e) {
        if (((categoryMask >> EntityCategory(e)) & 1) && HasPlayerBit(playerMask, e.GetPlayer()))
            nearest.Offer(e, x, y);
        return true;
    });
    return nearest.Within(radius);
}

int32_t FindNearestEnemyCategory3Pos(int x, int y, int radius, int player)
{
    return FindNearestSettlerPos(x, y, radius, SettlerCategory::MASK_CATEGORY_3, GetPlayerHostileMask(player));
}

int32_t FindNearestEnemyCategory2Pos(int x, int y, int radius, int player)
{
    return FindNearestSettlerPos(x, y, radius, SettlerCategory::MASK_CATEGORY_2, GetPlayerHostileMask(player));
}

int32_t FindNearestEnemySoldierPos(int x, int y, int radius, int player)
{
    return FindNearestSettlerPos(x, y, radius, SettlerCategory::SOLDIERS, GetPlayerHostileMask(player));
}

int32_t FindNearestSoldierPosOfPlayer(int x, int y, int radius, int player)
{
    return FindNearestSettlerPos(x, y, radius, SettlerCategory::SOLDIERS, OwnMask(player));
}

int32_t FindNearestAlliedSoldierPos(int x, int y, int radius, int player)
{
    return FindNearestSettlerPos(x, y, radius, SettlerCategory::SOLDIERS, GetPlayerAlliesMask(player));
}

int32_t FindNearestAnimalInSector(int x, int y, int radius, int ecoSector, bool onlyHuntable)
{
    SBlockList blocks;
    blocks.CollectBlocksInRadius(x, y, radius);
    SNearest nearest;
    ForEachInBlocks(blocks, GridList::ANIMALS, [&](const IEntity& e) {
        if (onlyHuntable && !e.HasStateFlags(HUNTABLE))
            return true;
        // The map test has to come first, since the cell index is only meaningful for a position
        // on the map.
        if (!g_WorldManager.IsInside(e.GetX(), e.GetY()) ||
            g_Tiling.GetEcoSector(g_WorldManager.GetCellIndex(e.GetX(), e.GetY())) != ecoSector)
            return true;
        nearest.Offer(e, x, y);
        return true;
    });
    return nearest.Within(radius);
}

// Uses the block counters to avoid walking lists. ForeignStrengthOfBlock gives 0 for a team
// outside the counter range, so for such a player the answer is false at any radius.
bool IsEnemyInRadius(int x, int y, int radius, uint32_t categoryMask, int player)
{
    const int team = GetPlayerTeam(player);
    // For a radius up to 16, zero foreign strength in the block of (x, y) settles the answer
    // before any neighbouring block is looked at.
    if (radius <= 16 && ForeignStrengthOfBlock(x >> 4, y >> 4, team) == 0)
        return false;
    SBlockList blocks;
    blocks.CollectBlocksInRadius(x, y, radius);
    const uint32_t hostile = GetPlayerHostileMask(player);
    for (int b = 0; b < blocks.m_iCount; ++b)
    {
        const SBlockList::SBlock& block = blocks.m_aBlocks[b];
        // Foreign strength below 16 skips the block, so settlers standing there are not examined
        // even if they are hostile.
        if (ForeignStrengthOfBlock(block.m_iColumn, block.m_iRow, team) < MIN_FOREIGN_STRENGTH)
            continue;
        // A list of one block lets the strength test above decide for each block whether its
        // settlers are walked at all.
        SBlockList one;
        one.m_iCount = 1;
        one.m_aBlocks[0] = block;
        const bool none = ForEachInBlocks(one, GridList::SETTLERS, [&](const IEntity& e) {
            return !(HasPlayerBit(hostile, e.GetPlayer()) && ((categoryMask >> EntityCategory(e)) & 1) &&
                     EntityDistance(e, x, y) <= radius);
        });
        if (!none)
            return true;
    }
    return false;
}

// Works on whole blocks: strength anywhere in a listed block counts, even if its source stands
// outside the radius. The counter covers everyone outside the team, without a look at the hostile
// mask.
bool IsHostileStrengthNear(int x, int y, int radius, int player)
{
    SBlockList blocks;
    blocks.CollectBlocksInRadius(x, y, radius);
    const int team = GetPlayerTeam(player);
    for (int b = 0; b < blocks.m_iCount; ++b)
    {
        if (ForeignStrengthOfBlock(blocks.m_aBlocks[b].m_iColumn, blocks.m_aBlocks[b].m_iRow, team) > 0)
            return true;
    }
    return false;
}

bool IsPlayerUnitInRadius(int x, int y, int radius, int player)
{
    SBlockList blocks;
    blocks.CollectBlocksInRadius(x, y, radius);
    auto other = [&](const IEntity& e) { return !(e.GetPlayer() == player && EntityDistance(e, x, y) <= radius); };
    // The lambda returns false on a match, so a false result from the walk means a unit was found;
    // vehicles are walked only when no settler matched.
    return !ForEachInBlocks(blocks, GridList::SETTLERS, other) || !ForEachInBlocks(blocks, GridList::VEHICLES, other);
}

int CountCiviliansInSector(int x, int y, int radius, uint32_t playerMask, int32_t* nearestOut)
{
    // Set before the sector test, so that the early return also leaves a defined value.
    if (nearestOut)
        *nearestOut = -1;
    const uint16_t sector = WalkSectorAt(x, y);
    if (sector == 0)
        return 0;
    SBlockList blocks;
    blocks.CollectBlocksInRadius(x, y, radius);
    SNearest nearest;
    int count = 0;
    ForEachInBlocks(blocks, GridList::SETTLERS, [&](const IEntity& e) {
        if (EntityCategory(e) != SettlerCategory::CIVILIAN ||
            (e.GetStateFlags() & COMMANDABLE_VISIBLE) != COMMANDABLE_VISIBLE ||
            !HasPlayerBit(playerMask, e.GetPlayer()) || EntityDistance(e, x, y) > radius || WalkSectorOf(e) != sector)
            return true;
        ++count;
        nearest.Offer(e, x, y);
        return true;
    });
    // Each civilian offered has already passed the radius test, so the position is taken without
    // Within.
    if (nearestOut)
        *nearestOut = nearest.m_iPosition;
    return count;
}

void CountSoldiersInRadius(int (&out)[6], int x, int y, int radius, int player)
{
    for (int& v : out)
        v = 0;
    SBlockList blocks;
    blocks.CollectBlocksInRadius(x, y, radius);
    const uint32_t allies = GetPlayerAlliesMask(player);
    ForEachInBlocks(blocks, GridList::SETTLERS, [&](const IEntity& e) {
        if (!IsSoldier(e) || EntityDistance(e, x, y) > radius)
            return true;
        // The allies mask holds the player itself, so its own soldiers are
        // counted among the allied ones as well.
        const int apart = EntityCategory(e) == SettlerCategory::COUNTED_APART ? 1 : 0;
        if (e.GetPlayer() == player)
        {
            out[0] += apart;
            out[1] += 1;
        }
        // A soldier of the player in category 3 raises out[0] to out[3] by one each. Anyone
        // outside the allies mask goes to group 4, hostile or not.
        const int group = HasPlayerBit(allies, e.GetPlayer()) ? 2 : 4;
        out[group] += apart;
        out[group + 1] += 1;
        return true;
    });
}

void EvaluateSoldiersInSector(int (&out)[6], int x, int y, int radius, int player)
{
    for (int& v : out)
        v = 0;
    const uint16_t sector = WalkSectorAt(x, y);
    if (sector == 0)
        return;
    SBlockList blocks;
    blocks.CollectBlocksInRadius(x, y, radius);
    // The player's own bit is taken out so that the mask names only the other allies.
    const uint32_t allies = GetPlayerAlliesMask(player) & ~OwnMask(player);
    const uint32_t hostile = GetPlayerHostileMask(player);
    ForEachInBlocks(blocks, GridList::SETTLERS, [&](const IEntity& e) {
        const int d = EntityDistance(e, x, y);
        if (!IsSoldier(e) || d > radius || WalkSectorOf(e) != sector)
            return true;
        int side;
        if (e.GetPlayer() == player)
            side = 0;
        else if (HasPlayerBit(allies, e.GetPlayer()))
            side = 1;
        else if (HasPlayerBit(hostile, e.GetPlayer()))
            side = 2;
        else
            return true;
        // Counts and strengths sit three apart: a hostile soldier adds 1 to out[2] and its
        // weighted strength to out[5]. Players who are neither allied nor hostile were left out
        // above.
        out[side] += 1;
        out[side + 3] += SoldierStrength(e, d);
        return true;
    });
}
