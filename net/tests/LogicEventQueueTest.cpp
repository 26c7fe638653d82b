// The lock-step queue: filing, delivery order, announcements, completeness,
// released and computer columns, and the refusals at its bounds. Commands
// carry id buffers throughout, so the sanitizer build sees every buffer the
// queue drops freed once.

#include "net/LogicEventQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct SFakeClock
{
    uint32_t m_uNow = 1000;
    CLogicEventQueue::TClock Clock()
    {
        return [this] { return m_uNow; };
    }
};

CSgn_Logic Command(uint32_t type, uint32_t tick, int player, uint8_t flag = 0, size_t ids = 2)
{
    CSgn_Logic command(type, int32_t(type * 10), 0, uint8_t(player));
    command.m_uTimeStamp = tick;
    command.m_byFlag = flag;
    std::vector<uint16_t> buffer(ids);
    for (size_t i = 0; i < ids; ++i)
        buffer[i] = uint16_t(type + i);
    if (ids)
        command.SetIds(buffer.data(), ids);
    return command;
}

class LogicEventQueueTest : public testing::Test
{
protected:
    std::unique_ptr<CLogicEventQueue> Make(int players, int lead, int32_t start = 100, int mask = 1)
    {
        return CLogicEventQueue::Create(players, lead, start, mask, m_Clock.Clock());
    }
    // Files a command; the queue takes its buffer whatever it answers.
    static bool File(CLogicEventQueue& queue, CSgn_Logic command)
    {
        const bool taken = queue.AddEvent(command);
        EXPECT_EQ(command.m_pIds, nullptr) << "the queue holds or freed the buffer";
        return taken;
    }
    SFakeClock m_Clock;
};

TEST_F(LogicEventQueueTest, RowsFollowTheMaskAndTheLeadWithinFifty)
{
    struct SCase
    {
        int players, lead, mask;
        int rows;  // 0: refused
    };
    const SCase cases[] = {
        {3, 11, 1, 24}, {1, 0, 0, 2}, {8, 0, 1, 2}, {2, 24, 1, 50}, {2, 25, 1, 0},
        {2, 0, 7, 50},  {2, 1, 7, 0}, {0, 0, 1, 0}, {9, 0, 1, 0},  {2, -1, 1, 0},
        {2, 923, 1, 0},  // a lead time of 65535 ms from another machine
    };
    for (const SCase& c : cases)
    {
        const auto queue = Make(c.players, c.lead, 100, c.mask);
        SCOPED_TRACE(testing::Message() << c.players << " players, lead " << c.lead << ", mask " << c.mask);
        if (c.rows == 0)
        {
            EXPECT_EQ(queue, nullptr);
            continue;
        }
        ASSERT_NE(queue, nullptr);
        EXPECT_EQ(queue->GetRowCount(), c.rows);
        EXPECT_EQ(queue->GetCurrentTick(), 100);
        EXPECT_EQ(queue->GetSendTick(), 101);
        EXPECT_EQ(queue->GetSlot(0, 0)->m_iExpectedCount, -1);
        EXPECT_EQ(queue->GetSlot(c.rows - 1, c.players - 1)->m_uActivityTime, 0u);
        EXPECT_EQ(queue->GetSlot(c.rows, 0), nullptr);
        EXPECT_EQ(queue->GetSlot(0, c.players), nullptr);
    }
}

