/*
 * Checks CKZMemChunk and the helpers that save and load a chunk object through it. Saving runs the
 * object's Save twice: a measuring pass adds up the size, then a writing pass fills a buffer of
 * that size, so both passes must produce the same number of bytes. Reading walks a given buffer
 * and throws CKZInvalidMapException when a range, tag or length check fails. Two small chunk
 * objects serve as samples, one bare and one framed by tags.
 */
#include "BaseLib/IKZChunkObject.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr uint32_t TAG_START = 0x51A7F00D;
constexpr uint32_t TAG_END = 0xE17DF00D;

// Writes two ints and 10 bytes framed by nothing: 18 bytes; with extra set
// its second pass writes one more int than its first counted.
class CSample : public IKZChunkObject
{
public:
    void Load(IKZChunk& chunk) override
    {
        m_uA = chunk.ReadInt();
        // Loading needs a value from 0 to 100 here, while Save writes m_uB without checking it.
        m_uB = chunk.ReadIntInRange(0, 100);
        chunk.Read(m_aBytes, sizeof(m_aBytes));
    }
    void Save(IKZChunk& chunk) override
    {
        chunk.WriteInt(m_uA);
        chunk.WriteInt(m_uB);
        chunk.Write(m_aBytes, sizeof(m_aBytes));
        // The counter goes up on each call, even with no extra set, because it is the left
        // operand. The first Save sees 0 and adds nothing; the second sees 1, so an extra of 1
        // makes it write 22 bytes after 18 were measured.
        if (m_iPasses++ > 0 && m_iExtraOnSecondPass)
            for (int i = 0; i < m_iExtraOnSecondPass; ++i)
                chunk.WriteInt(0);
    }

    uint32_t m_uA = 0xDEADBEEF;
    uint32_t m_uB = 42;
    uint8_t m_aBytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int m_iPasses = 0;
    int m_iExtraOnSecondPass = 0;
};

// A chunk object framed by its guard tags.
class CFramed : public IKZChunkObject
{
public:
    void Load(IKZChunk& chunk) override
    {
        chunk.ReadTag(TAG_START);
        m_uValue = chunk.ReadInt();
        chunk.ReadTag(TAG_END);
    }
    void Save(IKZChunk& chunk) override
    {
        chunk.WriteTag(TAG_START);
        chunk.WriteInt(m_uValue);
        chunk.WriteTag(TAG_END);
    }
    uint32_t m_uValue = 7;
};

// Lays each word out with its low byte first, whatever the host's byte order: 5 becomes 05 00 00
// 00.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return bytes;
}
}  // namespace

