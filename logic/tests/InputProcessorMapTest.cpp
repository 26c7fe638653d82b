// The input processor on a small map of its own: picking, similar units,
// placement marks and clicks, good distribution, and a stored game that
// does not depend on what this machine shows.

#include "logic/InputProcessor.h"

#include "BaseLib/MapFile.h"
#include "Main/HeadlessGraphics.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/WorldChunkTable.h"
#include "logic/tests/GameFixture.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>

#include <unistd.h>

namespace
{
using PlayerCommand::PackPosition;

// Player 1 owns the west, player 2 the east; a pond and a strip of grass
// where nothing may be built lie on player 1's land.
const char* const MAP = R"(
size 64
players 2
fill ground 16
rect owner 0 0 39 63 1
rect owner 40 0 63 63 2
rect ground 8 8 13 13 0
rect ground 8 40 13 45 21
player 1 roman 20 30 "A"
player 2 roman 52 30 "B"
building 20 30 48 1
building 52 30 48 2
building 18 44 1 1
settler 30 12 29 1
settler 31 12 29 1
settler 32 12 29 1
settler 31 16 1 1
settler 34 22 29 2
)";

// Each test starts its own game on MAP and plays the user's part. Send queues a message, a tick or
// ProcessQueuedEvents makes the input processor handle it, and the test then reads the processor's
// state back. The processor is one object shared by all the tests, so what it keeps from an
// earlier test has to be reset in Start.
class InputProcessorMapTest : public GameFixture
{
protected:
    // The wrapper is needed because a failed ASSERT inside Start returns from Start alone; it
    // makes the failure end SetUp as well.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start()); }

    // The soldiers' role marks them box-selectable once the soldiers have
    // their behaviour; until then the fixture does.
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("input", MAP), {0, 1}));
        // The one input processor keeps the mouse where the last test left
        // it; every test starts with it in the view's corner.
        Input().SetMouseScreenPosition(0, 0);
        // The cells are those of MAP's settlers of type 29; the type 1 settler on 31,16 stays
        // unmarked. Player 2's soldier on 34,22 gets the flag too, so when a pick passes it over,
        // a missing flag cannot be the cause.
        for (const auto& [x, y] : {std::pair{30, 12}, std::pair{31, 12}, std::pair{32, 12}, std::pair{34, 22}})
        {
            // No tick has run yet, so each soldier still stands on the cell the map gave it. After
            // a tick this lookup could find an empty cell.
            IEntity* soldier = g_pMapObjectMgr->GetEntity(g_WorldManager.GetSettlerAt(x, y));
            ASSERT_NE(soldier, nullptr);
            soldier->SetStateFlags(EntityFlag::BOX_SELECTABLE);
        }
    }

    static CInputProcessor& Input() { return GetInputProcessor(); }

    // The message is only queued here: nothing changes until the next Tick or ProcessQueuedEvents.
    // The meaning of first and second depends on the type, for example a modifier and a packed
    // cell for 477.
    void Send(uint32_t type, int32_t first, int32_t second)
    {
        ASSERT_TRUE(g_pLogicRingBuffer->Push(CSgn_Logic(type, first, second, 1)));
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }
    int SettlerAt(int x, int y) const { return g_WorldManager.GetSettlerAt(x, y); }
    // Where the mouse shows the cell.
    void PointAt(int x, int y)
    {
        // The cell becomes an offset on the screen, cut to whole pixels. The tests run a tick
        // afterwards before they look at the cursor mark or the ghost.
        float sx = 0, sy = 0;
        m_Graphics.GetLumenforge()->ConvertMapPositionToWorldScreenOffsets(x, y, sx, sy);
        Input().SetMouseScreenPosition(int(sx), int(sy));
    }
    // The tests compare this count before and after a click, so whatever the map itself
    // contributes cancels out.
    static int SiteCount() { return GetBuildingMgr().GetBuildingAmount(1, BuildingType::WOODCUTTERHUT, 2); }

    // The saved chunks of the running game as bytes.
    std::vector<char> Stored()
    {
        // The process id in the name keeps test processes that run side by side from overwriting
        // each other's file.
        const std::string path =
            (std::filesystem::temp_directory_path() / ("ks_input_" + std::to_string(::getpid()) + ".sav")).string();
        {
            KZ::CMapFile file;
            file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
            CWorldChunkTable::World().Store(file);
            // The file must be closed before it is opened again below, or the comparison could
            // read an incomplete game.
            file.Close();
        }
        std::ifstream in(path, std::ios::binary);
        // Stream buffer iterators hand over every byte as it is; formatted reading would skip the
        // bytes that look like white space.
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::remove(path.c_str());
        return bytes;
    }
};

