/*
 * Plays whole games through the script manager: a Lua text goes in through LoadMapScript and
 * StartScript, LogicUpdate raises numbered events tick by tick, and the handlers leave traces in
 * Lua globals that the tests read back. Saving is tested by writing one manager to a chunk and
 * loading the bytes, whole or altered, into a second one. The managers share the fixture's clock
 * through g_pGameInfoRecord. A manager needs Create first, then a text or a chunk, then
 * StartScript, then ticks.
 */
#include "Script/GameScriptManager.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "Script/LuaState.h"
#include "Script/ScriptFile.h"
#include "Script/ScriptManager.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/GameWorld.h"
#include "libs/support/VHFileException.h"
#include "logic/ScriptChunk.h"
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{
// A game's clock and a script manager made as the game makes it.
class GameScriptManagerTest : public ::testing::Test
{
protected:
    GameScriptManagerTest()
    {
        // The record is in place before Create, so the manager has a clock from its first call on.
        g_pGameInfoRecord = &m_Clock;
        m_Scripts.Create();
    }
    ~GameScriptManagerTest() override
    {
        // Destroy runs while the record still points at the clock; the other way round it would
        // run with a null record.
        m_Scripts.Destroy();
        g_pGameInfoRecord = nullptr;
    }

    // A new game with the text as the map's script, started.
    void StartNewGame(const std::string& text)
    {
        // With false and a text at hand the manager takes that text, even where the game folder
        // holds a script file of the map's name.
        m_Scripts.LoadMapScript(text.c_str(), uint32_t(text.size()), "Any.map", false);
        m_Scripts.StartScript();
    }

    // Both ends are included: RunTicks(40, 40) plays one tick and RunTicks(1, 152) plays 152.
    void RunTicks(uint32_t first, uint32_t last)
    {
        for (uint32_t tick = first; tick <= last; ++tick)
        {
            // The clock moves along with the argument because the manager takes a halt's tick from
            // the record. The tick budget test below gets halt tick 2 by setting the clock alone,
            // without a LogicUpdate.
            m_Clock.m_uTick = tick;
            m_Scripts.LogicUpdate(tick);
        }
    }

    // Reads a global as text, with "<nil>" for one that is unset or has no text form, such as a
    // table. Numbers come back as Lua prints them, so a counter of 2 reads "2".
    std::string Global(const char* name)
    {
        lua_State* L = m_Scripts.GetState()->GetState();
        lua_pushstring(L, name);
        // The raw read leaves out a metatable on the globals, so looking at a result runs no
        // script code.
        lua_rawget(L, LUA_GLOBALSINDEX);
        const char* text = lua_tostring(L, -1);
        // The characters belong to the Lua string on the stack, so they are copied before the pop
        // gives it up.
        std::string result = text ? text : "<nil>";
        lua_pop(L, 1);
        return result;
    }

    bool Run(const std::string& text)
    {
        // Lua shows a chunk name that begins with '=' as it stands, so error messages name "test"
        // and do not quote the source.
        return m_Scripts.GetState()->DoBuffer(text.data(), text.size(), "=test");
    }

    std::vector<uint8_t> SaveChunk()
    {
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> bytes = SaveChunkObjectToMemory(static_cast<IKZChunkObject&>(m_Scripts), size);
        // The copy is a plain vector so that tests can compare saves byte for byte and cut, patch
        // or extend them.
        return std::vector<uint8_t>(bytes.get(), bytes.get() + size);
    }

    // Static and given its target, because most loads go into a second manager and not into
    // m_Scripts. A chunk that is refused leaves here as CKZInvalidMapException.
    static void LoadChunk(CGameScriptManager& scripts, const std::vector<uint8_t>& bytes)
    {
        LoadChunkObjectFromMemory(bytes.data(), uint32_t(bytes.size()), static_cast<IKZChunkObject&>(scripts));
    }

    // Declared before m_Scripts and so destroyed after it: the clock outlives the manager that
    // reads it.
    CGameInfoRecord m_Clock;
    CGameScriptManager m_Scripts;
};

// Every registered function appends its tag (and its numbers) to `log`.
const char* const EVENT_LOGGER = "log = ''\n"
                                 "function On1() log = log .. ' 1' end\n"
                                 "function On2() log = log .. ' 2' end\n"
                                 "function On3() log = log .. ' 3' end\n"
                                 "function On4() log = log .. ' 4' end\n"
                                 "function On5() log = log .. ' 5' end\n"
                                 "function register_functions()\n"
                                 "  reg_func(On1) reg_func(On2) reg_func(On3) reg_func(On4) reg_func(On5)\n"
                                 "end\n"
                                 "function new_game()\n"
                                 "  request_event(On1, 1) request_event(On2, 2) request_event(On3, 3)\n"
                                 "  request_event(On4, 4) request_event(On5, 5)\n"
                                 "end\n";

TEST(ScriptFileForMapTest, OnlyTheNamePartOfAMapOrCampaignFileLeadsToAScript)
{
    struct SCase
    {
        const char* pszMap;
        const char* pszScript;
    };
    for (const SCase c : {
             SCase{"Island.EDM", "Island.txt"},
             SCase{"C:\\Games\\Campaign\\Island.EDM", "Island.txt"},
             SCase{"/data/Map/Island.map", "Island.txt"},
             SCase{"/Island.map", "Island.txt"},
             SCase{"Map\\..\\..\\secret.Map", "secret.txt"},
             SCase{"A.map", "A.txt"},
             SCase{".map", ""},
             SCase{"Island.sav", ""},
             SCase{"Island", ""},
             SCase{"Island.map/", ""},
             SCase{"", ""},
         })
        EXPECT_EQ(CGameScriptManager::ScriptFileForMap(c.pszMap), c.pszScript) << c.pszMap;
    // The limit is on the length of the name: 508 + 4 = 512 characters give nothing, 507 + 4 = 511
    // still give a script.
    EXPECT_EQ(CGameScriptManager::ScriptFileForMap(std::string(508, 'x') + ".map"), "");
    EXPECT_EQ(CGameScriptManager::ScriptFileForMap(std::string(507, 'x') + ".map"), std::string(507, 'x') + ".txt");
}

// The counter survives from the first run of the text to the second because both run in one Lua
// state; `log` is set to '' again by the second run, so it holds only what the ticks added.
TEST_F(GameScriptManagerTest, ANewGameRunsItsTextTwiceAndRaisesOneThenTwoOnItsFirstTickOnly)
{
    StartNewGame(std::string("runs = (runs or 0) + 1\n") + EVENT_LOGGER);
    EXPECT_EQ(Global("runs"), "2");
    EXPECT_EQ(m_Scripts.GetScriptState(), CGameScriptManager::STATE_RUNNING);
    RunTicks(1, 2);
    // Tick 1 raises 1, 2 and 4, tick 2 only 4. A second start event on tick 2 would show as
    // another 1 or 2 between the fours.
    EXPECT_EQ(Global("log"), " 1 2 4 4");
}

TEST_F(GameScriptManagerTest, TheTickOrderIsTickFiveTicksThenTheCheckFrom144EveryEighth)
{
    // The log is emptied just before each tick of interest, so the string compared is that one
    // tick's events in the order they were raised.
    StartNewGame(EVENT_LOGGER);
    RunTicks(1, 39);
    ASSERT_TRUE(Run("log = ''"));
    RunTicks(40, 40);
    // Tick 40 is a multiple of both 5 and 8, yet event 3 is missing: the victory check has not
    // begun before tick 144.
    EXPECT_EQ(Global("log"), " 4 5");
    RunTicks(41, 143);
    ASSERT_TRUE(Run("log = ''"));
    RunTicks(144, 144);
    // 144 = 18 * 8 brings the first check, and as it is no multiple of 5, event 5 stays out.
    EXPECT_EQ(Global("log"), " 4 3");
    RunTicks(145, 159);
    ASSERT_TRUE(Run("log = ''"));
    RunTicks(160, 160);
    // 160 is a multiple of 5 and of 8, so all three meet in one tick and show their order: 4, then
    // 5, then 3.
    EXPECT_EQ(Global("log"), " 4 5 3");

    // Neither with the check off nor once the game is decided.
    m_Clock.m_byVictoryCheckOff = 1;
    ASSERT_TRUE(Run("log = ''"));
    // Each of the two ranges holds one tick on which the check would fall due, 168 here and 176
    // below, so a missing 3 comes from the flag and not from the timing.
    RunTicks(161, 168);
    EXPECT_EQ(Global("log").find('3'), std::string::npos);
    m_Clock.m_byVictoryCheckOff = 0;
    m_Clock.m_byResultFlag = 1;
    RunTicks(169, 176);
    EXPECT_EQ(Global("log").find('3'), std::string::npos);
}

int g_iDefaultChecks = 0;
int g_iNativeChecks = 0;
void CountDefault(int) { ++g_iDefaultChecks; }
// Adds its argument where CountDefault counts calls, so the total shows both that the check ran
// and what it was given.
void CountNative(int argument) { g_iNativeChecks += argument; }

TEST_F(GameScriptManagerTest, TheBuiltInCheckRunsOnlyWhenEventThreeHasNoListAndANativeCheckReplacesBoth)
{
    g_iDefaultChecks = 0;
    g_iNativeChecks = 0;
    m_Scripts.SetDefaultVictoryCheck(CountDefault);
    // The script registers a function but subscribes nothing to event 3, which leaves the victory
    // check to the built-in function.
    StartNewGame("function F() end function register_functions() reg_func(F) end");
    RunTicks(1, 152);
    // Ticks 144 and 152 are the two checks within 1 to 152.
    EXPECT_EQ(g_iDefaultChecks, 2);
    // A list of holes only still counts as subscribed.
    ASSERT_TRUE(Run("request_event(F, 3) unrequest_event(F, 3)"));
    // Tick 160 is due, but the list for event 3 holds the hole that unrequest_event left. That is
    // enough to keep the built-in check from running, though no handler runs either.
    RunTicks(153, 160);
    EXPECT_EQ(g_iDefaultChecks, 2);
    m_Scripts.SetNativeVictoryCheck(CountNative);
    RunTicks(161, 168);
    EXPECT_EQ(g_iDefaultChecks, 2);
    // Tick 168 is the one check in this range, so a sum of 1 means one call with the argument 1.
    // The script's list for event 3 no longer matters.
    EXPECT_EQ(g_iNativeChecks, 1);
}

TEST_F(GameScriptManagerTest, ALoadedGameRaisesOnlyTwoAndCallsRegisterFunctionsNotNewGame)
{
    // The second new_game replaces the logger's, as a later definition of a Lua global does. It
    // counts its own calls and puts 7 into Vars, so the loaded game can tell a value from the
    // chunk from one made by running new_game.
    StartNewGame(std::string(EVENT_LOGGER) + "function new_game() newgames = (newgames or 0) + 1 "
                                             "request_event(On1, 1) request_event(On2, 2) Vars.Save4 = 7 end");
    RunTicks(1, 3);
    const std::vector<uint8_t> saved = SaveChunk();

    CGameScriptManager loaded;
    loaded.Create();
    LoadChunk(loaded, saved);
    EXPECT_EQ(loaded.GetScriptState(), CGameScriptManager::STATE_LOADED_GAME);
    // Running the text again defines the functions, and register_functions gives the saved indices
    // something to point at; without it the lists would name no function.
    loaded.StartScript();
    CGameScriptManager& other = loaded;
    lua_State* L = other.GetState()->GetState();
    other.LogicUpdate(4);
    other.LogicUpdate(5);
    lua_getglobal(L, "log");
    // On1 is subscribed to event 1 in the saved list, so its absence shows that the event was not
    // raised. Two updates are played to see that event 2 comes once.
    EXPECT_STREQ(lua_tostring(L, -1), " 2");
    lua_pop(L, 1);
    lua_getglobal(L, "newgames");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    ASSERT_TRUE(other.GetState()->DoString("result = Vars.Save4"));
    lua_getglobal(L, "result");
    EXPECT_EQ(lua_tonumber(L, -1), 7);
    lua_pop(L, 1);
}

// A chunk stores a subscription as the position of its function in the order of registration, not
// by name. The order of the reg_func calls in a map's text is therefore part of its save format.
TEST_F(GameScriptManagerTest, RegisteringInAnotherOrderOnLoadSwapsTheSubscribedFunctions)
{
    const std::string handlers = "log = '' function A() log = log .. 'A' end function B() log = log .. 'B' end ";
    StartNewGame(handlers + "function register_functions() reg_func(A) reg_func(B) end "
                            "function new_game() request_event(A, 4) end");
    const std::vector<uint8_t> saved = SaveChunk();
    // The saved text is the map's; a changed text (as a later map version
    // would) registers B first, so index 0 now names B.
    SScriptChunk form;
    CKZMemChunk reader;
    reader.BeginRead(saved.data(), uint32_t(saved.size()));
    form.Read(reader);
    form.m_Text = handlers + "function register_functions() reg_func(B) reg_func(A) end";
    CKZMemChunk writer;
    // A chunk is written in two passes with the same Write: the first only adds up the size, the
    // second fills a buffer of that size. The text must not change between them.
    writer.BeginMeasure();
    form.Write(writer);
    writer.BeginWrite(false);
    form.Write(writer);
    const uint32_t size = writer.GetSize();
    const std::unique_ptr<uint8_t[]> bytes = writer.TakeBuffer();

    CGameScriptManager loaded;
    loaded.Create();
    LoadChunk(loaded, std::vector<uint8_t>(bytes.get(), bytes.get() + size));
    loaded.StartScript();
    loaded.LogicUpdate(1);
    lua_State* L = loaded.GetState()->GetState();
    lua_getglobal(L, "log");
    // The saved list for event 4 holds index 0, which was A when the game was saved; the handler
    // that runs is B.
    EXPECT_STREQ(lua_tostring(L, -1), "B");
    lua_pop(L, 1);
}

TEST_F(GameScriptManagerTest, ABudgetStopHaltsTheScriptForTheGameAndTheBuiltInCheckTakesOver)
{
    struct SCase
    {
        const char* pszName;
        const char* pszText;
        uint32_t uHaltTick;
        EScriptStop eReason;
    };
    // The first two cases reach a limit by instructions and by memory. In the second, each string
    // has 1000 * 100 = 100000 characters plus its number and stays referenced by t, so collecting
    // garbage frees none of them. The third calls pcall in an endless loop: a stop that pcall
    // could swallow would let the loop go on for good.
    const SCase cases[] = {
        {"a tick handler that never ends",
         "function T() n = (n or 0) + 1 if n >= 7 then while 1 do end end end "
         "function register_functions() reg_func(T) end "
         "function V() victories = (victories or 0) + 1 end "
         "function new_game() reg_func(V) request_event(T, 4) request_event(V, 3) end",
         7, EScriptStop::INSTRUCTION_LIMIT},
        {"new_game growing a table",
         "function new_game() local t = {} local b = strrep('x', 1000) local i = 1 "
         "while 1 do t[i] = strrep(b, 100) .. i i = i + 1 end end",
         0, EScriptStop::MEMORY_LIMIT},
        {"the pcall trap",
         "function T() n = (n or 0) + 1 if n >= 7 then while 1 do pcall(function() while 1 do end end) end end end "
         "function register_functions() reg_func(T) end function new_game() request_event(T, 4) end",
         7, EScriptStop::INSTRUCTION_LIMIT},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        g_iDefaultChecks = 0;
        // A fresh record takes the tick back to 0 after the 160 of the case before. The new_game
        // case is stopped before a tick has run and expects that 0 as its halt tick.
        m_Clock = CGameInfoRecord();
        // Create on the used manager starts over: the halt of the last case is gone, which the
        // third case checks at tick 6.
        m_Scripts.Create();
        m_Scripts.SetDefaultVictoryCheck(CountDefault);
        StartNewGame(c.pszText);
        RunTicks(1, 6);
        // Reaching tick 7 with no events makes a test of the first case's halt tick.
        if (c.uHaltTick == 7)
        {
            EXPECT_FALSE(m_Scripts.IsHalted());
        }
        // T runs once a tick and counts n, so n is 7 on tick 7 and the endless loop starts there.
        RunTicks(7, 7);
        ASSERT_TRUE(m_Scripts.IsHalted());
        EXPECT_EQ(m_Scripts.GetHaltTick(), c.uHaltTick);
        EXPECT_EQ(m_Scripts.GetHaltReason(), c.eReason);
        // A halt empties the subscription lists. The built-in check depends on it, as it runs only
        // when event 3 has no list.
        EXPECT_EQ(m_Scripts.GetSubscriberCount(4), 0);
        RunTicks(8, 160);
        // The checks at 144, 152 and 160. In the first case V had been subscribed to event 3, so
        // the count of 3 also shows that its list no longer stands in the way.
        EXPECT_EQ(g_iDefaultChecks, 3);
        EXPECT_EQ(Global("victories"), "<nil>");
        // The default check is taken off again at the end of each case, so the next one starts
        // without it until it sets its own.
        m_Scripts.SetDefaultVictoryCheck(nullptr);
    }
}

TEST_F(GameScriptManagerTest, TheTickBudgetIsSharedByEveryRaiseOfTheTick)
{
    // Each raise spends about 60% of a tick's budget: the second of a tick
    // stops, whichever service raised it.
    StartNewGame("function W() local i = 0 while i < 400000 do i = i + 1 end end "
                 "function register_functions() reg_func(W) end function new_game() request_event(W, 17) end");
    m_Clock.m_uTick = 1;
    // Tick 1 spends about 60% and ends below the limit. Tick 2 starts from nothing again, since
    // 60% carried over would stop its first raise already; its second raise brings it to about
    // 120% and halts.
    m_Scripts.RaiseEvent(17, 1, 2, 3);
    EXPECT_FALSE(m_Scripts.IsHalted());
    m_Clock.m_uTick = 2;
    m_Scripts.RaiseEvent(17, 1, 2, 3);
    EXPECT_FALSE(m_Scripts.IsHalted());
    // The overload with one argument draws on the same budget as the one with three.
    m_Scripts.RaiseEvent(17, 4);
    EXPECT_TRUE(m_Scripts.IsHalted());
    EXPECT_EQ(m_Scripts.GetHaltTick(), 2u);
}

TEST_F(GameScriptManagerTest, TheChunkKeepsTextValuesAndListsAndAnUnsetValueLoadsAsZero)
{
    // -1e300 is far beyond a 32-bit float, so it comes back only if the values are stored as
    // doubles. Save2 holds a string, which has no place among the numbers and is saved as 0.
    StartNewGame(std::string(EVENT_LOGGER) + "Vars.Save1 = 2.5 Vars.Save9 = -1e300 Vars.Save2 = 'text'");
    // Changes the list for event 2 after the start, with one removal and two additions, so the
    // loaded lists cannot match just by running new_game's requests again.
    ASSERT_TRUE(Run("unrequest_event(On2, 2) request_event(On5, 2) request_event(On1, 2)"));
    const std::vector<uint8_t> saved = SaveChunk();
    // 1780 is the size of a chunk without text; the text adds its bytes one for one, with no
    // terminator and no padding.
    ASSERT_EQ(saved.size(), 1780u + m_Scripts.GetScriptText().size());

    CGameScriptManager loaded;
    loaded.Create();
    LoadChunk(loaded, saved);
    EXPECT_EQ(loaded.GetScriptText(), m_Scripts.GetScriptText());
    for (int id = 0; id < SCRIPT_EVENT_LISTS; ++id)
    {
        const SSubscriptionList& a = m_Scripts.GetRegistry()->GetList(id);
        const SSubscriptionList& b = loaded.GetRegistry()->GetList(id);
        ASSERT_EQ(a.iCount, b.iCount) << id;
        // Only the first iCount entries are compared, as the bytes behind them are not in use.
        EXPECT_EQ(std::memcmp(a.aIndex, b.aIndex, size_t(a.iCount)), 0) << id;
    }
    lua_State* L = loaded.GetState()->GetState();
    ASSERT_TRUE(loaded.GetState()->DoString("r = Vars.Save1 .. ' ' .. Vars.Save2 .. ' ' .. Vars.Save3 .. ' ' .. "
                                            "Vars.Save9"));
    lua_getglobal(L, "r");
    EXPECT_STREQ(lua_tostring(L, -1), "2.5 0 0 -1e+300");
    lua_pop(L, 1);
    // Saved again, the same bytes.
    loaded.StartScript();
    uint32_t size = 0;
    const auto again = SaveChunkObjectToMemory(static_cast<IKZChunkObject&>(loaded), size);
    EXPECT_EQ(std::vector<uint8_t>(again.get(), again.get() + size), saved);
}

TEST_F(GameScriptManagerTest, AVarsThatIsNoTableSavesZerosAndLoadsAsAFreshTable)
{
    // By the time of the save Vars is the number 5, so Save1's 3 is out of reach and the chunk
    // gets zeros.
    StartNewGame("Vars.Save1 = 3 Vars = 5");
    const std::vector<uint8_t> saved = SaveChunk();
    CGameScriptManager loaded;
    loaded.Create();
    ASSERT_TRUE(loaded.GetState()->DoString("Vars = 'no table'"));
    LoadChunk(loaded, saved);
    ASSERT_TRUE(loaded.GetState()->DoString("r = type(Vars) .. Vars.Save1"));
    lua_State* L = loaded.GetState()->GetState();
    lua_getglobal(L, "r");
    // The type and the value are joined into one string: "table" shows that the load replaced the
    // string Vars, "0" that Save1 was set.
    EXPECT_STREQ(lua_tostring(L, -1), "table0");
    lua_pop(L, 1);
}

// The byte offsets of a saved chunk with a text of n bytes.
struct SLayout
{
    size_t n;
    size_t TextLength() const { return 4; }
    size_t ValueCount() const { return 16 + n; }
    size_t ListCount() const { return 20 + n + 72 + 4; }
    // A list is a 4-byte marker, its capacity of 64 at +4, its count at +8 and 64 index bytes from
    // +12: 12 + 64 = 76.
    size_t List(int i) const { return ListCount() + 4 + size_t(i) * 76; }
};

// Overwrites four bytes in place, so `at` must leave four before the end. The length of the chunk
// stays as it is.
void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

TEST_F(GameScriptManagerTest, ADamagedChunkIsRefusedWholeAndChangesNothing)
{
    StartNewGame(std::string(EVENT_LOGGER) + "Vars.Save1 = 1");
    const std::vector<uint8_t> good = SaveChunk();
    const SLayout at{m_Scripts.GetScriptText().size()};
    const size_t end = good.size();
    using Damage = void (*)(std::vector<uint8_t>&, const SLayout&, size_t);
    struct SCase
    {
        const char* pszName;
        Damage damage;
    };
    // Each entry damages one thing in a fresh copy of a good chunk, so a refusal can be traced to
    // that one field. The lambdas capture nothing, which lets them convert to the plain function
    // pointer in SCase.
    const SCase cases[] = {
        {"first marker", [](auto& b, const SLayout&, size_t) { b[0] ^= 1; }},
        {"text end marker", [](auto& b, const SLayout& l, size_t) { b[8 + l.n] ^= 1; }},
        {"values marker", [](auto& b, const SLayout& l, size_t) { b[12 + l.n] ^= 1; }},
        {"lists marker", [](auto& b, const SLayout& l, size_t) { b[l.ListCount() - 4] ^= 1; }},
        {"a list's marker", [](auto& b, const SLayout& l, size_t) { b[l.List(3)] ^= 1; }},
        {"lists end marker", [](auto& b, const SLayout&, size_t e) { b[e - 8] ^= 1; }},
        {"last marker", [](auto& b, const SLayout&, size_t e) { b[e - 1] ^= 1; }},
        {"9 values as 8", [](auto& b, const SLayout& l, size_t) { Put(b, l.ValueCount(), 8); }},
        {"9 values as 10", [](auto& b, const SLayout& l, size_t) { Put(b, l.ValueCount(), 10); }},
        {"64 as 63", [](auto& b, const SLayout& l, size_t) { Put(b, l.List(2) + 4, 63); }},
        {"64 as 65", [](auto& b, const SLayout& l, size_t) { Put(b, l.List(2) + 4, 65); }},
        {"23 lists", [](auto& b, const SLayout& l, size_t) { Put(b, l.ListCount(), 23); }},
        {"a list count of 65", [](auto& b, const SLayout& l, size_t) { Put(b, l.List(4) + 8, 65); }},
        {"a negative text length", [](auto& b, const SLayout& l, size_t) { Put(b, l.TextLength(), 0xFFFFFFF0); }},
        {"a text past the end", [](auto& b, const SLayout&, size_t e) { Put(b, 4, uint32_t(e)); }},
        {"an index of 0x40", [](auto& b, const SLayout& l, size_t) { b[l.List(4) + 12] = 0x40; }},
        {"an index twice",
         [](auto& b, const SLayout& l, size_t) {
             // The list for event 4 has one entry, so its count is raised to 2 first; otherwise
             // the doubled byte would lie behind the entries in use.
             Put(b, l.List(4) + 8, 2);
             b[l.List(4) + 13] = b[l.List(4) + 12];
         }},
        {"trailing bytes", [](auto& b, const SLayout&, size_t) { b.push_back(0); }},
        {"cut short", [](auto& b, const SLayout&, size_t) { b.pop_back(); }},
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes, at, end);
        CGameScriptManager target;
        target.Create();
        // The good chunk holds 1 for Save1, so 42 is left only if the load wrote no value before
        // it found the damage. This matters most for the damage at the end, such as the last
        // marker.
        ASSERT_TRUE(target.GetState()->DoString("Vars.Save1 = 42"));
        EXPECT_THROW(LoadChunk(target, bytes), CKZInvalidMapException) << c.pszName;
        EXPECT_EQ(target.GetScriptState(), CGameScriptManager::STATE_CREATED) << c.pszName;
        EXPECT_TRUE(target.GetScriptText().empty()) << c.pszName;
        ASSERT_TRUE(target.GetState()->DoString("r = Vars.Save1"));
        lua_State* L = target.GetState()->GetState();
        lua_getglobal(L, "r");
        EXPECT_EQ(lua_tonumber(L, -1), 42) << c.pszName;
        lua_pop(L, 1);
    }
    // The undamaged chunk loads: the table's damage is what it refuses.
    CGameScriptManager target;
    target.Create();
    EXPECT_NO_THROW(LoadChunk(target, good));
}

