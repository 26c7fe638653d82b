#include "logic/Game.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/Settler.h"
#include "economy/ESMgr.h"
#include "WorldCore/WorldManager.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/IGameScripts.h"
#include "Units/Building/InternationalTrader.h"
#include "logic/IGameView.h"
#include "logic/Logic.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "logic/TeamTable.h"
#include "libs/mapreader/tests/RawMapWriter.h"
#include "logic/tests/GameFixture.h"
#include "platform/Signalry/HeadlessSignalry.h"

#include <algorithm>
#include <vector>

namespace
{
// Points at the running test's list, and is null between tests. The services below hold no pointer
// of their own, so this is their one way to the fixture.
std::vector<std::string>* g_pSteps = nullptr;

// Adds one entry to the list. The order of the entries is the order of the calls, which is what
// the tests compare.
void Step(const std::string& name)
{
    // The services are registered while the fixture is being constructed, before SetUp sets the
    // pointer, so a call can come with no list to write to.
    if (g_pSteps)
        g_pSteps->push_back(name);
}

// Writes down the life cycle calls and does no script work. The two continuation calls leave no
// entry and do not touch their argument.
class CStepScripts final : public IGameScripts
{
public:
    void Create() override { Step("scripts create"); }
    void InstallTimedVictory() override { Step("timed victory"); }
    void LoadMapScript(const char*, uint32_t, const std::string&, bool) override { Step("load map script"); }
    // The numbers go into the text in the order of the parameters: "start resources 1 10 10 2 0"
    // is amount 1 at (10, 10) for player 2, kind 0.
    void CreateStartResources(int amount, int x, int y, int player, int kind) override
    {
        Step("start resources " + std::to_string(amount) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(player) + " " + std::to_string(kind));
    }
    void StartScript() override { Step("start script"); }
    void LogicUpdate(uint32_t) override { Step("scripts"); }
    void Destroy() override { Step("scripts delete"); }
    void StoreContinuation(SScriptContinuation&) const override {}
    void LoadContinuation(const SScriptContinuation&) override {}
    void Save(IKZChunk&) override { Step("scripts save"); }
    void Load(IKZChunk&) override { Step("scripts load"); }
};

// Writes down what the game asks of the computer players without keeping it: a level set here is
// not given back by GetAIPlayerLevel, which answers 0.
class CStepAI final : public IComputerPlayerSteps
{
public:
    void Init() override { Step("ai init"); }
    void ResetAfterMap() override { Step("ai reset"); }
    void Update() override { Step("ai"); }
    void ActivatePlayer(int p) override { Step("ai activate " + std::to_string(p)); }
    void SetAIPlayerLevel(int p, int l) override { Step("ai level " + std::to_string(p) + " " + std::to_string(l)); }
    void Done() override { Step("ai done"); }
    // Game events and the statistics' reads are not steps of the life cycle.
    void OnEvent(int, int, int, int) override {}
    bool GetAIFlag() const override { return false; }
    int GetAIPlayerLevel(int) const override { return 0; }
    // The shift binds tighter than the mask. With m_uActive = 8, player 3 gives 8 >> 3 & 1 = 1 and
    // player 2 gives 2 & 1 = 0.
    bool IsPlayerActive(int p) const override { return (m_uActive >> p & 1) != 0; }

