/*
 * Exercises KZ::CMapFile by writing containers to a temporary directory, then reading them back
 * through the class or as raw bytes. The fixture gives each test its own path and a four-chunk
 * sample. The byte helpers take that sample apart and damage it at chosen offsets. The layout they
 * rely on is an 8-byte file header, with a checksum and a type word, followed by chunks that each
 * have a 24-byte scrambled header and a packed payload. A container has to be closed before its
 * bytes are read, because closing is what writes the checksum.
 */
#include "BaseLib/Crc16.h"
#include "BaseLib/IKZChunk.h"
#include "BaseLib/IKZChunkObject.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LfsrCipher.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/Persistence.h"
#include "libs/support/VHFileException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using TBytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector rather than an error.
TBytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const TBytes& bytes)
{
    // Truncation matters for the damage cases: a shortened container must not keep the tail of the
    // longer one written before it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first chunk header of a container, unscrambled.
TBytes FirstHeader(const TBytes& container)
{
    // Skips the file header and takes the 24 header bytes at offsets 8 to 31, so the container
    // must hold at least 32 bytes.
    TBytes header(container.begin() + 8, container.begin() + 32);
    CLfsrCipher().Process(header.data(), header.size());
    return header;
}

// The container with one byte of its first (unscrambled) chunk header changed.
TBytes SetHeaderByte(TBytes container, size_t at, uint8_t value)
{
    TBytes header = FirstHeader(container);
    header[at] = value;
    // Process undoes itself when run by a fresh cipher, so the call that unscrambled the header
    // also scrambles it again. Reusing one cipher object for both steps is not something this
    // helper relies on.
    CLfsrCipher().Process(header.data(), header.size());
    std::copy(header.begin(), header.end(), container.begin() + 8);
    return container;
}

// Reads four bytes with the lowest first, so 31, 0, 0, 0 gives 31. Each byte is widened before its
// shift, which keeps a high top byte out of the sign bit of an int.
uint32_t Word(const TBytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Repeatable test data that mixes hard and easy stretches for the packer. Of every three bands of
// 700 bytes the first is pseudo-random and the other two hold i / 5000, cut to a byte: offsets 0
// to 699 are noise, 700 to 2099 are zeros, and noise starts again at 2100.
TBytes Pattern(size_t n, uint32_t seed)
{
    TBytes bytes(n);
    uint32_t x = seed;
    for (size_t i = 0; i < n; ++i)
    {
        // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same bytes on
        // every platform. The top byte is used because the low bits of such a generator repeat
        // after short periods.
        x = x * 1812433253u + 1;
        bytes[i] = (i / 700) % 3 == 0 ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>(i / 5000);
    }
    return bytes;
}

// An object whose loading trips over a count read from the chunk, as a
// container would over a damaged length.
class CCountedList : public IKZChunkObject
{
public:
    void Load(IKZChunk& chunk) override
    {
        const uint32_t count = chunk.ReadInt();
        // The check comes before the resize, so a refused count allocates nothing and leaves the
        // old values in place. 1000 still passes and 1001 throws.
        if (count > 1000)
            throw std::length_error("list too long");
        m_aValues.resize(count);
        for (uint32_t& v : m_aValues)
            v = chunk.ReadInt();
    }
    void Save(IKZChunk& chunk) override
    {
        // Writes the count first, as Load expects it. The limit is not applied here, which lets a
        // test store a list that Load will refuse.
        chunk.WriteInt(static_cast<uint32_t>(m_aValues.size()));
        for (uint32_t v : m_aValues)
            chunk.WriteInt(v);
    }
    std::vector<uint32_t> m_aValues;
};

// Gives each test a fresh directory, a container path in it and two payloads that compare equal to
// what WriteSample stored.
class MapFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and test name together keep tests that run at the same time in separate
        // processes out of each other's directories.
        m_strDir = (std::filesystem::temp_directory_path() /
                    ("ks-mapfile-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .string();
        std::filesystem::create_directories(m_strDir);
        m_strPath = m_strDir + "/test.map";
    }
    void TearDown() override { std::filesystem::remove_all(m_strDir); }

    // A container with chunks (type 5, sub 0), (5, 1), (6, 0) and a second (5, 0).
    void WriteSample()
    {
        KZ::CMapFile file;
        file.Open(m_strPath, KZ::CMapFile::OPEN_WRITE, false);
        file.WriteChunk(5, 0, static_cast<uint32_t>(m_First.size()), m_First.data());
        file.WriteChunk(5, 1, static_cast<uint32_t>(m_Second.size()), m_Second.data());
        file.WriteStringChunk(6, 0, "map script");
        // Repeats the key (5, 0) with other data, so that a lookup can show which of the two it
        // returns. The length 3 leaves out the literal's closing zero.
        file.WriteChunk(5, 0, 3, "dup");
        file.Close();
    }

    std::string m_strDir;
    std::string m_strPath;
    TBytes m_First = Pattern(30000, 1);
    TBytes m_Second = Pattern(5000, 2);
};
}  // namespace

TEST_F(MapFileTest, NewContainerIsEightBytes)
{
    KZ::CMapFile file;
    file.Open(m_strPath, KZ::CMapFile::OPEN_WRITE, false);
    file.Close();
    // With no chunks the checksum word is 0, and the type word 31 is stored lowest byte first.
    EXPECT_EQ(ReadFile(m_strPath), (TBytes{0, 0, 0, 0, 31, 0, 0, 0}));
    KZ::CMapFile reader;
    reader.Open(m_strPath, KZ::CMapFile::OPEN_READ, true);
    EXPECT_EQ(reader.GetStoredChecksum(), 0u);
    // A chunk that is not there gives a null pointer, not an exception.
    EXPECT_EQ(reader.LoadChunk(1, 0, nullptr, nullptr), nullptr);
    reader.Close();
    EXPECT_EQ(reader.GetStoredChecksum(), 0u);
}

TEST_F(MapFileTest, ChunksAreFoundByTypeAndSubId)
{
    WriteSample();
    const TBytes bytes = ReadFile(m_strPath);
    // The checksum covers everything from offset 8 on, so it includes neither itself nor the type
    // word.
    EXPECT_EQ(Word(bytes, 0), ComputeContainerChecksum(bytes.data() + 8, bytes.size() - 8));
    EXPECT_EQ(Word(bytes, 4), 31u);

    KZ::CMapFile file;
    file.Open(m_strPath, KZ::CMapFile::OPEN_READ, true);
    // The count starts at 99 so that the 0 expected below can only come from LoadChunk writing it.
    uint32_t count = 99, length = 0;
    const uint8_t* first = file.LoadChunk(5, 0, &count, &length);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TBytes(first, first + length), m_First);  // the first of two with the same key
    EXPECT_EQ(first[length], 0);                        // followed by a zero byte
    EXPECT_EQ(count, 0u);
    const uint8_t* second = file.LoadChunk(5, 1, nullptr, &length);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TBytes(second, second + length), m_Second);
    const uint8_t* text = file.LoadChunk(6, 0, nullptr, &length);
    ASSERT_NE(text, nullptr);
    // WriteStringChunk stores the closing zero too: 10 characters and one zero byte make 11.
    EXPECT_EQ(length, 11u);
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "map script");
    EXPECT_EQ(file.LoadChunk(6, 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(file.LoadChunk(7, 0, nullptr, nullptr), nullptr);
}

// A verified container is read once, by its check: what the loader asks for
// afterwards comes from that read, not from the disk again, and one that is
// opened unverified still reads the disk as it goes.
TEST_F(MapFileTest, AVerifiedContainerIsReadOnceByItsCheck)
{
    WriteSample();
    const TBytes bytes = ReadFile(m_strPath);
    KZ::CMapFile verified, unverified;
    verified.Open(m_strPath, KZ::CMapFile::OPEN_READ, true);
    // Both files must be open before the disk changes, since the test is about what each one reads
    // after Open.
    unverified.Open(m_strPath, KZ::CMapFile::OPEN_READ, false);
    // Every byte after the file header changes on the disk.
    TBytes changed = bytes;
    std::fill(changed.begin() + 8, changed.end(), uint8_t(0x5A));
    // This rewrites the same file in place, so a reader that already has it open meets the new
    // bytes.
    WriteFile(m_strPath, changed);

    uint32_t length = 0;
    const uint8_t* second = verified.LoadChunk(5, 1, nullptr, &length);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TBytes(second, second + length), m_Second);
    const uint8_t* first = verified.LoadChunk(5, 0, nullptr, &length);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TBytes(first, first + length), m_First);
    EXPECT_EQ(verified.ListChunks().size(), 4u);
    EXPECT_EQ(verified.ComputeFileChecksum(), verified.GetStoredChecksum());
    // The unverified reader now finds filler where the chunk headers were and reports it as
    // damage.
    EXPECT_THROW(unverified.LoadChunk(5, 1, nullptr, &length), CKZInvalidMapException);
}

