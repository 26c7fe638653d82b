/*
 * Checks the ring that holds waiting logic events: how many it takes, their order across the wrap,
 * which event types belong in it, and its stored form, chunk 132. Store turns a ring into bytes
 * and Load reads bytes into another ring, so the chunk tests can compare a round trip or alter
 * single bytes between the two. A load either takes in the whole chunk or throws
 * CKZInvalidMapException and leaves the events already waiting as they were. Those waiting events
 * count against the capacity.
 */
#include "logic/LogicRingBuffer.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LittleEndian.h"
#include "logic/PlayerCommand.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The save fills in size and hands back a buffer that dies with this function, so the bytes are
// copied into the vector.
std::vector<uint8_t> Store(CLogicRingBuffer& ring)
{
    uint32_t size = 0;
    const auto buffer = SaveChunkObjectToMemory(ring, size);
    return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
}

void Load(CLogicRingBuffer& ring, const std::vector<uint8_t>& bytes)
{
    LoadChunkObjectFromMemory(bytes.data(), uint32_t(bytes.size()), ring);
}
}  // namespace

TEST(LogicRingBufferTest, HoldsOneEventLessThanItsSlots)
{
    CLogicRingBuffer ring;
    // 1023 events fill the ring. The next one, 9999, is refused without pushing out an older one:
    // the count stays and the first pop still gives 0. That pop frees the place for one more.
    for (int i = 0; i < 1023; ++i)
        ASSERT_TRUE(ring.Push(CSgn_Logic(5001, i, 0, 1))) << i;
    EXPECT_FALSE(ring.Push(CSgn_Logic(5001, 9999, 0, 1)));
    EXPECT_EQ(ring.GetCount(), 1023);
    EXPECT_EQ(ring.Pop().m_iParam1, 0);
    EXPECT_TRUE(ring.Push(CSgn_Logic(5001, 1023, 0, 1)));
}

TEST(LogicRingBufferTest, WrapsAroundKeepingTheOrderAndTheWalkLeavesEverything)
{
    CLogicRingBuffer ring;
    constexpr int BACKLOG = 10;
    for (int i = 0; i < BACKLOG; ++i)
        ASSERT_TRUE(ring.Push(CSgn_Logic(5001, i, 0, 1)));
    // Each round pushes one and pops the one ten places older, so i = 10 pops 0. After 4990 rounds
    // the positions have passed the end of the ring several times with the backlog still 10.
    for (int i = BACKLOG; i < 5000; ++i)
    {
        ASSERT_TRUE(ring.Push(CSgn_Logic(5001, i, 0, 1)));
        ASSERT_EQ(ring.Pop().m_iParam1, i - BACKLOG);
    }
    std::vector<int> walked;
    // The walk has its own position and takes nothing out, so the count is still 10 after it and
    // popping yields the same ten events, 4990 to 4999.
    ring.BeginIterate();
    while (ring.HasNext())
        walked.push_back(ring.Next().m_iParam1);
    EXPECT_EQ(ring.GetCount(), BACKLOG);
    std::vector<int> popped;
    while (ring.NotEmpty())
        popped.push_back(ring.Pop().m_iParam1);
    EXPECT_EQ(walked, popped);
    ASSERT_EQ(popped.size(), size_t(BACKLOG));
    EXPECT_EQ(popped.front(), 5000 - BACKLOG);
    EXPECT_EQ(popped.back(), 4999);
}

TEST(LogicRingBufferTest, OnlyInterfaceEventsAndCommandsGoIn)
{
    // The numbers are the ends of the two accepted ranges; the list below holds their refused
    // neighbours and 4002 from the gap between them.
    for (const uint32_t type : {401u, 485u, 5001u, 5050u})
        EXPECT_TRUE(CLogicRingBuffer::IsLogicEvent(type)) << type;
    for (const uint32_t type : {400u, 486u, 5000u, 5051u, 4002u})
        EXPECT_FALSE(CLogicRingBuffer::IsLogicEvent(type)) << type;
}

