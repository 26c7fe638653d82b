// A ring bucket against a double-ended queue that puts and takes at its
// front: the same ids in the same order after every operation.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "WorldCore/RingBucket.h"

namespace
{
void ExpectSame(const CRingBucket& bucket, const std::deque<uint16_t>& model)
{
    // The sizes must match first, because std::equal below reads as many elements from the model
    // as the bucket holds. A failed assertion leaves this helper but not the calling test.
    ASSERT_EQ(bucket.size(), model.size());
    EXPECT_TRUE(std::equal(bucket.begin(), bucket.end(), model.begin()));
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(bucket[i], model[i]) << "index " << i;
    if (!model.empty())
    {
        EXPECT_EQ(bucket.GetFront(), model.front());
    }
}
}  // namespace

TEST(RingBucketTest, PutsTakesAndRemovesAtTheFrontAsAQueueDoes)
{
    // The fixed seed makes a failing run repeat with the same operations.
    std::mt19937 rand(17);
    CRingBucket bucket;
    std::deque<uint16_t> model;
    for (int step = 0; step < 4000; ++step)
    {
        // Few distinct ids, so that removals meet ids held twice.
        const uint16_t id = uint16_t(1 + rand() % 24);
        // Two of four outcomes push, while a removal may miss, so the bucket leans towards growth.
        switch (rand() % 4)
        {
        case 0:
        case 1:
            bucket.PushFront(id);
            model.push_front(id);
            break;
        case 2:
            if (!model.empty())
            {
                bucket.PopFront();
                model.pop_front();
            }
            break;
        default:
        {
            // The search starts at the front, so of two equal ids the one nearer the front goes,
            // and RemoveFirst has to choose the same.
            const auto it = std::find(model.begin(), model.end(), id);
            EXPECT_EQ(bucket.RemoveFirst(id), it != model.end());
            if (it != model.end())
                model.erase(it);
        }
        }
        ExpectSame(bucket, model);
    }
}

TEST(RingBucketTest, IsBuiltAndComparedFrontToBack)
{
    const CRingBucket listed{7, 3, 9};
    ExpectSame(listed, {7, 3, 9});
    CRingBucket assigned;
    assigned.Assign(std::vector<uint16_t>{7, 3, 9});
    EXPECT_EQ(assigned, listed);
    CRingBucket pushed;
    // Pushing at the front reverses the order: 9, then 3 9, then 7 3 9.
    for (const uint16_t id : {9, 3, 7})
        pushed.PushFront(id);
    EXPECT_EQ(pushed, listed);
    // The same ids in another order must not compare equal.
    EXPECT_FALSE(pushed == (CRingBucket{9, 3, 7}));
    pushed.Release();
    EXPECT_TRUE(pushed.empty());
}