TEST(KZMemChunkTest, MeasureThenWriteFillsExactlyTheMeasuredBytes)
{
    CSample sample;
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    sample.Save(chunk);
    EXPECT_EQ(chunk.GetSize(), 18u);
    // The write pass depends on the size just measured, so BeginMeasure and a full Save have to
    // come first.
    chunk.BeginWrite(true);
    EXPECT_EQ(chunk.GetMode(), CKZMemChunk::MODE_WRITE_OWNED);
    sample.Save(chunk);
    EXPECT_EQ(chunk.GetPosition(), 18u);
    const std::vector<uint8_t> expected = {0xEF, 0xBE, 0xAD, 0xDE, 42, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(std::vector<uint8_t>(chunk.GetBuffer(), chunk.GetBuffer() + 18), expected);
}

TEST(KZMemChunkTest, SaveToMemoryAndLoadBack)
{
    CSample sample;
    sample.m_uA = 0x01020304;
    sample.m_uB = 99;
    uint32_t size = 0;
    const std::unique_ptr<uint8_t[]> buffer = SaveChunkObjectToMemory(sample, size);
    ASSERT_EQ(size, 18u);
    CSample loaded;
    LoadChunkObjectFromMemory(buffer.get(), size, loaded);
    EXPECT_EQ(loaded.m_uA, 0x01020304u);
    EXPECT_EQ(loaded.m_uB, 99u);
}

TEST(KZMemChunkTest, SavePassesThatDisagreeThrow)
{
    // More on the second pass would overrun the buffer; less would leave
    // bytes nobody wrote.
    for (int extra : {1, 100})
    {
        CSample sample;
        sample.m_iExtraOnSecondPass = extra;
        uint32_t size = 0;
        EXPECT_THROW(SaveChunkObjectToMemory(sample, size), CKZInvalidMapException) << extra;
    }
    CKZMemChunk chunk;
    chunk.BeginMeasure();
    chunk.WriteInt(1);
    chunk.BeginWrite(true);
    chunk.WriteInt(1);
    // The 4 measured bytes are all written by now, so a single further byte is refused.
    EXPECT_THROW(chunk.Write("x", 1), CKZInvalidMapException);
}

TEST(KZMemChunkTest, ReadsAreBoundsChecked)
{
    const std::vector<uint8_t> bytes = Words({5, 0xFFFFFFFF, 6});
    struct SCase
    {
        const char* name;
        void (*read)(CKZMemChunk&);
        bool throws;
    };
    // The data is 12 bytes. Reading 9 leaves 3, too few for an int. In the last row the position
    // is 4 and the count is the largest size_t, so their sum would wrap to 3; a bounds check that
    // added them would let the read through.
    const SCase cases[] = {
        {"in range", [](CKZMemChunk& c) { EXPECT_EQ(c.ReadIntInRange(0, 5), 5u); }, false},
        // The range is compared unsigned: 0xFFFFFFFF is not in 0..5.
        {"unsigned range", [](CKZMemChunk& c) { c.ReadInt(); c.ReadIntInRange(0, 5); }, true},
        {"below range", [](CKZMemChunk& c) { c.ReadIntInRange(6, 10); }, true},
        {"exactly the rest", [](CKZMemChunk& c) { uint8_t b[12]; c.Read(b, 12); }, false},
        {"one byte more", [](CKZMemChunk& c) { uint8_t b[13]; c.Read(b, 13); }, true},
        {"int past the end", [](CKZMemChunk& c) { uint8_t b[9]; c.Read(b, 9); c.ReadInt(); }, true},
        {"matching tag", [](CKZMemChunk& c) { EXPECT_EQ(c.ReadTag(5), 5u); EXPECT_EQ(c.GetPosition(), 4u); }, false},
        {"wrong tag", [](CKZMemChunk& c) { c.ReadTag(6); }, true},
        {"huge count", [](CKZMemChunk& c) { c.ReadInt(); uint8_t b[4]; c.Read(b, ~size_t(0)); }, true},
    };
    for (const SCase& c : cases)
    {
        CKZMemChunk chunk;
        chunk.BeginRead(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (c.throws)
            EXPECT_THROW(c.read(chunk), CKZInvalidMapException) << c.name;
        else
            EXPECT_NO_THROW(c.read(chunk)) << c.name;
    }
}

TEST(KZMemChunkTest, GuardTagsFrameAChunkObject)
{
    CFramed framed;
    framed.m_uValue = 1234;
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> buffer = SaveChunkObjectToMemory(framed, size);
    ASSERT_EQ(size, 12u);
    CFramed loaded;
    LoadChunkObjectFromMemory(buffer.get(), size, loaded);
    EXPECT_EQ(loaded.m_uValue, 1234u);
    // Bytes 0 to 3 hold the start tag, 4 to 7 the value and 8 to 11 the end tag, so everything
    // before the end tag still loads.
    buffer[9] ^= 1;  // damage the end tag
    EXPECT_THROW(LoadChunkObjectFromMemory(buffer.get(), size, loaded), CKZInvalidMapException);
    // A length of 8 stops right after the value, so reading the end tag runs past the end.
    EXPECT_THROW(LoadChunkObjectFromMemory(buffer.get(), 8, loaded), CKZInvalidMapException);
}

TEST(KZMemChunkTest, ModesAndReset)
{
    CKZMemChunk chunk;
    EXPECT_EQ(chunk.GetMode(), CKZMemChunk::MODE_IDLE);
    // Idle and read mode ignore writes; reads outside read mode fail.
    chunk.WriteInt(1);
    EXPECT_EQ(chunk.GetSize(), 0u);
    EXPECT_THROW(chunk.ReadInt(), CKZInvalidMapException);

    chunk.BeginMeasure();
    chunk.Write("abc", 3);
    chunk.WriteTag(9);
    chunk.BeginWrite(false);
    EXPECT_EQ(chunk.GetMode(), CKZMemChunk::MODE_WRITE_HANDED);
    chunk.Write("abc", 3);
    chunk.WriteTag(9);
    // TakeBuffer passes ownership of the 7 bytes to the caller: 3 letters, then a 4-byte tag whose
    // low byte 9 sits at index 3.
    std::unique_ptr<uint8_t[]> taken = chunk.TakeBuffer();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken[0], 'a');
    EXPECT_EQ(taken[3], 9);
    chunk.Reset();
    EXPECT_EQ(chunk.GetMode(), CKZMemChunk::MODE_IDLE);
    EXPECT_EQ(taken[2], 'c');  // the caller's buffer outlives the reset
}

TEST(KZMemChunkTest, Adler32OfTheBuffer)
{
    const char* text = "Wikipedia";
    CKZMemChunk chunk;
    chunk.BeginRead(text, 9);
    // 1 is the standard starting value of Adler-32. Passing an earlier result instead continues
    // that sum, as the split into 4 and 5 bytes below shows.
    EXPECT_EQ(chunk.GetAdler32(1), 0x11E60398u);
    // Continuing from an earlier sum gives the sum of the whole.
    CKZMemChunk head, tail;
    head.BeginRead(text, 4);
    tail.BeginRead(text + 4, 5);
    EXPECT_EQ(tail.GetAdler32(head.GetAdler32(1)), 0x11E60398u);
}
