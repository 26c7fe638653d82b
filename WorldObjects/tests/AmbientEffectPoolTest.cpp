// The local pool of ambient animals on its own: ids, counts by type, timed
// records, flights and the rows it hands to the graphics library.

#include <gtest/gtest.h>

#include <vector>

#include "WorldObjects/Animal/AmbientEffectPool.h"

namespace
{
// Every test works on a pool of its own, with no game around it. The create calls hand out ids
// from 1 to CAPACITY, or 0 when no record is free, and the other calls take these ids. An id that
// is not live is answered with false or 0. Tick ends the timed records, while drawing is a
// separate pass by rows.
TEST(AmbientEffectPoolTest, CountsFollowCreationChangeAndRemoval)
{
    CAmbientEffectPool pool;
    const int a = pool.CreateEffect(15, 10, 10);
    const int b = pool.CreateEffect(15, 11, 10);
    const int water = pool.CreateVariantEffect(10, 25, 12, 10, 3, 8);
    EXPECT_EQ(pool.GetEffectCount(15), 2);
    EXPECT_EQ(pool.GetEffectCount(0), 0);  // a water animal is no lasting effect
    EXPECT_TRUE(pool.ChangeEffectId(a, 16));
    EXPECT_EQ(pool.GetEffectCount(15), 1);
    EXPECT_EQ(pool.GetEffectCount(16), 1);
    EXPECT_TRUE(pool.RemoveEffect(b));
    EXPECT_FALSE(pool.RemoveEffect(b));
    EXPECT_FALSE(pool.ChangeEffectId(b, 15));
    EXPECT_EQ(pool.GetEffectCount(15), 0);
    // Three were created and one removed. The water animal is included here although no count by
    // type shows it.
    EXPECT_EQ(pool.GetLiveCount(), 2);
    // Types outside the known range are answered with 0, at either end.
    EXPECT_EQ(pool.GetEffectCount(-1), 0);
    EXPECT_EQ(pool.GetEffectCount(500), 0);
    int type = 0, x = 0, y = 0;
    EXPECT_TRUE(pool.GetEffectInfo(water, type, x, y));
    EXPECT_FALSE(pool.GetEffectInfo(0, type, x, y));
    EXPECT_FALSE(pool.GetEffectInfo(CAmbientEffectPool::CAPACITY + 1, type, x, y));
}

TEST(AmbientEffectPoolTest, TimedRecordsGoAfterTheirLifetime)
{
    CAmbientEffectPool pool;
    const int smoke = pool.CreateTimedEffect(64, 5, 5, 3);
    const int lasting = pool.CreateEffect(14, 6, 5);
    // With a lifetime of 3 the smoke is still there after two ticks and gone after the third.
    pool.Tick();
    pool.Tick();
    int type = 0, x = 0, y = 0;
    EXPECT_TRUE(pool.GetEffectInfo(smoke, type, x, y));
    pool.Tick();
    EXPECT_FALSE(pool.GetEffectInfo(smoke, type, x, y));
    EXPECT_EQ(pool.GetEffectCount(64), 0);
    for (int i = 0; i < 100; ++i)
        pool.Tick();
    EXPECT_TRUE(pool.GetEffectInfo(lasting, type, x, y));
}

TEST(AmbientEffectPoolTest, FullPoolCreatesNothing)
{
    CAmbientEffectPool pool;
    // The cells fill rows of 64: record 64 goes to (0, 1).
    for (int i = 0; i < CAmbientEffectPool::CAPACITY; ++i)
        ASSERT_NE(pool.CreateEffect(11, i % 64, i / 64), 0);
    EXPECT_EQ(pool.CreateEffect(11, 0, 0), 0);
    // Both kinds of record share the same capacity, so a variant is refused as well.
    EXPECT_EQ(pool.CreateVariantEffect(10, 25, 0, 0, 0, 5), 0);
    EXPECT_EQ(pool.GetEffectCount(11), CAmbientEffectPool::CAPACITY);
}

TEST(AmbientEffectPoolTest, FlightTimeAndRowsOfAPass)
{
    CAmbientEffectPool pool;
    const int bird = pool.CreateEffect(14, 10, 20);
    // The result is the flight time: two cells at 4 each make 8. The position changes at once,
    // without a Tick, which is why the same move repeated gives 0.
    EXPECT_EQ(pool.MoveEffect(bird, 12, 20), 2 * 4);
    EXPECT_EQ(pool.MoveEffect(bird, 12, 20), 0);  // already there
    EXPECT_EQ(pool.MoveEffect(999, 1, 1), 0);
    pool.CreateEffect(11, 3, 21);
    pool.CreateEffect(11, 40, 20);
    pool.CreateVariantEffect(15, 36, 7, 20, 4, 6);
    pool.BeginFrame(0, 0, 640, 480, 63);
    std::vector<int> xs;
    for (const SGfxEffectDraw* d = pool.BeginRow(20); d; d = pool.NextInRow())
    {
        xs.push_back(d->m_iMapX);
        if (d->m_iMapX == 7)
        {
            EXPECT_EQ(d->m_eSource, SGfxEffectDraw::SOURCE_ANIMAL);
            EXPECT_EQ(d->m_iEntry, 36);
            EXPECT_EQ(d->m_iDirection, 4);
        }
        else
            EXPECT_EQ(d->m_eSource, SGfxEffectDraw::SOURCE_EFFECT);
    }
    // The bird is listed at 12, its target, not at 10 where it started. The record created at (3,
    // 21) belongs to the next row.
    EXPECT_EQ(xs, (std::vector<int>{12, 40, 7}));  // row 20 only, in record order
    EXPECT_EQ(pool.BeginRow(22), nullptr);
}
}  // namespace
