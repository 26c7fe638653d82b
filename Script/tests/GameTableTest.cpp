/*
 * Tests the functions that scripts find in the Game and Map tables by evaluating Lua expressions
 * in a real script manager. Their effects are looked up in three places: the result in the global
 * r, the fixture's game record, and the GUI events that an observer collects in g_Sent. Teams,
 * players and the observer are process-wide state, so the fixture sets them up before each test
 * and takes them down after it.
 */
#include "Script/GameNatives.h"

#include <string>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ConfigVar.h"
#include "BaseLib/KZMemChunk.h"
#include "Script/GameScriptManager.h"
#include "Script/LuaState.h"
#include "Script/ScriptManager.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/Game.h"
#include "logic/PlayerManager.h"
#include "logic/TeamTable.h"
#include "platform/Signalry/ISignalry.h"

#include <gtest/gtest.h>

namespace
{
// At namespace scope because the observer is a plain function without a context argument. Events
// pile up over a test, so a test clears the vector where it wants only the later ones.
std::vector<CSgn_Event> g_Sent;

void Keep(const CSgn_Event& event) { g_Sent.push_back(event); }

// A game of players 1..6 on teams 1, 2, 1, 2, 3, 1 in a world without
// buildings, with its script manager.
class GameTableTest : public ::testing::Test
{
protected:
    GameTableTest()
    {
        g_pGameInfoRecord = &m_Clock;
        m_Clock.m_iMapSize = 128;
        CGame::SetGuiEventObserver(Keep);
        g_Sent.clear();
        g_cPlayerManager.Reset();
        // Teams are filled between the open and the close call, with the players numbered 1 to 6
        // in the order of the list.
        OpenTeamRegistration();
        int player = 1;
        for (const int team : {1, 2, 1, 2, 3, 1})
            AddPlayerToTeam(player++, team);
        CloseTeamRegistration();
        m_Scripts.Create();
    }
    ~GameTableTest() override
    {
        m_Scripts.Destroy();
        // The observer goes only after Destroy, so an event sent while the manager shuts down
        // still finds it.
        CGame::SetGuiEventObserver(nullptr);
        g_pGameInfoRecord = nullptr;
        ResetTeams();
        g_cPlayerManager.Reset();
    }

    // The text of an old-dialect expression.
    std::string Eval(const std::string& expression)
    {
        CLuaState& state = *m_Scripts.GetState();
        // The expression becomes an assignment to r, so one without a value makes r nil and reads
        // "<nil>". A script error comes back as a text with the message, which then shows in the
        // failed comparison.
        if (!state.DoString(("r = " + expression).c_str()))
            return "<failed: " + state.GetLastError() + ">";
        lua_State* L = state.GetState();
        lua_getglobal(L, "r");
        const char* text = lua_tostring(L, -1);
        std::string result = text ? text : "<nil>";
        lua_pop(L, 1);
        return result;
    }

    std::vector<int> LostEvents() const
    {
        std::vector<int> players;
        // Event type 56 reports a lost player, with the player's number in the first parameter.
        // The order of sending is kept.
        for (const CSgn_Event& e : g_Sent)
            if (e.m_uType == 56)
                players.push_back(e.m_iParam1);
        return players;
    }

