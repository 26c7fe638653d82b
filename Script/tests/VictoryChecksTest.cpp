/*
 * Checks how a game is decided: by the last team standing, by the goods statistic, and by the
 * built-in check when a map script has halted. The fixture points the global game record at its
 * own m_Clock and collects the GUI events in g_Sent, so a test reads the outcome from the record's
 * result fields and from the number of events sent. Teams, players, statistic and observer are
 * global state, which is why the fixtures reset them on both sides of a test.
 */
#include "Script/VictoryChecks.h"

#include <vector>

#include "Script/GameScriptManager.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/Game.h"
#include "logic/PlayerManager.h"
#include "logic/Statistic.h"
#include "logic/TeamTable.h"
#include "platform/Signalry/ISignalry.h"

#include <gtest/gtest.h>

namespace
{
std::vector<CSgn_Event> g_Sent;

// The observer receives the event and nothing else, so the list it fills has to be reachable
// without a fixture pointer.
void Keep(const CSgn_Event& event) { g_Sent.push_back(event); }

// Players by team (team[p - 1] for player p); a world without buildings,
// so no player holds a military building.
class VictoryChecksTest : public ::testing::Test
{
protected:
    VictoryChecksTest()
    {
        // The global record points into this fixture, so the destructor must clear it before
        // m_Clock is gone.
        g_pGameInfoRecord = &m_Clock;
        CGame::SetGuiEventObserver(Keep);
        g_Sent.clear();
        g_cPlayerManager.Reset();
    }
    ~VictoryChecksTest() override
    {
        CGame::SetGuiEventObserver(nullptr);
        g_pGameInfoRecord = nullptr;
        ResetTeams();
        g_cPlayerManager.Reset();
    }

    // Players are numbered from 1 in list order, so {1, 2, 2} puts player 1 in team 1 and players
    // 2 and 3 in team 2. Teams are added between opening and closing the registration.
    static void Teams(std::initializer_list<int> teams)
    {
        OpenTeamRegistration();
        int player = 1;
        for (const int team : teams)
            AddPlayerToTeam(player++, team);
        CloseTeamRegistration();
    }

    // Sets the lost state directly instead of going through MarkPlayerLost.
    static void Lose(std::initializer_list<int> players)
    {
        for (const int p : players)
            g_cPlayerManager.GetGameData(p).SetGameState(1);
    }

    static int CountSent(uint32_t type)
    {
        int n = 0;
        for (const CSgn_Event& e : g_Sent)
            n += e.m_uType == type;
        return n;
    }

