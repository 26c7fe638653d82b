/*
 * Keeps a walking group as a doubly linked chain, front walker first, and hands its followers
 * their targets. JoinGroup and LeaveGroup both go through Unlink, which closes the gap in the
 * chain and moves leadership on. SendFollowers walks the chain from the calling walker back and
 * sets targets around a point.
 */
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/PathServices.h"
#include "Pathing/Tiling.h"
#include "Pathing/WalkingBase.h"

namespace
{
constexpr int FOLLOWER_SPIRAL_ENTRIES = 4000;
}

void CWalkingBase::JoinGroup(CWalking* leader, uint32_t flags)
{
    // The old target goes before the links change; -1 leaves the joiner without one until
    // SendFollowers picks a cell.
    SetTarget(-1, flags | WalkFlag::BY_LEADER);
    Unlink();
    CWalkingBase* front = static_cast<CWalkingBase*>(leader);
    if (front == nullptr || front == this)
        return;
    // The joiner goes directly behind front, so joining B and then C to A gives A, C, B.
    m_pPrev = front;
    m_pNext = front->m_pNext;
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = this;
    front->m_pNext = this;
    m_pLeader = front;
    if (front->m_iTarget >= 0)
        front->m_iWalkState = WalkState::TILE_SEARCH;
}

void CWalkingBase::LeaveGroup()
{
    const bool wasMember = IsGroupMember();
    Unlink();
    if (wasMember)
        SetTarget(m_iRequestedTarget, m_uWalkFlags & ~WalkFlag::BY_LEADER);
}

void CWalkingBase::Unlink()
{
    // A null m_pLeader on a linked walker marks the leader, so a lone walker must not keep a stale
    // one.
    if (m_pPrev == nullptr && m_pNext == nullptr)
    {
        m_pLeader = nullptr;
        return;
    }
    CWalkingBase* next = m_pNext;
    if (m_pPrev != nullptr)
        m_pPrev->m_pNext = next;
    if (next != nullptr)
        next->m_pPrev = m_pPrev;
    // A leader that leaves hands the group to its first follower.
    if (m_pLeader == nullptr && next != nullptr)
    {
        next->m_pLeader = nullptr;
        for (CWalkingBase* m = next->m_pNext; m != nullptr; m = m->m_pNext)
        {
            if (m->m_pLeader == this)
                m->m_pLeader = next;
        }
    }
    m_pPrev = nullptr;
    m_pNext = nullptr;
    m_pLeader = nullptr;
}

// Spreads the followers over the cells around p, two cells apart along the
// spiral, keeping to p's walkable sector.
void CWalkingBase::SendFollowers(int32_t position, uint32_t flag)
{
    const int width = g_WorldManager.GetWidth();
    const int px = MapPosX(uint32_t(position));
    const int py = MapPosY(uint32_t(position));
    if (position < 0 || !g_WorldManager.IsInside(px, py))
        return;
    const uint16_t sector = g_Tiling.GetWalkSector(px + py * width);
    if (sector == 0)
        return;
    const CSpiralTable& spiral = CSpiralTable::Get();
    int index = 0;
    for (CWalkingBase* m = m_pNext; m != nullptr; m = m->m_pNext)
    {
        for (int tries = 0; tries < FOLLOWER_SPIRAL_ENTRIES; ++tries)
        {
            // The index runs from 1 to 4000, skipping the centre, and carries over between
            // followers, so the next one starts past the cell just given out.
            index = index % FOLLOWER_SPIRAL_ENTRIES + 1;
            const int x = px + 2 * spiral[index].m_cDx;
            const int y = py + 2 * spiral[index].m_cDy;
            if (!g_WorldManager.IsInside(x, y))
                continue;
            const int cell = x + y * width;
            if (g_WorldManager.HasFlag(cell, CellFlag::BLOCKED) || g_Tiling.GetWalkSector(cell) != sector)
                continue;
            m->SetTarget(int32_t(PackMapPos(x, y)), (flag | m_uWalkFlags) & WalkFlag::TARGET_MASK);
            break;
        }
    }
}
