// A saved game goes on bit for bit: a two-player game on a bundled map,
// saved at many ticks and loaded into a new game each time, runs to the
// end with the same commands as the game that never stopped.

#include "BaseLib/MapFile.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Settler/DarkGardenerRole.h"
#include "Units/Settler/GardenerRole.h"
#include "Units/Settler/GeologistRole.h"
#include "Units/Settler/MushroomFarmerRole.h"
#include "Units/Settler/NullSettlerRole.h"
#include "Units/Settler/PioneerRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SlaveRole.h"
#include "Units/Settler/SoldierRole.h"
#include "Units/Settler/TowerSoldier.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "logic/Game.h"
#include "logic/GameChunkContinuation.h"
#include "logic/GameDialogRecords.h"
#include "logic/GameWorld.h"
#include "logic/InputProcessor.h"
#include "logic/IGameView.h"
#include "logic/Logic.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"
#include "platform/Signalry/ISignalry.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace
{
constexpr uint32_t TICKS = 2000;
constexpr int EYECATCHER = 64;

struct SState
{
    uint32_t m_uSync = 0;
    uint32_t m_uRandom = 0;
    bool operator==(const SState&) const = default;
};

class ContinuationTest : public RoundTripFixture
{
protected:
    // Every chunk of two saved games holds the same bytes, but for the date
    // of the general information.
    static void ExpectSameChunks(const char* expectedPath, const char* actualPath)
    {
        KZ::CMapFile expected;
        KZ::CMapFile actual;
        expected.Open(expectedPath, KZ::CMapFile::OPEN_READ, true);
        actual.Open(actualPath, KZ::CMapFile::OPEN_READ, true);
        const std::vector<KZ::SChunkInfo> chunks = expected.ListChunks();
        ASSERT_EQ(chunks.size(), actual.ListChunks().size());
        for (const KZ::SChunkInfo& chunk : chunks)
        {
            if (chunk.m_uType == 130)
                continue;
            uint32_t a = 0, b = 0;
            const uint8_t* pa = expected.LoadChunk(chunk.m_uType, 0, nullptr, &a);
            const uint8_t* pb = actual.LoadChunk(chunk.m_uType, 0, nullptr, &b);
            ASSERT_TRUE(pa && pb) << chunk.m_uType;
            const auto diff = std::mismatch(pa, pa + a, pb, pb + b);
            EXPECT_TRUE(diff.first == pa + a && diff.second == pb + b)
                << "chunk " << chunk.m_uType << " differs at byte " << (diff.first - pa) << " of " << a << "/" << b;
            expected.ReleaseChunk(chunk.m_uType, 0);
            actual.ReleaseChunk(chunk.m_uType, 0);
        }
        expected.Close();
        actual.Close();
    }

    // A fixed stream of both players' commands: sites beside their castles,
    // units sent about, a crush that names nothing.
    void QueueCommands() const
    {
        const uint32_t t = m_pClock->m_uTick;
        if (t == 3)
            g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::PLACE_BUILDING, EYECATCHER,
                                                         PlayerCommand::PackPosition(22, 22), 1));
        if (t == 5)
            g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::PLACE_BUILDING, EYECATCHER,
                                                         PlayerCommand::PackPosition(44, 44), 2));
        if (t % 97 == 0)
        {
            const uint16_t ids[] = {uint16_t(1 + t % 30), uint16_t(2 + t % 30)};
            g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::MOVE_UNITS,
                                                         PlayerCommand::PackPosition(int(10 + t % 20), 20), 0,
                                                         int(1 + t % 2), ids, 2));
        }
        if (t % 131 == 0)
            g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::CRUSH_BUILDING, int32_t(t), 0, 2));
    }

    // A copy of a saved game with chunk 138 replaced by the bytes given, or
    // left out when they are empty.
    static void CopyReplacing(const char* from, const char* to, const std::vector<uint8_t>& continuation)
    {
        CopyReplacingChunk(from, to, 138, continuation);
    }

    SState State() const { return {g_pMapObjectMgr->GetSyncValue(), m_pClock->m_uRandomState}; }

    // What drawing a view asks of the world: every object's draw record in
    // the view's cells, as the shell's draw pass does each frame.
    // Runs from a new game (or the saved one) to the end, saving after the
    // tick `saveAt` when it is not 0; the states of the ticks run.
    std::vector<SState> RunTo(uint32_t end, uint32_t saveAt, const char* name)
    {
        std::vector<SState> states;
        while (m_pClock->m_uTick < end)
        {
            QueueCommands();
            Tick();
            states.push_back(State());
            if (m_pClock->m_uTick == saveAt)
            {
                EXPECT_TRUE(CGame::SaveGame(name));
            }
        }
        return states;
    }
};