TEST_F(LogicEventQueueTest, ATicksCommandsComeOutInPlayerOrderThenTheEmptyCommand)
{
    const auto queue = Make(3, 11);
    ASSERT_TRUE(File(*queue, Command(1, 100, 3)));
    ASSERT_TRUE(File(*queue, Command(2, 100, 1)));
    ASSERT_TRUE(File(*queue, Command(3, 100, 3)));
    ASSERT_TRUE(File(*queue, Command(4, 101, 1)));  // the next tick stays
    EXPECT_FALSE(queue->IsRowDelivered(0));
    const uint32_t expectedTypes[] = {2, 1, 3};
    const uint8_t expectedPlayers[] = {1, 3, 3};
    for (int i = 0; i < 3; ++i)
    {
        CSgn_Logic due = queue->PopDueEvent();
        EXPECT_EQ(due.m_uType, expectedTypes[i]);
        EXPECT_EQ(due.m_byPlayer, expectedPlayers[i]);
        ASSERT_EQ(due.GetIdCount(), 2) << "the buffer comes with the command";
        EXPECT_EQ(due.m_pIds[0], expectedTypes[i]);
        due.FreeIds();
    }
    const CSgn_Logic none = queue->PopDueEvent();
    EXPECT_EQ(none.m_byPlayer, 0);
    EXPECT_EQ(none.m_uType, 0u);
    EXPECT_EQ(none.m_pIds, nullptr);
    EXPECT_TRUE(queue->IsRowDelivered(0));
    EXPECT_FALSE(queue->IsRowDelivered(1));
}

// Every place a command can end inside the queue frees its buffer: a past
// tick, a refused place, a released column, a recycled row, the queue's end.
TEST_F(LogicEventQueueTest, FilingAnswersAndTheBoundsItRefuses)
{
    const auto queue = Make(3, 11);  // ticks 100 to 123
    struct SCase
    {
        uint32_t tick;
        int player;
        bool taken;
        bool filed;
    };
    const SCase cases[] = {
        {99, 1, true, false},   // already run: dropped, still true
        {100, 1, true, true},   {123, 3, true, true},
        {124, 1, false, false},  // one row beyond
        {100, 0, false, false}, {100, 4, false, false}, {100, 9, false, false},
        {0xFFFFFFFFu, 2, false, false},
    };
    for (const SCase& c : cases)
    {
        m_Clock.m_uNow += 5;
        EXPECT_EQ(File(*queue, Command(7, c.tick, c.player)), c.taken) << "tick " << c.tick << " player " << c.player;
        if (c.filed)
        {
            const CLogicEventSlot* slot = queue->GetSlot(int(c.tick - 100), c.player - 1);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->GetEventCount(), 1);
            EXPECT_EQ(slot->m_uActivityTime, m_Clock.m_uNow);
        }
    }
    File(*queue, Command(8, 105, 2));
    queue->ReleaseColumn(1);
    for (int row = 0; row < queue->GetRowCount(); ++row)
    {
        EXPECT_TRUE(queue->GetSlot(row, 1)->IsEmpty());
        EXPECT_EQ(queue->GetSlot(row, 1)->m_iExpectedCount, 0);
    }
    File(*queue, Command(9, 101, 1));
    queue->PopDueEvent().FreeIds();
    queue->AdvanceRow();
    // Tick 123's command of player 3 and tick 101's stay for the queue's end.
}

TEST_F(LogicEventQueueTest, ContainsEventLooksForTheFlagInsideTheTable)
{
    const auto queue = Make(2, 11);
    File(*queue, Command(1, 103, 2, 5));
    EXPECT_TRUE(queue->ContainsEvent(Command(1, 103, 2, 5, 0)));
    EXPECT_FALSE(queue->ContainsEvent(Command(1, 103, 2, 6, 0)));
    EXPECT_FALSE(queue->ContainsEvent(Command(1, 103, 1, 5, 0)));
    EXPECT_FALSE(queue->ContainsEvent(Command(1, 99, 2, 5, 0))) << "before the current tick";
    EXPECT_FALSE(queue->ContainsEvent(Command(1, 124, 2, 5, 0))) << "at the row count";
    EXPECT_FALSE(queue->ContainsEvent(Command(1, 103, 3, 5, 0))) << "beyond the players";
}

