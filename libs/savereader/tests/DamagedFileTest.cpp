// Damaged copies of a real saved game: each ends its open with its error
// code, in bounded time, and leaves the library closed; the damage a saved
// game may carry without losing its description is answered as the game's
// own reader reads it.
#include "libs/savereader/tests/LedgerlyLoader.h"
#include "libs/savereader/tests/SavedGames.h"

#include <functional>

namespace
{
using namespace SavedGames;

// Repeats the reader's WORK_BUFFER_SIZE. Packed and unpacked length are each tested against it
// with "greater than", so 102,152 is accepted and 102,153 ends in error 4.
constexpr uint32_t WORK_BUFFER = 102152;
// Offsets in a decrypted chunk header of 24 bytes: the type is at 0, the packed length at 4 and
// the unpacked length at 8.
constexpr uint32_t PACKED_AT = 4;
constexpr uint32_t UNPACKED_AT = 8;

// Built once, on first use, and shared by all cases. It is handed out const, so a case has to
// change a copy.
const SLayout& Small()
{
    static const SLayout s_Layout(ReadFile(SavePath(SavedByProgram("TestSmall"))));
    return s_Layout;
}

// The eight-player game, for the case that needs a named player in a slot behind the changed one.
const SLayout& Eight()
{
    static const SLayout s_Layout(ReadFile(SavePath(SavedByProgram("Varied512"))));
    return s_Layout;
}

// The length must not exceed the size of bytes, because the end iterator is formed without a
// check.
TBytes Cut(const TBytes& bytes, size_t length) { return TBytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(length)); }

// Takes the bytes by value, so the caller's copy stays as it was. It suits only words stored in
// the clear; the reader runs chunk headers through the cipher, so a plain value written there
// would come out as another one.
TBytes WithWord(TBytes bytes, size_t at, uint32_t value)
{
    LittleEndian::Store32(bytes.data() + at, value);
    return bytes;
}

// The position of the stub's section entry name in the image.
size_t SectionNameAt(const TBytes& bytes)
{
    static const char NAME[8] = {'q', 'o', 'r', 'm', 'a', 'p', 0, 0};
    // Searches the first 4096 bytes only, so the image must be at least that long. All eight bytes
    // have to match, the two padding zeros included.
    const auto found = std::search(bytes.begin(), bytes.begin() + 4096, NAME, NAME + 8);
    EXPECT_NE(found, bytes.begin() + 4096);
    return size_t(found - bytes.begin());
}

TBytes WithoutSection(TBytes bytes)
{
    // Index 5 is the last letter of the name, so the entry stays in the table but no longer
    // matches. The reader then takes the section's offset as 0 and reads the container's start
    // from the first four bytes of the file.
    bytes[SectionNameAt(bytes) + 5] = 'q';
    return bytes;
}

// Changes the record in its unpacked form and wraps it into a file again, so that the damage gets
// through the container checks and reaches ParseSaveGameRecord. The exception is a record too long
// for the work buffer, which is refused before that.
TBytes RecordWith(const std::function<void(TBytes&)>& change, const SLayout& layout = Small())
{
    TBytes record = layout.Record();
    change(record);
    return layout.WithRecord(record);
}

// A closed library answers status 10 with 0 or an empty string. Slot 0 is asked because a slot
// outside 0..7 would give 11 whether or not a game is open.
void ExpectClosed(const std::string& what)
{
    const CLedgerly::SAnswers a = CLedgerly::Get().Ask();
    EXPECT_EQ(a.m_iPlayersStatus, 10) << what;
    EXPECT_EQ(a.m_iPlayers, 0) << what;
    EXPECT_EQ(a.m_iMapNameStatus, 10) << what;
    EXPECT_TRUE(a.m_MapName.empty()) << what;
    EXPECT_EQ(a.m_aiNameStatus[0], 10) << what;
    EXPECT_EQ(a.m_iChecksumStatus, 10) << what;
}