TEST_F(ContinuationTest, AGameSavedAtAnyTickGoesOnAsTheGameThatNeverStopped)
{
    const std::string map = BundledMapPath("TestSmall");
    // The stops: the first tick, both phases of the distribution, multiples
    // of 32, 256 and 840 (the statistics sample), a walker under way and a
    // future event pending (found while running), and every 200th.
    std::set<uint32_t> stops = {1, 14, 15, 30, 31, 32, 256, 512, 840, 1680, 1999};
    for (uint32_t t = 200; t < TICKS; t += 200)
        stops.insert(t);

    StartGame(map);
    std::vector<SState> straight;
    uint32_t pendingEvent = 0;
    while (m_pClock->m_uTick < TICKS)
    {
        QueueCommands();
        Tick();
        straight.push_back(State());
        if (pendingEvent == 0 && g_pFutureEvents && g_pFutureEvents->GetPendingCount() > 0)
            pendingEvent = m_pClock->m_uTick;
    }
    if (pendingEvent != 0)
        stops.insert(pendingEvent);
    ASSERT_TRUE(CGame::SaveGame("End.exe"));
    EndGame();
    EXPECT_NE(straight[100].m_uSync, straight[TICKS - 1].m_uSync) << "the game was idle";

    for (const uint32_t stop : stops)
    {
        SCOPED_TRACE("saved after tick " + std::to_string(stop));
        StartGame(map);
        const std::vector<SState> before = RunTo(stop, stop, "Stop.exe");
        EndGame();
        StartSavedGame(map, "Stop.exe");
        ASSERT_TRUE(m_bCreated);
        ASSERT_EQ(m_pClock->m_uTick, stop);
        const std::vector<SState> after = RunTo(TICKS, 0, nullptr);
        ASSERT_EQ(before.size() + after.size(), straight.size());
        for (size_t i = 0; i < after.size(); ++i)
            ASSERT_EQ(after[i], straight[stop + i]) << "tick " << stop + i + 1;
        ASSERT_TRUE(CGame::SaveGame("Resumed.exe"));
        EndGame();
        ExpectSameChunks("Save\\End.exe", "Save\\Resumed.exe");
    }
}