// The picks call the processor directly and no tick runs in between, so the soldiers stay on their
// map cells and the distances in the table hold.
TEST_F(InputProcessorMapTest, PickEntityAtReachesSpritesTwoRingsAndCellsFiveRings)
{
    const int soldier = SettlerAt(30, 12);
    ASSERT_NE(soldier, 0);
    struct SCase
    {
        int x, y;
        int expected;
        const char* why;
    };
    const SCase cases[] = {
        {30, 12, soldier, "the soldier's own cell"},
        {29, 11, soldier, "its sprite reaches the cell above and to the left"},
        {29, 12, soldier, "the first cell of the spiral around the click"},
        {28, 12, 0, "a settler farther out is not taken by its cell"},
        {24, 22, 0, "nothing within five rings"},
        {34, 22, 0, "another player's soldier"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Input().PickEntityAt(c.x, c.y), c.expected) << c.why;
    const int castle = g_WorldManager.GetBuildingAt(20, 30);
    ASSERT_NE(castle, 0);
    // The click is on x 25 and the castle was placed on x 20, so it lies on the last ring that is
    // still searched.
    EXPECT_EQ(Input().PickEntityAt(25, 30), castle) << "a building five rings away";
}

TEST_F(InputProcessorMapTest, AClickSelectsOneAndAShiftOrAltClickSelectsTheSimilarUnits)
{
    const int a = SettlerAt(30, 12), b = SettlerAt(31, 12), c = SettlerAt(32, 12);
    // Where b stands now: the soldiers walk about.
    const auto atB = [b] {
        // The position is read anew for each click, because the tick that handles one click may
        // also move the soldier. The id b stays the same wherever it walks.
        const IEntity* e = g_pMapObjectMgr->GetEntity(b);
        return PackPosition(e->GetX(), e->GetY());
    };
    // Message 477 is a click: first is the modifier key, 0 for none, and second the packed cell.
    Send(477, 0, atB());
    Ticks(1);
    EXPECT_EQ(Input().GetSelection(), std::vector<uint16_t>{uint16_t(b)});
    // The states these tests meet: 0 at rest, 1 with a selection, 3 while a working area is shown,
    // 4 while a building is being placed.
    EXPECT_EQ(Input().GetState(), 1);
    for (const int32_t modifier : {CInputProcessor::SHIFT, CInputProcessor::ALT})
    {
        Send(477, modifier, atB());
        Ticks(1);
        std::vector<uint16_t> selected = Input().GetSelection();
        // Sorting makes the order in which the units were found irrelevant. The expected list is
        // not sorted, so it relies on ids rising in the order of the map's settler lines.
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, (std::vector<uint16_t>{uint16_t(a), uint16_t(b), uint16_t(c)})) << modifier;
    }
    Send(477, 0, PackPosition(4, 60));
    Ticks(1);
    EXPECT_TRUE(Input().GetSelection().empty()) << "a click on nothing drops the selection";
    EXPECT_EQ(Input().GetState(), 0);
}