TEST_F(MapFileTest, ChunkHeadersAreStoredScrambled)
{
    WriteSample();
    TBytes bytes = ReadFile(m_strPath);
    uint8_t* header = bytes.data() + 8;
    EXPECT_FALSE(header[0] == 5 && header[1] == 0 && header[2] == 0 && header[3] == 0);
    CLfsrCipher cipher;
    // Only the 24 header bytes are scrambled; the payload from offset 32 is used below as it is
    // stored.
    cipher.Process(header, 24);
    EXPECT_EQ(header[0], 5);
    EXPECT_EQ(Word(bytes, 8 + 8), m_First.size());
    const uint32_t packed = Word(bytes, 8 + 4);
    // The chunk checksum is taken over the packed bytes, so it can be checked without unpacking.
    EXPECT_EQ(Word(bytes, 8 + 12), ComputeContainerChecksum(bytes.data() + 32, packed));
    EXPECT_EQ(Word(bytes, 8 + 16), 0u);
    EXPECT_EQ(Word(bytes, 8 + 20), 0u);
}

TEST_F(MapFileTest, CacheCountsReferences)
{
    WriteSample();
    KZ::CMapFile file;
    file.Open(m_strPath, KZ::CMapFile::OPEN_READ, false);
    uint32_t length = 0;
    const uint8_t* a = file.LoadChunk(5, 1, nullptr, &length);
    const uint8_t* b = file.LoadChunk(5, 1, nullptr, nullptr);
    EXPECT_EQ(a, b);
    // From here on a null result means that the chunk is no longer in the cache.
    file.SetMemoryOnly();
    // Still cached after one release, gone after the second.
    file.ReleaseChunk(5, 1);
    // This load takes a reference of its own. The count goes from 2 to 1 by the release above and
    // back to 2 here, which is why two more releases follow.
    EXPECT_EQ(file.LoadChunk(5, 1, nullptr, &length), a);
    EXPECT_EQ(length, m_Second.size());
    file.ReleaseChunk(5, 1);
    file.ReleaseChunk(5, 1);
    EXPECT_EQ(file.LoadChunk(5, 1, nullptr, nullptr), nullptr);
    // Memory-only mode never reads the file.
    EXPECT_EQ(file.LoadChunk(5, 0, nullptr, nullptr), nullptr);
}

