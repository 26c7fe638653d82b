/*
 * Walks the entities around a cell as resumable searches: Init sets the state, then each Next goes
 * on from it and returns false once nothing is left. The block searches share NextInBlocks, which
 * follows the entity lists of the collected blocks, and differ in how they filter its results. The
 * spiral search looks at map cells instead, from the centre outwards.
 */
#include "Pathing/RadiusSearches.h"

#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/BlockScan.h"
#include "Pathing/PathServices.h"

namespace
{
constexpr int MIN_FOREIGN_STRENGTH = 16;
constexpr int MILITARY_BUILDING = 12;
constexpr int LAST_FULL_RING = CSpiralTable::RING_COUNT - 2;
}  // namespace

void CBlockEntitySearch::Start(int x, int y, int radius, int list)
{
    m_Blocks.CollectBlocksInRadius(x, y, radius);
    m_iX = x;
    m_iY = y;
    m_iRadius = radius;
    m_iList = list;
    // Block -1 with an empty list makes the first NextInBlocks call open block 0.
    m_iBlock = -1;
    m_wNext = 0;
    m_iRemaining = 0;
}

// Blocks are walked whole, so an entity from a collected block can still lie outside the radius.
bool CBlockEntitySearch::IsWithin(const IEntity& entity) const { return EntityDistance(entity, m_iX, m_iY) <= m_iRadius; }

IEntity* CBlockEntitySearch::NextInBlocks()
{
    if (g_pMapObjectMgr == nullptr)
        return nullptr;
    for (;;)
    {
        // Both the link and the count must allow another step, so the walk ends even if the links
        // run on past the count.
        if (m_wNext != 0 && m_iRemaining > 0)
        {
            IEntity* entity = g_pMapObjectMgr->GetEntity(m_wNext);
            --m_iRemaining;
            // The link is read before the entity is handed out, so the next call does not need
            // that entity again. An id without an entity ends this block's list.
            m_wNext = entity ? entity->GetGridNext() : 0;
            if (entity)
                return entity;
        }
        if (m_iBlock + 1 >= m_Blocks.m_iCount)
        {
            // Parked at the count, the index makes further calls return null again.
            m_iBlock = m_Blocks.m_iCount;
            return nullptr;
        }
        ++m_iBlock;
        const SEntityGridCell& cell =
            GetEntityGridCell(m_Blocks.m_aBlocks[m_iBlock].m_iColumn, m_Blocks.m_aBlocks[m_iBlock].m_iRow);
        m_wNext = cell.m_awHead[m_iList];
        m_iRemaining = cell.m_awCount[m_iList];
    }
}

void CSettlerRadiusSearch::Init(int x, int y, int radius, uint32_t categoryMask, int player)
{
    Start(x, y, radius, GridList::SETTLERS);
    m_uCategoryMask = categoryMask;
    m_iTeam = GetPlayerTeam(player);
    m_uHostileMask = GetPlayerHostileMask(player);
}

bool CSettlerRadiusSearch::Next(IEntity*& entity)
{
    for (;;)
    {
        // Entering a block without enough foreign strength skips its list.
        const int block = m_iBlock;
        IEntity* e = NextInBlocks();
        if (e == nullptr)
            return false;
        // A changed index means this is the first entity of a newly opened block, so the strength
        // is checked once per block.
        if (m_iBlock != block)
        {
            const SBlockList::SBlock& b = m_Blocks.m_aBlocks[m_iBlock];
            if (ForeignStrengthOfBlock(b.m_iColumn, b.m_iRow, m_iTeam) < MIN_FOREIGN_STRENGTH)
            {
                // Emptying the list state makes the next NextInBlocks call move on to the
                // following block.
                m_iRemaining = 0;
                m_wNext = 0;
                continue;
            }
        }
        // Bit n of the mask admits category n: mask 0x1000 shifted by 12 leaves 1, so category 12
        // passes.
        if (HasPlayerBit(m_uHostileMask, e->GetPlayer()) && ((m_uCategoryMask >> EntityCategory(*e)) & 1) && IsWithin(*e))
        {
            entity = e;
            return true;
        }
    }
}

void CBuildingRadiusSearch::Init(int x, int y, int radius) { Start(x, y, radius, GridList::BUILDINGS); }

bool CBuildingRadiusSearch::Next(IEntity*& entity)
{
    while (IEntity* e = NextInBlocks())
    {
        if (e->HasStateFlags(EntityFlag::COMMANDABLE) && IsWithin(*e))
        {
            entity = e;
            return true;
        }
    }
    return false;
}

void CHostileBuildingSearch::Init(int x, int y, int radius, int player, bool militaryOnly)
{
    Start(x, y, radius, GridList::BUILDINGS);
    m_uHostileMask = GetPlayerHostileMask(player);
    m_bMilitaryOnly = militaryOnly;
}

bool CHostileBuildingSearch::Next(IEntity*& entity)
{
    while (IEntity* e = NextInBlocks())
    {
        if (!HasPlayerBit(m_uHostileMask, e->GetPlayer()) || !e->HasStateFlags(EntityFlag::COMMANDABLE))
            continue;
        if (m_bMilitaryOnly && EntityCategory(*e) != MILITARY_BUILDING)
            continue;
        if (IsWithin(*e))
        {
            entity = e;
            return true;
        }
    }
    return false;
}

void CSpiralEntitySearch::Init(int x, int y, int radius, uint32_t playerMask, uint32_t categoryMask)
{
    m_iIndex = 0;
    m_iX = x;
    m_iY = y;
    // The radius is clamped to 0..LAST_FULL_RING; a negative one searches ring 0 alone. The index
    // found is inclusive.
    m_iLastIndex = CSpiralTable::Get().GetRingLast(radius < 0 ? 0 : radius > LAST_FULL_RING ? LAST_FULL_RING : radius);
    m_iLastCell = -1;
    m_uPlayerMask = playerMask;
    m_uCategoryMask = categoryMask;
}

bool CSpiralEntitySearch::Next(IEntity*& entity)
{
    if (g_pMapObjectMgr == nullptr)
        return false;
    const CSpiralTable& spiral = CSpiralTable::Get();
    while (m_iIndex <= m_iLastIndex)
    {
        const int cx = m_iX + spiral[m_iIndex].m_cDx;
        const int cy = m_iY + spiral[m_iIndex].m_cDy;
        // Advancing before the filters lets a rejected cell and a returned find both resume at the
        // following cell.
        ++m_iIndex;
        // Cells off the map are dropped before a cell index is computed from them.
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const uint16_t id = g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(cx, cy));
        IEntity* e = id ? g_pMapObjectMgr->GetEntity(id) : nullptr;
        if (e == nullptr || !e->HasStateFlags(EntityFlag::COMMANDABLE) ||
            !((m_uCategoryMask >> EntityCategory(*e)) & 1) || !HasPlayerBit(m_uPlayerMask, e->GetPlayer()))
            continue;
        // Set only on a find, so after a false return it still names the cell of the previous one,
        // or -1 if there was none.
        m_iLastCell = int32_t(PackMapPos(cx, cy));
        entity = e;
        return true;
    }
    return false;
}