// The tiling of a loaded game hands out tile, link and sector ids in the
// order of the game's history, not in the order a build from the layers
// would: one tick after the load the saved games are the same, tiles and
// sectors included, and a long game goes on tick by tick.
TEST_F(ContinuationTest, ALoadedGameNumbersNewTilesAndSectorsAsTheUninterruptedOne)
{
    constexpr uint32_t LOAD_AT = 400;
    constexpr uint32_t END = LOAD_AT + 3000;
    const std::string map = BundledMapPath("TestSmall");
    StartGame(map);
    std::vector<SState> straight = RunTo(LOAD_AT + 1, LOAD_AT + 1, "Straight401.exe");
    const std::vector<SState> rest = RunTo(END, END, "StraightEnd.exe");
    straight.insert(straight.end(), rest.begin(), rest.end());
    EndGame();

    StartGame(map);
    RunTo(LOAD_AT, LOAD_AT, "Stop400.exe");
    EndGame();
    StartSavedGame(map, "Stop400.exe");
    ASSERT_TRUE(m_bCreated);
    ASSERT_TRUE(CGame::SaveGame("Reloaded400.exe"));
    ExpectSameChunks("Save\\Stop400.exe", "Save\\Reloaded400.exe");
    std::vector<SState> loaded = RunTo(LOAD_AT + 1, LOAD_AT + 1, "Loaded401.exe");
    ExpectSameChunks("Save\\Straight401.exe", "Save\\Loaded401.exe");
    const std::vector<SState> after = RunTo(END, END, "LoadedEnd.exe");
    loaded.insert(loaded.end(), after.begin(), after.end());
    EndGame();
    ASSERT_EQ(LOAD_AT + loaded.size(), straight.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        ASSERT_EQ(loaded[i], straight[LOAD_AT + i]) << "tick " << LOAD_AT + i + 1;
    ExpectSameChunks("Save\\StraightEnd.exe", "Save\\LoadedEnd.exe");
}

// Drawing never changes the game: with draw passes over two views after
// every tick, the same states and the same saved game as without.
TEST_F(ContinuationTest, DrawPassesAtTwoViewsChangeNothing)
{
    const std::string map = BundledMapPath("TestSmall");
    std::vector<std::vector<SState>> runs;
    for (int views = 0; views <= 2; ++views)
    {
        StartGame(map);
        std::vector<SState> states;
        while (m_pClock->m_uTick < 600)
        {
            QueueCommands();
            Tick();
            if (views >= 1)
                DrawView(4, 4, 24);
            if (views >= 2)
                DrawView(36, 36, 24);
            states.push_back(State());
        }
        ASSERT_TRUE(CGame::SaveGame(("Drawn" + std::to_string(views) + ".exe").c_str()));
        EndGame();
        runs.push_back(states);
    }
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
    ExpectSameChunks("Save\\Drawn0.exe", "Save\\Drawn1.exe");
    ExpectSameChunks("Save\\Drawn0.exe", "Save\\Drawn2.exe");
}

namespace
{
// Where the site of the dialog test goes: land of player 1 on Homestead.
constexpr int SITE_X = 32;
constexpr int SITE_Y = 32;

// This machine's view over the site.
class CSiteView final : public IGameView
{
public:
    bool AcceptsInput() const override { return true; }
    int GetCursorShape() const override { return 0; }
    void SetCursorShape(int) override {}
    bool GetViewMapPosition(int& x, int& y) const override
    {
        x = SITE_X;
        y = SITE_Y;
        return true;
    }
    void ChangePlaylist(int) override {}
    void SoundTick() override {}
    void RefreshMinimap() override {}
};

int g_iSiteRefreshes = 0;
void CountSiteRefreshes(const CSgn_Event& event)
{
    if (event.m_uType == 604 && event.m_iParam2 == CBuildingSiteInfo::KIND)
        ++g_iSiteRefreshes;
}
}  // namespace

// The dialogs one machine shows never change the game: with the site's
// dialog and the goods page refreshed by the tick, and every other record
// filled after every tick, the same states and the same saved game as
// without.
TEST_F(ContinuationTest, OpenDialogsChangeNothing)
{
    const std::string map = BundledMapPath("Homestead");
    std::vector<std::vector<SState>> runs;
    CInfoRecords& records = g_cInfoRecords;
    for (const bool dialogs : {false, true})
    {
        CSiteView view;
        std::optional<TScopedService<IGameView>> viewSlot;
        if (dialogs)
            viewSlot.emplace(&view);
        StartGame(map);
        g_iSiteRefreshes = 0;
        CGame::SetGuiEventObserver(CountSiteRefreshes);
        if (dialogs)
        {
            g_pLogic->SetRefreshA(CGameDialogRecords::FillSelectedBuildingDialog, nullptr, 0);
            records.m_BuildingMenu.m_aEntries[0].m_iBuildingType = EYECATCHER;
            records.m_EyeCatcherBarInfo.m_aEntries[0].m_iBuildingType = EYECATCHER;
            g_pLogic->SetRefreshB(CGameDialogRecords::FillGoodsStatistic, &records.m_GoodsStatisticInfo, 1);
        }
        std::vector<SState> states;
        while (m_pClock->m_uTick < 600)
        {
            if (m_pClock->m_uTick == 3)
                g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::PLACE_BUILDING, EYECATCHER,
                                                             PlayerCommand::PackPosition(SITE_X, SITE_Y), 1));
            Tick();
            if (dialogs)
            {
                CGameDialogRecords::FillSettlerStatistic(&records.m_SettlerStatisticInfo, 1, 1);
                CGameDialogRecords::FillSettlerProduction(&records.m_SettlerProductionInfo, 1, 0);
                CGameDialogRecords::FillFreeCarriers(&records.m_FreeCarrierInfo, 1, 0);
                CGameDialogRecords::FillTransportPriority(&records.m_TransportpriorityInfo, 1, 0);
                CGameDialogRecords::FillGoodDistribution(&records.m_GoodDistributionInfo, 1, 0);
                CGameDialogRecords::FillBuildingMenu(&records.m_BuildingMenu, 1, 1);
                CGameDialogRecords::FillEyeCatcherBar(&records.m_EyeCatcherBarInfo, 1, 0);
                CGameDialogRecords::FillExtendedMenu(&records.m_ExtendedMenuInfo, 1, 0);
                // The player's first eye-catcher site is selected.
                CInputProcessor& input = GetInputProcessor();
                if (input.GetSelection().empty())
                    input.AddToSelection(GetBuildingMgr().GetFirstBuildingId(1, EYECATCHER));
                if (const int site = input.GetFirstSelected())
                    GetBuilding(site)->AskDestroy();
            }
            states.push_back(State());
        }
        CGame::SetGuiEventObserver(nullptr);
        EXPECT_GT(GetBuildingMgr().GetBuildingAmount(1, EYECATCHER, 0) + GetBuildingMgr().GetBuildingAmount(1, EYECATCHER, 1), 0);
        EXPECT_EQ(g_iSiteRefreshes > 0, dialogs) << "the site's dialog was refreshed";
        ASSERT_TRUE(CGame::SaveGame(dialogs ? "Dialogs.exe" : "NoDialogs.exe"));
        EndGame();
        runs.push_back(states);
    }
    EXPECT_EQ(runs[1], runs[0]);
    ExpectSameChunks("Save\\NoDialogs.exe", "Save\\Dialogs.exe");
}