    // ActivatePlayer does not set a bit here, so the mask stays what the test wrote before it
    // started the game.
    uint32_t m_uActive = 0;  // bit p: player p was active before
};

// A view without a screen. It keeps the cursor shape it is given, and only the sound and the
// minimap leave an entry, as the two steps whose place in the tick is checked.
class CStepView final : public IGameView
{
public:
    // Off unless a test turns it on, so a game normally ticks as if the view took no input.
    bool m_bInput = false;
    int m_iShape = 0;
    bool AcceptsInput() const override { return m_bInput; }
    int GetCursorShape() const override { return m_iShape; }
    void SetCursorShape(int shape) override { m_iShape = shape; }
    // False means there is no position, and the two output arguments are left as they were.
    bool GetViewMapPosition(int&, int&) const override { return false; }
    void ChangePlaylist(int) override {}
    void SoundTick() override { Step("sound"); }
    void RefreshMinimap() override { Step("minimap"); }
};

// The settlers the map's settler records brought, in id order (the
// placeholders, and the garrisons and door guards of the military
// buildings left out).
std::vector<const CSettler*> MapSettlers()
{
    std::vector<const CSettler*> settlers;
    // The upper mark is itself an id, hence the <=. The cast gives null for an id that holds
    // something other than a settler, and also for a null entity, so gaps in the ids are passed
    // over.
    for (int id = CMapObjectMgr::PLACEHOLDER_COUNT + 1; id <= g_pMapObjectMgr->GetUpperMark(); ++id)
        if (const auto* s = dynamic_cast<const CSettler*>(g_pMapObjectMgr->GetEntity(id));
            s && s->GetRole()->GetRoleType() != RoleKind::TOWER_SOLDIER && s->GetRole()->GetRoleType() != RoleKind::DOOR)
            settlers.push_back(s);
    return settlers;
}

// Ties the recording services to the game fixture. A test that needs a clean list calls TakeSteps
// first, since StartGame has already written the steps of the creation.
class GameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, with no list attached yet, so nothing of its own set-up shows
        // among the steps of a test.
        GameFixture::SetUp();
        g_pSteps = &m_Steps;
    }
    void TearDown() override
    {
        // The base may still end a running game here, and its calls need a list that exists. The
        // pointer is cleared afterwards, before m_Steps is destroyed with the fixture.
        GameFixture::TearDown();
        g_pSteps = nullptr;
    }

    std::vector<std::string> TakeSteps()
    {
        std::vector<std::string> steps;
        // The swap hands over the entries and leaves m_Steps empty in one move, so no step is
        // reported twice.
        steps.swap(m_Steps);
        return steps;
    }

    std::vector<std::string> m_Steps;
    CStepScripts m_Scripts;
    CStepAI m_AI;
    CStepView m_View;
    // Members are destroyed in reverse order, so the three registrations end before the objects
    // they point to. Moving them above the services would leave registered pointers to dead
    // objects.
    TScopedService<IGameScripts> m_S1{&m_Scripts};
    TScopedService<IComputerPlayerSteps> m_S2{&m_AI};
    TScopedService<IGameView> m_S5{&m_View};
};

// Slot n of the set-up line belongs to player n + 1. The teams 0, 3, 3 and 6 leave gaps on purpose
// for the team table. A rect names its two corners, both inside: "40 0 49 9" covers x 40 to 49 and
// y 0 to 9.
const char* const FOUR_SLOTS = R"(
size 64
players 4
fill ground 16
player 1 roman 10 10 "A"
player 2 viking 50 10 "B"
player 3 maya 10 50 "C"
player 4 dark 50 50 "D"
setup 0 "s" human:0 computer:3 computer:3 computer:6
rect owner 0 0 9 9 1
rect owner 40 0 49 9 2
rect owner 0 40 9 49 3
rect owner 40 40 49 49 4
)";
}  // namespace

TEST_F(GameTest, CreateRunsItsStepsInOrder)
{
    // A relation left from before the game.
    CInternationalTrader::Reset(8);
    const CInternationalTrader before;
    // Eight slots and a set flag differ from what a game of four players needs, so 5 slots and a
    // cleared flag further down show that the creation made the table anew.
    CInternationalTrader::SetTradeFlag(1, 2, true);
    // The choice is kept in CGame itself and read during the creation, so it has to be set before
    // StartGame. It is put back to the default afterwards so that it does not reach into a later
    // game.
    CGame::SetComputerPlayers({.m_bBySetup = true});
    StartGame(WriteTestMap("create", FOUR_SLOTS));
    CGame::SetComputerPlayers({});
    // Scripts and computer players are set up before the map script is loaded, and the script
    // starts after everything else. Player 1 gets start resources like the others but no
    // activation, because the slot is a human's.
    const std::vector<std::string> expected = {
        "scripts create", "ai init", "load map script", "ai reset",
        "start resources 1 10 10 1 0", "start resources 1 50 10 2 0", "start resources 1 10 50 3 0",
        "start resources 1 50 50 4 0", "ai activate 2", "ai level 2 1",
        "ai activate 3", "ai level 3 1", "ai activate 4", "ai level 4 1", "start script"};
    EXPECT_EQ(TakeSteps(), expected);
    // The trade table starts empty, with a slot for each of the four
    // players and slot 0.
    const CInternationalTrader after;
    EXPECT_EQ(CInternationalTrader::GetSlotCount(), 5);
    EXPECT_FALSE(CInternationalTrader::GetTradeFlag(1, 2));
    // The building data came with the world; the players' base housing was
    // counted from their carriers, of which this map brings none.
    EXPECT_TRUE(BuildingInfoTable::Get().IsLoaded());
    for (int player = 1; player <= 4; ++player)
        EXPECT_EQ(g_ESMgr.GetPlayerBaseCapacity(player), 10) << player;
    EXPECT_TRUE(CGame::Exists());
    // Without a network object the local slot is not known by address.
    EXPECT_EQ(g_pGameType->m_byLocalSlot, CGameType::NO_LOCAL_SLOT);
}

