/*
 * Checks that a set of logo files can be packed into one chunk of memory and written back from it
 * unchanged, and that a chunk with any of the tested faults changes no file at all. The fixture
 * builds small graphics files in a temporary folder and points the chunk object at it. Saving
 * reads the files from that folder and loading overwrites them, so a test saves first, puts other
 * files in place, loads and compares the folder. Problems in a chunk show as a map exception on
 * loading, a missing file as a file exception on saving.
 */
#include "logic/UserLogoChunk.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "libs/support/VHFileException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using TBytes = std::vector<uint8_t>;

// A file that cannot be opened also reads as empty, so an empty result alone does not prove that
// the file exists.
TBytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const TBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Writes the low byte first, so 12 becomes 0C 00 00 00. The caller must make sure that four bytes
// exist from `at` on, as nothing is checked here.
void Put32(TBytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A graphics file: the 20-byte header with its header value at 16, then
// `words` 32-bit values.
TBytes GraphicsFile(uint32_t headerValue, std::vector<uint32_t> words, uint8_t fill = 0)
{
    // The fill survives only in the first 16 bytes; the header value and the words overwrite the
    // rest. Four words make 20 + 4 * 4 = 36 bytes.
    TBytes b(20 + 4 * words.size(), fill);
    Put32(b, 16, headerValue);
    for (size_t i = 0; i < words.size(); ++i)
        Put32(b, 20 + 4 * i, words[i]);
    return b;
}

class UserLogoChunkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_Folder = std::filesystem::temp_directory_path() / ("ks-logo-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder / "Logo");
        m_Logo = CUserLogoChunk(m_Folder.string());
        // The index goes into the fill and the first word, so swapped files would be noticed. File
        // 1 holds offsets instead, and 20 and 32 both lie within a 36-byte graphics file.
        for (size_t i = 0; i < CUserLogoChunk::FILE_COUNT; ++i)
            m_Files.push_back(i == 1 ? GraphicsFile(12, {20, 32}) : GraphicsFile(12, {uint32_t(i), 7, 7, 7}, uint8_t(i)));
        m_Files[4].clear();  // a logo part of 0 bytes
        WriteFiles(m_Files);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    void WriteFiles(const std::vector<TBytes>& files)
    {
        for (size_t i = 0; i < files.size(); ++i)
            WriteAll(m_Logo.GetFilePath(i), files[i]);
    }
    std::vector<TBytes> ReadFiles() const
    {
        std::vector<TBytes> files;
        for (size_t i = 0; i < CUserLogoChunk::FILE_COUNT; ++i)
            files.push_back(ReadAll(m_Logo.GetFilePath(i)));
        return files;
    }
    // Copies the bytes, because the buffer is freed when this method returns.
    TBytes SaveChunk()
    {
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> buffer = SaveChunkObjectToMemory(m_Logo, size);
        return TBytes(buffer.get(), buffer.get() + size);
    }
    // Loading has its effect on disk: it replaces the files that m_Logo points to.
    void LoadChunk(const TBytes& bytes) { LoadChunkObjectFromMemory(bytes.data(), uint32_t(bytes.size()), m_Logo); }

    std::filesystem::path m_Folder;
    CUserLogoChunk m_Logo;
    std::vector<TBytes> m_Files;
};

TEST_F(UserLogoChunkTest, TheTenFilesTravelInTheirOrderAndReplaceTheMachinesFiles)
{
    const TBytes chunk = SaveChunk();
    // Begin tag, version 0, then length and bytes of each file, end tag.
    size_t expected = 8 + 4;
    // An empty file still costs its 4 length bytes; one of four words costs 4 + 36 = 40.
    for (const TBytes& f : m_Files)
        expected += 4 + f.size();
    ASSERT_EQ(chunk.size(), expected);
    EXPECT_EQ(chunk[0] | chunk[1] << 8 | chunk[2] << 16 | uint32_t(chunk[3]) << 24, 0x2E642B9Cu);
    EXPECT_EQ(chunk[4] | chunk[5] << 8 | chunk[6] << 16 | chunk[7] << 24, 0);
    const size_t firstLength = 8;
    // Comparing one byte is enough, since the length of 36 fits into the lowest one.
    EXPECT_EQ(chunk[firstLength], m_Files[0].size());
    EXPECT_EQ(TBytes(chunk.end() - 4, chunk.end()), TBytes({0x9D, 0x2B, 0x64, 0x2D}));

    // Another machine's logo, whatever it held, is replaced.
    std::vector<TBytes> other(CUserLogoChunk::FILE_COUNT, GraphicsFile(99, {1, 2, 3, 4, 5}));
    // These files are 40 bytes long, more than the saved ones, so the load must also cut off the
    // old tail and empty file 4. Their header value of 99 does not matter, as the check is on the
    // chunk and not on what it replaces.
    WriteFiles(other);
    LoadChunk(chunk);
    EXPECT_EQ(ReadFiles(), m_Files);
    EXPECT_TRUE(ReadAll(m_Logo.GetFilePath(4)).empty());
}

TEST_F(UserLogoChunkTest, ADamagedChunkLeavesEveryLogoFileUntouched)
{
    const TBytes good = SaveChunk();
    std::vector<TBytes> damaged;
    TBytes wrongBegin = good;
    wrongBegin[0] ^= 1;
    damaged.push_back(wrongBegin);
    TBytes version = good;
    version[4] = 1;
    damaged.push_back(version);
    TBytes wrongEnd = good;
    wrongEnd.back() ^= 1;
    damaged.push_back(wrongEnd);
    // Five bytes are the 4-byte end tag and the last byte of the final file.
    damaged.push_back(TBytes(good.begin(), good.end() - 5));  // cut in the last file
    TBytes huge = good;
    // Offset 8 holds the length of the first file, after the begin tag and the version.
    Put32(huge, 8, CUserLogoChunk::MAX_FILE_LENGTH + 1);
    damaged.push_back(huge);
    TBytes beyond = good;
    Put32(beyond, 8, uint32_t(good.size()));  // longer than what is left
    damaged.push_back(beyond);
    // Logos that fail the graphics check: another header value in one file,
    // a group entry past the graphics data, a file shorter than a header.
    for (const auto& change : std::vector<std::pair<size_t, TBytes>>{
             {5, GraphicsFile(13, {1, 2, 3, 4})}, {1, GraphicsFile(12, {20, 36000})}, {3, TBytes(19, 0)}})
    {
        // Saving accepts these files as they are; the graphics check happens on loading. The
        // 19-byte file is one byte short of a header.
        std::vector<TBytes> files = m_Files;
        files[change.first] = change.second;
        WriteFiles(files);
        damaged.push_back(SaveChunk());
        WriteFiles(m_Files);
    }

    // Differs from every file in the chunks, so a single file written before the failure would
    // show. With the wrong end tag all files in the chunk are good, which means nothing may be
    // written until the end tag has been read.
    std::vector<TBytes> machine(CUserLogoChunk::FILE_COUNT, GraphicsFile(77, {9, 9}));
    WriteFiles(machine);
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        EXPECT_THROW(LoadChunk(damaged[i]), CKZInvalidMapException) << "case " << i;
        EXPECT_EQ(ReadFiles(), machine) << "case " << i;
    }
    // The same object still loads a good chunk after all the failures, so they leave nothing
    // behind in it.
    LoadChunk(good);
    EXPECT_EQ(ReadFiles(), m_Files);
}

TEST_F(UserLogoChunkTest, AMissingLogoFileFailsTheSave)
{
    // A missing file is not treated like the empty file 4, which saves without complaint.
    std::filesystem::remove(m_Logo.GetFilePath(7));
    EXPECT_THROW(SaveChunk(), CVHFileException);
}
// The installation's own logo passes the check that a loaded logo must pass.
TEST_F(UserLogoChunkTest, TheBundledDefaultLogoTravelsThroughTheChunk)
{
    // Only read from: the load below goes through m_Logo into the temporary folder.
    CUserLogoChunk bundled(KS_GAME_DIR);
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> buffer = SaveChunkObjectToMemory(bundled, size);
    LoadChunk(TBytes(buffer.get(), buffer.get() + size));
    for (size_t i = 0; i < CUserLogoChunk::FILE_COUNT; ++i)
    {
        const TBytes file = ReadAll(m_Logo.GetFilePath(i));
        EXPECT_EQ(file, ReadAll(bundled.GetFilePath(i))) << i;
        // A header and at least one 32-bit value. Equality alone would also hold for two empty
        // reads.
        EXPECT_GE(file.size(), 24u) << i;
    }
}
}  // namespace