TEST_F(GameScriptManagerTest, TheEmptyFormAndFewerListsLoadWithEmptyLists)
{
    // The form an earlier build wrote: no text, zeros, 22 lists of count 0
    // with index bytes 0, read as holes.
    SScriptChunk empty;
    for (auto& list : empty.m_aLists)
        list.aIndex.fill(0);
    CKZMemChunk writer;
    writer.BeginMeasure();
    empty.Write(writer);
    writer.BeginWrite(false);
    empty.Write(writer);
    const uint32_t size = writer.GetSize();
    const std::unique_ptr<uint8_t[]> bytes = writer.TakeBuffer();
    std::vector<uint8_t> emptyForm(bytes.get(), bytes.get() + size);
    // The same 1780 bytes that a chunk with a text has on top of its text.
    EXPECT_EQ(emptyForm.size(), 1780u);
    LoadChunk(m_Scripts, emptyForm);
    EXPECT_EQ(m_Scripts.GetScriptState(), CGameScriptManager::STATE_LOADED_GAME);

    // Three lists only: the rest are empty.
    StartNewGame(EVENT_LOGGER);
    std::vector<uint8_t> saved = SaveChunk();
    const SLayout at{m_Scripts.GetScriptText().size()};
    Put(saved, at.ListCount(), 3);
    // Cuts out the lists from number 3 on and keeps the last 8 bytes, the two end markers. Count
    // and content then agree, and the chunk is a well-formed one with three lists.
    saved.erase(saved.begin() + long(at.List(3)), saved.end() - 8);
    CGameScriptManager loaded;
    loaded.Create();
    LoadChunk(loaded, saved);
    EXPECT_EQ(loaded.GetRegistry()->GetList(2).iCount, 1);
    // Event 4 had a subscriber in the saved game, so 0 shows that its list was really gone from
    // the bytes.
    EXPECT_EQ(loaded.GetRegistry()->GetList(4).iCount, 0);
    EXPECT_EQ(loaded.GetRegistry()->GetList(5).iCount, 0);
}