TEST_F(ContinuationTest, AFileLoadedAndSavedAgainIsTheSameAndOneWithoutOurChunkStillLoads)
{
    const std::string map = BundledMapPath("TestSmall");
    StartGame(map);
    RunTo(300, 300, "First.exe");
    EndGame();
    StartSavedGame(map, "First.exe");
    ASSERT_TRUE(m_bCreated);
    ASSERT_TRUE(CGame::SaveGame("Again.exe"));
    EndGame();
    ExpectSameChunks("Save\\First.exe", "Save\\Again.exe");

    // Without chunk 138 the clock takes the saved tick of the general
    // information, and the game loads.
    CopyReplacing("Save\\First.exe", "Save/Plain.exe", {});
    StartSavedGame(map, "Plain.exe");
    ASSERT_TRUE(m_bCreated);
    EXPECT_EQ(m_pClock->m_uTick, 300u);
    EndGame();

    // A damaged chunk 138 fails the load: cut short, another version, a
    // walker of an entity that is not there, a statistics ring position
    // past its slots.
    std::vector<uint8_t> intact;
    {
        KZ::CMapFile file;
        file.Open("Save\\First.exe", KZ::CMapFile::OPEN_READ, true);
        uint32_t length = 0;
        const uint8_t* data = file.LoadChunk(138, 0, nullptr, &length);
        ASSERT_NE(data, nullptr);
        intact.assign(data, data + length);
        file.ReleaseChunk(138, 0);
        file.Close();
    }
    const auto word = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = intact;
        for (int i = 0; i < 4; ++i)
            bytes.at(at + size_t(i)) = uint8_t(value >> (8 * i));
        return bytes;
    };
    // Tag, version, tick, random, two cursor words, three rings of two
    // words, the rotation, the walkers' tag, their count, the first id.
    constexpr size_t FIRST_RING = 24, WALKERS = 56, FIRST_WALKER = 60;
    ASSERT_GT(intact.size(), FIRST_WALKER + 4);
    const auto read = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(intact.at(at + size_t(i))) << (8 * i);
        return value;
    };
    const uint32_t tilingBytes = read(intact.size() - 8);
    ASSERT_EQ(read(intact.size() - 4), CGameChunkContinuation::END_TAG);
    ASSERT_EQ(read(intact.size() - 12 - tilingBytes), tilingBytes);
    ASSERT_EQ(read(intact.size() - 8 - tilingBytes), 64u) << "the map's width";
    const std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(intact.begin(), intact.begin() + std::ptrdiff_t(intact.size() / 2)),
        word(4, CGameChunkContinuation::VERSION + 1),
        word(FIRST_RING, 16),
        word(FIRST_WALKER, 65534),
        word(WALKERS, 65535),
        // The tiling's part at the end: its two lengths disagree, its map
        // width is none a map has.
        word(intact.size() - 8, tilingBytes - 4),
        word(intact.size() - 8 - tilingBytes, 17),
    };
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        CopyReplacing("Save\\First.exe", "Save/Damaged.exe", damaged[i]);
        StartSavedGame(map, "Damaged.exe");
        EXPECT_FALSE(m_bCreated) << "damage " << i;
        EndGame();
    }
    CopyReplacing("Save\\First.exe", "Save/Intact.exe", intact);
    StartSavedGame(map, "Intact.exe");
    EXPECT_TRUE(m_bCreated);
}