TEST_F(MapFileTest, NineMillionByteChunkRoundTrips)
{
    const TBytes big = Pattern(9000000, 3);
    {
        KZ::CMapFile file;
        file.Open(m_strPath, KZ::CMapFile::OPEN_WRITE, false);
        // The data is larger than one pack block, so this payload also covers a chunk made of
        // several blocks.
        file.WriteChunk(200, 0, static_cast<uint32_t>(big.size()), big.data());
    }  // the destructor closes and writes the checksum
    KZ::CMapFile file;
    file.Open(m_strPath, KZ::CMapFile::OPEN_READ, true);
    uint32_t length = 0;
    const uint8_t* data = file.LoadChunk(200, 0, nullptr, &length);
    ASSERT_NE(data, nullptr);
    // Has to stop the test on a mismatch, because std::equal below reads big.size() bytes from the
    // chunk.
    ASSERT_EQ(length, big.size());
    EXPECT_TRUE(std::equal(big.begin(), big.end(), data));
}

TEST_F(MapFileTest, DamagedContainersAreRefused)
{
    WriteSample();
    const TBytes good = ReadFile(m_strPath);
    const uint32_t firstPacked = Word(FirstHeader(good), 4);

    struct SCase
    {
        const char* name;
        // Takes the container by value, so each case damages its own copy and the good bytes serve
        // the next one.
        TBytes (*damage)(TBytes, uint32_t);
        bool verify;
        bool failsOpen;
    };
    // Header words are stored lowest byte first, so the byte chosen sets the size of the change.
    // Byte 7 is the top of the packed length, and 0x40 there claims over a gigabyte. Byte 11 is
    // the top of the unpacked length. Byte 8 is its lowest: 30000 is 0x7530, so 0x30 becomes 0x31
    // and the header claims 30001 bytes.
    const SCase cases[] = {
        {"flipped byte after offset 8", [](TBytes b, uint32_t) { b[8 + 24 + 5] ^= 0x10; return b; }, true, true},
        {"flipped last byte", [](TBytes b, uint32_t) { b.back() ^= 1; return b; }, true, true},
        {"wrong type word", [](TBytes b, uint32_t) { b[4] = 30; return b; }, false, true},
        {"short file header", [](TBytes b, uint32_t) { b.resize(6); return b; }, false, true},
        {"flipped payload byte", [](TBytes b, uint32_t) { b[8 + 24 + 10] ^= 0x40; return b; }, false, false},
        // The payload still decodes: only the checksum check can refuse it.
        {"stored chunk checksum only",
         [](TBytes b, uint32_t) { return SetHeaderByte(b, 12, static_cast<uint8_t>(FirstHeader(b)[12] ^ 1)); }, false,
         false},
        {"truncated payload", [](TBytes b, uint32_t packed) { b.resize(8 + 24 + packed / 2); return b; }, false, false},
        {"packed length beyond the file", [](TBytes b, uint32_t) { return SetHeaderByte(b, 7, 0x40); }, false, false},
        {"unpacked length too large", [](TBytes b, uint32_t) { return SetHeaderByte(b, 11, 0x7F); }, false, false},
        {"unpacked length one more",
         [](TBytes b, uint32_t) { return SetHeaderByte(b, 8, static_cast<uint8_t>(FirstHeader(b)[8] + 1)); }, false,
         false},
    };
    for (const SCase& c : cases)
    {
        WriteFile(m_strPath, c.damage(good, firstPacked));
        KZ::CMapFile file;
        if (c.failsOpen)
        {
            EXPECT_THROW(file.Open(m_strPath, KZ::CMapFile::OPEN_READ, c.verify), CKZInvalidMapException) << c.name;
            // A refused container must not leave the object open.
            EXPECT_FALSE(file.IsOpen()) << c.name;
            continue;
        }
        // Opened without the check, since verifying the whole file would refuse it here and the
        // chunk's own checks would never run.
        ASSERT_NO_THROW(file.Open(m_strPath, KZ::CMapFile::OPEN_READ, false)) << c.name;
        EXPECT_THROW(file.LoadChunk(5, 0, nullptr, nullptr), CKZInvalidMapException) << c.name;
    }
}

