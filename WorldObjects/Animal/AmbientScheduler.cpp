/*
 * Keeps waiting hops in one vector sorted by due tick and posting number, so taking the next one
 * only needs a look at the front.
 */
#include "WorldObjects/Animal/AmbientScheduler.h"

#include <algorithm>

void CAmbientScheduler::Clear()
{
    m_Hops.clear();
    m_uSequence = 0;
}

bool CAmbientScheduler::Post(uint32_t due, int effectId, int x, int y, int direction)
{
    if (int(m_Hops.size()) >= CAPACITY)
        return false;
    const SHop hop{due, m_uSequence++, effectId, x, y, direction};
    // Of two hops due at tick 50, the later posted has the higher sequence and lands behind.
    const auto at = std::upper_bound(m_Hops.begin(), m_Hops.end(), hop, [](const SHop& a, const SHop& b) {
        return a.m_uDue != b.m_uDue ? a.m_uDue < b.m_uDue : a.m_uSequence < b.m_uSequence;
    });
    m_Hops.insert(at, hop);
    return true;
}

bool CAmbientScheduler::PopDue(uint32_t now, SHop& hop)
{
    if (m_Hops.empty() || m_Hops.front().m_uDue > now)
        return false;
    hop = m_Hops.front();
    m_Hops.erase(m_Hops.begin());
    return true;
}

void CAmbientScheduler::Cancel(int effectId)
{
    std::erase_if(m_Hops, [effectId](const SHop& hop) { return hop.m_iEffectId == effectId; });
}
