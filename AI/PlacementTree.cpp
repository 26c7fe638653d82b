/*
 * Keeps a three-level tree over map blocks, where a node's coordinates are the block's divided by
 * 4, 2 or 1 at levels 64, 32 and 16. AddBlock walks down from the top list, making nodes as
 * needed, fills the leaf and then sums amounts and leaf counts back up. Lookups repeat the same
 * divisions to find the path, so both sides must agree on them. Parents own their children, so a
 * raw node pointer lasts only until that node or an ancestor is removed.
 */
#include "AI/PlacementTree.h"

#include "AI/IPlacementWorld.h"

#include <algorithm>

CPlacementNode::CPlacementNode(int32_t nX, int32_t nY, int32_t nType, int32_t nLevel)
{
    m_record.nNodeX = nX;
    m_record.nNodeY = nY;
    m_record.nBuildingType = nType;
    m_record.nLevel = nLevel;
}

CPlacementNode* CPlacementNode::FindChild(int32_t nX, int32_t nY) const
{
    for (const auto& pChild : m_apChildren)
        if (pChild && pChild->m_record.nNodeX == nX && pChild->m_record.nNodeY == nY)
            return pChild.get();
    return nullptr;
}

CPlacementNode* CPlacementNode::FindOrAddChild(int32_t nX, int32_t nY, int32_t nType)
{
    if (CPlacementNode* pChild = FindChild(nX, nY))
        return pChild;
    for (auto& pChild : m_apChildren)
        if (!pChild)
        {
            pChild = std::make_unique<CPlacementNode>(nX, nY, nType, m_record.nLevel / 2);
            return pChild.get();
        }
    return nullptr;
}

bool CPlacementNode::RemoveDescendant(const CPlacementNode* pNode)
{
    for (auto& pChild : m_apChildren)
        if (pChild.get() == pNode && pNode)
        {
            // Destroys the whole subtree and leaves a hole that FindOrAddChild can fill, so loops
            // over children must test for null.
            pChild.reset();
            return true;
        }
    for (auto& pChild : m_apChildren)
        if (pChild && pChild->RemoveDescendant(pNode))
            return true;
    return false;
}

namespace
{

// Rebuilds the sums from zero, so adding to an existing leaf does not count its amounts twice.
// Sums wrap at 16 bits: 65,000 + 1,000 gives 464.
void SumOwnAmounts(CPlacementNode& node)
{
    uint16_t* aSums = node.m_record.aOwnAmounts;
    std::fill(aSums, aSums + 8, uint16_t{0});
    node.m_nLeafCount = 0;
    for (const auto& pChild : node.m_apChildren)
    {
        if (!pChild)
            continue;
        for (size_t i = 0; i < 8; ++i)
            node.m_record.aOwnAmounts[i] =
                static_cast<uint16_t>(node.m_record.aOwnAmounts[i] + pChild->m_record.aOwnAmounts[i]);
        // A level-32 node counts each child as one leaf; a level-64 node adds up its children's
        // counts.
        node.m_nLeafCount += node.m_record.nLevel == 32 ? 1 : pChild->m_nLeafCount;
    }
}

}  // namespace

CPlacementNode* CPlacementTree::FindTop(int32_t nX, int32_t nY) const
{
    for (const auto& pNode : m_nodes)
        if (pNode->m_record.nNodeX == nX && pNode->m_record.nNodeY == nY)
            return pNode.get();
    return nullptr;
}

void CPlacementTree::AddBlock(IPlacementWorld& world, int32_t nType, int32_t nBlockX, int32_t nBlockY,
                              const std::vector<SEcoRatedPosition>& pairs)
{
    // Block (13, 6) goes under top node (3, 1), middle node (6, 3) and leaf (13, 6).
    CPlacementNode* pTop = FindTop(nBlockX / 4, nBlockY / 4);
    if (!pTop)
    {
        m_nodes.push_back(std::make_unique<CPlacementNode>(nBlockX / 4, nBlockY / 4, nType, 64));
        pTop = m_nodes.back().get();
    }
    CPlacementNode* pMiddle = pTop->FindOrAddChild(nBlockX / 2, nBlockY / 2, nType);
    CPlacementNode* pLeaf = pMiddle ? pMiddle->FindOrAddChild(nBlockX, nBlockY, nType) : nullptr;
    if (!pLeaf)
        return;
    SPlacementCandidate& record = pLeaf->m_record;
    // A leaf filed earlier keeps its positions and gets the new ones appended; pairs beyond
    // ECO_MAX_POSITIONS are dropped.
    for (const SEcoRatedPosition& pair : pairs)
        if (record.nPositionCount < ECO_MAX_POSITIONS)
            record.aPositions[record.nPositionCount++] = pair;
    world.FillBlockRecord(nBlockX, nBlockY, record);
    // The middle node comes first, because the top one adds up its fresh results.
    SumOwnAmounts(*pMiddle);
    SumOwnAmounts(*pTop);
}

// The coordinates count in nodes of the requested level, so level 32 halves them once to reach the
// top node.
CPlacementNode* CPlacementTree::Find(int32_t nLevel, int32_t nX, int32_t nY) const
{
    switch (nLevel)
    {
    case 64:
        return FindTop(nX, nY);
    case 32: {
        const CPlacementNode* pTop = FindTop(nX / 2, nY / 2);
        return pTop ? pTop->FindChild(nX, nY) : nullptr;
    }
    case 16: {
        const CPlacementNode* pTop = FindTop(nX / 4, nY / 4);
        const CPlacementNode* pMiddle = pTop ? pTop->FindChild(nX / 2, nY / 2) : nullptr;
        return pMiddle ? pMiddle->FindChild(nX, nY) : nullptr;
    }
    default:
        return nullptr;
    }
}

// Without an exact match this returns the first hit in column order, not the nearest. Upper bounds
// are excluded: radius 2 around x = 10 tries 8 to 11.
CPlacementNode* CPlacementTree::FindNear(int32_t nLevel, int32_t nX, int32_t nY, int32_t nRadius) const
{
    if (CPlacementNode* pNode = Find(nLevel, nX, nY))
        return pNode;
    for (int32_t i = nX - nRadius; i < nX + nRadius; ++i)
        for (int32_t j = nY - nRadius; j < nY + nRadius; ++j)
            if (CPlacementNode* pNode = Find(nLevel, i, j))
                return pNode;
    return nullptr;
}

bool CPlacementTree::Remove(const CPlacementNode* pNode)
{
    if (!pNode)
        return false;
    for (size_t i = 0; i < m_nodes.size(); ++i)
    {
        if (m_nodes[i].get() == pNode)
        {
            // Filling the gap with the last node avoids a shift but changes the list's order.
            m_nodes[i] = std::move(m_nodes.back());
            m_nodes.pop_back();
            return true;
        }
        if (m_nodes[i]->RemoveDescendant(pNode))
            return true;
    }
    return false;
}

int32_t CPlacementTree::Count(int32_t nLevel) const
{
    int32_t nCount = 0;
    for (const auto& pTop : m_nodes)
    {
        if (nLevel == 64)
            ++nCount;
        else if (nLevel == 32)
            for (const auto& pChild : pTop->m_apChildren)
                nCount += pChild ? 1 : 0;
        else if (nLevel == 16)
            nCount += pTop->m_nLeafCount;
    }
    return nCount;
}