TEST_F(GameScriptManagerTest, ATextOverTheLimitIsKeptAndSavedButNeverRun)
{
    std::string text = "ran = 1\n";
    // The 8 characters of code and SCRIPT_TEXT_MAX spaces come to 8 over the limit. The text would
    // be valid Lua, so its length alone keeps it from running.
    text.append(SCRIPT_TEXT_MAX, ' ');
    StartNewGame(text);
    EXPECT_EQ(Global("ran"), "<nil>");
    EXPECT_EQ(m_Scripts.GetScriptText().size(), text.size());
    const std::vector<uint8_t> saved = SaveChunk();
    CGameScriptManager loaded;
    loaded.Create();
    LoadChunk(loaded, saved);
    // The limit holds on the way back as well: the loaded manager keeps the text but does not run
    // it on start.
    loaded.StartScript();
    EXPECT_EQ(loaded.GetScriptText(), text);
    lua_State* L = loaded.GetState()->GetState();
    lua_getglobal(L, "ran");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
}

TEST_F(GameScriptManagerTest, TheTutorialsMenuIsTheGlobalActiveMenu)
{
    StartNewGame("function F() end function register_functions() reg_func(F) end");
    m_Scripts.SetActiveMenu(1203);
    EXPECT_EQ(Global("gActiveMenu"), "1203");
    EXPECT_FALSE(m_Scripts.IsSubscribed(9));
    ASSERT_TRUE(Run("request_event(F, 9)"));
    EXPECT_TRUE(m_Scripts.IsSubscribed(9));
}

