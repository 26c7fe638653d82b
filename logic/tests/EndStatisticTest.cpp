/*
 * Checks the end-of-game statistics: a test registers players, EndAt fills a clock record and a
 * game description, points the two globals at them and captures into m_End, and the getters are
 * then compared with known values. Players and live statistics have to be set up before EndAt,
 * because the capture happens inside it. One m_End serves repeated captures within a test, which
 * is how leftovers of an earlier game are observed.
 */
#include "logic/EndStatistic.h"

#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GameType.h"
#include "logic/PlayerManager.h"
#include "logic/tests/TestPlayers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The clock record and game description of a game that is ending, on the
// game's own globals, put back afterwards with its players.
class EndStatisticTest : public ::testing::Test
{
protected:
    // The globals point at members of this fixture, so they are cleared before the fixture is
    // destroyed; otherwise they would dangle into the next test.
    void TearDown() override
    {
        g_pGameInfoRecord = nullptr;
        g_pGameType = nullptr;
        ClearTestPlayers();
    }

    // Ends the game at a tick, decided for a team or (0) undecided.
    void EndAt(uint32_t tick, int winningTeam, const std::string& mapPath = "Map\\Homestead.map")
    {
        // An undecided game still gets a nonzero result value, 3, so that a getter ignoring the
        // flag would be noticed. The game description carries -1, which no test expects, so a
        // value taken from there would show up too.
        m_Clock.m_uTick = tick;
        m_Clock.m_byResultFlag = winningTeam > 0 ? 1 : 0;
        m_Clock.m_iResultValue = winningTeam > 0 ? winningTeam : 3;
        m_Type.m_MapPath = mapPath;
        m_Type.m_iResultValue = -1;
        g_pGameInfoRecord = &m_Clock;
        g_pGameType = &m_Type;
        // Capture is handed only the live statistics; the clock and the map path reach it through
        // the globals, so it has to come last.
        m_End.Capture(m_Live);
    }

    CGameInfoRecord m_Clock;
    CGameType m_Type;
    CStatistic m_Live;
    CEndStatistic m_End;
};

// A player's id is the position in this list plus one: Shade is player 3, with race 3, value B 5
// and team 1.
const std::vector<STestPlayer> THREE = {
    {0, 2, u"Aurelia", 1},
    {1, 0, u"Brand", 2},
    {3, 5, u"Shade", 1},
};
}  // namespace

TEST_F(EndStatisticTest, PlayTimeIsSeventyOneMillisecondsATickCutToWholeSeconds)
{
    SetTestPlayers(THREE);
    struct SCase
    {
        uint32_t m_uTicks;
        uint32_t m_uSeconds;
        const char* m_pText;
    };
    // 50704 ticks are 3599.984 s, 50705 are 3600.055 s.
    const SCase cases[] = {
        {0, 0, "0:00:00"},           {14, 0, "0:00:00"},         {15, 1, "0:00:01"},
        {846, 60, "0:01:00"},        {50704, 3599, "0:59:59"},   {50705, 3600, "1:00:00"},
        {50719, 3601, "1:00:01"},    {1216901, 86399, "23:59:59"},
        {0xFFFFFFFFu, 304942677, "84706:17:57"},
    };
    for (const SCase& c : cases)
    {
        EndAt(c.m_uTicks, 0);
        EXPECT_EQ(m_End.GetGameTicks(), c.m_uTicks);
        EXPECT_EQ(m_End.GetPlayTimeSeconds(), c.m_uSeconds) << c.m_uTicks;
        EXPECT_EQ(m_End.FormatPlayTime(), c.m_pText) << c.m_uTicks;
    }
}

TEST_F(EndStatisticTest, TheMapTitleHasNeitherFolderNorExtension)
{
    SetTestPlayers(THREE);
    // The title starts after the last slash of either kind and ends at the first dot behind it:
    // "Two.Rivers.map" gives "Two", while the dot in "Sub.dir" cuts nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"Map\\Homestead.map", "Homestead"},
        {"C:\\Games\\Keystead\\Map\\Two.Rivers.map", "Two"},
        {"/home/player/maps/TestSmall.map", "TestSmall"},
        {"Map\\Sub.dir\\Coast", "Coast"},
        {"Plain.map", "Plain"},
        {"Plain", "Plain"},
        {"Map\\", ""},
        {"", ""},
    };
    for (const auto& [path, title] : cases)
    {
        EndAt(100, 0, path);
        EXPECT_EQ(m_End.GetMapName(), path);
        EXPECT_EQ(m_End.GetMapTitle(), title) << path;
    }
}