// Who the set-up hands to the computer: nobody unless told; by the set-up
// the players of computer kinds at their kinds' levels; listed players at
// the given level or their kind's; a player already active keeps its level.
TEST_F(GameTest, TheComputerPlaysWhomTheGameNames)
{
    using C = CGame::SComputerPlayers;
    // One choice of computer players, and the activation and level steps it must lead to, in
    // player order.
    struct SCase
    {
        const char* m_pWhat;
        C m_Choice;
        uint32_t m_uActiveBefore;
        std::vector<std::string> m_Expected;
    };
    // Bit p of m_uListed is player p, so 1u << 1 | 1u << 4 = 18 names players 1 and 4. The level
    // goes with the list: in the last case it is 3, yet players 2 and 4, who come by the set-up,
    // get their kind's level 1.
    const SCase cases[] = {
        {"nobody unless told", {}, 0, {}},
        {"listed at level 3, the person's player too",
         {.m_uListed = 1u << 1 | 1u << 4, .m_iLevel = 3},
         0,
         {"ai activate 1", "ai level 1 3", "ai activate 4", "ai level 4 3"}},
        {"listed at their kinds' level",
         {.m_uListed = 1u << 1 | 1u << 2},
         0,
         {"ai activate 1", "ai level 1 2", "ai activate 2", "ai level 2 1"}},
        {"a loaded player keeps its level",
         {.m_bBySetup = true, .m_iLevel = 3},
         1u << 3,
         {"ai activate 2", "ai level 2 1", "ai activate 3", "ai activate 4", "ai level 4 1"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pWhat);
        CGame::SetComputerPlayers(c.m_Choice);
        // The game asks IsPlayerActive during its creation, so the mask must be in place before
        // StartGame. With bit 3 set, player 3 is activated again but gets no "ai level" step.
        m_AI.m_uActive = c.m_uActiveBefore;
        StartGame(WriteTestMap("choice", FOUR_SLOTS));
        CGame::SetComputerPlayers({});
        // rfind with position 0 can match at the very start alone, which makes it a test for the
        // prefix. The other steps of the creation are the same in each case and are left out.
        std::vector<std::string> activations;
        for (const std::string& step : TakeSteps())
            if (step.rfind("ai activate", 0) == 0 || step.rfind("ai level", 0) == 0)
                activations.push_back(step);
        EXPECT_EQ(activations, c.m_Expected);
        EndGame();
        // Throws away the steps of the teardown, so the next case begins with an empty list.
        TakeSteps();
    }
    m_AI.m_uActive = 0;
}

// Runs far enough for two full periods of the statistics sample, 2 * 840 = 1680 ticks, and notes
// after each tick which periodic steps left a trace.
TEST_F(GameTest, TickOrderAndThePeriodicSteps)
{
    StartGame(WriteTestMap("ticks", FOUR_SLOTS));
    TakeSteps();
    CHeadlessSignalry signalry;
    // The headless object keeps the messages sent to it, which is how a redraw can be counted. It
    // lives on this function's stack, so the global pointer is cleared once the loop is done.
    g_pSignalry = &signalry;
    g_pLogic->SetStatisticsRefresh(true);
    int refreshes = 0;
    // The callback is a lambda without captures, so it cannot reach the local counter directly. A
    // static pointer needs no capture and leads it there.
    static int* s_pRefreshes = nullptr;
    s_pRefreshes = &refreshes;
    // Adds the mode and not 1, so a call with mode 0 would leave the count unchanged and go
    // unnoticed.
    g_pLogic->SetRefreshA([](void*, int mode, uint8_t) { *s_pRefreshes += mode; }, nullptr, 0);
    std::vector<uint32_t> refreshTicks, sampleTicks;
    for (int i = 0; i < 1700; ++i)
    {
        const int before = refreshes;
        // Clearing before the tick makes the count below that of this tick alone.
        signalry.ClearSentMessages();
        Tick();
        const uint32_t t = m_pClock->m_uTick;
        const std::vector<std::string> steps = TakeSteps();
        // Tick 15 lies past the start and is no refresh tick, so these four are the plain order of
        // one tick. Steps of the tick that use none of the three services do not show.
        if (t == 15)
        {
            const std::vector<std::string> expected = {"ai", "scripts", "sound", "minimap"};
            EXPECT_EQ(steps, expected);
        }
        if (refreshes != before)
            refreshTicks.push_back(t);
        // The archive's sample and the statistics page both say 631; the page only on refresh ticks.
        const auto redraws = std::count_if(signalry.GetSentMessages().begin(), signalry.GetSentMessages().end(),
                                           [](const CSgn_Event& e) { return e.m_uType == 631; });
        // On a refresh tick the page accounts for one message, so only a second one means a
        // sample. Tick 14 gives 14 % 16 = 14 and allows one; tick 840 gives 8 and allows none, so
        // its single message counts.
        if (redraws > (t % 16 == 14 ? 1 : 0))
            sampleTicks.push_back(t);
    }
    g_pSignalry = nullptr;
    // The loop collects over a hundred refresh ticks; the first three are enough to show both the
    // phase 14 and the period 16.
    EXPECT_EQ(std::vector<uint32_t>(refreshTicks.begin(), refreshTicks.begin() + 3), (std::vector<uint32_t>{14, 30, 46}));
    // Tick 1 is the extra sample at the start, the others are multiples of 840. Tick 0 is missing
    // because the clock has moved on when it is read after the first Tick.
    EXPECT_EQ(sampleTicks, (std::vector<uint32_t>{1, 840, 1680}));
}

TEST_F(GameTest, DestroyRunsEachOfItsStepsOnce)
{
    StartGame(WriteTestMap("destroy", FOUR_SLOTS));
    TakeSteps();
    // Without sectors before the Destroy, the count of 0 after it would prove nothing.
    ASSERT_GT(g_ESMgr.GetSectorCount(), 0);
    CGame::Destroy();
    // The logic object's resets are the world's, once each; the sectors'
    // and the vehicle manager's show in their managers.
    const std::vector<std::string> expected = {"ai done", "scripts delete"};
    // The computer players are shut down before the scripts are deleted.
    EXPECT_EQ(TakeSteps(), expected);
    EXPECT_EQ(g_ESMgr.GetSectorCount(), 0);
    EXPECT_FALSE(CGame::Exists());
    EXPECT_EQ(g_pMapObjectMgr, nullptr);
    EXPECT_FALSE(g_WorldManager.HasLayers());
    // A second Destroy finds nothing to free.
    EXPECT_TRUE(CGame::Destroy());
}

TEST_F(GameTest, ClosedSlotsKeepPlayerNumbersDenseAndTheirLandUnowned)
{
    // The list names the slots that take part, counted from 0. Slots 0, 2 and 3 become players 1,
    // 2 and 3, so a player's number is no longer its slot plus one.
    StartGame(WriteTestMap("dense", FOUR_SLOTS), {0, 2, 3});
    EXPECT_EQ(g_cPlayerManager.GetPlayerCount(), 3);
    // m_iMapPlayer stays the slot on the map: player 2 sits in slot 2, the third player line, and
    // so has that line's people, 2.
    EXPECT_EQ(g_cPlayerManager.GetInfo(2).m_iMapPlayer, 2);
    EXPECT_EQ(g_cPlayerManager.GetInfo(2).m_iPeople, 2);
    EXPECT_EQ(g_cPlayerManager.GetInfo(3).m_iMapPlayer, 3);
    // 0 stands for no player; real players count from 1.
    EXPECT_EQ(g_cPlayerManager.GetPlayerOfSlot(1), 0);
    EXPECT_EQ(g_cPlayerManager.GetLocalPlayer(), 1);
    // The owner layer follows the players, not the map's numbers.
    const auto owner = [](int x, int y) { return g_WorldManager.GetCellOwner(g_WorldManager.GetCellIndex(x, y)); };
    EXPECT_EQ(owner(5, 5), 1);
    EXPECT_EQ(owner(45, 5), 0);  // slot 1 takes no part
    // The map gives this land to number 3. That is slot 2, now player 2.
    EXPECT_EQ(owner(5, 45), 2);
    EXPECT_EQ(owner(45, 45), 3);
    // Teams 0, 3, 6 of the slots in use close to 1, 2, 3.
    EXPECT_EQ(g_TeamTable.m_aiTeam[1], 1);
    EXPECT_EQ(g_TeamTable.m_aiTeam[2], 2);
    EXPECT_EQ(g_TeamTable.m_aiTeam[3], 3);
    // There is no fourth player in this game, so the entry stays 0, the same value that means no
    // team in use.
    EXPECT_EQ(g_TeamTable.m_aiTeam[4], 0);
}

TEST_F(GameTest, StartObjectsOfClosedSlotsStayOffTheMap)
{
    // Slot 0 closed: the second map player's eighteen settlers belong to player 1.
    StartGame(BundledMapPath("TestSmall"), {1});
    std::vector<const CSettler*> settlers = MapSettlers();
    // The count is asserted before the loop, which would pass without a check on an empty list.
    ASSERT_EQ(settlers.size(), 18u);
    for (const CSettler* s : settlers)
    {
        EXPECT_EQ(s->GetPlayer(), 1) << s->GetId();
        EXPECT_GE(s->GetX(), 40) << "on the second player's land, east of x 40";
    }
    EXPECT_EQ(g_cPlayerManager.GetInfo(1).m_iPeople, 1);
    // Both slots: both players' settlers, each with its own number.
    StartGame(BundledMapPath("TestSmall"));
    // The pointers taken above belong to the first game's objects, so the list is read again
    // before anything looks at it.
    settlers = MapSettlers();
    ASSERT_EQ(settlers.size(), 36u);
    // Captures by reference and so counts in the list as it stands at the call.
    const auto ofPlayer = [&](int player) {
        return std::count_if(settlers.begin(), settlers.end(), [&](const CSettler* s) { return s->GetPlayer() == player; });
    };
    EXPECT_EQ(ofPlayer(1), 18);
    EXPECT_EQ(ofPlayer(2), 18);
}

TEST_F(GameTest, ARecordCountAboveTheChunksBytesReadsOnlyTheRecordsThere)
{
    // Writes the chunks by hand, since the case needs a header whose count disagrees with its
    // bytes.
    CRawMapWriter w;
    // The second number is the count of players, the fourth the side of the map: one player on 64
    // by 64 cells.
    w.Add(1, 0, U32s({0, 1, 1, 64, 0, 0}));
    std::vector<uint8_t> player = U32s({0, 5, 5});
    // U32s gives 12 bytes, the people and the start position. The rest of the 45 byte record is
    // filled with zeros.
    player.resize(45, 0);
    w.Add(2, 0, player, 1);
    // Four bytes for each cell: 64 * 64 * 4 = 16384. The chunk after it has the same size.
    w.Add(13, 0, std::vector<uint8_t>(64 * 64 * 4, 0));
    w.Add(6, 0, std::vector<uint8_t>(64 * 64 * 4, 0));
    // Two records of 6 bytes and a header that counts a thousand.
    w.Add(7, 0, std::vector<uint8_t>{20, 0, 20, 0, 1, 1, 22, 0, 20, 0, 1, 1, 9}, 1000);
    StartGame(w.Write("gametest_count"));
    const std::vector<const CSettler*> settlers = MapSettlers();
    ASSERT_EQ(settlers.size(), 2u);
    // Ids are given in record order, so the first settler is the first record.
    EXPECT_EQ(settlers[0]->GetX(), 20);
    EXPECT_EQ(settlers[1]->GetX(), 22);
}

TEST_F(GameTest, TeamGapsCloseEvenWhenTwoNumbersInARowAreFree)
{
    // Teams 0, 3 and 7 become 1, 2 and 3 in the table. Players 2 and 3 share team 3 and must still
    // share one number afterwards.
    const char* source = R"(
size 64
players 5
setup 0 "s" human:0 computer:3 computer:3 computer:none computer:7
)";
    StartGame(WriteTestMap("gaps", source));
    // 0, 3, 3, none, 7: 1 and 2 are free, then 4, 5 and 6.
    EXPECT_EQ(g_TeamTable.m_aiTeam[1], 1);
    EXPECT_EQ(g_TeamTable.m_aiTeam[2], 2);
    EXPECT_EQ(g_TeamTable.m_aiTeam[3], 2);
    // Player 5 is checked ahead of player 4, whose number depends on it: the teams named by the
    // set-up take 1 to 3, which leaves 4 for the player without one.
    EXPECT_EQ(g_TeamTable.m_aiTeam[5], 3);
    EXPECT_EQ(g_TeamTable.m_aiTeam[4], 4);  // a team of its own: the lowest number nobody has
    EXPECT_EQ(g_TeamTable.m_iTeamCount, 4);
}

