/*
 * Tests the entity event queue for its use of memory and for its order. The first test follows the
 * capacity through posting, removal and clear; the second runs the queue beside a std::deque and
 * compares both after each step. Contents copies by iterator, so iteration is checked as well as
 * indexing.
 */
#include "WorldCore/EntityEventQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
std::vector<CEntityEvent> Contents(const CEntityEventQueue& queue)
{
    std::vector<CEntityEvent> events;
    for (const CEntityEvent& event : queue)
        events.push_back(event);
    return events;
}
}  // namespace

TEST(EntityEventQueueTest, OwnsMemoryOnlyWhileItHasHeldEventsSinceTheLastClear)
{
    CEntityEventQueue queue;
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(queue.capacity(), 0u);
    EXPECT_TRUE(Contents(queue).empty());

    queue.push_back(CEntityEvent(5, 1));
    EXPECT_EQ(queue.capacity(), 4u);
    queue.pop_front();
    EXPECT_TRUE(queue.empty());

    queue.push_back(CEntityEvent(6));
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.capacity(), 0u);
    // Posting after clear has to allocate again from a capacity of 0.
    queue.push_back(CEntityEvent(7, 2));
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front(), CEntityEvent(7, 2));
}

// Posts and hand-outs in a fixed mixed order, so that the ring wraps and
// grows while it wraps: every step must agree with a plain queue.
TEST(EntityEventQueueTest, KeepsPostingOrderThroughWrapsAndGrowth)
{
    CEntityEventQueue queue;
    std::deque<CEntityEvent> expected;
    // A fixed seed makes each run take the same steps, so a failing step number can be repeated.
    uint32_t state = 12345;
    int serial = 0;
    for (int step = 0; step < 400; ++step)
    {
        state = state * 1103515245u + 12345u;
        // An empty queue gets a post, so front and pop_front are not called on it. Otherwise three
        // remainders of five post, and the queue tends to grow.
        const bool post = expected.empty() || (state >> 16) % 5 < 3;
        if (post)
        {
            // The first value cycles through 1 to 27; the serial in the others tells events apart.
            const CEntityEvent event(serial % 27 + 1, serial, -serial, serial * 3, 7);
            ++serial;
            queue.push_back(event);
            expected.push_back(event);
        }
        else
        {
            ASSERT_EQ(queue.front(), expected.front()) << step;
            queue.pop_front();
            expected.pop_front();
        }
        ASSERT_EQ(queue.size(), expected.size()) << step;
        for (uint32_t i = 0; i < queue.size(); ++i)
            ASSERT_EQ(queue[i], expected[i]) << step << " " << i;
        ASSERT_EQ(Contents(queue), std::vector<CEntityEvent>(expected.begin(), expected.end())) << step;
    }
    EXPECT_GT(queue.capacity(), 4u);
    EXPECT_GT(serial, 200);
}