// The same land with a lake whose island holds a soldier of player 1, as
// near to the clicked soldier as one on the shore: similar units are
// taken only where the clicked one can walk.
class InputProcessorIslandTest : public InputProcessorMapTest
{
protected:
    // This replaces the base SetUp instead of calling it, since the lake has to be in the map
    // before the game starts. The new lines follow MAP, so the water covers the filled ground and
    // the island, cells 24 to 26 by 20 to 22, covers the water.
    void SetUp() override
    {
        const std::string map = std::string(MAP) + R"(
rect ground 20 16 30 26 0
rect ground 24 20 26 22 16
settler 25 21 29 1
settler 33 16 29 1
)";
        ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("input_island", map), {0, 1}));
        Input().SetMouseScreenPosition(0, 0);
        // The soldiers on the island and on the shore are both marked, so the flag cannot explain
        // why only one of them is taken.
        for (const auto& [x, y] : {std::pair{30, 12}, std::pair{31, 12}, std::pair{32, 12}, std::pair{25, 21},
                                   std::pair{33, 16}})
        {
            IEntity* soldier = g_pMapObjectMgr->GetEntity(g_WorldManager.GetSettlerAt(x, y));
            ASSERT_NE(soldier, nullptr) << x << "," << y;
            soldier->SetStateFlags(EntityFlag::BOX_SELECTABLE);
        }
    }
};

TEST_F(InputProcessorIslandTest, SimilarUnitsAreTakenOnlyOnTheClickedOnesLand)
{
    const int onIsland = SettlerAt(25, 21);
    const int onShore = SettlerAt(33, 16);
    const int b = SettlerAt(31, 12);
    ASSERT_TRUE(onIsland && onShore && b);
    const IEntity* clicked = g_pMapObjectMgr->GetEntity(b);
    Send(477, CInputProcessor::SHIFT, PackPosition(clicked->GetX(), clicked->GetY()));
    Ticks(1);
    const std::vector<uint16_t> selected = Input().GetSelection();
    // Only membership is tested, so the other soldiers near the click may be selected or not
    // without changing the result.
    const auto has = [&selected](int id) { return std::find(selected.begin(), selected.end(), uint16_t(id)) != selected.end(); };
    EXPECT_TRUE(has(b));
    EXPECT_TRUE(has(onShore)) << "a soldier on the same land";
    EXPECT_FALSE(has(onIsland)) << "a soldier beyond the water";
}

TEST_F(InputProcessorMapTest, PlacementMarksFollowTheCellsAndLeaveTheManagerAlone)
{
    // The manager's own part of its chunk: version, count, lists, amounts
    // and cursors (the map's buildings go on working meanwhile).
    const auto tables = [] {
        std::istringstream text(GetBuildingMgr().StoreBuildingsText());
        // With 9 player slots and 80 types a table has 720 values: one table of list heads, two of
        // amounts and one of cursors, so 2 + 4 * 720 = 2882 values are read. Reading stops before
        // the building records, which change while the game ticks.
        std::vector<std::string> values(2 + 4 * CBuildingMgr::PLAYER_SLOTS * BuildingType::COUNT);
        for (std::string& value : values)
            text >> value;
        return values;
    };
    const std::vector<uint8_t> digger = GetBuildingMgr().StoreDiggerBytes();
    const std::vector<std::string> buildings = tables();
    // Message 437 starts the placement of the building type given as second.
    Send(437, 0, BuildingType::WOODCUTTERHUT);
    Ticks(1);
    EXPECT_EQ(Input().GetState(), 4);
    EXPECT_EQ(Input().GetInputMode(), CInputProcessor::MODE_PLACEMENT_START);
    Ticks(1);
    EXPECT_EQ(Input().GetInputMode(), CInputProcessor::MODE_PLACEMENT_MARKING);
    // The first tick only enters the mode. Marking runs from the second tick to the twenty-first,
    // twenty in all, so after these 18 one is still to come.
    Ticks(18);
    EXPECT_EQ(Input().GetInputMode(), CInputProcessor::MODE_PLACEMENT_MARKING) << "twenty passes";
    Ticks(1);
    EXPECT_EQ(Input().GetInputMode(), CInputProcessor::MODE_PLACEMENT_MARKED);
    // The check brings its own scratch, as the manager's digger bytes are compared with their
    // earlier copy below.
    CBuildingMgr::SLevelScratch scratch;
    int places = 0;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            const int mark = Input().GetPlacementMark(x, y);
            const int q = GetBuildingMgr().TestPlacement(x, y, 1, BuildingType::WOODCUTTERHUT, scratch);
            if (mark == 0)
                continue;
            ++places;
            ASSERT_GE(mark, 10);
            ASSERT_LE(mark, 17);
            // Marks 10 to 17 stand for the placement results 1 to 8: a result of 3 must show as
            // mark 12.
            EXPECT_EQ(mark, 10 + q - 1) << x << "," << y;
            EXPECT_LT(x, 40) << "only player 1's land";
        }
    }
    // Unmarked cells are skipped in the loop, so without this bound a map with no marks at all
    // would pass.
    EXPECT_GT(places, 100);
    for (const auto& [x, y, what] : {std::tuple{10, 10, "water"}, std::tuple{10, 42, "no-building grass"},
                                     std::tuple{50, 10, "another player's land"}})
        EXPECT_EQ(Input().GetPlacementMark(x, y), 0) << what;
    EXPECT_EQ(GetBuildingMgr().StoreDiggerBytes(), digger) << "the levelling scratch is the input's own";
    EXPECT_EQ(tables(), buildings);
}