// Counts the visits through the random generator: a visit draws once on this ground, so the state
// after an update tells how many there were.
TEST_F(GameTest, PeriodicWorldUpdateVisitsCellsByMapSize)
{
    struct SCase
    {
        int size;
        int visits;
    };
    // The number follows the cells and not the side, about one visit for 2000 cells, rounded down.
    // 32 * 32 = 1024 gives none, 64 * 64 = 4096 gives 2 and 512 * 512 = 262144 gives 131.
    for (const SCase c : {SCase{32, 0}, SCase{48, 1}, SCase{64, 2}, SCase{128, 8}, SCase{512, 131}})
    {
        StartGame(WriteTestMap("visits", "size " + std::to_string(c.size) + "\nplayers 1\nfill ground 16\n"));
        // The logic object's own update: the animals' update of the tick
        // draws from the same generator.
        const uint32_t before = m_pClock->m_uRandomState;
        // Update is called without Tick here, so the clock has to be moved by hand.
        ++m_pClock->m_uTick;
        g_pLogic->Update();
        // Repeats the expected draws from the state saved before the update. With 0 visits the
        // state must not have moved, and any further draw inside Update would break the match too.
        uint32_t expected = before;
        for (int i = 0; i < c.visits; ++i)
            expected = RandomStep(expected);
        EXPECT_EQ(m_pClock->m_uRandomState, expected) << c.size;
    }
}