TEST_F(MapFileTest, GamePathsIgnoreLetterCase)
{
    WriteSample();
    KZ::CMapFile file;
    // The file on disk is test.map, so both the backslash and the letter case have to be resolved
    // to find it.
    file.Open(m_strDir + "\\TEST.Map", KZ::CMapFile::OPEN_READ, true);
    EXPECT_NE(file.LoadChunk(6, 0, nullptr, nullptr), nullptr);
}

TEST_F(MapFileTest, MissingFileIsAFileError)
{
    KZ::CMapFile file;
    try
    {
        file.Open(m_strDir + "/absent.map", KZ::CMapFile::OPEN_READ, false);
        // FAIL returns from the test. An exception of another type is not caught here and fails
        // the test as well, so a missing file must not be reported as a damaged map.
        FAIL() << "opened a missing file";
    }
    catch (const CVHFileException& e)
    {
        EXPECT_EQ(e.Cause(), CVHFileException::CAUSE_FILE_NOT_FOUND);
    }
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(MapFileTest, ChunkObjects)
{
    {
        KZ::CMapFile file;
        file.Open(m_strPath, KZ::CMapFile::OPEN_WRITE, false);
        CCountedList list;
        list.m_aValues = {3, 1, 4, 1, 5};
        file.SaveChunkObject(150, 0, list);
        // A count that the loader refuses with a standard exception.
        CCountedList damaged;
        // 1001 is the smallest count that Load refuses.
        damaged.m_aValues.resize(1001);
        file.SaveChunkObject(151, 0, damaged);
        file.WriteChunk(152, 0, 0, nullptr);
        // A text stream whose class id is not registered.
        file.WriteStringChunk(153, 0, " 9999 ");
        file.Close();
    }
    KZ::CMapFile file;
    file.Open(m_strPath, KZ::CMapFile::OPEN_READ, true);
    CCountedList list;
    EXPECT_TRUE(file.LoadChunkObject(150, 0, list, false));
    EXPECT_EQ(list.m_aValues, (std::vector<uint32_t>{3, 1, 4, 1, 5}));
    // A missing or empty chunk: false when optional, damaged otherwise.
    EXPECT_FALSE(file.LoadChunkObject(160, 0, list, true));
    // The last argument says whether the chunk is optional. Chunk 160 was never written, while 152
    // below exists with length 0, and both are treated alike.
    EXPECT_THROW(file.LoadChunkObject(160, 0, list, false), CKZInvalidMapException);
    EXPECT_FALSE(file.LoadChunkObject(152, 0, list, true));
    EXPECT_THROW(file.LoadChunkObject(152, 0, list, false), CKZInvalidMapException);
    // Whatever the object throws while reading arrives as damage.
    EXPECT_THROW(file.LoadChunkObject(151, 0, list, false), CKZInvalidMapException);
    uint32_t length = 0;
    const uint8_t* text = file.LoadChunk(153, 0, nullptr, &length);
    ASSERT_NE(text, nullptr);
    std::istringstream stream(std::string(reinterpret_cast<const char*>(text), length));
    EXPECT_THROW(CPersistence::CreateFromStream(stream), CKZInvalidMapException);
}

TEST_F(MapFileTest, ListChunksReportsHeadersAndChecksums)
{
    WriteSample();
    TBytes bytes = ReadFile(m_strPath);
    // Flips the fourth payload byte only, so the chunk's header stays readable and its lengths can
    // still be listed.
    bytes[8 + 24 + 3] ^= 0xFF;  // the first chunk's payload
    WriteFile(m_strPath, bytes);
    KZ::CMapFile file;
    // Verification has to be off, or Open would refuse the changed file before anything could be
    // listed.
    file.Open(m_strPath, KZ::CMapFile::OPEN_READ, false);
    const std::vector<KZ::SChunkInfo> chunks = file.ListChunks();
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].m_uType, 5);
    EXPECT_EQ(chunks[0].m_uUnpackedLength, m_First.size());
    // A bad payload is reported by this flag and does not end the listing: the chunks after it are
    // still found and checked.
    EXPECT_FALSE(chunks[0].m_bChecksumOk);
    EXPECT_EQ(chunks[0].m_uOffset, 8u);
    EXPECT_EQ(chunks[1].m_uSubId, 1);
    EXPECT_TRUE(chunks[1].m_bChecksumOk);
    EXPECT_EQ(chunks[2].m_uType, 6);
    EXPECT_EQ(chunks[2].m_uUnpackedLength, 11u);
    // The second (5, 0) chunk has its own entry, although LoadChunk finds only the first.
    EXPECT_EQ(chunks[3].m_uUnpackedLength, 3u);
    // The stored word still belongs to the bytes before the change, so the computed checksum no
    // longer matches it.
    EXPECT_NE(file.ComputeFileChecksum(), file.GetStoredChecksum());
}
