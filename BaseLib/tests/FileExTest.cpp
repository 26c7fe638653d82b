/*
 * Opens the same few files as loose disk files, archive members and in-memory images, and checks
 * what reads, seeks, writes and failed opens give in each form. The fixture fills a folder with
 * test.lib and a data directory and mounts the archive in the shared manager. Failed opens and
 * reads surface as exceptions, so tests wrap the action in CauseOf and compare the cause number.
 * The last two tests use no fixture: they check flag values against mode texts and access bits,
 * and the trace warnings for doubtful modes.
 */
#include "ArchiveTestWriter.h"
#include "TraceCapture.h"

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/FileEx.h"
#include "BaseLib/OpenFileTable.h"

#include "libs/support/VHFileException.h"
#include "libs/support/Tallowkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>

namespace
{
const std::string MEMBER_TEXT = "member text of twenty-six";
const std::string PACKED_TEXT = std::string(200, 'p') + " packed";

// Runs in a folder of its own with one archive mounted in the program's
// archive manager.
class FileExTest : public ::testing::Test
{
protected:
    // The folder member is built before this body runs, so the relative names below land in the
    // test's own folder. At the end the destructor body unmounts the archive before that folder is
    // destroyed.
    FileExTest() : folder("fileex")
    {
        WriteTestFile("test.lib", MakeTestArchive({{"Data", "Member.txt", MEMBER_TEXT},
                                                   {"Data", "Packed.bin", PACKED_TEXT, true, true},
                                                   {"Data", "Both.txt", "from the archive"}})
                                      .vecBytes);
        std::filesystem::create_directories("data");
        WriteTestFile("data/both.TXT", std::string("from the disk"));
        WriteTestFile("data/Twelve.bin", std::string("0123456789AB"));
        CArchiveManager::GetInstance().MountArchive("test.lib", 0);
    }
    ~FileExTest() override { CArchiveManager::GetInstance().UnmountAll(); }

    // Turns a CVHFileException into its cause number; -1 means nothing was thrown. Other exception
    // types pass through and fail the test. psName is written only when the exception is caught.
    static int CauseOf(const std::function<void()>& action, std::string* psName = nullptr)
    {
        try
        {
            action();
        }
        catch (const CVHFileException& e)
        {
            if (psName)
                *psName = e.FileName();
            return e.Cause();
        }
        return -1;
    }