    CGameInfoRecord m_Clock;
    CGameScriptManager m_Scripts;
};

TEST_F(GameTableTest, RandomDrawsOnlyForAWholeRangeOfOneToTenThousand)
{
    struct SCase
    {
        const char* pszCall;
        bool bDraws;
        double dBelow;
    };
    for (const SCase c : {SCase{"Game.Random(10)", true, 10}, SCase{"Game.Random(2.5)", true, 3},
                          SCase{"Game.Random(1)", true, 1}, SCase{"Game.Random(10000)", true, 10000},
                          SCase{"Game.Random(0)", false, 1}, SCase{"Game.Random(10001)", false, 1},
                          SCase{"Game.Random(-5)", false, 1}, SCase{"Game.Random()", false, 1},
                          SCase{"Game.Random('x')", false, 1}, SCase{"Game.Random100()", true, 100}})
    {
        const uint32_t before = m_Clock.m_uRandomState;
        const double value = std::stod(Eval(c.pszCall));
        // A changed generator state is the proof of a draw. Refused arguments must leave it alone,
        // or a bad call would shift the random numbers that follow.
        EXPECT_EQ(m_Clock.m_uRandomState != before, c.bDraws) << c.pszCall;
        EXPECT_GE(value, 0) << c.pszCall;
        // A refused call has the bound 1; together with at least 0 and a whole number, that allows
        // only the answer 0.
        EXPECT_LT(value, c.dBelow) << c.pszCall;
        EXPECT_EQ(value, double(int(value))) << c.pszCall;
    }
    // The draw is the generator's: the same state gives the same answer.
    m_Clock.m_uRandomState = 12345;
    const std::string first = Eval("Game.Random(10000)");
    m_Clock.m_uRandomState = 12345;
    const uint32_t draw = GameRandomDraw();
    // The draw is scaled and not reduced by a remainder: a draw of 32768 gives 32768 * 10000 /
    // 65536 = 5000.
    EXPECT_EQ(first, std::to_string(draw * 10000 / 65536));
}

TEST_F(GameTableTest, TimeCountsGameMinutesOfSeventyOneMillisecondTicks)
{
    // 845 ticks * 71 ms = 59995 ms, just short of a minute, and 846 * 71 = 60066 ms is past it.
    // For the hour, 50704 ticks are 3599984 ms and 50705 are 3600055 ms.
    for (const auto& [tick, minutes] : std::vector<std::pair<uint32_t, int>>{
             {0, 0}, {845, 0}, {846, 1}, {50704, 59}, {50705, 60}, {50712, 60}})
    {
        m_Clock.m_uTick = tick;
        EXPECT_EQ(Eval("Game.Time()"), std::to_string(minutes)) << tick;
    }
}

TEST_F(GameTableTest, PlayersLoseOnceAndEnemiesAreTheOtherTeamsOnly)
{
    // Numbers that belong to no player, here 9, 0 and 7, count as having lost; player 2 is still
    // in the game.
    EXPECT_EQ(Eval("Game.HasPlayerLost(9) .. Game.HasPlayerLost(0) .. Game.HasPlayerLost(7) .. Game.HasPlayerLost(2)"),
              "1110");
    EXPECT_EQ(Eval("Game.NumberOfPlayers()"), "6");
    // PlayerLost returns nil, so `or` goes on to the next call and all three run. The repeat for
    // player 2 and the unknown player 9 send no event.
    ASSERT_EQ(Eval("Game.PlayerLost(2) or Game.PlayerLost(2) or Game.PlayerLost(9)"), "<nil>");
    EXPECT_EQ(LostEvents(), std::vector<int>{2});
    // Player 1's enemies: teams 2 and 3, player 2 already out.
    g_Sent.clear();
    ASSERT_EQ(Eval("Game.EnemyPlayersLost(1)"), "<nil>");
    // Teams 2 and 3 have players 2, 4 and 5. Player 2 lost above and is not reported again.
    EXPECT_EQ(LostEvents(), (std::vector<int>{4, 5}));
    EXPECT_EQ(Eval("Game.HasPlayerLost(1) .. Game.HasPlayerLost(3) .. Game.HasPlayerLost(6)"), "000");
    // One team left: the game end, with the key's text number.
    ASSERT_EQ(Eval("Game.DefaultGameEndCheck('GUI_WARN_GEOLOGIST_SIGN_194', 'no such key')"), "<nil>");
    EXPECT_EQ(m_Clock.m_byResultFlag, 1);
    EXPECT_EQ(m_Clock.m_iResultValue, 1);
    ASSERT_FALSE(g_Sent.empty());
    EXPECT_EQ(g_Sent.back().m_uType, 55u);
    // 1272 is the text number of the first key. The second is no known key; such names get 2309,
    // as the next test shows.
    EXPECT_EQ(g_Sent.back().m_iParam2, 1272);
}

TEST_F(GameTableTest, TextKeysAndMapSize)
{
    EXPECT_EQ(GetTextIdByName(""), 2309);
    // Keys are compared with their case: the same name in capitals is 1272 in the test above.
    EXPECT_EQ(GetTextIdByName("gui_warn_geologist_sign_194"), 2309);
    EXPECT_EQ(GetTextIdByName("GUI_WARN_GEOLOGIST_SIGN_197"), 1273);
    EXPECT_EQ(Eval("Map.Width() .. ' ' .. Map.Height()"), "128 128");
    EXPECT_EQ(Eval("Map.PointIsOnScreen(3, 3)"), "<nil>");
    ASSERT_EQ(Eval("Map.SetScreenPos(5, 9)"), "<nil>");
    ASSERT_FALSE(g_Sent.empty());
    EXPECT_EQ(g_Sent.back().m_uType, 19u);
    // The script passes 5 and then 9, and the event carries them in the opposite order.
    EXPECT_EQ(g_Sent.back().m_iParam1, 9);
    EXPECT_EQ(g_Sent.back().m_iParam2, 5);
}

TEST_F(GameTableTest, ALoadedGamesStartDrawsNothing)
{
    // Draws at the two places that run when a saved game is started, the top level of the text and
    // register_functions. new_game draws too, but runs only in the first game.
    const std::string text = "early = Game.Random(100) .. Game.Random100() "
                             "function register_functions() during = Game.Random(100) end "
                             "function new_game() Vars.Save1 = Game.Random(100) end";
    m_Scripts.LoadMapScript(text.c_str(), uint32_t(text.size()), "Any.map", false);
    m_Scripts.StartScript();
    uint32_t size = 0;
    const auto saved = SaveChunkObjectToMemory(static_cast<IKZChunkObject&>(m_Scripts), size);

    CGameScriptManager loaded;
    loaded.Create();
    LoadChunkObjectFromMemory(saved.get(), size, static_cast<IKZChunkObject&>(loaded));
    const uint32_t before = m_Clock.m_uRandomState;
    loaded.StartScript();
    // A loaded game must go on with the generator as it was saved; a draw while the script is set
    // up again would change what follows.
    EXPECT_EQ(m_Clock.m_uRandomState, before);
    lua_State* L = loaded.GetState()->GetState();
    lua_getglobal(L, "early");
    // Both calls answered 0, so a text that draws on its top level sees other values after a load
    // than in the new game.
    EXPECT_STREQ(lua_tostring(L, -1), "00");
    lua_pop(L, 1);
    // Once the game runs, the draws are back.
    ASSERT_TRUE(loaded.GetState()->DoString("after = Game.Random100()"));
    EXPECT_NE(m_Clock.m_uRandomState, before);
}
}  // namespace