// A game folder with Script/Island.txt.
class ScriptFileFolderTest : public GameScriptManagerTest
{
protected:
    ScriptFileFolderTest()
    {
        // The process number keeps test processes that run at the same time out of each other's
        // folders.
        m_Folder = std::filesystem::temp_directory_path() / ("ks_script_folder_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder / "Script");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a test reads it.
        std::ofstream(m_Folder / "Script" / "Island.txt") << "from = 'file'";
        CGameWorld::SetGameFolder(m_Folder.string());
    }
    ~ScriptFileFolderTest() override
    {
        // The game folder is a static setting and outlives the test, so it is pointed elsewhere
        // before the folder is deleted.
        CGameWorld::SetGameFolder(".");
        std::filesystem::remove_all(m_Folder);
    }

    std::string ScriptOf(const char* text, const char* map, bool useFile)
    {
        // A new Lua state for each call; a `from` left by the call before would otherwise pass for
        // this one's answer.
        m_Scripts.Create();
        m_Scripts.LoadMapScript(text, text ? uint32_t(std::strlen(text)) : 0, map, useFile);
        // Read without StartScript: LoadMapScript has already run the chosen text by the time it
        // returns.
        return Global("from");
    }

    std::filesystem::path m_Folder;
};

TEST_F(ScriptFileFolderTest, ACampaignLooksForItsScriptFileAndFallsBackToTheMapsText)
{
    const char* mapText = "from = 'map'";
    EXPECT_EQ(ScriptOf(mapText, "D:\\Campaign\\Island.EDM", true), "file");
    EXPECT_EQ(ScriptOf(mapText, "Island.map", false), "map");
    // Without a map text the script file is used even though the flag is false.
    EXPECT_EQ(ScriptOf(nullptr, "Map/Island.map", false), "file");
    EXPECT_EQ(ScriptOf(mapText, "Island.sav", true), "map");
    EXPECT_EQ(ScriptOf(mapText, "Other.map", true), "map");
    EXPECT_EQ(ScriptOf(nullptr, "Other.map", true), "<nil>");
    EXPECT_EQ(m_Scripts.GetScriptState(), CGameScriptManager::STATE_NEW_GAME);
}

TEST_F(ScriptFileFolderTest, StartResourcesRunTheLevelsFunctionAndAMissingFileRefusesTheGame)
{
    std::ofstream(m_Folder / "Script" / "StartResources.txt")
        << "function CreateStartResourcesFew(x, y, p) made = (made or '') .. 'few' .. x .. ',' .. y .. ',' .. p .. ' ' end\n"
           "function CreateStartResourcesMany(x, y, p) made = (made or '') .. 'many' .. p .. ' ' end\n";
    m_Scripts.Create();
    // The first argument is the level: 1 runs the Few function and 3 the Many function, while 2
    // and 4 add nothing to `made` and raise no error.
    m_Scripts.CreateStartResources(1, 10, 20, 1, 0);
    m_Scripts.CreateStartResources(2, 10, 20, 2, 0);
    m_Scripts.CreateStartResources(3, 10, 20, 3, 0);
    m_Scripts.CreateStartResources(4, 10, 20, 4, 0);
    EXPECT_EQ(Global("made"), "few10,20,1 many3 ");
    // The last argument selects another script file, which this folder does not have. That ends in
    // an exception, unlike a level without a function.
    EXPECT_THROW(m_Scripts.CreateStartResources(1, 10, 20, 1, 1), CVHFileException);
}
}  // namespace