    CTestFolder folder;
};

TEST_F(FileExTest, LooseFileWinsAndMissingPathThrowsCause2WithThePath)
{
    CFileEx file("Data\\Both.txt", FILE_MODE_READ | FILE_MODE_BINARY, 0);
    EXPECT_FALSE(file.IsArchiveMember());
    char acText[32] = {};
    EXPECT_EQ(file.Read(acText, 1, sizeof(acText), __FILE__, __LINE__), 13u);
    EXPECT_STREQ(acText, "from the disk");

    std::string sName;
    EXPECT_EQ(CauseOf([] { CFileEx missing("Data\\Nowhere.txt", FILE_MODE_READ | FILE_MODE_BINARY, 0); }, &sName), 2);
    EXPECT_EQ(sName, "Data\\Nowhere.txt");
    // 6 is the number for read plus binary, and the last argument 1 asks for an in-memory image; a
    // missing path gives the same cause there.
    EXPECT_EQ(CauseOf([] { CFileEx missing("Data\\Nowhere.txt", 6, 1); }, &sName), 2);
    EXPECT_EQ(CauseOf([] { CFile missing("Data\\Nowhere.txt", FILE_MODE_READ); }), 2);
}

TEST_F(FileExTest, MemberReadsToItsEndAndRefusesWrites)
{
    CFileEx file("data\\member.TXT", FILE_MODE_READ | FILE_MODE_BINARY, 0);
    ASSERT_TRUE(file.IsArchiveMember());
    EXPECT_EQ(file.GetSize(), static_cast<int32_t>(MEMBER_TEXT.size()));
    std::string s(MEMBER_TEXT.size(), '\0');
    EXPECT_EQ(file.Read(s.data(), 1, s.size(), __FILE__, __LINE__), s.size());
    EXPECT_EQ(s, MEMBER_TEXT);
    EXPECT_EQ(file.Read(s.data(), 1, 1, __FILE__, __LINE__), 0u) << "a read at the end gives 0";
    EXPECT_EQ(file.Write("x", 1, 1, __FILE__, __LINE__), 0u);
    // For this member Seek returns the new position, here 25, while the image and disk file tests
    // expect 0 on success.
    EXPECT_EQ(file.Seek(0, SEEK_END, __FILE__, __LINE__), static_cast<int>(MEMBER_TEXT.size()));
    EXPECT_EQ(file.Close(__FILE__, __LINE__), 0);
    EXPECT_EQ(file.Close(__FILE__, __LINE__), 0) << "a second close is harmless";
}

TEST_F(FileExTest, ReadOfAPackedMemberPastItsEndThrowsCause3)
{
    CFileEx file("Data\\Packed.bin", FILE_MODE_READ | FILE_MODE_BINARY, 0);
    std::vector<char> vec(PACKED_TEXT.size() + 10);
    // Asking for 217 of 207 bytes fails as a whole instead of being cut short as for a plain
    // member. The position does not move, so the exact-size read that follows still starts at byte
    // 0.
    EXPECT_EQ(CauseOf([&] { file.Read(vec.data(), 1, vec.size(), __FILE__, __LINE__); }), 3);
    EXPECT_EQ(file.Read(vec.data(), 1, PACKED_TEXT.size(), __FILE__, __LINE__), PACKED_TEXT.size());
    EXPECT_EQ(std::string(vec.data(), PACKED_TEXT.size()), PACKED_TEXT);
}

TEST_F(FileExTest, ByteCountsBeyond32BitsDoNotWrapAround)
{
    std::vector<char> vec(64);
    // 2 * 0x80000002 is 4 in 32 bits: the read must not claim 0x80000002 items.
    CFileEx member("Data\\Member.txt", FILE_MODE_READ | FILE_MODE_BINARY, 0);
    // The true request is 0x100000004 bytes, so the data sets the limit: 25 / 2 = 12 items from
    // the member and 12 / 2 = 6 from the image below.
    EXPECT_EQ(member.Read(vec.data(), 2, 0x80000002u, __FILE__, __LINE__), MEMBER_TEXT.size() / 2);
    CFileEx image("data\\Twelve.bin", FILE_MODE_READ | FILE_MODE_BINARY, 1);
    EXPECT_EQ(image.Read(vec.data(), 2, 0x80000002u, __FILE__, __LINE__), 6u);
    CFileEx packed("Data\\Packed.bin", FILE_MODE_READ | FILE_MODE_BINARY, 0);
    // A packed member throws instead of cutting, so a count wrapped to 4 bytes would show here as
    // -1, no exception.
    EXPECT_EQ(CauseOf([&] { packed.Read(vec.data(), 2, 0x80000002u, __FILE__, __LINE__); }), 3);
}

TEST_F(FileExTest, ImageReadsAreCutAtTheEnd)
{
    CFileEx image;
    ASSERT_TRUE(image.OpenImage("Data\\twelve.bin", __FILE__, __LINE__));
    ASSERT_NE(image.GetImageData(), nullptr);
    int32_t aiValues[10] = {};
    EXPECT_EQ(image.Read(aiValues, 4, 10, __FILE__, __LINE__), 3u);
    EXPECT_EQ(std::memcmp(aiValues, "0123456789AB", 12), 0);
    EXPECT_EQ(image.Read(aiValues, 4, 1, __FILE__, __LINE__), 0u) << "the position stays at the end";
    EXPECT_EQ(image.Write("x", 1, 1, __FILE__, __LINE__), 0u);
    EXPECT_EQ(image.Close(__FILE__, __LINE__), 0);
    EXPECT_EQ(image.GetImageData(), nullptr);
}

TEST_F(FileExTest, ImageSeeks)
{
    // The rows share one position, so their order matters: each one-byte read moves it on for the
    // next row. After '3' is read the position is 4, so the refused seek of -100 is followed by
    // '4'. Offsets from the end count from the last byte, index 11, so -13 would reach -2.
    CFileEx image("Data\\Twelve.bin", 6, 1);
    char c = 0;
    struct
    {
        int32_t iOffset;
        int iOrigin;
        int iResult;
        char cThen; // the byte read after the seek, 0 for none
    } const cases[] = {
        {0, SEEK_END, 0, 'B'},    // offset 0 from the end is the last byte
        {12, SEEK_SET, 1, 0},     // exactly the size from the start is refused, position kept
        {3, SEEK_SET, 0, '3'},
        {-100, SEEK_CUR, 1, '4'}, // before the start: refused, position kept
        {-13, SEEK_END, 1, '5'},  // before the start from the end: refused, position kept
        {-3, SEEK_CUR, 0, '3'},
        {7, SEEK_SET, 0, '7'},
        {4, 7, 1, '8'},           // unknown origin
    };
    for (const auto& t : cases)
    {
        EXPECT_EQ(image.Seek(t.iOffset, t.iOrigin, __FILE__, __LINE__), t.iResult) << t.iOffset << "/" << t.iOrigin;
        if (t.cThen)
        {
            ASSERT_EQ(image.Read(&c, 1, 1, __FILE__, __LINE__), 1u);
            EXPECT_EQ(c, t.cThen) << t.iOffset << "/" << t.iOrigin;
        }
    }
}

TEST_F(FileExTest, PackedMemberImageIsUnpacked)
{
    CFileEx image("Data\\Packed.bin", 6, 1);
    ASSERT_TRUE(image.IsImage());
    EXPECT_EQ(image.GetSize(), static_cast<int32_t>(PACKED_TEXT.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.GetImageData()), PACKED_TEXT.size()), PACKED_TEXT);
    CFileEx plain("Data\\Member.txt", 6, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.GetImageData()), MEMBER_TEXT.size()), MEMBER_TEXT);
}

