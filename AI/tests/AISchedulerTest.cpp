// The computer players' scheduler: who runs in which order, what a run is
// charged, when each agent is due again, what the run answers, and the
// agent's five-word record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AI/AIScheduler.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/KZInvalidMapException.h"

namespace
{
// Answers what it is told and notes into a shared log when it ran and with
// which budget.
class CProbeAgent final : public CAIAgent
{
public:
    // Keeps a reference to the log, which must outlive the agent.
    CProbeAgent(const char* name, std::vector<std::string>& log) : CAIAgent(name), m_Log(log) {}
    // Logs name, tick and budget as "a@10/511", so one string comparison checks order, time and
    // remaining budget together.
    uint32_t Update(uint32_t now, uint32_t budget) override
    {
        m_Log.push_back(std::string(GetName()) + "@" + std::to_string(now) + "/" + std::to_string(budget));
        return m_uAnswer;
    }
    // Packed like a run's result, with the delay above bit 12 and the cost below. A zero in either
    // part leaves the registered interval or cost in force.
    uint32_t m_uAnswer = 0;

private:
    std::vector<std::string>& m_Log;
};

// The delay has the upper 20 bits, so it ends at 0xFFFFF; the cost has the lower 12 and ends at
// 4095.
uint32_t Delay(uint32_t result) { return result >> 12; }
uint32_t Cost(uint32_t result) { return result & 0xFFF; }

TEST(AISchedulerTest, AnEmptySchedulerAnswersOneWithTheDelayAllOnes)
{
    CAIScheduler scheduler;
    // The cost of 1 is the run's own charge, which is made even when there is nobody to start.
    EXPECT_EQ(scheduler.Run(0, 511), 1u | 0xFFFFF000u);
    EXPECT_EQ(scheduler.Run(123456, 0), 1u | 0xFFFFF000u);
}

// Each case: agents (name, interval, cost field, priority, answer), in the
// order registered, one run at tick 10 with a budget; who ran with which
// budget, and the result.
TEST(AISchedulerTest, ARunStartsTheDueAgentsWhileTheBudgetLasts)
{
    struct SAgent
    {
        const char* m_pName;
        uint32_t m_uInterval;
        uint32_t m_uCost;
        uint32_t m_uPriority;
        uint32_t m_uAnswer;
    };
    struct SCase
    {
        const char* m_pWhat;
        std::vector<SAgent> m_Agents;
        uint32_t m_uBudget;
        std::vector<std::string> m_Ran;
        uint32_t m_uResult;
    };
    // A result's cost is 1 for the run plus each started agent's charge. In the third case a
    // answers 400 and b is charged its field of 100: 511 - 400 - 100 = 11 is left, too little for
    // c's 256, so the sum is 501. An agent that is due but left out makes the delay 1; otherwise
    // the delay leads to the earliest next time.
    const SCase cases[] = {
        {"two of cost 256 in 511: the later registered runs, the other waits a tick",
         {{"a", 15, 256, 8, 0}, {"b", 15, 256, 8, 0}},
         511,
         {"b@10/511"},
         1u << 12 | 257},
        {"the higher priority first, whatever the order of registration",
         {{"low", 15, 10, 1, 0}, {"high", 15, 10, 9, 0}, {"mid", 15, 10, 5, 0}},
         511,
         {"high@10/511", "mid@10/501", "low@10/491"},
         15u << 12 | 31},
        {"a cost answered in place of the field: what is left decides",
         {{"c", 15, 256, 8, 0}, {"b", 15, 100, 8, 0}, {"a", 15, 256, 8, 400}},
         511,
         {"a@10/511", "b@10/111"},
         1u << 12 | 501},
        {"a cost at the budget or above leaves none, but a cost field of 0 still starts",
         {{"free", 15, 0, 1, 0}, {"greedy", 15, 10, 8, 700}},
         511,
         {"greedy@10/511", "free@10/0"},
         15u << 12 | 702},
        {"the charge is limited to 4095",
         {{"a", 15, 0, 8, 4095}, {"b", 15, 0, 8, 4095}},
         0,
         {"b@10/0", "a@10/0"},
         15u << 12 | 4095},
        {"an answered delay in place of the interval",
         {{"a", 15, 20, 8, 5u << 12}},
         511,
         {"a@10/511"},
         5u << 12 | 21},
        {"an interval of 0 counts as 1, a cost of 0 as 1",
         {{"a", 0, 0, 8, 0}},
         511,
         {"a@10/511"},
         1u << 12 | 2},
        {"a cost field above the budget: nobody runs",
         {{"a", 15, 600, 8, 0}},
         511,
         {},
         1u << 12 | 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        std::vector<std::string> log;
        // The scheduler links to the agents themselves, so each has its own allocation and keeps
        // its address while the vector grows.
        std::vector<std::unique_ptr<CProbeAgent>> agents;
        // Declared after the agents and therefore destroyed first, while they still exist to be
        // unlinked.
        CAIScheduler scheduler;
        for (const SAgent& a : c.m_Agents)
        {
            agents.push_back(std::make_unique<CProbeAgent>(a.m_pName, log));
            agents.back()->m_uAnswer = a.m_uAnswer;
            scheduler.Schedule(*agents.back(), a.m_uInterval, a.m_uCost, a.m_uPriority);
        }
        const uint32_t result = scheduler.Run(10, c.m_uBudget);
        // The expected value is packed, so a failure prints its two parts separately.
        EXPECT_EQ(result, c.m_uResult) << "delay " << Delay(result) << " cost " << Cost(result);
        EXPECT_EQ(log, c.m_Ran);
        EXPECT_EQ(scheduler.GetCount(), int(c.m_Agents.size()));
    }
}

// After a run every agent is due at now + its delay, the list stays in
// time order, and a later run at that tick starts it again.
TEST(AISchedulerTest, AnAgentIsDueAgainAfterItsDelay)
{
    std::vector<std::string> log;
    CProbeAgent fast("fast", log), slow("slow", log);
    CAIScheduler scheduler;
    scheduler.Schedule(slow, 100, 256, 8);
    scheduler.Schedule(fast, 5, 100, 8);
    slow.m_uAnswer = 7u << 12;
    // Both are due at 0 and fast, registered last, goes first: 1 + 100 + 256 = 357. The next times
    // are 5 and 7, so the delay is 5.
    EXPECT_EQ(scheduler.Run(0, 511), 5u << 12 | 357);
    EXPECT_EQ(fast.GetNextRunTime(), 5u);
    EXPECT_EQ(slow.GetNextRunTime(), 7u) << "the answered delay, not the interval";
    EXPECT_EQ(scheduler.GetHead(), &fast);
    EXPECT_EQ(scheduler.Run(4, 511), 1u << 12 | 1) << "nothing due: the head is a tick away";
    // Fast moves on to 10 while slow waits for 7, two ticks away. At 7 slow moves to 14, and fast
    // at 10 gives the delay of 3.
    EXPECT_EQ(scheduler.Run(5, 511), 2u << 12 | 101);
    EXPECT_EQ(scheduler.Run(7, 511), 3u << 12 | 257);
    EXPECT_EQ(log, (std::vector<std::string>{"fast@0/511", "slow@0/411", "fast@5/511", "slow@7/511"}));
}

TEST(AISchedulerTest, AHeadFarAwayGivesTheLargestDelay)
{
    std::vector<std::string> log;
    CProbeAgent agent("far", log);
    CAIScheduler scheduler;
    scheduler.Schedule(agent, 15, 1, 8);
    // 2000000 does not fit into 20 bits, so the delay is cut to 0xFFFFF. The caller comes back
    // before the agent is due, finds nothing to start and asks again.
    scheduler.Reschedule(agent, 2000000);
    EXPECT_EQ(scheduler.Run(0, 511), 0xFFFFFu << 12 | 1);
    // A scheduler is an agent too and notes its own next time, here 0 plus the shortened delay.
    EXPECT_EQ(scheduler.GetNextRunTime(), 0xFFFFFu);
    scheduler.Reschedule(agent, 0xFFFFF + 3);
    EXPECT_EQ(Delay(scheduler.Run(3, 511)), 0xFFFFFu) << "exactly the largest delay";
    EXPECT_TRUE(log.empty());
}

// At equal time and priority the agent inserted last goes first; a nested
// scheduler is an agent like any other.
TEST(AISchedulerTest, OrderAndLinks)
{
    std::vector<std::string> log;
    CProbeAgent a("a", log), b("b", log), c("c", log);
    CAIScheduler outer, inner;
    outer.Schedule(a, 15, 1, 8);
    outer.Schedule(b, 15, 1, 8);
    outer.Schedule(inner, 15, 1, 8);
    inner.Schedule(c, 15, 1, 8);
    inner.Schedule(c, 15, 1, 8);
    EXPECT_EQ(inner.GetCount(), 1) << "scheduling again moves, not doubles";
    outer.Run(0, 511);
    // The nested scheduler is handed the whole 511 and answers 1 for its run plus 1 for c. That
    // leaves b 509, and b's cost of 1 leaves a 508.
    EXPECT_EQ(log, (std::vector<std::string>{"c@0/511", "b@0/509", "a@0/508"}));

    outer.Unschedule(c);
    EXPECT_EQ(c.GetScheduler(), &inner) << "only the scheduler an agent is linked to unlinks it";
    // Like the call before it, this has no effect because c belongs to inner; c keeps 15, its
    // interval after the run at 0.
    outer.Reschedule(c, 99);
    EXPECT_EQ(c.GetNextRunTime(), 15u);
    {
        std::vector<std::string> otherLog;
        CProbeAgent gone("gone", otherLog);
        outer.Schedule(gone, 1, 1, 1);
        EXPECT_EQ(outer.GetCount(), 4);
    }
    EXPECT_EQ(outer.GetCount(), 3) << "a destroyed agent leaves its scheduler";
    auto owner = std::make_unique<CAIScheduler>();
    // Scheduling with another scheduler takes a out of outer, so outer ends with b and inner only.
    owner->Schedule(a, 1, 1, 1);
    owner.reset();
    EXPECT_EQ(a.GetScheduler(), nullptr) << "a destroyed scheduler unlinks its agents";
    EXPECT_EQ(outer.GetCount(), 2);
}

// Begin tag, version, time tag, time, end tag: 20 bytes.
TEST(AISchedulerTest, TheAgentRecord)
{
    std::vector<std::string> log;
    CProbeAgent agent("a", log), unscheduled("u", log);
    CAIScheduler scheduler;
    scheduler.Schedule(agent, 15, 1, 8);
    scheduler.Reschedule(agent, 0x1234);
    // Save runs twice over the same chunk, first to measure and then to write, so it must produce
    // the same fields both times. The bytes are copied out before Reset gives up the buffer.
    auto store = [](CAIAgent& a) {
        CKZMemChunk chunk;
        chunk.BeginMeasure();
        a.Save(chunk);
        chunk.BeginWrite(true);
        a.Save(chunk);
        std::vector<uint8_t> bytes(chunk.GetBuffer(), chunk.GetBuffer() + chunk.GetPosition());
        chunk.Reset();
        return bytes;
    };
    auto words = [](const std::vector<uint8_t>& bytes) {
        std::vector<uint32_t> w;
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
            w.push_back(LittleEndian::Load32(bytes.data() + i));
        return w;
    };
    const std::vector<uint8_t> bytes = store(agent);
    ASSERT_EQ(bytes.size(), 20u);
    // The words lie at offsets 0, 4, 8, 12 and 16; the damage cases below rely on these places.
    EXPECT_EQ(words(bytes), (std::vector<uint32_t>{0xA59F0100, 1, 0xA59F0102, 0x1234, 0xA59F0101}));
    EXPECT_EQ(words(store(unscheduled))[3], 0u) << "an agent not scheduled stores time 0";

    auto load = [](CAIAgent& a, const std::vector<uint8_t>& b) {
        CKZMemChunk chunk;
        chunk.BeginRead(b.data(), uint32_t(b.size()));
        a.Load(chunk);
    };
    CProbeAgent other("o", log);
    scheduler.Schedule(other, 15, 1, 8);
    load(other, bytes);
    EXPECT_EQ(other.GetNextRunTime(), 0x1234u);
    // The record is read without complaint, but its time is not taken over by an agent that has no
    // scheduler.
    load(unscheduled, bytes);
    EXPECT_EQ(unscheduled.GetNextRunTime(), 0u) << "an agent not scheduled stays as it is";

    std::vector<uint8_t> zero = bytes;
    LittleEndian::Store32(zero.data() + 12, 0);
    load(other, zero);
    // The 0x1234 comes from the load before, so a stored 0 leaves the time that the agent has at
    // that moment.
    EXPECT_EQ(other.GetNextRunTime(), 0x1234u) << "time 0 keeps the registration's time";

    // Covers each word but the time: a wrong tag at the begin, time and end places, and versions
    // on both sides of 1.
    const std::pair<size_t, uint32_t> damages[] = {{0, 0xA59F0101}, {4, 2}, {4, 0}, {8, 0xA59F0101}, {16, 0xA59F0100}};
    for (const auto& [at, value] : damages)
    {
        std::vector<uint8_t> damaged = bytes;
        LittleEndian::Store32(damaged.data() + at, value);
        EXPECT_THROW(load(other, damaged), CKZInvalidMapException) << "word at " << at << " = " << value;
    }
    // One byte short: the end tag cannot be read whole, and this must raise the same exception as
    // a wrong word.
    EXPECT_THROW(load(other, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), CKZInvalidMapException);
}
}  // namespace