TEST_F(InputProcessorMapTest, APlacementClickSendsTheBuildOnlyOnAMarkedCell)
{
    Send(437, 0, BuildingType::WOODCUTTERHUT);
    // Marking is complete after 21 ticks, so every cell has its final mark by now.
    Ticks(22);
    const int sites = SiteCount();
    Send(477, 0, PackPosition(10, 10));  // the pond
    Ticks(2);
    EXPECT_EQ(SiteCount(), sites);
    EXPECT_EQ(Input().GetState(), 4) << "placement goes on";
    ASSERT_GE(Input().GetPlacementMark(30, 45), 10);
    PointAt(30, 45);
    Ticks(1);
    // Plain marks end at 17; from 18 on a mark also says that the cursor is on the cell.
    EXPECT_GE(Input().GetPlacementMark(30, 45), 18) << "the cursor mark";
    EXPECT_TRUE(Input().IsGhostVisible());
    Send(477, 0, PackPosition(30, 45));
    Ticks(1);
    EXPECT_EQ(SiteCount(), sites + 1);
    EXPECT_EQ(Input().GetState(), 0);
    EXPECT_EQ(Input().GetInputMode(), CInputProcessor::MODE_NORMAL);
    EXPECT_FALSE(Input().IsGhostVisible());
    // A neighbour is looked at, not the clicked cell, to show that the marks as a whole are gone.
    EXPECT_EQ(Input().GetPlacementMark(29, 45), 0) << "leaving the mode clears the marks";
}

TEST_F(InputProcessorMapTest, AStoredGameIsTheSameWithAndWithoutSelectionAndGhost)
{
    // Both games must be stored at the same tick, or their bytes would differ anyway. The second
    // run's 5 and 35 ticks add up to these 40; change them together.
    Ticks(40);
    const std::vector<char> plain = Stored();
    ASSERT_FALSE(plain.empty());

    // A second game starts from the same map, with the mouse back in the corner.
    ASSERT_NO_FATAL_FAILURE(Start());
    Send(477, CInputProcessor::SHIFT, PackPosition(31, 12));
    Ticks(5);
    // This and the ghost check below make sure that the second game really has something on show
    // when it is stored.
    ASSERT_EQ(Input().GetSelection().size(), 3u);
    Send(437, 0, BuildingType::WOODCUTTERHUT);
    PointAt(30, 45);
    Ticks(35);
    ASSERT_TRUE(Input().IsGhostVisible());
    EXPECT_EQ(Stored(), plain);
}