TEST_F(FileExTest, WriteModeNeverFallsBackToAMember)
{
    // Without the folder on disk no write can create Data\Member.txt; the
    // read-only member of that path must not be opened in its place.
    std::filesystem::remove_all("data");
    const int aiModes[] = {FILE_MODE_WRITE | FILE_MODE_BINARY, FILE_MODE_READ | FILE_MODE_UPDATE | FILE_MODE_BINARY,
                           FILE_MODE_APPEND | FILE_MODE_BINARY, FILE_MODE_READ | FILE_MODE_WRITE};
    for (int iMode : aiModes)
        EXPECT_EQ(CauseOf([&] { CFileEx file("Data\\Member.txt", iMode, 0); }), 2) << iMode;
    // The archive lies outside the removed folder and is still mounted, so a pure read of the same
    // path succeeds; the failures above came from the modes.
    CFileEx reading("Data\\Member.txt", FILE_MODE_READ | FILE_MODE_BINARY, 0);
    EXPECT_TRUE(reading.IsArchiveMember());
}

TEST_F(FileExTest, OpenFileTableHolds128RecordsAndCloseFreesOne)
{
    const int iBefore = GetOpenFileCount();
    EXPECT_GE(iBefore, 3) << "the standard streams are recorded";
    std::vector<std::unique_ptr<CFile>> vecFiles;
    // Records already in use count against the table, so the loop fills just the remaining ones
    // rather than opening a fixed number.
    for (int i = iBefore; i < OPEN_FILE_TABLE_SIZE; ++i)
        vecFiles.push_back(std::make_unique<CFile>("data\\twelve.bin", FILE_MODE_READ | FILE_MODE_BINARY));
    EXPECT_EQ(GetOpenFileCount(), OPEN_FILE_TABLE_SIZE);
    EXPECT_EQ(CauseOf([] { CFile one("data\\twelve.bin", FILE_MODE_READ | FILE_MODE_BINARY); }), 1);
    EXPECT_EQ(vecFiles.back()->Close(__FILE__, __LINE__), 0);
    EXPECT_EQ(vecFiles.back()->Close(__FILE__, __LINE__), 0) << "closing a closed file gives 0";
    CFile again("data\\twelve.bin", FILE_MODE_READ | FILE_MODE_BINARY);
    EXPECT_TRUE(again.IsOpen());
    EXPECT_EQ(again.GetSize(), 12);
    // The vector still holds the file closed by hand; the final count shows that its destructor
    // does not free a second record.
    vecFiles.clear();
    again.Close(__FILE__, __LINE__);
    EXPECT_EQ(GetOpenFileCount(), iBefore);
}