TEST_F(GameTest, KindZeroResourcesSpreadOnlyIntoWaterCellsThatHaveSome)
{
    // 48 cells: one visit a tick at (13, 0), (26, 0), (39, 0), (4, 1), (17, 1).
    // The first four draw once each; at (17, 1) the fifth draw (direction 1)
    // names (18, 2).
    struct SCase
    {
        const char* what;
        const char* neighbour;
        // The resource values of (17, 1) and (18, 2) after the five ticks, not before them.
        int from, to;
    };
    // One unit moves, from 5 and 1 to 4 and 2, or nothing does. The neighbour must already hold
    // some of the same kind, have room below 15 and lie on water, where ground 8 still counts and
    // 9 does not. In 0x11 the high digit is the kind and the low one the amount.
    const SCase cases[] = {
        {"water with some", "cell resource 18 2 1", 4, 2},
        {"an empty cell", "", 5, 0},
        {"ground 9", "cell resource 18 2 1\ncell ground 18 2 9", 5, 1},
        {"ground 8", "cell resource 18 2 1\ncell ground 18 2 8", 4, 2},
        {"a full neighbour", "cell resource 18 2 15", 5, 15},
        {"another kind", "cell resource 18 2 0x11", 5, 0x11},
    };
    for (const SCase& c : cases)
    {
        // The neighbour's lines come last, so that they change single cells of a map already
        // filled with ground 5.
        StartGame(WriteTestMap("spread", std::string("size 48\nplayers 1\nfill ground 5\ncell resource 17 1 5\n") +
                                             c.neighbour + "\n"));
        // The visits go 13 cells further each tick, so the fifth is at index 5 * 13 = 65 = 48 +
        // 17, which is column 17 of row 1.
        for (int i = 0; i < 5; ++i)
            Tick();
        EXPECT_EQ(g_WorldManager.GetResource(g_WorldManager.GetCellIndex(17, 1)), c.from) << c.what;
        EXPECT_EQ(g_WorldManager.GetResource(g_WorldManager.GetCellIndex(18, 2)), c.to) << c.what;
    }
}