// No game is needed, as SpreadShares works on the list alone. In the table, shares outside 0 to
// 100 are clamped first, so 120 and -5 become 100 and 0. The results add up to 100, as in 44 + 43
// + 13, except where there is nothing to spread: all zeros and the empty list stay as they are. A
// list that already adds up to 100 is unchanged.
TEST(InputGoodDistributionTest, SharesAreClampedAndCompletedToAHundred)
{
    struct SCase
    {
        std::vector<int32_t> shares;
        std::vector<int32_t> expected;
    };
    const SCase cases[] = {
        {{40, 40, 10}, {44, 43, 13}},
        {{50, 50, 50}, {33, 33, 34}},
        {{1, 99, 50}, {0, 74, 26}},
        {{0, 30, 0}, {0, 100, 0}},
        {{120, -5, 0}, {100, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 30, 20, 10, 10}, {30, 30, 20, 10, 10}},
        {{}, {}},
    };
    for (const SCase& c : cases)
    {
        // SpreadShares changes the list in place; the copy keeps the input for the failure
        // message.
        std::vector<int32_t> shares = c.shares;
        CInputProcessor::SpreadShares(shares);
        EXPECT_EQ(shares, c.expected) << testing::PrintToString(c.shares);
    }
}
}  // namespace

namespace
{
TEST_F(InputProcessorMapTest, AGoodDistributionIsSentAsTheSpreadChangesOfTheSectorUnderTheView)
{
    const int sector = Input().FindViewSector();
    ASSERT_NE(sector, 0) << "the view shows player 1's land";
    CEcoSector* eco = g_ESMgr.GetSector(sector);
    ASSERT_NE(eco, nullptr);
    EXPECT_EQ(eco->GetPlayer(), 1);
    // A good with three consumer types.
    CBuildingSupplyPriority::SConsumer consumers[5] = {};
    int good = 0;
    // The search ends at the first good with exactly three consumers. Room for five lets a good
    // with four or five report its own number and not pass for one with three.
    for (int g = 1; g <= 37 && good == 0; ++g)
        if (eco->GetSupplyPriority().GetConsumersOfGood(g, consumers, 5) == 3)
            good = g;
    ASSERT_NE(good, 0);
    Send(434, good, 0);
    Ticks(1);
    ASSERT_EQ(Input().GetGoodDistributionGood(), good);
    const int32_t shares[] = {40, 40, 10};
    // The new shares stay with the input processor until message 445 sends them; the sector has
    // them after the next tick.
    Input().SetGoodDistributionShares(shares);
    Send(445, 0, 0);
    Ticks(1);
    CBuildingSupplyPriority::SConsumer after[5] = {};
    ASSERT_EQ(eco->GetSupplyPriority().GetConsumersOfGood(good, after, 5), 3);
    // The same 40, 40, 10 is the first row of the table in SharesAreClampedAndCompletedToAHundred,
    // so both tests must agree on 44, 43, 13.
    EXPECT_EQ(after[0].m_iShare, 44);
    EXPECT_EQ(after[1].m_iShare, 43);
    EXPECT_EQ(after[2].m_iShare, 13);
}
}  // namespace

namespace
{
TEST_F(InputProcessorMapTest, TheWorkingAreaIsShownApartFromTheStoredIconLayer)
{
    const int hut = GetBuildingMgr().GetFirstBuildingId(1, BuildingType::WOODCUTTERHUT);
    ASSERT_NE(hut, 0);
    const IEntity* e = g_pMapObjectMgr->GetEntity(hut);
    Send(477, 0, PackPosition(e->GetX(), e->GetY()));
    // ProcessQueuedEvents handles the input without running a tick. The world stands still, so the
    // stored games before and after can be compared byte by byte.
    Input().ProcessQueuedEvents();
    ASSERT_EQ(Input().GetSelection(), std::vector<uint16_t>{uint16_t(hut)});
    const std::vector<char> before = Stored();
    // Message 403 shows the working area of the selected building, so the hut has to be selected
    // first.
    Send(403, 0, 0);
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Input().GetState(), 3);
    EXPECT_EQ(Input().GetInputMode(), CInputProcessor::MODE_WORK_AREA);
    ASSERT_NE(Input().GetWorkAreaMarks(), nullptr);
    EXPECT_GT(Input().GetWorkAreaMarks()->GetNodeCount(), 0);
    // The rings have a layer of their own; had they gone into the world's icon layer, they would
    // be saved with the game.
    EXPECT_EQ(g_WorldManager.GetIconLayer()->GetNodeCount(), 0);
    EXPECT_EQ(Stored(), before);
    // Message 480 ends the mode, and the state goes back to 1.
    Send(480, 0, PackPosition(20, 50));
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Input().GetState(), 1);
    EXPECT_EQ(Input().GetWorkAreaMarks()->GetNodeCount(), 0) << "leaving the mode clears the rings";
}
}  // namespace

