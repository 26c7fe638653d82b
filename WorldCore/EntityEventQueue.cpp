/*
 * Adds, drops and makes room for events in a ring whose index wraps by masking, so its capacity
 * must stay a power of two.
 */
#include "WorldCore/EntityEventQueue.h"

void CEntityEventQueue::push_back(const CEntityEvent& event)
{
    if (!m_pRing || m_pRing->m_uCount == m_pRing->m_uCapacity)
        Grow();
    m_pRing->At(m_pRing->m_uCount) = event;
    ++m_pRing->m_uCount;
}

void CEntityEventQueue::pop_front()
{
    m_pRing->m_uHead = (m_pRing->m_uHead + 1) & (m_pRing->m_uCapacity - 1);
    --m_pRing->m_uCount;
}

void CEntityEventQueue::Grow()
{
    if (!m_pRing)
        m_pRing = std::make_unique<SRing>();
    SRing& ring = *m_pRing;
    const uint32_t capacity = ring.m_uCapacity == 0 ? FIRST_CAPACITY : ring.m_uCapacity * 2;
    auto slots = std::make_unique<CEntityEvent[]>(capacity);
    // Copies oldest first: with capacity 4 and head 3, slots 3, 0, 1, 2 become 0 to 3.
    for (uint32_t i = 0; i < ring.m_uCount; ++i)
        slots[i] = ring.At(i);
    ring.m_pSlots = std::move(slots);
    ring.m_uHead = 0;
    ring.m_uCapacity = capacity;
}