TEST_F(FileExTest, DiskFileWritesReadsAndSeeks)
{
    {
        // No Close is called here: leaving the scope destroys the file, and the size check below
        // relies on the bytes having reached the disk by then.
        CFileEx out("Data\\Written.bin", FILE_MODE_WRITE | FILE_MODE_BINARY, 0);
        EXPECT_FALSE(out.IsText());
        EXPECT_EQ(out.Write("abcdef", 2, 3, __FILE__, __LINE__), 3u);
    }
    CFile in("DATA\\written.BIN", FILE_MODE_READ | FILE_MODE_TEXT);
    EXPECT_TRUE(in.IsText());
    EXPECT_EQ(in.GetSize(), 6);
    EXPECT_EQ(in.Seek(2, SEEK_SET, __FILE__, __LINE__), 0);
    EXPECT_EQ(in.Tell(__FILE__, __LINE__), 2);
    char acText[8] = {};
    // From position 2 of 6 bytes only 4 remain of the 8 asked for. Running into the end sets the
    // end-of-file state but not the error state.
    EXPECT_EQ(in.Read(acText, 1, sizeof(acText)), 4u);
    EXPECT_STREQ(acText, "cdef");
    EXPECT_TRUE(in.IsEof());
    EXPECT_FALSE(in.IsError());
}

TEST(FileModeTest, FlagsBuildModeTextsInTheFixedOrder)
{
    // Flag values are sums: 4 gives r, 8 w, 32 a, 16 +, 2 b and 1 t, so 26 is 16 + 8 + 2 and
    // becomes w+b. The text is then turned back into access bits, where w+ grants read as well as
    // write.
    const struct
    {
        int iFlags;
        const char* pszMode;
        uint32_t uAccess;
    } cases[] = {
        {6, "rb", FILE_ACCESS_READ},
        {4, "r", FILE_ACCESS_READ},
        {5, "rt", FILE_ACCESS_READ},
        {9, "wt", FILE_ACCESS_WRITE},
        {10, "wb", FILE_ACCESS_WRITE},
        {26, "w+b", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_UPDATE},
        {34, "ab", FILE_ACCESS_WRITE | FILE_ACCESS_APPEND},
    };
    for (const auto& c : cases)
    {
        char acMode[16];
        EXPECT_STREQ(BuildFileModeText(c.iFlags, acMode), c.pszMode);
        EXPECT_EQ(CheckFileMode(c.pszMode), c.uAccess) << c.pszMode;
    }
    EXPECT_EQ(CheckFileMode("zz"), FILE_ACCESS_READ) << "an unknown mode gives read access";
}

// Each doubtful mode draws exactly one warning: a mode of its own warning
// list is not warned about a second time for matching a table entry only as
// a prefix.
TEST(FileModeTest, EachDoubtfulModeDrawsOneWarning)
{
    TallowkitEnableTraceLevel(2);
    const struct
    {
        const char* pszMode;
        size_t iWarnings;
    } cases[] = {{"rb", 0}, {"w+b", 0}, {"rw", 1}, {"aw", 1}, {"rbx", 1}, {"zz", 1}};
    for (const auto& c : cases)
    {
        const CTraceCapture trace;
        CheckFileMode(c.pszMode);
        std::istringstream lines(trace.GetText());
        const std::string sQuoted = std::string("\"") + c.pszMode + "\"";
        size_t iWarnings = 0;
        // The closing quote keeps a search for "rb" from matching a line about "rbx". The
        // comparison adds 1 or 0 per line, so a line naming the mode twice still counts once.
        for (std::string sLine; std::getline(lines, sLine);)
            iWarnings += sLine.find(sQuoted) != std::string::npos;
        EXPECT_EQ(iWarnings, c.iWarnings) << c.pszMode;
    }
}
} // namespace