TEST_F(GameTest, RollDirectionFromTheStartState)
{
    // A fresh record holds the start state of the generator. It lives on the stack, so the global
    // pointer to it is cleared after the rolls.
    CGameInfoRecord clock;
    g_pGameInfoRecord = &clock;
    // Each roll moves the state on, so the three values hold in this order only.
    EXPECT_EQ(RollDirection(), 5);
    EXPECT_EQ(RollDirection(), 4);
    EXPECT_EQ(RollDirection(), 2);
    g_pGameInfoRecord = nullptr;
    struct SCase
    {
        int d, x, y;
    };
    // A cell has six neighbours: (11, 9) and (9, 11) are not among them. Directions d and d + 3
    // are opposite, as 1 leads to (11, 11) and 4 to (9, 9).
    for (const SCase c : {SCase{0, 11, 10}, SCase{1, 11, 11}, SCase{2, 10, 11}, SCase{3, 9, 10}, SCase{4, 9, 9},
                          SCase{5, 10, 9}})
    {
        EXPECT_EQ(GetNeighbourX(10, c.d), c.x) << c.d;
        EXPECT_EQ(GetNeighbourY(10, c.d), c.y) << c.d;
    }
}

// Plays the same map with and without the steps that serve the local player. These differ between
// machines, so a draw from the shared generator or a change to the world in one of them would make
// the games drift apart.
TEST_F(GameTest, LocalStepsLeaveTheSynchronisedStateAlone)
{
    const std::string path = WriteTestMap("local", std::string(FOUR_SLOTS) + "fill resource 0x03\n");
    // Returns one value for each tick and a last one for the resources, so the first difference
    // between two runs points to the tick where they parted.
    const auto run = [&](bool local) {
        StartGame(path);
        if (local)
        {
            m_View.m_bInput = true;
            g_pLogic->SetRefreshA([](void*, int, uint8_t) {}, nullptr, 1);
            g_pLogic->SetStatisticsRefresh(true);
            g_pLogic->StartBattleMusic();
        }
        std::vector<uint32_t> states;
        for (int i = 0; i < 200; ++i)
        {
            Tick();
            // Joins the random state and the objects' sync value in one number.
            states.push_back(m_pClock->m_uRandomState ^ g_pMapObjectMgr->GetSyncValue());
        }
        uint32_t resources = 0;
        // Multiplying by 31 makes the sum depend on the order of the cells, so two swapped values
        // show as well. The unsigned sum wraps round, which is well defined.
        for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
            resources = resources * 31 + g_WorldManager.GetResource(cell);
        states.push_back(resources);
        return states;
    };
    EXPECT_EQ(run(false), run(true));
}