TEST_F(LogicEventQueueTest, AnnouncementsAndCompleteness)
{
    const auto queue = Make(3, 11);
    // The current tick: ignored, and counts as announced.
    queue->SetExpectedCount(100, 0, 3);
    EXPECT_EQ(queue->GetSlot(0, 0)->m_iExpectedCount, -1);
    EXPECT_TRUE(queue->HasExpectedCount(100, 0));
    EXPECT_TRUE(queue->HasExpectedCount(99, 0));
    // The low 8 bits of the count.
    m_Clock.m_uNow = 4321;
    queue->SetExpectedCount(101, 0, 300);
    EXPECT_EQ(queue->GetSlot(1, 0)->m_iExpectedCount, 44);
    EXPECT_EQ(queue->GetSlot(1, 0)->m_uActivityTime, 4321u);
    EXPECT_TRUE(queue->HasExpectedCount(101, 0));
    EXPECT_FALSE(queue->HasExpectedCount(101, 1));
    // Outside the table: refused, nothing changes.
    queue->SetExpectedCount(124, 0, 1);
    queue->SetExpectedCount(101, 3, 1);
    queue->SetExpectedCount(101, -1, 1);
    EXPECT_FALSE(queue->HasExpectedCount(124, 0));
    EXPECT_FALSE(queue->HasExpectedCount(101, 3));

    // Column 0: 2 announced, 3 held; column 1: 1 announced and held;
    // column 2 computer-controlled, never announced.
    queue->SetExpectedCount(102, 0, 2);
    for (int i = 0; i < 3; ++i)
        File(*queue, Command(uint32_t(i + 1), 102, 1));
    queue->SetExpectedCount(102, 1, 1);
    File(*queue, Command(5, 102, 2));
    queue->SetComputerControlled(2, true);
    uint32_t mask = 0x80;
    EXPECT_FALSE(queue->CheckAcks(102, mask));
    EXPECT_EQ(mask, 0x81u) << "only column 0, ORed into what was there";
    queue->SetExpectedCount(102, 0, 3);
    mask = 0;
    EXPECT_TRUE(queue->CheckAcks(102, mask));
    EXPECT_EQ(mask, 0u);
    mask = 0;
    EXPECT_FALSE(queue->CheckAcks(124, mask)) << "beyond the table nothing is complete";
    EXPECT_EQ(mask, 0x3u);

    // A released column is complete with no commands until its last row
    // comes round again.
    queue->ReleaseColumn(1);
    mask = 0;
    queue->SetExpectedCount(105, 0, 0);
    EXPECT_TRUE(queue->CheckAcks(105, mask));
    queue->AdvanceRow();
    EXPECT_EQ(queue->GetSlot(queue->GetRowCount() - 1, 1)->m_iExpectedCount, -1);
    EXPECT_EQ(queue->GetSlot(queue->GetRowCount() - 2, 1)->m_iExpectedCount, 0);
    EXPECT_TRUE(queue->GetSlot(queue->GetRowCount() - 1, 2)->m_byComputerControlled) << "the mark stays";
    // The rows moved up: tick 102's slots are row 1 now that the session
    // moves the tick on.
    queue->SetCurrentTick(101);
    EXPECT_EQ(queue->GetSlot(1, 0)->GetEventCount(), 3);
}

TEST_F(LogicEventQueueTest, DelayingTheTimersLeavesRowZero)
{
    const auto queue = Make(3, 2);
    m_Clock.m_uNow = 50;
    File(*queue, Command(1, 100, 1));
    m_Clock.m_uNow = 70;
    queue->DelayResendTimers(2, 30000);
    EXPECT_EQ(queue->GetSlot(0, 0)->m_uActivityTime, 50u);
    for (int row = 1; row < queue->GetRowCount(); ++row)
    {
        EXPECT_EQ(queue->GetSlot(row, 0)->m_uActivityTime, 30070u);
        EXPECT_EQ(queue->GetSlot(row, 1)->m_uActivityTime, 30070u);
        EXPECT_EQ(queue->GetSlot(row, 2)->m_uActivityTime, 0u) << "beyond the columns asked for";
    }
    queue->DelayResendTimers(12, 1);  // more columns than players: the players'
    EXPECT_EQ(queue->GetSlot(1, 2)->m_uActivityTime, 71u);
}
}  // namespace
