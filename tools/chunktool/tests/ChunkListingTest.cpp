/*
 * Builds small containers in the temporary folder, damages them in known ways and checks the
 * listing, the printed text and the exit code. The fixture writes a fresh two-chunk file for each
 * test and Run sends it through RunChunkTool, while PatchFirstHeader alters one header field so
 * that a verdict can be compared with what CMapFile::LoadChunk does. The tests outside the fixture
 * make their own files and remove them at the end.
 */
#include "tools/chunktool/ChunkListing.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/LfsrCipher.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/MapFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class ChunkListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps test programs that run at the same time from writing
        // the same file.
        m_strPath = (std::filesystem::temp_directory_path() / ("ks-chunklist-" + std::to_string(::getpid()) + ".map"))
                        .string();
        KZ::CMapFile file;
        file.Open(m_strPath, KZ::CMapFile::OPEN_WRITE, false);
        const std::string layer(4096, 'g');
        file.WriteChunk(201, 0, static_cast<uint32_t>(layer.size()), layer.data());
        file.WriteStringChunk(16, 3, "script");
        file.Close();
    }
    void TearDown() override { std::filesystem::remove(m_strPath); }

    int Run(std::string& out, std::string& err)
    {
        std::ostringstream o, e;
        const char* argv[] = {"kzchunk", m_strPath.c_str()};
        const int code = RunChunkTool(2, argv, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    std::string m_strPath;
};
}  // namespace

TEST_F(ChunkListingTest, ListsEveryChunk)
{
    const SChunkListing listing = ListContainer(m_strPath);
    ASSERT_EQ(listing.m_Chunks.size(), 2u);
    EXPECT_TRUE(listing.IsFileChecksumOk());
    EXPECT_EQ(listing.m_Chunks[0].m_uType, 201);
    EXPECT_EQ(listing.m_Chunks[0].m_uUnpackedLength, 4096u);
    EXPECT_EQ(listing.m_Chunks[1].m_uType, 16);
    EXPECT_EQ(listing.m_Chunks[1].m_uSubId, 3);
    // The six letters of the text unpack to 7 bytes, so WriteStringChunk stores one byte beyond
    // them.
    EXPECT_EQ(listing.m_Chunks[1].m_uUnpackedLength, 7u);

    std::string out, err;
    EXPECT_EQ(Run(out, err), 0);
    EXPECT_NE(out.find("2 chunks"), std::string::npos) << out;
    // The type is right-aligned in 6 columns and the sub-id in 8, so 16 and 3 print as four
    // spaces, 16, seven spaces, 3.
    EXPECT_NE(out.find("    16       3"), std::string::npos) << out;
    EXPECT_EQ(out.find("BAD"), std::string::npos) << out;
}

TEST_F(ChunkListingTest, ReportsDamage)
{
    {
        // Opened for both reading and writing without truncation, so one byte changes and the rest
        // of the container stays as written; the inner block closes the stream before Run reads
        // the file.
        std::fstream f(m_strPath, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8 + 24 + 1);
        f.put('\x5a');
    }
    std::string out, err;
    EXPECT_EQ(Run(out, err), 2);
    EXPECT_NE(out.find("BAD"), std::string::npos) << out;

    // The temporary stream is destroyed at the end of this statement, which flushes the text
    // before Run opens the file.
    std::ofstream(m_strPath, std::ios::binary | std::ios::trunc) << "not a container";
    EXPECT_EQ(Run(out, err), 2);
    EXPECT_NE(err.find("not a chunk container"), std::string::npos) << err;

    const char* argv[] = {"kzchunk"};
    std::ostringstream o, e;
    EXPECT_EQ(RunChunkTool(1, argv, o, e), 2);
    EXPECT_NE(e.str().find("usage: kzchunk"), std::string::npos);
    EXPECT_EQ(o.str(), "");
}

namespace
{
// Rewrites one field of the first chunk header (scrambled on disk).
void PatchFirstHeader(const std::string& path, size_t fieldAt, uint32_t value)
{
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    uint8_t header[KZ::CMapFile::CHUNK_HEADER_SIZE];
    f.seekg(KZ::CMapFile::FILE_HEADER_SIZE);
    f.read(reinterpret_cast<char*>(header), sizeof header);
    // Scrambling and unscrambling are the same call, but each needs a fresh cipher that starts
    // from the key again; the whole header is run through it although four bytes change.
    CLfsrCipher(LfsrConstants::CONTAINER_KEY).Process(header, sizeof header);
    LittleEndian::Store32(header + fieldAt, value);
    CLfsrCipher(LfsrConstants::CONTAINER_KEY).Process(header, sizeof header);
    // A file stream needs a seek between reading and writing, and the read has moved the position
    // past the header.
    f.seekp(KZ::CMapFile::FILE_HEADER_SIZE);
    f.write(reinterpret_cast<const char*>(header), sizeof header);
}

constexpr size_t UNPACKED_AT = 8;
constexpr size_t ELEMENTS_AT = 20;
}  // namespace

