// The statuses of the queries, the null pointers they skip and the paths
// an open refuses.
#include "libs/savereader/tests/LedgerlyLoader.h"
#include "libs/savereader/tests/SavedGames.h"

#include <sys/stat.h>

#include <climits>

namespace
{
using namespace SavedGames;

// The library keeps its open game between calls, so each test ends with a close and the next one
// starts with nothing open.
class LedgerlyStatus : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CLedgerly::Get().IsLoaded()) << ::dlerror(); }
    void TearDown() override { CLedgerly::Get().Close(); }

    static std::string Game(const char* map) { return SavePath(SavedByProgram(map)).string(); }

    // Every query answers status 10, zero and empty.
    static void ExpectNothingOpen(const std::string& when)
    {
        const CLedgerly::SAnswers a = CLedgerly::Get().Ask();
        // Status 10 is what a query gives when no game is open. The numbers must also be 0, not
        // the -1 they held before the call, which proves the library wrote them.
        for (const int32_t status : {a.m_iMapNameStatus, a.m_iPlayersStatus, a.m_iMultiplayerStatus,
                                     a.m_iChecksumStatus, a.m_iDatabaseIdStatus, a.m_iGameModeStatus, a.m_iClanStatus})
            EXPECT_EQ(status, 10) << when;
        for (const int32_t value : {a.m_iPlayers, a.m_iMultiplayer, a.m_iChecksum, a.m_iDatabaseId, a.m_iGameMode, a.m_iClan})
            EXPECT_EQ(value, 0) << when;
        EXPECT_TRUE(a.m_MapName.empty()) << when;
        for (int32_t slot = 0; slot < CLedgerly::SLOTS; ++slot)
        {
            EXPECT_EQ(a.m_aiNameStatus[slot], 10) << when << " " << slot;
            EXPECT_TRUE(a.m_Names[slot].empty()) << when << " " << slot;
        }
    }
};
}  // namespace

TEST_F(LedgerlyStatus, NothingIsAnsweredBeforeAnOpenAfterACloseOrAfterAFailedOpen)
{
    const CLedgerly& lib = CLedgerly::Get();
    lib.Close();
    ExpectNothingOpen("before an open");
    ASSERT_EQ(lib.Open(Game("Varied512")), 0);
    EXPECT_EQ(lib.Ask().m_iPlayersStatus, 0);
    lib.Close();
    ExpectNothingOpen("after a close");
    ASSERT_EQ(lib.Open(Game("Varied512")), 0);
    // A game is open at this point, so the check after it shows that a failed open also drops the
    // game before it.
    EXPECT_EQ(lib.Open(SavePath("Missing.exe").string()), 5);
    ExpectNothingOpen("after a failed open");
}

TEST_F(LedgerlyStatus, SlotsOutsideZeroToSevenGiveStatus11OpenOrNot)
{
    const CLedgerly& lib = CLedgerly::Get();
    // The closed round comes first and relies on the previous test's TearDown, as nothing is
    // closed here.
    for (const bool open : {false, true})
    {
        if (open)
        {
            ASSERT_EQ(lib.Open(Game("Varied512")), 0);
        }
        // The two nearest slots outside the range, 8 and -1, and the extremes of the type. Status
        // 11 wins over status 10 when nothing is open.
        for (const int32_t slot : {8, -1, INT_MAX, INT_MIN})
        {
            int32_t status = -1;
            EXPECT_TRUE(lib.Name(slot, status).empty()) << slot;
            EXPECT_EQ(status, 11) << slot << (open ? " open" : " closed");
        }
        // Slot 7 is the last valid one, so it gives the ordinary answers: status 10 and no name
        // when closed, status 0 and a name when open.
        int32_t status = -1;
        EXPECT_EQ(lib.Name(7, status).empty(), !open);
        EXPECT_EQ(status, open ? 0 : 10);
    }
}