// Every value of chunk 138 that the world reads is checked against the
// world it is loaded into, at its last good value and one past it: the
// clock's tick (the general information's saved tick and no other), the
// periodic update's cell on the map, the statistics rings' positions, a
// walker's route (its directions of the six, its counters below overflow).
// A good value loads and plays on; one past is refused.
TEST_F(ContinuationTest, EveryClockCursorAndRouteValueIsRefusedOnePastItsLastGoodValue)
{
    const std::string map = BundledMapPath("TestSmall");
    constexpr uint32_t SAVED = 120;
    StartGame(map);
    RunTo(SAVED, SAVED, "First.exe");
    EndGame();
    std::vector<uint8_t> intact;
    {
        KZ::CMapFile file;
        file.Open("Save\\First.exe", KZ::CMapFile::OPEN_READ, true);
        uint32_t length = 0;
        const uint8_t* data = file.LoadChunk(138, 0, nullptr, &length);
        ASSERT_NE(data, nullptr);
        intact.assign(data, data + length);
        file.ReleaseChunk(138, 0);
        file.Close();
    }
    // The head: tag, version, tick, random state, the cursor's x and y;
    // at 56 the walkers' count, at 60 the first walker's id and from 64 its
    // route: target, cost, pushed, stored, last, 16 waypoints, complete,
    // then the cells' count, last and 16 directions, the two counters.
    static constexpr size_t TICK = 8, RANDOM = 12, X = 16, Y = 20, SLOT = 24, COUNTER = 28, ROTATION = 48,
                            WALKERS = 56, ROUTE = 64;
    static constexpr size_t TARGET = ROUTE, STORED = ROUTE + 12, LAST = ROUTE + 16, RING = ROUTE + 20;
    static constexpr size_t CELLS = ROUTE + 88, CELLS_LAST = CELLS + 4, DIRS = CELLS + 8, FAILURES = DIRS + 16,
                     BLOCKED = FAILURES + 4;
    ASSERT_GT(intact.size(), BLOCKED + 8);
    const auto read = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(intact.at(at + size_t(i))) << (8 * i);
        return value;
    };
    ASSERT_EQ(read(TICK), SAVED);
    ASSERT_GE(read(WALKERS), 1u) << "no walker to damage";
    using TWords = std::vector<std::pair<size_t, uint32_t>>;
    const auto with = [&](const TWords& words) {
        std::vector<uint8_t> bytes = intact;
        for (const auto& [at, value] : words)
            for (int i = 0; i < 4; ++i)
                bytes.at(at + size_t(i)) = uint8_t(value >> (8 * i));
        return bytes;
    };
    const auto cell = [](uint32_t x, uint32_t y) { return x | y << 16; };
    // One direction held in ring slot 0.
    const auto direction = [&](uint8_t dir) {
        std::vector<uint8_t> bytes = with({{CELLS, 1}, {CELLS_LAST, 0}});
        bytes.at(DIRS) = dir;
        return bytes;
    };
    struct SCase
    {
        const char* m_pName;
        std::vector<uint8_t> m_Bytes;
        bool m_bLoads;
    };
    const SCase cases[] = {
        {"tick as saved", with({{TICK, SAVED}}), true},
        {"tick one before", with({{TICK, SAVED - 1}}), false},
        {"tick one after", with({{TICK, SAVED + 1}}), false},
        {"tick of no save", with({{TICK, 0xFFFFFFFF}}), false},
        {"tick near the wrap", with({{TICK, 0xFFFFFF00}}), false},
        {"any random state", with({{RANDOM, 0xFFFFFFFF}}), true},
        {"cursor at the last column and row", with({{X, 63}, {Y, 63}}), true},
        {"cursor x one past", with({{X, 64}}), false},
        {"cursor x far past", with({{X, 70000}}), false},
        {"cursor x of the signed limit", with({{X, 0x7FFFFFFF}}), false},
        {"cursor x negative", with({{X, 0xFFFFFFFF}}), false},
        {"cursor y one past", with({{Y, 64}}), false},
        {"cursor y far past", with({{Y, 65536}}), false},
        // The statistics rings: 16 slots each (-1 before the first sample),
        // a counter of up to 16, a rotation of up to 100.
        {"ring at its last slot", with({{SLOT, 15}}), true},
        {"ring before its first sample", with({{SLOT, 0xFFFFFFFF}}), true},
        {"ring one slot past", with({{SLOT, 16}}), false},
        {"ring counter full", with({{COUNTER, 16}}), true},
        {"ring counter one past", with({{COUNTER, 17}}), false},
        {"rotation at its last", with({{ROTATION, 100}}), true},
        {"rotation one past", with({{ROTATION, 101}}), false},
        // A tile's position may lie beside the map, and so may the tile
        // route's: the walk checks each before it reads a cell.
        {"route to the last cell", with({{TARGET, cell(63, 63)}}), true},
        {"route to no target", with({{TARGET, 0xFFFFFFFF}}), true},
        {"route target beside the map", with({{TARGET, cell(31, 64)}}), true},
        {"waypoint beside the map", with({{STORED, 1}, {LAST, 0}, {RING, cell(0, 64)}}), true},
        {"the last direction", direction(5), true},
        {"a seventh direction", direction(6), false},
        {"counters below overflow", with({{FAILURES, 0x7FFFFFFE}, {BLOCKED, 0x7FFFFFFE}}), true},
        {"search failures at overflow", with({{FAILURES, 0x7FFFFFFF}}), false},
        {"blocked steps at overflow", with({{BLOCKED, 0x7FFFFFFF}}), false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        CopyReplacing("Save\\First.exe", "Save/Damaged.exe", c.m_Bytes);
        StartSavedGame(map, "Damaged.exe");
        EXPECT_EQ(m_bCreated, c.m_bLoads);
        if (m_bCreated)
        {
            // The sweep and the walkers run from the values loaded.
            EXPECT_EQ(m_pClock->m_uTick, SAVED);
            for (int i = 0; i < 50; ++i)
                Tick();
            EXPECT_EQ(m_pClock->m_uTick, SAVED + 50);
        }
        EndGame();
    }
}
}  // namespace