// The listing says what the loader says: a length it refuses or a payload
// that does not unpack to its length is no intact chunk.
TEST_F(ChunkListingTest, ChunksTheLoaderRefusesAreNotListedAsIntact)
{
    // 4096 is the true length and serves as the control; one more, one less and the largest 32-bit
    // value must be refused.
    const struct
    {
        uint32_t m_uUnpacked;
        const char* m_pszSaid;
    } cases[] = {
        {4096, "  ok\n"},
        {4294967295u, "  BAD length: more than the payload can hold\n"},
        {4097, "  BAD payload: does not unpack to its length\n"},
        {4095, "  BAD payload: does not unpack to its length\n"},
    };
    for (const auto& c : cases)
    {
        // Writes the container anew, so a case does not inherit the length patched in by the one
        // before.
        SetUp();
        PatchFirstHeader(m_strPath, UNPACKED_AT, c.m_uUnpacked);
        const SChunkListing listing = ListContainer(m_strPath);
        std::ostringstream printed;
        PrintChunkListing(printed, listing);
        const std::string text = printed.str();
        const size_t lineAt = text.find("   201       0");
        ASSERT_NE(lineAt, std::string::npos) << text;
        // Takes the newline along, so the expected text must stand at the very end of the line.
        const std::string line = text.substr(lineAt, text.find('\n', lineAt) + 1 - lineAt);
        EXPECT_NE(line.find(c.m_pszSaid), std::string::npos) << line;

        KZ::CMapFile file;
        file.Open(m_strPath, KZ::CMapFile::OPEN_READ, false);
        const bool intact = listing.m_Chunks[0].m_eVerdict == KZ::EChunkVerdict::INTACT;
        if (intact)
            EXPECT_NE(file.LoadChunk(201, 0, nullptr, nullptr), nullptr);
        else
            EXPECT_THROW(file.LoadChunk(201, 0, nullptr, nullptr), CKZInvalidMapException) << c.m_uUnpacked;
        EXPECT_EQ(listing.IsIntact(), intact);
    }
}

TEST_F(ChunkListingTest, TenDigitCountsKeepTheirColumnsApart)
{
    // The reader check on counts does not apply to type 201, so the line still says ok; ten digits
    // in a column of 12 leave two spaces.
    PatchFirstHeader(m_strPath, ELEMENTS_AT, 4294967295u);
    std::ostringstream printed;
    PrintChunkListing(printed, ListContainer(m_strPath));
    EXPECT_NE(printed.str().find("        4096  4294967295  ok\n"), std::string::npos) << printed.str();
}

TEST_F(ChunkListingTest, HelpAndUnreadableFilesInWords)
{
    const char* help[] = {"kzchunk", "--help"};
    std::ostringstream o, e;
    EXPECT_EQ(RunChunkTool(2, help, o, e), 0);
    EXPECT_NE(o.str().find("usage: kzchunk"), std::string::npos);
    EXPECT_EQ(e.str(), "");

    const std::string folder = m_strPath + ".folder";
    std::filesystem::create_directory(folder);
    const std::string missing = m_strPath + ".missing";
    const char* argv[] = {"kzchunk", missing.c_str(), folder.c_str()};
    std::ostringstream o2, e2;
    // The directory is still reported after the missing file, which shows that one bad path does
    // not end the run.
    EXPECT_EQ(RunChunkTool(3, argv, o2, e2), 2);
    std::filesystem::remove(folder);
    EXPECT_EQ(e2.str(), missing + ": cannot be read: does not exist\n" + folder + ": cannot be read: is a directory\n");
}

// The verdict is the loader's: a map's start-pile chunk that names more
// records than its bytes hold is damaged, however sound its checksums.
TEST(ChunkListingReaderChecks, PileCountBeyondThePayloadIsDamaged)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ks-chunkpiles-" + std::to_string(::getpid()) + ".map")).string();
    // 13 records fill 104 bytes at 8 bytes each, so 14 are too many; an empty chunk is sound with
    // a count of 0 and damaged with 1.
    const struct
    {
        uint32_t m_uBytes, m_uCount;
        bool m_bIntact;
    } cases[] = {{104, 13, true}, {104, 14, false}, {104, 1000000, false}, {0, 0, true}, {0, 1, false}};
    for (const auto& c : cases)
    {
        {
            KZ::CMapFile file;
            file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
            const std::string piles(c.m_uBytes, '\1');
            file.WriteChunk(9, 0, c.m_uBytes, piles.data(), c.m_uCount);
            file.Close();
        }
        const SChunkListing listing = ListContainer(path);
        ASSERT_EQ(listing.m_Chunks.size(), 1u);
        EXPECT_EQ(listing.IsIntact(), c.m_bIntact) << c.m_uCount << " in " << c.m_uBytes;
        std::ostringstream out, err;
        const char* argv[] = {"kzchunk", path.c_str()};
        EXPECT_EQ(RunChunkTool(2, argv, out, err), c.m_bIntact ? 0 : 2);
        EXPECT_EQ(out.str().find("BAD records: more elements than the payload holds") != std::string::npos,
                  !c.m_bIntact)
            << out.str();
    }
    std::filesystem::remove(path);
}

TEST(ChunkListingReaderChecks, AFifoIsRefusedWithoutWaitingForAWriter)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ks-chunkfifo-" + std::to_string(::getpid()))).string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::ostringstream out, err;
    const char* argv[] = {"kzchunk", path.c_str()};
    EXPECT_EQ(RunChunkTool(2, argv, out, err), 2);
    // This wording differs from the tool's own "not a plain file", so the refusal comes from
    // DescribeReadProblem, before the container is opened.
    EXPECT_EQ(err.str(), path + ": cannot be read: is not a regular file (a FIFO, a device or a socket)\n");
    std::filesystem::remove(path);
}