TEST(LogicRingBufferTest, Chunk132KeepsTheWaitingEventsWithTheirIds)
{
    CLogicRingBuffer empty;
    // An empty ring is stored as its 4-byte count alone.
    EXPECT_EQ(Store(empty), (std::vector<uint8_t>{0, 0, 0, 0}));

    CLogicRingBuffer ring;
    const uint16_t ids[] = {7, 65534, 300};
    ASSERT_TRUE(ring.Push(PlayerCommand::Make(5014, PlayerCommand::PackPosition(3, 4), 2, 2, ids, 3)));
    ASSERT_TRUE(ring.Push(PlayerCommand::Make(5002, 17, -5, 1)));
    const std::vector<uint8_t> bytes = Store(ring);
    // The count takes 4 bytes and each event a header of 24; the three ids of the first event add
    // 6 bytes right after its header.
    ASSERT_EQ(bytes.size(), 4u + 24 + 6 + 24);

    CLogicRingBuffer loaded;
    Load(loaded, bytes);
    ASSERT_TRUE(loaded.NotEmpty());
    CSgn_Logic move = loaded.Pop();
    EXPECT_EQ(move.m_uType, 5014u);
    EXPECT_EQ(move.m_byPlayer, 2);
    ASSERT_EQ(move.GetIdCount(), 3);
    // 65534 would come back as -2 if the ids were read as signed numbers.
    EXPECT_EQ(move.m_pIds[1], 65534);
    // The popped event still holds its id array, which has to be released by whoever took it out.
    move.FreeIds();
    EXPECT_EQ(loaded.Pop().m_iParam2, -5);
    EXPECT_FALSE(loaded.NotEmpty());
}

TEST(LogicRingBufferTest, DamagedChunk132IsRefusedBeforeAnythingChanges)
{
    CLogicRingBuffer ring;
    const uint16_t ids[] = {1, 2};
    ring.Push(PlayerCommand::Make(5041, 1, 0, 1, ids, 2));
    const std::vector<uint8_t> good = Store(ring);
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> oddIds = good;
    // Byte 20 of the first header, behind the 4-byte count, holds the size of the ids in bytes: 4
    // for the two ids here. 3 is no whole number of ids, and 202 below would be 101 of them.
    oddIds[4 + 20] = 3;
    std::vector<uint8_t> manyIds = good;
    LittleEndian::Store16(manyIds.data() + 4 + 20, 202);
    std::vector<uint8_t> tooMany = good;
    LittleEndian::Store32(tooMany.data(), 1024);
    std::vector<uint8_t> shortIds = good;
    shortIds.resize(good.size() - 1);
    std::vector<uint8_t> secondMissing = good;
    LittleEndian::Store32(secondMissing.data(), 2);
    const SCase cases[] = {{"odd id size", oddIds},
                           {"more than 100 ids", manyIds},
                           {"a count past the ring", tooMany},
                           {"ids cut short", shortIds},
                           {"a second event missing", secondMissing}};
    for (const SCase& c : cases)
    {
        CLogicRingBuffer target;
        // One event waits in the target before the load. It must be the only one afterwards, which
        // shows that no part of the damaged chunk was taken in first.
        target.Push(CSgn_Logic(5003, 99, 0, 1));
        EXPECT_THROW(Load(target, c.bytes), CKZInvalidMapException) << c.what;
        ASSERT_EQ(target.GetCount(), 1) << c.what;
        EXPECT_EQ(target.Pop().m_iParam1, 99);
    }
    // A count of 1023 fits an empty ring; beside one waiting event it does not.
    std::vector<uint8_t> full(4);
    LittleEndian::Store32(full.data(), 1023);
    for (int i = 0; i < 1023; ++i)
    {
        // These events have no ids, so the chunk is the count and 1023 bare headers: 4 + 1023 * 24
        // = 24556 bytes.
        uint8_t header[CSgn_Logic::HEADER_BYTES];
        CSgn_Logic(5003, i, 0, 1).SaveHeader(header);
        full.insert(full.end(), header, header + sizeof(header));
    }
    CLogicRingBuffer fits;
    EXPECT_NO_THROW(Load(fits, full));
    EXPECT_EQ(fits.GetCount(), 1023);
    CLogicRingBuffer busy;
    busy.Push(CSgn_Logic(5003, 0, 0, 1));
    // One waiting event and 1023 stored ones make 1024, one more than the ring takes.
    EXPECT_THROW(Load(busy, full), CKZInvalidMapException);
}