namespace
{
TEST_F(InputProcessorMapTest, TheNextBuildingOfATypeCyclesWithoutTheManagersSavedCursor)
{
    // The whole text can be compared here, building records included, because no tick runs in this
    // test.
    const std::string buildings = GetBuildingMgr().StoreBuildingsText();
    const int castle = g_WorldManager.GetBuildingAt(20, 30);
    ASSERT_NE(castle, 0);
    // In the second round the castle is already selected, so the search for the next one has to
    // come round to the same building.
    for (int round = 0; round < 2; ++round)
    {
        Send(408, 0, BuildingType::CASTLE);
        Input().ProcessQueuedEvents();
        EXPECT_EQ(Input().GetSelection(), std::vector<uint16_t>{uint16_t(castle)}) << "player 1 has one castle";
        EXPECT_EQ(Input().GetState(), 1);
    }
    Send(408, 0, BuildingType::WOODCUTTERHUT);
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Input().GetSelection(), std::vector<uint16_t>{uint16_t(g_WorldManager.GetBuildingAt(18, 44))});
    EXPECT_EQ(GetBuildingMgr().StoreBuildingsText(), buildings);
}
}  // namespace

namespace
{
TEST_F(InputProcessorMapTest, AFreeSettlerOfATypeIsSelectedFromTheFreeList)
{
    constexpr int SOLDIER = 29;
    // The head of the free list is the settler that the first message must select.
    const int head = g_pSettlerMgr->GetFirstFreeSettler(1, SOLDIER);
    ASSERT_NE(head, 0);
    // For message 441, first is the settler type and second the mode: 0 takes one settler, 1 those
    // on the screen, 2 those in the walking area under the view.
    Send(441, SOLDIER, 0);
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Input().GetSelection(), std::vector<uint16_t>{uint16_t(head)});
    EXPECT_EQ(Input().GetState(), 1);
    Send(441, SOLDIER, 0);
    Input().ProcessQueuedEvents();
    ASSERT_EQ(Input().GetSelection().size(), 1u);
    EXPECT_NE(Input().GetSelection()[0], head) << "one selected: the next of its type";

    Send(441, SOLDIER, 2);
    Input().ProcessQueuedEvents();
    std::vector<uint16_t> selected = Input().GetSelection();
    std::sort(selected.begin(), selected.end());
    // Player 2's soldier has the same type and must be missing. The cells can still be looked up,
    // as no tick has moved anyone.
    EXPECT_EQ(selected, (std::vector<uint16_t>{uint16_t(SettlerAt(30, 12)), uint16_t(SettlerAt(31, 12)),
                                               uint16_t(SettlerAt(32, 12))}))
        << "mode 2 adds the free ones in the walking area under the view";

    Send(402, 0, 0);
    Send(441, SETTLER_PRIEST, 0);
    Input().ProcessQueuedEvents();
    EXPECT_TRUE(Input().GetSelection().empty()) << "no free priest";
    Send(441, SOLDIER, 1);
    Input().ProcessQueuedEvents();
    // The selection itself waits for a drawn frame, and none is drawn here, so the test can only
    // check that the request is pending.
    EXPECT_TRUE(Input().IsBoxPending()) << "mode 1 takes those on the screen with the next drawn frame";
}
}  // namespace