TEST_F(LedgerlyStatus, ANullOutPointerIsSkipped)
{
    const CLedgerly& lib = CLedgerly::Get();
    for (const bool open : {false, true})
    {
        if (open)
        {
            // No error pointer: the open still happens.
            lib.Close();
            int32_t players = 0, status = -1;
            const std::string path = Game("TwoIslands");
            const std::u16string wide(path.begin(), path.end());
            lib.OpenWithoutError(wide.c_str());
            // With no error pointer the open reports nothing, so its success is read from a query:
            // entry 0 is the number of players.
            lib.NumberQueries()[0].m_pQuery(&players, &status);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(players, 2);
        }
        const int32_t expected = open ? 0 : 10;
        for (const CLedgerly::SNumberQuery& q : lib.NumberQueries())
        {
            // -7 is neither an expected status nor the 0 of a closed library, so a value still at
            // -7 was never written.
            int32_t value = -7, status = -7;
            q.m_pQuery(nullptr, &status);
            EXPECT_EQ(status, expected) << q.m_pName;
            q.m_pQuery(&value, nullptr);
            // Holds in the closed round too, because a query without an open game still writes its
            // value.
            EXPECT_NE(value, -7) << q.m_pName;
            q.m_pQuery(nullptr, nullptr);
        }
        int32_t status = -7;
        lib.SaveGameName()(nullptr, &status);
        EXPECT_EQ(status, expected);
        status = -7;
        lib.NameOfPlayer()(0, nullptr, &status);
        EXPECT_EQ(status, expected);
        // Nothing can be checked here: a slot out of range with both pointers null only has to
        // return.
        lib.NameOfPlayer()(9, nullptr, nullptr);
        ksos::BSTR name = nullptr;
        lib.SaveGameName()(&name, nullptr);
        EXPECT_EQ(CLedgerly::Take(name).empty(), !open);
        name = nullptr;
        // Slot 1 is the second of the two players of TwoIslands, so it has a name once the game is
        // open.
        lib.NameOfPlayer()(1, &name, nullptr);
        EXPECT_EQ(CLedgerly::Take(name).empty(), !open);
    }
}

TEST_F(LedgerlyStatus, AGameOfTwoPlayersAfterOneOfEightAnswersOnlyItsOwnSlots)
{
    const CLedgerly& lib = CLedgerly::Get();
    ASSERT_EQ(lib.Open(Game("Varied512")), 0);
    // Fills all eight names first, so that a name left over in slots 2 to 7 would show after the
    // smaller game is opened.
    const CLedgerly::SAnswers eight = lib.Ask();
    ASSERT_EQ(eight.m_iPlayers, 8);
    ASSERT_FALSE(eight.m_Names[7].empty());
    ASSERT_EQ(lib.Open(Game("TestSmall")), 0);
    CGameChunkGeneral record;
    ASSERT_TRUE(ReadByGame(SavedByProgram("TestSmall"), record));
    const CLedgerly::SAnswers two = lib.Ask();
    EXPECT_EQ(two.m_iPlayers, 2);
    // Goes over all eight slots, not just the two players. The expected names come from the game's
    // own reader, and a slot without a player still answers status 0.
    for (size_t slot = 0; slot < 8; ++slot)
    {
        EXPECT_EQ(two.m_Names[slot], PlayerName(record.m_Players[slot])) << slot;
        EXPECT_EQ(two.m_aiNameStatus[slot], 0) << slot;
    }
    EXPECT_NE(two.m_MapName, eight.m_MapName);
}

TEST_F(LedgerlyStatus, PathsThatNameNoReadableSavedGameGiveError5)
{
    const CLedgerly& lib = CLedgerly::Get();
    const TBytes game = ReadFile(Game("TestSmall"));
    // The file a character past the code page would turn into.
    WriteFile("Wide?Name.exe", game);
    // If the open replaced U+0100 with a question mark, it would find the file just written and
    // succeed. The file exists so that this mistake cannot pass as a missing file.
    const std::string wideName = SavePath("Wide").string();
    std::u16string wide(wideName.begin(), wideName.end());
    wide += u"\u0100Name.exe";
    // A character of the code page names the file of that byte.
    WriteFile("Caf\xE9.exe", game);
    const std::string latin = SavePath("Caf").string();
    std::u16string cafe(latin.begin(), latin.end());
    cafe += u"\u00E9.exe";
    const std::string pipe = SavePath("Pipe.exe").string();
    ::unlink(pipe.c_str());
    // No process ever writes to the pipe, so an open for reading that waits for a writer would
    // hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    struct SCase
    {
        const char* m_pWhat;
        std::u16string m_Path;
        bool m_bNull;
        int32_t m_iError;
    };
    const auto Wide = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
    const SCase cases[] = {
        {"null path", u"", true, 5},
        {"empty path", u"", false, 5},
        {"missing file", Wide(SavePath("Missing.exe").string()), false, 5},
        {"a folder", Wide(Folder().Path().string()), false, 5},
        {"a pipe, which would block the open", Wide(pipe), false, 5},
        {"a character past the code page", wide, false, 5},
        {"a character of the code page", cafe, false, 0},
    };
    for (const SCase& c : cases)
    {
        // Each case starts with an eight player game open. A refused path must then give 0
        // players, and the one accepted path gives 2, as its file is a copy of TestSmall, so a
        // leftover 8 fails either way.
        ASSERT_EQ(lib.Open(Game("Varied512")), 0);
        EXPECT_EQ(lib.Open(c.m_bNull ? nullptr : c.m_Path.c_str()), c.m_iError) << c.m_pWhat;
        EXPECT_EQ(lib.Ask().m_iPlayers, c.m_iError == 0 ? 2 : 0) << c.m_pWhat;
    }
    ::unlink(pipe.c_str());
}
