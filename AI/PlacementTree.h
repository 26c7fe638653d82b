#pragma once
// The candidate tree of one building type's placement search: level-64
// nodes of 4 x 4 blocks, each with up to four level-32 children of 2 x 2
// blocks, each with up to four level-16 children of one block that hold the
// sampled positions.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/economyplanner/include/Tradewit/EcoTypes.h"

class IPlacementWorld;

class CPlacementNode
{
public:
    CPlacementNode(int32_t nX, int32_t nY, int32_t nType, int32_t nLevel);

    CPlacementNode* FindChild(int32_t nX, int32_t nY) const;
    // The child at (x, y), made in the first free slot; null when all four
    // slots hold other children.
    CPlacementNode* FindOrAddChild(int32_t nX, int32_t nY, int32_t nType);
    bool RemoveDescendant(const CPlacementNode* pNode);

    SPlacementCandidate m_record{};
    std::array<std::unique_ptr<CPlacementNode>, 4> m_apChildren;
    int32_t m_nLeafCount = 0;
};

class CPlacementTree
{
public:
    // Files a block's sampled pairs under its level-16 node and refreshes
    // the nodes on its way up.
    void AddBlock(IPlacementWorld& world, int32_t nType, int32_t nBlockX, int32_t nBlockY,
                  const std::vector<SEcoRatedPosition>& pairs);
    CPlacementNode* Find(int32_t nLevel, int32_t nX, int32_t nY) const;
    CPlacementNode* FindNear(int32_t nLevel, int32_t nX, int32_t nY, int32_t nRadius) const;
    bool Remove(const CPlacementNode* pNode);
    int32_t Count(int32_t nLevel) const;

    const std::vector<std::unique_ptr<CPlacementNode>>& GetTopNodes() const { return m_nodes; }

private:
    CPlacementNode* FindTop(int32_t nX, int32_t nY) const;

    std::vector<std::unique_ptr<CPlacementNode>> m_nodes;  // level 64
};