TEST_F(GameTest, CommandsInTheRingAreExecutedAndTheirIdsFreed)
{
    StartGame(WriteTestMap("ring", FOUR_SLOTS));
    const uint16_t ids[] = {1, 2, 3};
    // The three commands carry different numbers, and one Tick must take all of them out of the
    // ring, whether or not a number leads to an action in the game.
    ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(5014, 0, 0, 1, ids, 3)));
    ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(420, 0, 0, 1, ids, 3)));  // an interface event
    ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(5099, 0, 0, 1, ids, 3)));
    Tick();
    EXPECT_FALSE(g_pLogicRingBuffer->NotEmpty());
    // Events still waiting when the game ends go with the ring.
    ASSERT_TRUE(g_pLogicRingBuffer->Push(PlayerCommand::Make(5041, 1, 0, 1, ids, 3)));
}

TEST_F(GameTest, ManyGamesInOneProcess)
{
    // The first map comes again at the end, so that anything left over from the larger round of
    // games would show on a map that has already worked once.
    for (const char* name : {"TestSmall", "TwoIslands", "TestSmall"})
    {
        StartGame(BundledMapPath(name));
        // Twenty ticks pass the phases 14 and 15, so the steps with a period of 16 run in each
        // game too.
        for (int i = 0; i < 20; ++i)
            Tick();
        // Compares the world with the map record of the same game; a world kept from the game
        // before would differ in size from a map of another size.
        EXPECT_EQ(g_WorldManager.GetWidth(), g_pGameType->m_iMapSize) << name;
        EXPECT_EQ(g_cPlayerManager.GetPlayerCount(), g_pGameType->m_iMapPlayers);
        EndGame();
        EXPECT_FALSE(CGame::Exists());
    }
}