class LedgerlyDamage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CLedgerly::Get().IsLoaded()) << ::dlerror();
        // The layouts the cases are made from hold what the game wrote.
        const TBytes record = Small().Record();
        // The cases edit the record at fixed offsets. If the length, the version or the last
        // marker were not where RecordLayout puts them, an edit would hit another field and its
        // case would prove nothing.
        ASSERT_EQ(record.size(), RecordLayout::LENGTH);
        ASSERT_EQ(LittleEndian::Load32(record.data() + RecordLayout::VERSION), 7u);
        ASSERT_EQ(LittleEndian::Load32(record.data() + RecordLayout::MARKERS[7]), 0x1D642B9Eu);
        // The last slot must be present even in this two-player game, because the offsets count on
        // slots of equal size. The parser takes 85 bytes for a present slot (4 + 4 + 64 + 13) but
        // only 4 for any other, so one absent slot would move everything behind it by 81 bytes.
        ASSERT_EQ(LittleEndian::Load32(record.data() + RecordLayout::SLOTS + 7 * RecordLayout::SLOT_BYTES), 1u);
    }
    void TearDown() override { CLedgerly::Get().Close(); }
};
}  // namespace

TEST_F(LedgerlyDamage, EachDamageEndsInItsErrorAndLeavesTheLibraryClosed)
{
    const SLayout& s = Small();
    const TBytes& b = s.m_Bytes;
    const uint32_t size = uint32_t(b.size());
    // Offset 60 of the image holds the position of the PE header. For a 32-bit image the section
    // table follows 248 bytes later (4 + 20 + 224), and 20 more bytes end halfway through its
    // first entry of 40.
    const uint32_t pe = LittleEndian::Load32(b.data() + 60);
    struct SCase
    {
        std::string m_What;
        TBytes m_Bytes;
        int32_t m_iError;
    };
    // The codes follow the order of the walk. With no section found, the word at offset 0 serves
    // as the container's start; the image's signature read as a number lies past the end, so the
    // file header comes up short: 4. A chunk header not read whole gives 3, while a payload beyond
    // the end or a wrong unpacked length gives 4. Type 131 is skipped like any other chunk, so the
    // next header is looked for at the end of the file: 3. Only a payload that unpacks properly
    // can reach the record checks and give 8.
    std::vector<SCase> cases = {
        {"image signature changed", WithWord(b, 0, 0x00905A58), 4},
        {"image header's offset past the end", WithWord(b, 60, size + 100), 4},
        {"image header's offset at 2^32 - 1", WithWord(b, 60, 0xFFFFFFFF), 4},
        {"section table cut short", Cut(b, pe + 248 + 20), 4},
        {"no section: read from offset 0, whose word lies past the end", WithoutSection(b), 4},
        {"container start at the end of the file", WithWord(b, s.m_uSection, size), 4},
        {"container start at 2^32 - 1", WithWord(b, s.m_uSection, 0xFFFFFFFF), 4},
        {"container start inside the stub", WithWord(b, s.m_uSection, 0), 4},
        {"file type 30", WithWord(b, s.m_uContainer + 4, 30), 4},
        {"cut before the container", Cut(b, s.m_uContainer), 4},
        {"cut inside the container's header", Cut(b, s.m_uContainer + 4), 4},
        {"cut before the first chunk header", Cut(b, s.m_uDescription), 3},
        {"cut inside the first chunk header", Cut(b, s.m_uDescription + 12), 3},
        {"cut after the description's header", Cut(b, s.PayloadStart()), 4},
        {"cut inside the description's payload", Cut(b, s.PayloadStart() + s.m_uPacked / 2), 4},
        {"cut one byte before the payload ends", Cut(b, s.PayloadStart() + s.m_uPacked - 1), 4},
        {"packed length past the end", s.WithHeaderWord(PACKED_AT, size), 4},
        {"packed length of 102,153", s.WithHeaderWord(PACKED_AT, WORK_BUFFER + 1), 4},
        {"packed length of 2^32 - 1", s.WithHeaderWord(PACKED_AT, 0xFFFFFFFF), 4},
        {"unpacked length of 102,153", s.WithHeaderWord(UNPACKED_AT, WORK_BUFFER + 1), 4},
        {"unpacked length of 2^32 - 1", s.WithHeaderWord(UNPACKED_AT, 0xFFFFFFFF), 4},
        {"unpacked length one more than the payload gives", s.WithHeaderWord(UNPACKED_AT, s.m_uUnpacked + 1), 4},
        {"unpacked length one less than the payload gives", s.WithHeaderWord(UNPACKED_AT, s.m_uUnpacked - 1), 4},
        {"the chain of chunks ends at the end of the file without a description", s.WithRecord(s.Record(), 131), 3},
        {"a record one byte longer than the work buffer", RecordWith([](TBytes& r) { r.resize(WORK_BUFFER + 1, 0); }), 4},
        {"record version 6", RecordWith([](TBytes& r) { LittleEndian::Store32(r.data() + RecordLayout::VERSION, 6); }), 8},
        {"record cut before its last byte", RecordWith([](TBytes& r) { r.pop_back(); }), 8},
        {"record of one byte", RecordWith([](TBytes& r) { r.resize(1); }), 8},
        {"empty record", RecordWith([](TBytes& r) { r.clear(); }), 8},
    };
    // One flipped bit is enough, since a marker is compared as a whole word: 0x2D642B9B becomes
    // 0x2D642B9A.
    for (const size_t at : RecordLayout::MARKERS)
        cases.push_back({"guard marker at " + std::to_string(at) + " changed",
                         RecordWith([at](TBytes& r) { r[at] ^= 0x01; }), 8});
    // A chunk the walk skips, before the description: its header cut, or its
    // payload reaching past the end.
    const TBytes before = s.WithChunkBefore(200, TBytes(5000, 7));
    // The inserted chunk starts where the description's header stood in the unchanged file, so the
    // old offset now points at the new chunk's header.
    const uint32_t skipped = s.m_uDescription;
    // Only 10 of the 24 header bytes are left, which is a failed header read: 3. In the next case
    // the header is whole but 10 payload bytes remain, fewer than its packed length: 4.
    cases.push_back({"cut inside a skipped chunk's header", Cut(before, skipped + 10), 3});
    cases.push_back({"cut inside a skipped chunk's payload", Cut(before, skipped + 24 + 10), 4});
    cases.push_back({"a skipped chunk's packed length past the end", Cut(before, size_t(skipped) + 24 + 4), 4});
    {
        TBytes huge = before;
        uint8_t* header = huge.data() + skipped;
        // The same pass decrypts and encrypts. Each pass needs a fresh cipher object so that both
        // start from the same state; the length is changed in between, while the header is in the
        // clear.
        CLfsrCipher().Process(header, 24);
        LittleEndian::Store32(header + 4, 0xFFFFFFFF);
        CLfsrCipher().Process(header, 24);
        cases.push_back({"a skipped chunk's packed length of 2^32 - 1", huge, 4});
    }

    const CLedgerly& lib = CLedgerly::Get();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const SCase& c = cases[i];
        // A good file first: the damaged one must close what it left.
        ASSERT_EQ(lib.Open(SavePath(SavedByProgram("TestSmall")).string()), 0);
        // The index in the name gives each case a file of its own.
        EXPECT_EQ(lib.Open(WriteFile("Damaged" + std::to_string(i) + ".exe", c.m_Bytes)), c.m_iError) << c.m_What;
        ExpectClosed(c.m_What);
    }
}