// The building role kinds that a saved game kept in the stand-in form are
// read before the buildings: this build's list, or every finished kind for
// a chunk from before the list.
TEST_F(ContinuationTest, TheStandInKindsAreReadAheadFromTheChunksEnd)
{
    // No building on the map: a saved game of before the list kept every
    // finished building's role in the stand-in form, which this build's
    // file, made older below, could not imitate for a built role.
    const std::string map = WriteTestMap("stand_in_kinds", R"(
size 64
players 2
fill ground 16
player 1 roman 16 16 "A"
player 2 viking 48 48 "B"
setup 0 "s" human:0 human:1
settler 18 16 1 1
settler 46 48 1 2
)");
    StartGame(map);
    RunTo(100, 100, "Kinds.exe");
    EndGame();
    const auto readAhead = [](const char* path) {
        KZ::CMapFile file;
        file.Open(path, KZ::CMapFile::OPEN_READ, true);
        const uint32_t kinds = CGameChunkContinuation::ReadStandInKindsAhead(file);
        file.Close();
        return kinds;
    };
    uint32_t expected = 0;
    for (int kind = 1; kind <= 20; ++kind)
        if (CBuildingMgr::IsStandInKind(kind))
            expected |= 1u << kind;
    EXPECT_EQ(readAhead("Save\\Kinds.exe"), expected);
    EXPECT_EQ(expected & (1u << 4 | 1u << 7), 0u);  // the smiths and mines have their roles

    // The same chunk as version 4 wrote it: no list, and every finished
    // kind was a stand-in then.
    std::vector<uint8_t> bytes;
    {
        KZ::CMapFile file;
        file.Open("Save\\Kinds.exe", KZ::CMapFile::OPEN_READ, true);
        uint32_t length = 0;
        const uint8_t* data = file.LoadChunk(138, 0, nullptr, &length);
        ASSERT_NE(data, nullptr);
        bytes.assign(data, data + length);
        file.ReleaseChunk(138, 0);
        file.Close();
    }
    const auto read = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(bytes.at(at + size_t(i))) << (8 * i);
        return value;
    };
    const size_t tilingTag = bytes.size() - 16 - read(bytes.size() - 8);
    const uint32_t count = read(tilingTag - 4);
    const size_t kindsTag = tilingTag - 12 - 4 * size_t(count);
    ASSERT_EQ(read(kindsTag), CGameChunkContinuation::STAND_IN_KINDS_TAG);
    // Version 4 ended with the resource map: every part of version 5 (the
    // fighting vehicles, the vehicles, the kinds) goes.
    const uint8_t tag[4] = {uint8_t(CGameChunkContinuation::VEHICLE_WARRIORS_TAG),
                            uint8_t(CGameChunkContinuation::VEHICLE_WARRIORS_TAG >> 8),
                            uint8_t(CGameChunkContinuation::VEHICLE_WARRIORS_TAG >> 16),
                            uint8_t(CGameChunkContinuation::VEHICLE_WARRIORS_TAG >> 24)};
    const auto first = std::find_end(bytes.begin(), bytes.begin() + std::ptrdiff_t(kindsTag), std::begin(tag),
                                     std::end(tag));
    ASSERT_NE(first, bytes.begin() + std::ptrdiff_t(kindsTag));
    bytes.erase(first, bytes.begin() + std::ptrdiff_t(tilingTag));
    bytes[4] = 4;
    CopyReplacing("Save\\Kinds.exe", "Save/Older.exe", bytes);
    EXPECT_EQ(readAhead("Save\\Older.exe"), CGameChunkContinuation::ALL_FINISHED_KINDS);
    StartSavedGame(map, "Older.exe");
    EXPECT_TRUE(m_bCreated);
    EndGame();
}