namespace
{
TEST_F(GameTableTest, SetConfigVarChangesOnlyTheGamesRulesAndTheGameEndPutsThemBack)
{
    CConfigManager& config = *CConfigManager::GetInstance();
    const std::string text = "[Logic]\n{\n ScriptTestValue = 4\n ScriptTestRate = 1.5\n ScriptTestRow[3] = 1, 2, 3,\n}\n"
                             "[GAMESETTINGS]\n{\n ScriptTestValue = 4\n}\n[COMMANDLINE]\n{\n ScriptTestValue = 4\n}\n";
    config.ParseText(text.data(), text.size());
    // Value is set twice to see which original is kept. Row has three entries, so of the indices
    // 2, 3 and -1 only 2 is valid. The call with 5 gives an index for a value that is no array.
    ASSERT_TRUE(m_Scripts.GetState()->DoString(
        "Game.SetConfigVar('Logic', 'ScriptTestValue', 9) Game.SetConfigVar('Logic', 'ScriptTestValue', 10) "
        "Game.SetConfigVar('Logic', 'ScriptTestRate', 7) "
        "Game.SetConfigVar('Logic', 'ScriptTestRow', 20, 2) Game.SetConfigVar('Logic', 'ScriptTestRow', 20, 3) "
        "Game.SetConfigVar('Logic', 'ScriptTestRow', 20, -1) Game.SetConfigVar('Logic', 'ScriptTestValue', 5, 0) "
        "Game.SetConfigVar('GAMESETTINGS', 'ScriptTestValue', 9) Game.SetConfigVar('COMMANDLINE', 'ScriptTestValue', 9) "
        "Game.SetConfigVar('Logic', 'NoSuchKey', 9)"));
    // The second change counts, and the indexed 5 was ignored.
    EXPECT_EQ(config.PeekInt("Logic", "ScriptTestValue", -1), 10);
    EXPECT_EQ(config.PeekInt("Logic", "ScriptTestRate", -1), 7);
    CConfigVar* row = config.FindVar("Logic", "ScriptTestRow");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetIntArray(), nullptr);
    EXPECT_EQ(row->GetIntArray()[2], 20);
    EXPECT_EQ(row->GetIntArray()[1], 2);
    EXPECT_EQ(config.PeekInt("GAMESETTINGS", "ScriptTestValue", -1), 4);
    EXPECT_EQ(config.PeekInt("COMMANDLINE", "ScriptTestValue", -1), 4);
    EXPECT_FALSE(config.Exists("Logic", "NoSuchKey"));

    m_Scripts.Destroy();
    // Back to the 4 of the config text and not to the 9 in between: what is restored is the value
    // from before the first change.
    EXPECT_EQ(config.PeekInt("Logic", "ScriptTestValue", -1), 4);
    EXPECT_EQ(config.PeekFloat("Logic", "ScriptTestRate", -1), 1.5f);
    // The row still belongs to the config manager, so the pointer holds after Destroy. The
    // fixture's destructor calls Destroy a second time.
    EXPECT_EQ(row->GetIntArray()[2], 3);
}
}  // namespace
