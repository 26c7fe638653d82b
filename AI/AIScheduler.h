#pragma once
// Runs the agents that are due, in the order of their due time (higher
// priority first at the same time, the latest inserted first at equal
// priority), as long as a cost budget lasts. A scheduler is an agent
// itself, so schedulers nest; its update is Run.

#include "AI/AIAgent.h"

class CAIScheduler : public CAIAgent
{
public:
    // The delay field of a result: all ones when nothing is scheduled.
    static constexpr uint32_t MAX_DELAY = 0xFFFFF;

    CAIScheduler() : CAIAgent("Scheduler") {}
    // Unlinks every agent (without destroying them), then itself.
    ~CAIScheduler() override;

    // Takes the agent from any scheduler and links it here, due at once.
    void Schedule(CAIAgent& agent, uint32_t interval, uint32_t cost, uint32_t priority);
    // Links the agent by its next run time and priority.
    void Insert(CAIAgent& agent);
    // Only an agent linked here.
    void Unschedule(CAIAgent& agent);
    // Moves an agent linked here to another time.
    void Reschedule(CAIAgent& agent, uint32_t time);

    // The agents due at now while the budget lasts; answers
    // (ticks until the first is due << 12) | the cost charged.
    uint32_t Run(uint32_t now, uint32_t budget);
    uint32_t Update(uint32_t now, uint32_t budget) override { return Run(now, budget); }

    int GetCount() const { return m_iCount; }
    const CAIAgent* GetHead() const { return m_pHead; }

private:
    int m_iCount = 0;
    CAIAgent* m_pHead = nullptr;
};
