#pragma once
// Walking the per-block entity lists of the position grid over a block
// list, in block-list order and list order; shared by the area queries.

#include <cstddef>
#include <cstdint>

#include "WorldCore/BlockInfluence.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/MapObjectMgr.h"
#include "Pathing/BlockList.h"

// Calls f(entity) for every entity of the list kind in the blocks until f
// returns false; gives false when it was stopped. A list is never followed
// for more entries than it counts, so a broken link cannot loop.
template <typename F>
bool ForEachInBlocks(const SBlockList& blocks, int list, F&& f)
{
    if (g_pMapObjectMgr == nullptr)
        return true;
    for (int b = 0; b < blocks.m_iCount; ++b)
    {
        const SEntityGridCell& cell = GetEntityGridCell(blocks.m_aBlocks[b].m_iColumn, blocks.m_aBlocks[b].m_iRow);
        uint16_t id = cell.m_awHead[list];
        for (int n = cell.m_awCount[list]; id != 0 && n > 0; --n)
        {
            IEntity* entity = g_pMapObjectMgr->GetEntity(id);
            if (entity == nullptr)
                break;
            if (!f(*entity))
                return false;
            id = entity->GetGridNext();
        }
    }
    return true;
}

inline int EntityDistance(const IEntity& entity, int x, int y)
{
    return GetHexDistance(entity.GetX() - x, entity.GetY() - y);
}

inline bool HasPlayerBit(uint32_t mask, int player) { return player >= 1 && ((mask >> (player - 1)) & 1) != 0; }

inline int EntityCategory(const IEntity& entity) { return int(entity.GetStateFlags() & 0xF); }

// Strength of the others than the team in the block.
inline int ForeignStrengthOfBlock(int bx, int by, int team)
{
    const SBlockInfluence& b = GetBlockInfluence(bx, by);
    const int own = team >= 1 && team < BLOCK_INFLUENCE_COUNTERS ? b.m_asCounter[team] : b.m_asCounter[0];
    return int(b.m_asCounter[0]) - own;
}
