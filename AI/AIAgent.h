#pragma once
// One recurring job of a computer player: an object with one update that a
// scheduler calls when the job is due. The update answers
// (delay << 12) | cost: the ticks until it is due again (0: its interval)
// and the budget it used (0: its cost). Agents are owned by whatever embeds
// them; a scheduler only links them. An agent must not destroy itself, or
// another agent of its scheduler, in its update.

#include <cstdint>

class CAIScheduler;
class IKZChunk;

class CAIAgent
{
public:
    static constexpr uint32_t BEGIN_TAG = 0xA59F0100;
    static constexpr uint32_t TIME_TAG = 0xA59F0102;
    static constexpr uint32_t END_TAG = 0xA59F0101;
    static constexpr uint32_t VERSION = 1;
    static constexpr uint32_t COST_BITS = 12;
    static constexpr uint32_t COST_MASK = (1u << COST_BITS) - 1;

    explicit CAIAgent(const char* name) : m_pszName(name) {}
    // Unlinks the agent from its scheduler.
    virtual ~CAIAgent();
    CAIAgent(const CAIAgent&) = delete;
    CAIAgent& operator=(const CAIAgent&) = delete;

    virtual uint32_t Update(uint32_t now, uint32_t budget) = 0;
    virtual void Idle() {}
    // The record of five words: begin tag, version, time tag, next run time
    // (0 when not scheduled), end tag. Loading a time other than 0 into a
    // scheduled agent moves it there; the registration itself is not
    // stored, the owner registers the agent again before the load.
    virtual void Load(IKZChunk& chunk);
    virtual void Save(IKZChunk& chunk);

    uint32_t GetNextRunTime() const { return m_uNextRunTime; }
    uint32_t GetInterval() const { return m_uInterval; }
    uint32_t GetCost() const { return m_uCost; }
    uint32_t GetPriority() const { return m_uPriority; }
    CAIScheduler* GetScheduler() const { return m_pScheduler; }
    const char* GetName() const { return m_pszName; }

private:
    friend class CAIScheduler;

    uint32_t m_uNextRunTime = 0;
    uint32_t m_uInterval = 0;
    uint32_t m_uCost = 0;
    uint32_t m_uPriority = 0;
    CAIScheduler* m_pScheduler = nullptr;
    CAIAgent* m_pPrevious = nullptr;
    CAIAgent* m_pNext = nullptr;
    const char* m_pszName;
};