    CGameInfoRecord m_Clock;
};

TEST_F(VictoryChecksTest, TheLastTeamStandingWinsAndTeamsLostTogetherEndWithTeamZero)
{
    // Team 0 stands both for a game that goes on and for one that ends without a winner, so bEnds
    // is needed to tell the two apart. In the last case three players given team 9 get teams of
    // their own; with players 1 and 3 lost, player 2 wins as team 2.
    struct SCase
    {
        const char* pszName;
        std::vector<int> teams;
        std::vector<int> lost;
        bool bEnds;
        int iTeam;
    };
    const SCase cases[] = {
        {"two teams, both standing", {1, 2}, {}, false, 0},
        {"three teams, two out", {1, 2, 3, 3}, {1, 2}, true, 3},
        {"three teams, one out", {1, 2, 3}, {2}, false, 0},
        {"a team with one member left stands", {1, 1, 2}, {1, 3}, true, 1},
        {"the last two lost together", {1, 2}, {1, 2}, true, 0},
        {"one team alone wins at once", {1, 1}, {}, true, 1},
        {"own teams numbered in order", {9, 9, 9}, {1, 3}, true, 2},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // A game that has ended stays ended, so a case needs a new record, an empty event list and
        // reset players.
        m_Clock = CGameInfoRecord();
        g_Sent.clear();
        g_cPlayerManager.Reset();
        OpenTeamRegistration();
        for (size_t i = 0; i < c.teams.size(); ++i)
            AddPlayerToTeam(int(i) + 1, c.teams[i]);
        CloseTeamRegistration();
        for (const int p : c.lost)
            g_cPlayerManager.GetGameData(p).SetGameState(1);
        EXPECT_EQ(VictoryChecks::CheckTeamVictory(0, 0), c.bEnds);
        EXPECT_EQ(m_Clock.m_byResultFlag, c.bEnds ? 1 : 0);
        EXPECT_EQ(m_Clock.m_iResultValue, c.iTeam);
        EXPECT_EQ(CountSent(VictoryChecks::EVENT_GAME_END), c.bEnds ? 1 : 0);
    }
}

TEST_F(VictoryChecksTest, TheGameEndsOnceWithItsTextsAndAPlayerLosesOnce)
{
    Teams({1, 2, 2});
    // Player 2 is reported on the first call alone, and players 9 and 5 are not in the game, so
    // four calls leave one event.
    VictoryChecks::MarkPlayerLost(2);
    VictoryChecks::MarkPlayerLost(2);
    VictoryChecks::MarkPlayerLost(9);
    VictoryChecks::MarkPlayerLost(5);  // takes no part
    ASSERT_EQ(CountSent(VictoryChecks::EVENT_PLAYER_LOST), 1);
    EXPECT_EQ(g_Sent[0].m_iParam1, 2);
    EXPECT_FALSE(VictoryChecks::IsInGame(2));
    EXPECT_TRUE(VictoryChecks::IsInGame(3));
    EXPECT_FALSE(VictoryChecks::IsInGame(9));
    Lose({3});
    // The "no such key" number stands for the standard text.
    EXPECT_TRUE(VictoryChecks::CheckTeamVictory(12, 2309));
    // A check after the end still answers true but sends nothing more, so the last event keeps
    // text 12 from the first call.
    EXPECT_TRUE(VictoryChecks::CheckTeamVictory(5, 6));
    ASSERT_EQ(CountSent(VictoryChecks::EVENT_GAME_END), 1);
    EXPECT_EQ(g_Sent.back().m_iParam1, 1);
    EXPECT_EQ(g_Sent.back().m_iParam2, 12);
    EXPECT_EQ(m_Clock.m_iResultValue, 1);
}

TEST_F(VictoryChecksTest, WithoutAMannedMilitaryBuildingEveryPlayerLosesAndTheCheckEndsWithTeamZero)
{
    Teams({1, 2});
    // No building exists, so this one check first marks both players lost and then finds no team
    // standing.
    VictoryChecks::DefaultVictoryCheck(0);
    EXPECT_EQ(CountSent(VictoryChecks::EVENT_PLAYER_LOST), 2);
    EXPECT_EQ(m_Clock.m_byResultFlag, 1);
    EXPECT_EQ(m_Clock.m_iResultValue, 0);
}

// Team 1 (players 1, 3) against the others (2, 4) over the seven goods
// 1..7 of the description.
class EconomyCheckTest : public VictoryChecksTest
{
protected:
    EconomyCheckTest()
    {
        // The base constructor has already reset the players. Players 2 and 4 are in different
        // teams, yet the economy check counts them together as the side against team 1.
        Teams({1, 2, 1, 3});
        for (int i = 0; i < 7; ++i)
            m_Clock.m_abyStatisticCategories[i] = uint8_t(i + 1);
        g_cStatistic.Reset();
    }
    ~EconomyCheckTest() override { g_cStatistic.Reset(); }
};

TEST_F(EconomyCheckTest, LeadsThenTotalsDecideAndEqualTotalsDrawOnce)
{
    // Leads stand at one each, good 1 with 10 to 0 and good 2 with 0 to 8, so the totals decide,
    // 10 against 8. Counting the 50 of good 9 would turn the result round.
    g_cStatistic.AddGoods(1, 1, 10);  // team 1 leads in good 1
    g_cStatistic.AddGoods(2, 2, 4);   // the others in good 2
    g_cStatistic.AddGoods(4, 2, 4);
    g_cStatistic.AddGoods(4, 9, 50);  // not one of the seven
    uint32_t before = m_Clock.m_uRandomState;
    EXPECT_EQ(VictoryChecks::EconomyWinner(), 1) << "a tie in leads, team 1's total higher";
    // The others now lead in goods 2 and 3 against good 1, which decides although their total of 9
    // is below 10.
    g_cStatistic.AddGoods(4, 3, 1);
    EXPECT_EQ(VictoryChecks::EconomyWinner(), 2) << "the others lead in more goods";
    EXPECT_EQ(m_Clock.m_uRandomState, before) << "no draw without a tie";
    g_cStatistic.AddGoods(3, 4, 1);
    // Two leads each and equal totals: 12 + 1 against 8 + 4 + 1.
    g_cStatistic.AddGoods(1, 1, 2);
    g_cStatistic.AddGoods(2, 2, 4);
    ASSERT_EQ(VictoryChecks::GetGoodAmount(1, 1) + VictoryChecks::GetGoodAmount(3, 4),
              VictoryChecks::GetGoodAmount(2, 2) + VictoryChecks::GetGoodAmount(4, 2) + VictoryChecks::GetGoodAmount(4, 3));
    // On a full tie the low bit of the drawn value picks the side, even for 1 and odd for 2, and
    // the random state moves on by exactly one step.
    for (const uint32_t state : {1u, 2u, 3u, 4u})
    {
        m_Clock.m_uRandomState = state;
        const uint32_t draw = RandomStep(state) >> 16;
        EXPECT_EQ(VictoryChecks::EconomyWinner(), (draw & 1) == 0 ? 1 : 2) << state;
        EXPECT_EQ(m_Clock.m_uRandomState, RandomStep(state));
    }
    EXPECT_EQ(VictoryChecks::GetGoodAmount(9, 1), 0);
    EXPECT_EQ(VictoryChecks::GetGoodAmount(1, 38), 0);
}

TEST_F(EconomyCheckTest, GameModeThreesCheckEndsOnLostPlayersBeforeTheGoods)
{
    // Nobody holds a military building here, so the first check ends the
    // game on the lost players, before the goods: team 0.
    CGameScriptManager scripts;
    scripts.Create();
    scripts.InstallTimedVictory();
    scripts.SetDefaultVictoryCheck(nullptr);
    scripts.StartScript();
    m_Clock.m_uTick = 144;
    scripts.LogicUpdate(144);
    EXPECT_EQ(m_Clock.m_byResultFlag, 1);
    EXPECT_EQ(m_Clock.m_iResultValue, 0);
}

TEST_F(VictoryChecksTest, AHaltedScriptLeavesTheDecisionToTheBuiltInCheck)
{
    Teams({1, 2});
    CGameScriptManager scripts;
    scripts.Create();
    // V never returns, so its first call, in tick 144, halts the script. The loop runs on to tick
    // 152 to give the built-in check time to end the game.
    const std::string text = "function V() while 1 do end end function register_functions() reg_func(V) end "
                             "function new_game() request_event(V, 3) end";
    scripts.LoadMapScript(text.c_str(), uint32_t(text.size()), "Any.map", false);
    scripts.StartScript();
    for (uint32_t tick = 1; tick <= 152; ++tick)
    {
        m_Clock.m_uTick = tick;
        scripts.LogicUpdate(tick);
    }
    EXPECT_TRUE(scripts.IsHalted());
    EXPECT_EQ(scripts.GetHaltTick(), 144u);
    EXPECT_EQ(m_Clock.m_byResultFlag, 1);
    EXPECT_EQ(CountSent(VictoryChecks::EVENT_GAME_END), 1);
}
}  // namespace