TEST_F(LedgerlyDamage, AcceptedEditsAreAnsweredAsTheGameReadsThem)
{
    struct SCase
    {
        std::string m_What;
        TBytes m_Bytes;
        std::function<void(const CLedgerly::SAnswers&)> m_Check;
        // The game's loader takes a file without the section for a plain
        // container at offset 0, where this library reads the container's
        // start: such a file has no reading by the game to compare with.
        bool m_bGameReads = true;
    };
    using RecordLayout::SLOT_BYTES;
    using RecordLayout::SLOTS;
    // Read from the unchanged file, as the value the edited one must still give. The slot index
    // counts from 0, so this is the fifth slot. The lambda uses EXPECT because an ASSERT returns
    // without a value and would not compile in it.
    const std::u16string fourth = [] {
        CGameChunkGeneral record;
        EXPECT_TRUE(ReadByGame(SavedByProgram("Varied512"), record));
        return PlayerName(record.m_Players[4]);
    }();
    const TBytes noSection = WithoutSection(Small().m_Bytes);
    // Each case pairs a file that must open with a check of what the edit affects. In the first,
    // the container's start is written over the image's first four bytes, where the reader looks
    // once the section is not found. The record that fills the buffer has bytes behind its last
    // marker; the parser stops at that marker and ignores them.
    const SCase cases[] = {
        {"no section, the container's start at offset 0", WithWord(noSection, 0, Small().m_uContainer),
         [](const CLedgerly::SAnswers& a) { EXPECT_EQ(a.m_iPlayers, 2); }, false},
        {"a present flag of 2 between slots of flag 1", RecordWith([](TBytes& r) {
             // Slot 3 keeps only its flag: nothing follows it.
             const size_t slot = SLOTS + 3 * SLOT_BYTES;
             // Any flag but 1 makes the parser leave the slot after these four bytes. The rest of
             // the slot has to be erased, or slot 4 would be read from the middle of slot 3.
             LittleEndian::Store32(r.data() + slot, 2);
             r.erase(r.begin() + std::ptrdiff_t(slot + 4), r.begin() + std::ptrdiff_t(slot + SLOT_BYTES));
         }, Eight()),
         [&fourth](const CLedgerly::SAnswers& a) {
             EXPECT_TRUE(a.m_Names[3].empty());
             EXPECT_EQ(a.m_aiNameStatus[3], 0);
             // The slot behind the short one still has its own name, which shows that the parser
             // moved on by exactly the four bytes of the flag.
             EXPECT_EQ(a.m_Names[4], fourth);
             EXPECT_FALSE(fourth.empty());
         }},
        {"names without their terminator", RecordWith([](TBytes& r) {
             std::fill_n(r.begin() + RecordLayout::MAP_NAME, RecordLayout::MAP_NAME_BYTES, uint8_t('M'));
             for (size_t i = 0; i < RecordLayout::SLOT_NAME_BYTES; i += 2)
             {
                 r[SLOTS + RecordLayout::SLOT_NAME + i] = 'N';
                 // A high byte other than zero shows that names are read as 16-bit characters, low
                 // byte first: 0x4E and 0x01 give 0x014E.
                 r[SLOTS + RecordLayout::SLOT_NAME + i + 1] = 0x01;
             }
         }),
         [](const CLedgerly::SAnswers& a) {
             // The field is filled with 256 letters, and the parser sets the last byte to zero,
             // leaving 255. Of a player name it copies 31 of the 32 characters, and the last stays
             // zero.
             EXPECT_EQ(a.m_MapName, std::u16string(255, u'M'));
             EXPECT_EQ(a.m_Names[0], std::u16string(31, u'\u014E'));
         }},
        {"a record filling the work buffer", RecordWith([](TBytes& r) { r.resize(WORK_BUFFER, 0xEE); }),
         [](const CLedgerly::SAnswers& a) { EXPECT_EQ(a.m_iPlayers, 2); }},
        {"a chunk before the description", Small().WithChunkBefore(200, TBytes(5000, 7)),
         [](const CLedgerly::SAnswers& a) { EXPECT_EQ(a.m_iPlayers, 2); }},
    };
    const CLedgerly& lib = CLedgerly::Get();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.m_What);
        const std::string name = "Edited" + std::to_string(i) + ".exe";
        WriteFile(name, c.m_Bytes);
        // The eight-player game first: nothing of it may be left.
        ASSERT_EQ(lib.Open(SavePath(SavedByProgram("Varied512")).string()), 0);
        ASSERT_EQ(lib.Open(SavePath(name).string()), 0);
        const CLedgerly::SAnswers a = lib.Ask();
        c.m_Check(a);
        if (!c.m_bGameReads)
        {
            // The comma opens the unedited game before asking it. The answers of the edited file
            // were taken earlier, so replacing the open game does not affect them.
            const CLedgerly::SAnswers original = (lib.Open(SavePath(SavedByProgram("TestSmall")).string()), lib.Ask());
            EXPECT_EQ(a.m_MapName, original.m_MapName);
            EXPECT_EQ(a.m_Names[1], original.m_Names[1]);
            EXPECT_EQ(a.m_iChecksum, original.m_iChecksum);
            // ReadByGame would take this file for a plain container at offset 0, so the comparison
            // below is left out.
            continue;
        }
        CGameChunkGeneral record;
        ASSERT_TRUE(ReadByGame(name, record));
        EXPECT_EQ(a.m_MapName, MapName(record));
        EXPECT_EQ(a.m_iPlayers, int32_t(record.m_uPlayerCount));
        // All eight slots are compared, so a name left over from the eight-player game opened
        // before would show in a slot this file leaves empty.
        for (size_t slot = 0; slot < 8; ++slot)
            EXPECT_EQ(a.m_Names[slot], PlayerName(record.m_Players[slot])) << slot;
        EXPECT_EQ(a.m_iChecksum, int32_t(record.m_uChecksum));
        EXPECT_EQ(a.m_iClan, record.m_byClanGame);
        EXPECT_EQ(a.m_iGameMode, record.m_byGameMode);
    }
}
