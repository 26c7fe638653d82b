// The player and sector AIs' event queue: taken in order, emptied by
// taking the last event, and stored as tag, record size, read position,
// count, 16-byte records and tag.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "AI/AIEventQueue.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LittleEndian.h"

namespace
{
// Follows events through a CAIEventQueue by appending, looking and taking, then through its stored
// bytes and back. Taking moves a read position and leaves the event in place until the last one is
// taken, so a stored queue can still hold events already taken. Store calls Save twice, once to
// measure and once to write, and Load lets a refusal pass to the caller. The damage cases change
// one field of a good copy at a time and expect an exception.
std::vector<uint8_t> Store(CAIEventQueue& queue)
{
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    queue.Save(chunk);
    chunk.BeginWrite(true);
    queue.Save(chunk);
    return std::vector<uint8_t>(chunk.GetBuffer(), chunk.GetBuffer() + chunk.GetPosition());
}

void Load(CAIEventQueue& queue, const std::vector<uint8_t>& bytes)
{
    CKZMemChunk chunk;
    chunk.BeginRead(bytes.data(), uint32_t(bytes.size()));
    queue.Load(chunk);
}

TEST(AIEventQueueTest, TakingTheLastEventEmptiesTheQueue)
{
    CAIEventQueue queue;
    SAIEvent out;
    EXPECT_FALSE(queue.Get(out, true));
    // The second argument of Get decides between taking the event and only looking at it; both
    // copy it to out.
    queue.Append({18, 1, 200, 3});
    queue.Append({20, 1, 201, 0});
    ASSERT_TRUE(queue.Get(out, false));
    EXPECT_EQ(out, (SAIEvent{18, 1, 200, 3}));
    EXPECT_EQ(queue.GetReadPosition(), 0u) << "a look does not take";
    ASSERT_TRUE(queue.Get(out, true));
    EXPECT_EQ(queue.GetReadPosition(), 1u);
    // The taken event still counts: with read position 1 and count 2, one event is left to take.
    EXPECT_EQ(queue.GetCount(), 2u);
    ASSERT_TRUE(queue.Get(out, true));
    EXPECT_EQ(out, (SAIEvent{20, 1, 201, 0}));
    // Taking the last event sets the count and the read position back to 0 together.
    EXPECT_EQ(queue.GetCount(), 0u);
    EXPECT_EQ(queue.GetReadPosition(), 0u);
    EXPECT_FALSE(queue.Get(out, true));
}

TEST(AIEventQueueTest, TheStoredQueueComesBackAndDamagedOnesAreRefused)
{
    CAIEventQueue queue;
    queue.Append({18, 1, 200, 3});
    queue.Append({20, 1, 201, 0});
    queue.Append({30, 9, -1, 7});
    SAIEvent out;
    // Takes one event before storing, so that the read position is 1 and not a value that a fresh
    // queue would have anyway.
    queue.Get(out, true);
    const std::vector<uint8_t> bytes = Store(queue);
    // Five single words, four ahead of the records and the end tag after them, plus three records
    // of 16 bytes: 68 in all.
    ASSERT_EQ(bytes.size(), 4u * 5 + 3 * 16);
    EXPECT_EQ(LittleEndian::Load32(bytes.data()), 0x221AE300u);
    EXPECT_EQ(LittleEndian::Load32(bytes.data() + 4), 16u);
    EXPECT_EQ(LittleEndian::Load32(bytes.data() + 8), 1u);
    EXPECT_EQ(LittleEndian::Load32(bytes.data() + 12), 3u);
    // The third record starts at 16 + 32 and its third field lies 8 bytes further; the -1 must
    // come back with all its bits set.
    EXPECT_EQ(LittleEndian::Load32(bytes.data() + 16 + 32 + 8), uint32_t(-1));
    EXPECT_EQ(LittleEndian::Load32(bytes.data() + bytes.size() - 4), 0x221AE301u);

    CAIEventQueue loaded;
    // An event already in the queue must be replaced by the load, not kept in front of the stored
    // ones.
    loaded.Append({1, 2, 3, 4});
    Load(loaded, bytes);
    EXPECT_EQ(Store(loaded), bytes);
    // The first event taken after the load is the second one appended, since the read position was
    // stored too.
    ASSERT_TRUE(loaded.Get(out, true));
    EXPECT_EQ(out, (SAIEvent{20, 1, 201, 0}));

    using Bytes = std::vector<uint8_t>;
    const std::pair<const char*, std::function<void(Bytes&)>> damages[] = {
        {"a record size of 15", [](Bytes& b) { LittleEndian::Store32(b.data() + 4, 15); }},
        {"a record size of 17", [](Bytes& b) { LittleEndian::Store32(b.data() + 4, 17); }},
        {"a read position past the count", [](Bytes& b) { LittleEndian::Store32(b.data() + 8, 4); }},
        {"a count past the records", [](Bytes& b) { LittleEndian::Store32(b.data() + 12, 4); }},
        {"a count of all the bits", [](Bytes& b) { LittleEndian::Store32(b.data() + 12, 0xFFFFFFFF); }},
        {"a wrong begin tag", [](Bytes& b) { b[0] ^= 1; }},
        {"a wrong end tag", [](Bytes& b) { b[b.size() - 1] ^= 1; }},
    };
    for (const auto& [what, damage] : damages)
    {
        Bytes damaged = bytes;
        damage(damaged);
        CAIEventQueue target;
        // Holds one event beforehand, so a count of 0 after the refusal shows that the failed load
        // emptied the queue.
        target.Append({1, 2, 3, 4});
        EXPECT_THROW(Load(target, damaged), CKZInvalidMapException) << what;
        EXPECT_EQ(target.GetCount(), 0u) << what;
    }
    // Read position 3 with count 3 is the last one accepted; the damage case above uses 4.
    Bytes atCount = bytes;
    LittleEndian::Store32(atCount.data() + 8, 3);
    CAIEventQueue atEnd;
    EXPECT_NO_THROW(Load(atEnd, atCount)) << "a read position at the count is in range";
    // Tries every shorter length from 0 to 67 bytes; a cut at 64 loses nothing but the end tag and
    // is still refused.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        CAIEventQueue target;
        EXPECT_THROW(Load(target, Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut))), CKZInvalidMapException)
            << "cut at " << cut;
    }
}
}  // namespace