TEST_F(EndStatisticTest, AnUndecidedGameShowsEveryPlayerInterrupted)
{
    SetTestPlayers(THREE);
    EndAt(5000, 0);
    EXPECT_FALSE(m_End.IsFlagSet());
    EXPECT_EQ(m_End.GetFlagValue(), 0) << "the result value counts only with the flag";
    for (int p = 1; p <= 3; ++p)
        EXPECT_STREQ(m_End.GetResultText(p), "END_INTERRUPTED_TT") << p;

    // Capturing again replaces the undecided result. Team 1 wins, so players 1 and 3 have won and
    // player 2, of team 2, has lost.
    EndAt(5000, 1);
    EXPECT_TRUE(m_End.IsFlagSet());
    EXPECT_EQ(m_End.GetFlagValue(), 1);
    EXPECT_STREQ(m_End.GetResultText(1), "END_WON_TT");
    EXPECT_STREQ(m_End.GetResultText(2), "END_LOST_TT");
    EXPECT_STREQ(m_End.GetResultText(3), "END_WON_TT");
}

TEST_F(EndStatisticTest, CaptureTakesThePlayersAndTheDerivedRowsOfACopy)
{
    SetTestPlayers(THREE);
    m_Live.AddGoods(2, 7, 12);
    // The mana goes into the player's game data and not into m_Live, so the 40 can reach m_End
    // only if the capture derives it.
    g_cPlayerManager.GetGameData(3).m_Magic.Set(SMagicValues::MANA, 40);
    EndAt(700, 2);

    EXPECT_EQ(m_End.GetPlayerCount(), 3);
    EXPECT_EQ(m_End.GetPlayerName(1), u"Aurelia");
    EXPECT_EQ(m_End.GetPlayerName(3), u"Shade");
    // An id without a player yields an empty name.
    EXPECT_EQ(m_End.GetPlayerName(9), u"");
    const int people[] = {0, 1, 3}, mapPlayers[] = {2, 0, 5}, teams[] = {1, 2, 1};
    for (int p = 1; p <= 3; ++p)
    {
        EXPECT_EQ(m_End.GetPlayerRace(p), people[p - 1]) << p;
        EXPECT_EQ(m_End.GetPlayerValueB(p), mapPlayers[p - 1]) << p;
        EXPECT_EQ(m_End.GetPlayerValueC(p), teams[p - 1]) << p;
    }
    EXPECT_TRUE(m_End.UsesDarkTribeLayout(3));
    EXPECT_FALSE(m_End.UsesDarkTribeLayout(1));
    EXPECT_EQ(m_End.Get(2, StatPos::GOODS_HELD + 7), 12);
    EXPECT_EQ(m_End.Get(3, StatPos::MANA), 40) << "the capture refreshes the derived values";
    EXPECT_EQ(m_Live.Get(3, StatPos::MANA), 0) << "on its copy only";
}

// A later game with fewer players overwrites ids 1..count; the others keep
// what the earlier game left and are not shown.
TEST_F(EndStatisticTest, IdsAboveTheCountKeepTheirPreviousContentsAndAreHidden)
{
    SetTestPlayers(THREE);
    EndAt(300, 1);
    SetTestPlayers({{2, 7, u"Itzel", 1}});
    EndAt(400, 0);
    EXPECT_EQ(m_End.GetPlayerCount(), 1);
    EXPECT_EQ(m_End.GetPlayerName(1), u"Itzel");
    EXPECT_EQ(m_End.GetPlayerValueB(1), 7);
    EXPECT_EQ(m_End.GetPlayerName(3), u"Shade");
    EXPECT_EQ(m_End.GetPlayerRace(3), 3);
    EXPECT_TRUE(m_End.IsShownPlayer(1));
    EXPECT_FALSE(m_End.IsShownPlayer(2));
    EXPECT_FALSE(m_End.IsShownPlayer(0));
}

TEST_F(EndStatisticTest, ResetForgetsTheGame)
{
    SetTestPlayers(THREE);
    m_Live.AddGoods(1, 3, 5);
    EndAt(900, 2);
    // Before the reset each value checked below was nonzero, nonempty or set, such as team 2 for
    // player 2 and 5 of good 3 for player 1. Unlike a later capture, the reset also clears the
    // players' rows.
    m_End.Reset();
    EXPECT_EQ(m_End.GetPlayerCount(), 0);
    EXPECT_EQ(m_End.GetGameTicks(), 0u);
    EXPECT_EQ(m_End.GetMapName(), "");
    EXPECT_FALSE(m_End.IsFlagSet());
    EXPECT_EQ(m_End.GetFlagValue(), 0);
    EXPECT_EQ(m_End.GetPlayerValueC(2), 0);
    EXPECT_EQ(m_End.Get(1, StatPos::GOODS_HELD + 3), 0);
}