namespace
{
class StandInRoleTest : public RoundTripFixture
{
protected:
    // A settler of the type for player 1 on its own land, its role put
    // back into the stand-in's form that a build without the role's class
    // gave it.
    static int StandInSettler(int x, int y, int type, int kind)
    {
        const int id = g_pSettlerMgr->CreateSettler(x, y, 1, type, 0);
        auto* settler = dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id));
        EXPECT_NE(settler, nullptr);
        if (settler == nullptr)
            return 0;
        auto role = std::make_unique<CNullSettlerRole>(kind);
        role->Init(*settler);
        settler->SetRole(true, std::move(role));
        settler->ClearStateFlags(EntityFlag::BOX_SELECTABLE | SettlerFlag::UNDISGUISED);
        return id;
    }
    static CSettler* SettlerOf(int id) { return dynamic_cast<CSettler*>(g_pMapObjectMgr->GetEntity(id)); }
};

TEST_F(StandInRoleTest, ASoldierSavedInTheStandInsFormLoadsAsASoldierInItsInitialState)
{
    StartGame(BundledMapPath("TestSmall"));
    const int soldier = StandInSettler(12, 12, SETTLER_SWORDSMAN_01, RoleKind::SOLDIER);
    const int pioneer = StandInSettler(14, 12, SETTLER_PIONEER, RoleKind::PIONEER);
    const int geologist = StandInSettler(16, 12, SETTLER_GEOLOGIST, RoleKind::GEOLOGIST);
    const int gardener = StandInSettler(18, 12, SETTLER_GARDENER, RoleKind::GARDENER);
    const int darkGardener = StandInSettler(20, 12, SETTLER_DARKGARDENER, RoleKind::DARK_GARDENER);
    const int slave = StandInSettler(22, 12, SETTLER_SLAVED_SETTLER, RoleKind::SLAVE);
    const int guard = StandInSettler(24, 12, SETTLER_BOWMAN_01, RoleKind::TOWER_SOLDIER);
    const int farmer = StandInSettler(26, 12, SETTLER_MUSHROOMFARMER, RoleKind::MUSHROOMFARMER);
    ASSERT_NE(soldier, 0);
    ASSERT_NE(guard, 0);
    ASSERT_NE(farmer, 0);
    ASSERT_NE(SettlerOf(guard)->GetActivity(), Activity::WORKING);
    Tick();
    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    ASSERT_NE(SettlerOf(soldier), nullptr);
    auto* role = dynamic_cast<CSoldierRole*>(SettlerOf(soldier)->GetRole());
    ASSERT_NE(role, nullptr);
    EXPECT_TRUE(SettlerOf(soldier)->HasStateFlags(EntityFlag::BOX_SELECTABLE | SettlerFlag::UNDISGUISED)) << "set up afresh";
    EXPECT_TRUE(role->GetOwnList().empty());
    EXPECT_NE(dynamic_cast<CPioneerRole*>(SettlerOf(pioneer)->GetRole()), nullptr);
    const auto* searcher = dynamic_cast<CGeologistRole*>(SettlerOf(geologist)->GetRole());
    ASSERT_NE(searcher, nullptr);
    EXPECT_EQ(searcher->GetLastReportedFind(), CGeologistRole::EMPTY_SIGN);
    EXPECT_EQ(searcher->GetTargetPosition(), 0);
    EXPECT_TRUE(SettlerOf(geologist)->HasStateFlags(EntityFlag::BOX_SELECTABLE)) << "set up afresh";
    const auto* green = dynamic_cast<CGardenerRole*>(SettlerOf(gardener)->GetRole());
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->GetReservedX(), -1);
    EXPECT_TRUE(green->GetOwnList().empty());
    EXPECT_NE(dynamic_cast<CDarkGardenerRole*>(SettlerOf(darkGardener)->GetRole()), nullptr);
    const auto* slaved = dynamic_cast<CSlaveRole*>(SettlerOf(slave)->GetRole());
    ASSERT_NE(slaved, nullptr);
    EXPECT_EQ(slaved->GetWorkCellX(), -1);
    EXPECT_EQ(slaved->GetScanIndex(), 0);
    const auto* tower = dynamic_cast<CTowerSoldier*>(SettlerOf(guard)->GetRole());
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->GetPlaceIndex(), 0);
    EXPECT_EQ(tower->GetPlaceKind(), CTowerSoldier::PLACE_NONE);
    EXPECT_EQ(SettlerOf(guard)->GetActivity(), Activity::WORKING) << "set up afresh";
    const auto* mushrooms = dynamic_cast<CMushroomFarmerRole*>(SettlerOf(farmer)->GetRole());
    ASSERT_NE(mushrooms, nullptr);
    EXPECT_EQ(mushrooms->GetPlantKind(), 0);

    // The loaded soldier obeys, and the game saves it in its own form now.
    const int32_t start = SettlerOf(soldier)->GetPosition();
    const int32_t idleTarget = role->GetWalkTarget();
    const uint16_t ids[] = {uint16_t(soldier)};
    g_pLogicRingBuffer->Push(PlayerCommand::Make(PlayerCommand::MOVE_UNITS, PlayerCommand::PackPosition(16, 16), 0, 1, ids, 1));
    Tick();
    EXPECT_NE(role->GetWalkTarget(), idleTarget);
    for (int i = 0; i < 60; ++i)
        Tick();
    const int32_t walked = SettlerOf(soldier)->GetPosition();
    EXPECT_NE(walked, start);
    ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
    EXPECT_NE(dynamic_cast<CSoldierRole*>(SettlerOf(soldier)->GetRole()), nullptr);
    EXPECT_EQ(SettlerOf(soldier)->GetPosition(), walked);
}

