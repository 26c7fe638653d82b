/*
 * Keeps agents in a doubly linked list sorted by next run time and, at equal times, by falling
 * priority, so Run need only look at the head. Insert and Unschedule maintain the links, the head
 * and the count. Reschedule and Run take an agent out before changing its time and then insert it
 * again, because a time changed in place would break the order.
 */
#include "AI/AIScheduler.h"

CAIScheduler::~CAIScheduler()
{
    while (m_pHead)
        Unschedule(*m_pHead);
}

void CAIScheduler::Schedule(CAIAgent& agent, uint32_t interval, uint32_t cost, uint32_t priority)
{
    if (agent.m_pScheduler)
        agent.m_pScheduler->Unschedule(agent);
    agent.m_uCost = cost;
    // Time 0 places a new agent among the first due, so the next Run can reach it without waiting
    // out the interval.
    agent.m_uNextRunTime = 0;
    agent.m_uInterval = interval;
    agent.m_uPriority = priority;
    Insert(agent);
}

void CAIScheduler::Insert(CAIAgent& agent)
{
    // In front of the first agent due later, or due at the same time with a
    // priority not above the new one's.
    CAIAgent* previous = nullptr;
    CAIAgent* at = m_pHead;
    while (at && !(at->m_uNextRunTime > agent.m_uNextRunTime ||
                   (at->m_uNextRunTime == agent.m_uNextRunTime && at->m_uPriority <= agent.m_uPriority)))
    {
        previous = at;
        at = at->m_pNext;
    }
    agent.m_pPrevious = previous;
    agent.m_pNext = at;
    if (previous)
        previous->m_pNext = &agent;
    else
        m_pHead = &agent;
    if (at)
        at->m_pPrevious = &agent;
    agent.m_pScheduler = this;
    ++m_iCount;
}

void CAIScheduler::Unschedule(CAIAgent& agent)
{
    if (agent.m_pScheduler != this)
        return;
    if (agent.m_pPrevious)
        agent.m_pPrevious->m_pNext = agent.m_pNext;
    else
        m_pHead = agent.m_pNext;
    if (agent.m_pNext)
        agent.m_pNext->m_pPrevious = agent.m_pPrevious;
    agent.m_pPrevious = nullptr;
    agent.m_pNext = nullptr;
    agent.m_pScheduler = nullptr;
    --m_iCount;
}

void CAIScheduler::Reschedule(CAIAgent& agent, uint32_t time)
{
    if (agent.m_pScheduler != this || agent.m_uNextRunTime == time)
        return;
    Unschedule(agent);
    agent.m_uNextRunTime = time;
    Insert(agent);
}

uint32_t CAIScheduler::Run(uint32_t now, uint32_t budget)
{
    uint32_t total = 1;
    bool ran = false;
    // An agent whose cost is 0 may start on an empty budget; each run moves
    // it at least a tick on, so the loop ends.
    while (m_pHead && m_pHead->m_uNextRunTime <= now && m_pHead->m_uCost <= budget)
    {
        CAIAgent& agent = *m_pHead;
        // The result holds a delay above COST_BITS and a cost below; a zero in either falls back
        // to the agent's own setting, then to 1. With now 10, delay 5 and cost 100, a budget of
        // 511 drops to 411 and the agent is next due at 15.
        const uint32_t result = agent.Update(now, budget);
        uint32_t delay = result >> COST_BITS;
        if (delay == 0)
            delay = agent.m_uInterval != 0 ? agent.m_uInterval : 1;
        uint32_t cost = result & COST_MASK;
        if (cost == 0)
            cost = agent.m_uCost != 0 ? agent.m_uCost : 1;
        Unschedule(agent);
        agent.m_uNextRunTime = now + delay;
        Insert(agent);
        budget = cost < budget ? budget - cost : 0;
        total += cost;
        ran = true;
    }
    // Keeps the summed cost from spilling into the delay bits of the return value.
    if (ran && total > COST_MASK)
        total = COST_MASK;
    if (!m_pHead)
        return total | MAX_DELAY << COST_BITS;
    uint32_t next = m_pHead->m_uNextRunTime;
    // A head that is still due, as when the budget ran short, is reported one tick ahead.
    if (next <= now)
        next = now + 1;
    else if (next - now > MAX_DELAY)
        next = now + MAX_DELAY;
    m_uNextRunTime = next;
    return (next - now) << COST_BITS | total;
}