TEST_F(StandInRoleTest, WithoutTheListTheBasePartAloneIsRefused)
{
    StartGame(BundledMapPath("TestSmall"));
    StandInSettler(12, 12, SETTLER_SWORDSMAN_01, RoleKind::SOLDIER);
    Tick();
    ASSERT_TRUE(CGame::SaveGame("StandIn.exe"));
    const std::string map = m_pType->m_MapPath;
    EndGame();
    // The copy without chunk 138 cannot say which stream is short.
    CGameWorld::SetGameFolder(KS_GAME_DIR);
    {
        KZ::CMapFile source;
        source.Open("Save\\StandIn.exe", KZ::CMapFile::OPEN_READ, true);
        KZ::CMapFile copy;
        copy.Open("Save\\Bare.exe", KZ::CMapFile::OPEN_WRITE | KZ::CMapFile::OPEN_SAVED_GAME, false);
        for (const KZ::SChunkInfo& chunk : source.ListChunks())
        {
            uint32_t length = 0, count = 0;
            const uint8_t* data = source.LoadChunk(chunk.m_uType, 0, &count, &length);
            if (chunk.m_uType != CGameChunkContinuation::CHUNK_ID)
                copy.WriteChunk(chunk.m_uType, 0, length, data, count);
            source.ReleaseChunk(chunk.m_uType, 0);
        }
        copy.Close();
        source.Close();
    }
    StartSavedGame(map, "Bare.exe");
    EXPECT_FALSE(m_bCreated);
    EXPECT_FALSE(CSettlerMgr::IsStandInSettler(1)) << "nothing of the load stays behind";
}
}  // namespace
