// The input processor's state machine, its step of the tick and its
// selection, on probe units of a running game whose executor carries out
// the commands it sends.

#include "logic/InputProcessor.h"

#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/SelectionCategory.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "logic/ILogicCommandPort.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/tests/CommandFixture.h"
#include "platform/os/Sinks.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <utility>

// The events read in a failure message.
static void PrintTo(const CEntityEvent& e, std::ostream* out)
{
    *out << "event " << e.m_iType << " (" << e.m_aiArgs[0] << ", " << e.m_aiArgs[1] << ", " << e.m_aiArgs[2] << ", "
         << e.m_aiArgs[3] << ")";
}

namespace
{
// Has to match the trace to the letter, newline included: UnhandledTraces compares whole recorded
// lines with it, so any difference makes the count 0.
constexpr const char* UNHANDLED = "Handle internal error in InputProcessor\n";

// An owner that only writes down which action ran.
class CActionLog final : public IStateMachineOwner
{
public:
    // The -1 must overwrite the log, because the events of a path run their actions through the
    // same owner first. Without it, an unhandled event would still show the action of the last
    // path step and count as handled.
    bool HandleDefaultEvent(int32_t) override
    {
        m_iLast = -1;
        return false;
    }
    bool RunStateAction(int32_t action, intptr_t) override
    {
        m_iLast = action;
        return true;
    }
    // Starts at -2, apart from the -1 of an unhandled event. Action numbers begin at 0, so the
    // tests take any value of 0 or more as a transition that ran.
    int m_iLast = -2;
};

// Events that bring a fresh machine to each state.
const std::map<int, std::vector<int32_t>> PATHS = {
    {0, {}}, {1, {484}}, {3, {484, 403}}, {4, {437}}, {7, {484, 409}}, {8, {484, 474}}, {9, {484, 414}},
};

// Tries 85 events in each of seven states. The per-state counts, 31 + 58 + 18 + 9 + 4 + 14 + 4,
// add up to the 138 checked at the end, so a transition added or removed has to be entered in both
// places.
TEST(InputStateMachineTest, EveryStateHasItsTransitions)
{
    // The transitions of each state: 138 in all.
    const std::map<int, int> expected = {{0, 31}, {1, 58}, {3, 18}, {4, 9}, {7, 4}, {8, 14}, {9, 4}};
    int total = 0;
    for (const auto& [state, path] : PATHS)
    {
        int handled = 0;
        for (int32_t event = 401; event <= 485; ++event)
        {
            // Log and machine are built anew for each event, since a handled event may leave the
            // state under test and the next one would then be sent to the wrong state.
            CActionLog log;
            CStateMachine machine(&log, CInputProcessor::TRANSITION_CAPACITY, 0);
            CInputProcessor::AddTransitions(machine);
            for (int32_t step : path)
                machine.HandleEvent(step, 0);
            // Checks the path itself: if one of its transitions changes, the test stops here
            // instead of counting the transitions of another state.
            ASSERT_EQ(machine.GetState(), state);
            machine.HandleEvent(event, 0);
            if (log.m_iLast >= 0)
                ++handled;
            else
                EXPECT_EQ(machine.GetState(), state) << "an unhandled event keeps the state";
        }
        EXPECT_EQ(handled, expected.at(state)) << "state " << state;
        total += handled;
    }
    EXPECT_EQ(total, 138);
}

// Samples single transitions by action and next state, which the counts above can't tell apart.
// For {1, 409, 20, 7}, event 484 brings the machine to state 1, then 409 must run action 20 and
// leave it in state 7.
TEST(InputStateMachineTest, TransitionsNameTheirActionAndNextState)
{
    struct SCase
    {
        // Must be a key of PATHS, as the lookup with at() throws for any other state.
        int state;
        int32_t event;
        // Action 0 is a real entry: event 480 in state 0 has a transition that runs action 0 and
        // stays in state 0.
        int action;
        int next;
    };
    const SCase cases[] = {
        {0, 437, 4, 4},  {0, 480, 0, 0},  {0, 484, 3, 1},  {0, 435, 54, 0}, {1, 480, 33, 1}, {1, 409, 20, 7},
        {1, 449, 56, 8}, {1, 474, 41, 8}, {3, 480, 1, 1},  {3, 477, 7, 3},  {3, 402, 16, 0}, {4, 477, 5, 4},
        {4, 478, 26, 1}, {4, 480, 1, 0},  {7, 477, 21, 7}, {8, 480, 42, 8}, {8, 460, 1, 1},  {9, 477, 37, 9},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " event " << c.event);
        CActionLog log;
        CStateMachine machine(&log, CInputProcessor::TRANSITION_CAPACITY, 0);
        CInputProcessor::AddTransitions(machine);
        for (int32_t step : PATHS.at(c.state))
            machine.HandleEvent(step, 0);
        machine.HandleEvent(c.event, 0);
        EXPECT_EQ(log.m_iLast, c.action);
        EXPECT_EQ(machine.GetState(), c.next);
    }
}

// The events the units received, each with the unit's id, in the order
// they were posted.
using CPosted = std::vector<std::pair<int, CEntityEvent>>;

// A unit that also writes what it receives into one journal for all units,
// so that the order across units shows, and that keeps its group bits as
// the soldiers' roles do.
class CUnitProbe final : public CCommandProbe
{
public:
    // Takes a free id from the map object manager, so that manager has to exist before a probe is
    // made. The journal is kept by reference and must outlive the events posted to the unit.
    CUnitProbe(uint32_t flags, int player, int type, CPosted& journal)
        : CCommandProbe(g_pMapObjectMgr->GetFreeEntityId(), EntityKind::SETTLER, flags, player, type),
          m_Journal(journal)
    {
    }
    // The base class gets the event first, so the probe's own record works as for a plain
    // CCommandProbe. The journal then takes a copy with the id, which shows who was served first
    // when several units get orders.
    void PostEvent(const CEntityEvent& event) override
    {
        CCommandProbe::PostEvent(event);
        m_Journal.emplace_back(GetId(), event);
    }
    // Clears the given bits in the stored mask and returns what is left. For a mask of 6 and bits
    // 2, it stores and returns 4.
    uint32_t ClearGroupBits(uint32_t bits) override { return m_uGroupMask &= ~bits; }

private:
    CPosted& m_Journal;
};

class InputProcessorTest : public CommandFixture
{
protected:
    // The base class goes first, because the game info record it leaves behind is written here.
    // The drawn-frame flag is set so that boxes resolve at once, and the debug record is cleared
    // so that trace counts start at 0. The processor is shared by all tests, hence the reset.
    void SetUp() override
    {
        CommandFixture::SetUp();
        g_pLogicRingBuffer = &m_Ring;
        g_pGameInfoRecord->m_byFrameDrawn = 1;
        ksos::ClearDebugOutputRecord();
        Input().Reset();
    }
    // Undoes SetUp from the inside out: the processor is reset while the ring and the fixture's
    // game are still there. The global pointer is cleared because m_Ring dies with the fixture,
    // and the group manager, also global, must not carry members into the next test.
    void TearDown() override
    {
        Input().Reset();
        g_pLogicRingBuffer = nullptr;
        g_cGroupMgr.Clear();
        CommandFixture::TearDown();
    }

    // One processor serves the whole program, so whatever a test leaves in it lasts until the next
    // Reset.
    static CInputProcessor& Input() { return GetInputProcessor(); }

    // A box-selectable unit of the player with the settler category.
    int Unit(uint32_t category, int player = 1, int type = 29)
    {
        return UnitProbe(category, player, type)->GetId();
    }
    // The category sits in the low bits of the flags word and is simply or-ed in. BOX_SELECTABLE
    // decides which mark a selected unit gets: SELECTED_A with it, SELECTED_B without.
    CUnitProbe* UnitProbe(uint32_t category, int player = 1, int type = 29)
    {
        return new CUnitProbe(EntityFlag::BOX_SELECTABLE | UNDER_COMMAND | category, player, type, m_Posted);
    }
    // Has no BOX_SELECTABLE flag and is a plain CCommandProbe, so events sent to a building don't
    // show up in m_Posted.
    int Building(int player = 1) { return Probe(EntityKind::BUILDING, UNDER_COMMAND, player, 1)->GetId(); }

    // Each command is filed for player 1. A failed ASSERT leaves only this helper, so after a
    // refused push the test itself goes on, already marked as failed.
    void Push(uint32_t type, int32_t first, int32_t second, const std::vector<uint16_t>& ids = {})
    {
        ASSERT_TRUE(m_Ring.Push(PlayerCommand::Make(type, first, second, 1, ids.data(), ids.size())));
    }
    // Follows the entity pointer without a null check, so the id must belong to an entity the
    // manager still finds. That holds just after KillEntity too, where the tests read the marks of
    // the dead.
    uint32_t Flags(int id) const { return g_pMapObjectMgr->GetEntity(id)->GetStateFlags(); }
    int UnhandledTraces() const
    {
        const std::vector<std::string> lines = ksos::DebugOutputRecord();
        return int(std::count(lines.begin(), lines.end(), UNHANDLED));
    }

    // What the units received since the last call.
    CPosted TakePosted() { return std::exchange(m_Posted, {}); }

    // The order the executor gives each unit of a move: the order's flags,
    // the unit's cell and the requested one. Units that stand outside the
    // walking sectors, as the fixture's do, all go to the requested cell.
    static CEntityEvent GoTo(int flags, int x, int y)
    {
        // The same packed cell is used for both arguments, which is right only while the group
        // isn't spread. Tests with units on real cells pass the received events through Unspread
        // before they compare.
        const int32_t cell = PlayerCommand::PackPosition(x, y);
        return CEntityEvent::GoTo(flags, cell, cell);
    }
    static CPosted Moved(const std::vector<int>& ids, int flags, int x, int y)
    {
        CPosted moves;
        for (const int id : ids)
            moves.emplace_back(id, GoTo(flags, x, y));
        return moves;
    }
    // The moves as if every unit went to the requested cell: where the
    // group manager spreads a group is its own business.
    static CPosted Unspread(CPosted posted)
    {
        // Copies the requested cell in argument 3 over the unit's own cell in argument 2, so both
        // sides compare equal wherever the unit was sent. Flags, ids and order still count.
        for (auto& [id, event] : posted)
            event.m_aiArgs[2] = event.m_aiArgs[3];
        return posted;
    }
    // The members of the player's group, in the order they joined.
    static std::vector<int> Members(int group, int player = 1)
    {
        // Copies the ids out by pointer and count, so the result stays as it was when the groups
        // change later.
        const uint16_t* ids = g_cGroupMgr.GetGroupIds(player, group);
        return std::vector<int>(ids, ids + g_cGroupMgr.GetGroupCount(player, group));
    }

    static constexpr uint32_t UNDER_COMMAND = EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE;
    CLogicRingBuffer m_Ring;
    CPosted m_Posted;
};

TEST_F(InputProcessorTest, AnUnhandledEventIsTracedAndChangesNothing)
{
    const int unit = Unit(1);
    // Event 480 does have a transition in state 0, but with action 0, and it leaves the trace just
    // as events without a transition do. So all three events count.
    for (const uint32_t event : {403u, 480u, 460u})
    {
        Push(event, 0, 0);
        Input().ProcessQueuedEvents();
        EXPECT_EQ(Input().GetState(), 0) << event;
    }
    EXPECT_EQ(UnhandledTraces(), 3);
    Input().AddToSelection(unit);
    Push(437, 0, 5);  // placement: state 4
    Push(404, 0, 0);  // no transition in placement
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Input().GetState(), 4);
    EXPECT_EQ(UnhandledTraces(), 4);
}

TEST_F(InputProcessorTest, CommandsGoToTheExecutorInOrderAndScrollingIsDropped)
{
    const int a = Unit(1), b = Unit(1);
    Push(PlayerCommand::MOVE_UNITS, PlayerCommand::PackPosition(10, 11), 0, {uint16_t(a)});
    // Stands between two moves on purpose: dropping it must neither stop the loop nor change the
    // order of the commands around it.
    Push(479, 0, 0);
    Push(PlayerCommand::MOVE_UNITS, PlayerCommand::PackPosition(12, 13), 2, {uint16_t(b), uint16_t(a)});
    Input().ProcessQueuedEvents();
    // The expected journal is a with flags 0 to (10, 11), then b and a with flags 2 to (12, 13).
    // The second command names b first, so the order comes from the id list and not from the ids'
    // values.
    CPosted expected = Moved({a}, 0, 10, 11);
    for (auto& move : Moved({b, a}, 2, 12, 13))
        expected.push_back(move);
    EXPECT_EQ(TakePosted(), expected) << "the first move before the second, each unit in the listed order";
    EXPECT_FALSE(m_Ring.NotEmpty());
    EXPECT_EQ(UnhandledTraces(), 0) << "479 never reaches the state machine";
    EXPECT_EQ(Input().GetState(), 0);
}

TEST_F(InputProcessorTest, ARightClickMovesTheSelectionWithItsModifierFlags)
{
    const int a = Unit(1), b = Unit(1);
    struct SCase
    {
        int32_t modifiers;
        int x, y;
        // Control gives 1, Shift 2 and Alt 4, and they add up: Alt with Control gives 5.
        int flags;  // of the move, -1 for none
    };
    const SCase cases[] = {
        {0, 20, 21, 0},
        {CInputProcessor::CONTROL, 20, 21, 1},
        {CInputProcessor::SHIFT, 20, 21, 2},
        {CInputProcessor::ALT | CInputProcessor::CONTROL, 3, 4, 5},
        {0, 0, 0, -1},         // position 0: no target
        {0, MAP_SIZE, 1, -1},  // off the map
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "modifiers " << c.modifiers << " at " << c.x << " " << c.y);
        // The selection is rebuilt for each case, so no row depends on what the click before it
        // left behind.
        Input().ClearSelection();
        Input().AddToSelection(a);
        Input().AddToSelection(b);
        Push(480, c.modifiers, PlayerCommand::PackPosition(c.x, c.y));
        // One call does both halves: it turns the click into a move command and carries that
        // command out, so the units have their orders when it returns.
        Input().ProcessQueuedEvents();
        // The state is 1 even when the target is refused: a click without a valid target keeps the
        // selection and sends nothing.
        EXPECT_EQ(Input().GetState(), 1);
        EXPECT_EQ(TakePosted(), c.flags < 0 ? CPosted{} : Moved({a, b}, c.flags, c.x, c.y));
    }
}

TEST_F(InputProcessorTest, SelectionCategoriesFollowKindAndSettlerCategory)
{
    struct SCase
    {
        uint8_t kind;
        uint32_t category;
        int type;
        // The upper digits give the class, the lower ones a detail that depends on it. Settler
        // categories 1 and 5 keep their number (0x30001, 0x30005), while 6 gives a bare 0x30000.
        // Category 7 puts the type in the second byte: type 46 is 0x2E, which gives 0x22E00. Zero
        // means the entity has no selection category.
        uint32_t expected;
    };
    const SCase cases[] = {
        {EntityKind::BUILDING, 0, 1, 0x10000},  {EntityKind::SETTLER, 1, 29, 0x30001},
        {EntityKind::SETTLER, 5, 41, 0x30005},  {EntityKind::SETTLER, 6, 45, 0x30000},
        {EntityKind::SETTLER, 7, 46, 0x22E00},  {EntityKind::SETTLER, 7, 44, 0x22C00},
        {EntityKind::SETTLER, 8, 50, 0x40000},  {EntityKind::SETTLER, 9, 50, 0x40000},
        {EntityKind::SETTLER, 10, 50, 0x50000}, {EntityKind::SETTLER, 11, 50, 0x50000},
        {EntityKind::SETTLER, 0, 1, 0},         {EntityKind::SETTLER, 12, 1, 0},
        {EntityKind::PILE, 0, 3, 0},
    };
    for (const SCase& c : cases)
    {
        const int id = Probe(c.kind, c.category, 1, c.type)->GetId();
        // The kind is a uint8_t and would print as a character, so it is turned into an int for
        // the message.
        EXPECT_EQ(CInputProcessor::GetSelectionCategory(id), c.expected)
            << "kind " << int(c.kind) << " category " << c.category << " type " << c.type;
    }
    // Ids that name no entity, zero and negative ones included, give category 0 instead of an
    // error.
    EXPECT_EQ(CInputProcessor::GetSelectionCategory(0), 0u);
    EXPECT_EQ(CInputProcessor::GetSelectionCategory(-3), 0u);
}

TEST_F(InputProcessorTest, TheSelectionHoldsAHundredAndMarksWhatItHolds)
{
    std::vector<int> units;
    // One more than the selection holds, so that the last call meets a full selection.
    for (int i = 0; i < 101; ++i)
        units.push_back(Unit(1));
    for (int id : units)
        Input().AddToSelection(id);
    ASSERT_EQ(Input().GetSelection().size(), 100u);
    EXPECT_EQ(Input().GetSelection().back(), units[99]);
    // SELECTED is a mask over both marks. Comparing the masked value with SELECTED_A proves that
    // this mark is set and SELECTED_B isn't.
    EXPECT_EQ(Flags(units[99]) & EntityFlag::SELECTED, EntityFlag::SELECTED_A);
    EXPECT_EQ(Flags(units[100]) & EntityFlag::SELECTED, 0u) << "the 101st is not marked";
    // Made with the category bit alone, without BOX_SELECTABLE, to get the other mark.
    const int other = Probe(EntityKind::SETTLER, 1, 1)->GetId();
    Input().ClearSelection();
    Input().AddToSelection(other);
    EXPECT_EQ(Flags(other) & EntityFlag::SELECTED, EntityFlag::SELECTED_B) << "not box-selectable";
    // Neither id belongs to an entity. Both calls must leave the selection at its one member.
    Input().AddToSelection(0);
    Input().AddToSelection(60000);
    EXPECT_EQ(Input().GetSelection().size(), 1u);
    // Checked after ClearSelection, which has to take the mark off each unit it drops as well as
    // empty the list.
    for (int id : units)
        EXPECT_EQ(Flags(id) & EntityFlag::SELECTED, 0u);
}

TEST_F(InputProcessorTest, AKilledEntityLeavesTheSelectionAndItsMarks)
{
    const int a = Unit(1), b = Unit(1);
    Input().AddToSelection(a);
    Input().AddToSelection(b);
    // Nothing is called on the processor here: the kill alone must take the id out of the
    // selection and clear the mark, or the selection would go on naming a dead entity.
    g_pMapObjectMgr->KillEntity(a, 0);
    EXPECT_EQ(Input().GetSelection(), std::vector<uint16_t>{uint16_t(b)});
    EXPECT_EQ(Flags(a) & EntityFlag::SELECTED, 0u);
    g_pMapObjectMgr->KillEntity(b, 0);
    EXPECT_TRUE(Input().GetSelection().empty());
    EXPECT_EQ(Flags(b) & EntityFlag::SELECTED, 0u);
}

TEST_F(InputProcessorTest, ABoxTakesTheHighestClassAndOneBuildingAtMost)
{
    const int soldierA = Unit(1), soldierB = Unit(2), carrier = Unit(0, 1, 1);
    const int building = Building(), secondBuilding = Building();
    // A box takes two steps. The first consumes event 478 and leaves a pending box; the candidates
    // are then put in by hand, in place of the drawing code; the second step picks from them and
    // closes the box.
    const auto drag = [&](std::vector<int> candidates) {
        Push(478, PlayerCommand::Pack(10, 10), PlayerCommand::Pack(300, 200));
        Input().ProcessQueuedEvents();
        ASSERT_NE(Input().GetBox(), nullptr);
        // The view's draw pass gathers what lies in the box.
        for (int id : candidates)
            Input().GetBox()->m_Selection.push_back(uint16_t(id));
        Input().ProcessQueuedEvents();
        EXPECT_FALSE(Input().IsBoxPending());
    };
    // The soldiers come last in the list, so the result shows that the class decides and not the
    // position. A soldier of category 1 has 0x30001, the building 0x10000, and the carrier of
    // category 0 has 0.
    drag({carrier, building, soldierA, soldierB});
    EXPECT_EQ(Input().GetSelection(), (std::vector<uint16_t>{uint16_t(soldierA), uint16_t(soldierB)}))
        << "the soldiers' class outranks the building's";
    EXPECT_EQ(Flags(building) & EntityFlag::SELECTED, 0u);

    // With two of the same class the first candidate stays, since only one building may be
    // selected.
    drag({building, secondBuilding});
    EXPECT_EQ(Input().GetSelection(), (std::vector<uint16_t>{uint16_t(building)}));
    EXPECT_EQ(Input().GetState(), 1);
}

TEST_F(InputProcessorTest, ABoxWaitsForTheFirstDrawnFrame)
{
    const int soldier = Unit(1);
    // While no frame is drawn, the candidates can't be relied on, so the second step must leave
    // the box pending with its list intact. The third step, with the flag set, resolves the same
    // box without a new drag.
    g_pGameInfoRecord->m_byFrameDrawn = 0;
    Push(478, PlayerCommand::Pack(10, 10), PlayerCommand::Pack(300, 200));
    Input().ProcessQueuedEvents();
    Input().GetBox()->m_Selection.push_back(uint16_t(soldier));
    Input().ProcessQueuedEvents();
    EXPECT_TRUE(Input().IsBoxPending());
    EXPECT_TRUE(Input().GetSelection().empty());
    g_pGameInfoRecord->m_byFrameDrawn = 1;
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Input().GetSelection(), std::vector<uint16_t>{uint16_t(soldier)});
}

TEST_F(InputProcessorTest, AssigningAGroupSendsTheSelectionOnlyForGroupsOneToTen)
{
    const int a = Unit(1), b = Unit(1), formerMember = Unit(1);
    // Group 10 starts with a member outside the selection, and a starts in group 4. This way the
    // test sees both that assigning replaces the old members and that it takes a unit out of its
    // former group.
    ASSERT_TRUE(g_cGroupMgr.AddToGroup(1, 10, formerMember));
    ASSERT_TRUE(g_cGroupMgr.AddToGroup(1, 4, a));
    Push(470, 3, 0);  // nothing selected: the state has no transition
    Input().ProcessQueuedEvents();
    EXPECT_EQ(UnhandledTraces(), 1);

    Input().AddToSelection(a);
    Input().AddToSelection(b);
    Push(470, 10, 0);
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Members(10), (std::vector<int>{a, b})) << "the group holds the selection alone";
    EXPECT_TRUE(Members(4).empty()) << "a unit is in one group at most";

    // A group out of 1..10 sends nothing: the selection would leave group
    // 10 if it did.
    for (const int group : {0, 11, -1})
        Push(470, group, 0);
    // All three events are handled in this one step. Group 10 keeping both members shows that none
    // of them was turned into a command for a neighbouring group number.
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Members(10), (std::vector<int>{a, b}));
}
}  // namespace

namespace
{
TEST_F(InputProcessorTest, TheNearestSelectedPriestCastsAndAltMovesInstead)
{
    // Gives the priest a real cell, because the choice of the caster depends on the distance to
    // the target.
    const auto priestAt = [&](int x, int y) {
        CUnitProbe* priest = UnitProbe(6, 1, SETTLER_PRIEST);
        priest->SetPosition(int32_t(PackMapPos(x, y)));
        return priest;
    };
    const int far = priestAt(10, 10)->GetId();
    const int nearA = priestAt(16, 10)->GetId();
    const int nearB = priestAt(12, 10)->GetId();  // as near as nearA, later in the selection
    const int soldier = Unit(1);
    // The order matters for the tie. From x = 14, far is 4 cells away and nearA and nearB are 2
    // each, so nearA wins by standing earlier in the selection. The soldier is nobody's rival, as
    // only priests can cast.
    for (const int id : {far, soldier, nearA, nearB})
        Input().AddToSelection(id);
    const int32_t target = PlayerCommand::PackPosition(14, 10);
    // Brings the machine to state 8. The 7 given here comes back as the first argument of the cast
    // event.
    Push(474, 7, 0);
    Push(480, 0, target);
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Input().GetState(), 8);
    EXPECT_EQ(TakePosted(), (CPosted{{nearA, CEntityEvent::CastSpell(7, 1, target)}}))
        << "the first of the nearest casts, nobody moves";

    // Needs no new 474: event 480 in state 8 stays in state 8, so the second click meets the same
    // state and only the modifier differs.
    Push(480, CInputProcessor::ALT, target);
    Input().ProcessQueuedEvents();
    // These priests stand on real cells, so the group manager may give each unit a cell of its
    // own. Unspread removes that difference and leaves flags, order and requested cell to compare.
    EXPECT_EQ(Unspread(TakePosted()), Moved({far, soldier, nearA, nearB}, 4, 14, 10))
        << "Alt moves the selection, no cast";
}
}  // namespace

namespace
{
TEST_F(InputProcessorTest, AGroupIsRecalledAloneOrAddedToASelectionOfItsCategory)
{
    const int a = Unit(1), b = Unit(1), other = Unit(1), archer = Unit(4);
    ASSERT_TRUE(g_cGroupMgr.AddToGroup(1, 4, a));
    ASSERT_TRUE(g_cGroupMgr.AddToGroup(1, 4, b));
    ASSERT_TRUE(g_cGroupMgr.AddToGroup(1, 6, archer));
    struct SCase
    {
        int group;
        // 0 replaces the selection with the group, 1 adds the group to it. Adding works only
        // within one selection category: with the archer selected, group 4 replaces it.
        int add;
        std::vector<int> before;
        std::vector<int> after;
        // Carries over from row to row. The two last rows recall an empty group and one out of
        // range, and they expect the 6 of the row before, so the order of the rows must stay.
        int lastGroup;
    };
    const SCase cases[] = {
        {4, 0, {other}, {a, b}, 4},
        {4, 1, {other}, {other, a, b}, 4},
        {4, 1, {archer}, {a, b}, 4},
        {6, 1, {a}, {archer}, 6},
        {5, 0, {other}, {other}, 6},  // nothing changes, the last group too
        {11, 0, {other}, {other}, 6},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " add " << c.add);
        // Empties the selection but keeps the last group, which the last two rows rely on.
        Input().Reset();
        for (int id : c.before)
            Input().AddToSelection(id);
        Push(472, c.group, c.add);
        Input().ProcessQueuedEvents();
        std::vector<uint16_t> expected(c.after.begin(), c.after.end());
        EXPECT_EQ(Input().GetSelection(), expected);
        EXPECT_EQ(Input().GetLastGroup(), c.lastGroup);
    }
}
}  // namespace

namespace
{
TEST_F(InputProcessorTest, ABuildingOrASecondarySelectionIsDroppedByARightClick)
{
    const int32_t target = PlayerCommand::PackPosition(20, 21);
    // Neither probe can be commanded by a right click: one is a building, the other a settler that
    // has bit 0x4000 and no category.
    for (CCommandProbe* probe : {Probe(EntityKind::BUILDING, UNDER_COMMAND, 1, 1),
                                 Probe(EntityKind::SETTLER, UNDER_COMMAND | 0x4000, 1, 29)})
    {
        const int id = probe->GetId();
        Input().AddToSelection(id);
        Push(480, 0, target);
        Input().ProcessQueuedEvents();
        EXPECT_TRUE(Input().GetSelection().empty()) << id;
        EXPECT_EQ(Flags(id) & EntityFlag::SELECTED, 0u);
        // Read from the probe's own record, since these plain probes don't write into the
        // fixture's journal and m_Posted would be empty in any case.
        EXPECT_TRUE(probe->m_Events.empty()) << "nothing moves";
    }
}

TEST_F(InputProcessorTest, ABoxDraggedWhilePlacingEndsThePlacement)
{
    Push(437, 0, 1);
    Input().ProcessQueuedEvents();
    Input().ProcessQueuedEvents();
    ASSERT_EQ(Input().GetState(), 4);
    ASSERT_EQ(Input().GetInputMode(), CInputProcessor::MODE_PLACEMENT_MARKING);
    // In state 4, event 478 runs action 26 and leads to state 1. The placement mode must end with
    // it, while the new box stays pending for the next step.
    Push(478, PlayerCommand::Pack(10, 10), PlayerCommand::Pack(300, 200));
    Input().ProcessQueuedEvents();
    EXPECT_EQ(Input().GetState(), 1);
    EXPECT_EQ(Input().GetInputMode(), CInputProcessor::MODE_NORMAL);
    EXPECT_TRUE(Input().IsBoxPending());
}

TEST_F(InputProcessorTest, TheSelectionOfAPlayerWhoLeftIsDropped)
{
    const int unit = Unit(1);
    Input().AddToSelection(unit);
    // Called first with the player still in the game, to show that the call alone drops nothing.
    Input().DropSelectionIfInactive();
    EXPECT_EQ(Input().GetSelection().size(), 1u) << "the player still plays";
    // Takes the player out of the game. The next call must then clear the marks on the units too
    // and return to the normal mode.
    g_cPlayerManager.Reset();
    Input().DropSelectionIfInactive();
    EXPECT_TRUE(Input().GetSelection().empty());
    EXPECT_EQ(Flags(unit) & EntityFlag::SELECTED, 0u);
    EXPECT_EQ(Input().GetInputMode(), CInputProcessor::MODE_NORMAL);
}
}  // namespace

namespace
{
// A command the full ring refuses is not sent; its id buffer goes with it
// (the sanitizer build sees a leak otherwise).
TEST_F(InputProcessorTest, ACommandTheFullRingRefusesIsDroppedWithItsIds)
{
    const int a = Unit(1), b = Unit(1);
    Input().AddToSelection(a);
    Input().AddToSelection(b);
    // Events go straight to HandleEvent in this test, because the ring has to stay full and
    // ProcessQueuedEvents would empty it.
    Input().HandleEvent(CSgn_Logic(484, 0, 0, 1));
    ASSERT_EQ(Input().GetState(), 1);
    int filled = 0;
    // Fills the ring until it refuses. The filler carries no ids, so it owns no buffer.
    while (m_Ring.Push(CSgn_Logic(479, 0, 0, 1)))
        ++filled;
    Input().HandleEvent(CSgn_Logic(470, 3, 0, 1));
    int commands = 0;
    while (m_Ring.NotEmpty())
    {
        // Popping hands over the event with its id buffer, so whoever pops it has to free the ids.
        CSgn_Logic event = m_Ring.Pop();
        commands += event.m_uType == PlayerCommand::SET_GROUP ? 1 : 0;
        event.FreeIds();
    }
    EXPECT_EQ(commands, 0);
    // Shows that the ring took events at all; otherwise finding no command in it would prove
    // nothing.
    EXPECT_GT(filled, 0);
}
}  // namespace

namespace
{
TEST_F(InputProcessorTest, AClickWithControlAddsRemovesOrReplaces)
{
    // Sets the unit's position and also enters its id in the world's cell, so that a click on that
    // cell can find it.
    const auto unitAt = [&](uint32_t category, int x, int y) {
        const int id = Unit(category);
        g_pMapObjectMgr->GetEntity(id)->SetPosition(int32_t(PackMapPos(x, y)));
        g_WorldManager.SetMovingEntityId(g_WorldManager.GetCellIndex(x, y), uint16_t(id));
        return uint16_t(id);
    };
    const uint16_t a = unitAt(1, 10, 10), b = unitAt(1, 20, 10), archer = unitAt(4, 30, 10);
    const int32_t control = CInputProcessor::CONTROL;
    struct SCase
    {
        int32_t modifiers;
        int x, y;
        std::vector<uint16_t> selection;
        const char* what;
    };
    // The rows form one sequence without a reset between them; each starts from the selection of
    // the row before. Control on b takes {a} to {a, b}, the same click again takes it back to {a},
    // and the archer then replaces a.
    const SCase cases[] = {
        {0, 10, 10, {a}, "a click selects"},
        {control, 20, 10, {a, b}, "Control adds one of the same category"},
        {control, 20, 10, {a}, "Control takes a selected one out"},
        {control, 30, 10, {archer}, "another category replaces the selection"},
        {0, 20, 10, {b}, "a plain click replaces"},
        {control, 50, 50, {b}, "Control on nothing changes nothing"},
        {0, 50, 50, {}, "a click on nothing drops the selection"},
    };
    for (const SCase& c : cases)
    {
        Push(477, c.modifiers, PlayerCommand::PackPosition(c.x, c.y));
        Input().ProcessQueuedEvents();
        EXPECT_EQ(Input().GetSelection(), c.selection) << c.what;
    }
    // The last click emptied the selection, and with nothing selected the machine is back in state
    // 0.
    EXPECT_EQ(Input().GetState(), 0);
    EXPECT_EQ(Flags(b) & EntityFlag::SELECTED, 0u);
}
}  // namespace

namespace
{
// A carrier turned into a specialist joins the selection when the
// selection converts into that type: carriers alone, every one of them on
// its way to become it.
TEST_F(InputProcessorTest, TheSelectionConvertsIntoATypeWhenEveryCarrierBecomesIt)
{
    constexpr int CARRIER = 1;
    constexpr int BUILDER = 3;
    constexpr int THIEF = 48;
    constexpr int GEOLOGIST = 49;
    // Makes a real settler, as the conversion type is kept in its role. Type 0 stands for a
    // carrier that becomes nothing, and setting it must succeed too.
    const auto carrier = [&](int becomes) {
        const int id = Settler(CARRIER);
        CSettler* settler = SettlerWorld::LookUpSettler(id);
        EXPECT_TRUE(settler && settler->GetRole()->SetConversionType(becomes));
        return id;
    };
    const int thiefA = carrier(THIEF);
    const int thiefB = carrier(THIEF);
    const int geologist = carrier(GEOLOGIST);
    const int idle = carrier(0);
    const int builder = Settler(BUILDER);
    const int building = Building();
    struct SCase
    {
        const char* m_pWhat;
        std::vector<int> m_Selection;
        int m_iType;
        bool m_bExpected;
    };
    // The geologist comes once last and once first, so a check that looks only at one end of the
    // selection fails one of the two rows.
    const SCase cases[] = {
        {"an empty selection", {}, THIEF, false},
        {"one carrier becoming a thief", {thiefA}, THIEF, true},
        {"two of them", {thiefA, thiefB}, THIEF, true},
        {"asked for another type", {thiefA, thiefB}, GEOLOGIST, false},
        {"one becomes a geologist, last", {thiefA, thiefB, geologist}, THIEF, false},
        {"one becomes a geologist, first", {geologist, thiefA}, THIEF, false},
        {"a carrier that becomes nothing", {thiefA, idle}, THIEF, false},
        {"a builder among them", {thiefA, builder}, THIEF, false},
        {"a building among them", {thiefA, building}, THIEF, false},
    };
    for (const SCase& c : cases)
    {
        Input().ClearSelection();
        for (const int id : c.m_Selection)
            Input().AddToSelection(id);
        // AddToSelection drops an id without a report. Without this check, a row that expects
        // false could pass because a unit never got into the selection.
        ASSERT_EQ(Input().GetSelection().size(), c.m_Selection.size()) << c.m_pWhat;
        EXPECT_EQ(Input().IsSelectionConvertingInto(c.m_iType), c.m_bExpected) << c.m_pWhat;
    }
}
}  // namespace

namespace
{
// A command port that keeps what it is handed and refuses on request.
class CRecordingCommandPort final : public ILogicCommandPort
{
public:
    // Keeps the port's ownership rule: a command taken takes its id buffer along, and the caller's
    // pointer and size are cleared so that the buffer has one owner. A refusal returns before
    // anything is touched, and the ids stay with the caller.
    bool SendLogicEvent(CSgn_Logic& command, bool computerPlayer) override
    {
        if (m_bRefuse)
            return false;
        m_Taken.push_back({command, computerPlayer});
        command.m_pIds = nullptr;
        command.m_uIdBytes = 0;
        return true;
    }
    uint32_t GetSendTick() const override { return 0; }
    int DelayResendTimers() override { return 0; }
    bool IsNetworkGame() const override { return true; }
    std::vector<SWaitingCommand> GetWaitingCommands() const override { return {}; }
    void RestoreWaitingCommands(const std::vector<SWaitingCommand>&) override {}
    // The port owns the buffers of the commands it took and frees them here, so tests may read
    // m_Taken as long as the port lives.
    ~CRecordingCommandPort() override
    {
        for (auto& taken : m_Taken)
            taken.first.FreeIds();
    }

    // Each command with the computer-player argument it was sent with.
    std::vector<std::pair<CSgn_Logic, bool>> m_Taken;
    bool m_bRefuse = false;
};

// The person's commands leave the input processor through the installed
// port, not into the ring; a refused one is dropped with its ids.
TEST_F(InputProcessorTest, CommandsLeaveThroughTheInstalledPort)
{
    const int a = Unit(1), b = Unit(1);
    CRecordingCommandPort port;
    // Declared after the port, so it is destroyed first and the port is no longer installed when
    // it goes.
    TScopedService<ILogicCommandPort> slot(&port);
    Input().AddToSelection(a);
    Input().AddToSelection(b);
    Push(480, 0, PlayerCommand::PackPosition(20, 21));
    Input().ProcessQueuedEvents();
    EXPECT_EQ(TakePosted(), CPosted{}) << "no unit moves before the command comes back at its tick";
    // An empty ring shows that the command went to the port only and wasn't filed a second time.
    EXPECT_FALSE(m_Ring.NotEmpty());
    ASSERT_EQ(port.m_Taken.size(), 1u);
    const CSgn_Logic& sent = port.m_Taken[0].first;
    EXPECT_EQ(sent.m_uType, PlayerCommand::MOVE_UNITS);
    EXPECT_EQ(sent.m_byPlayer, 1);
    EXPECT_FALSE(port.m_Taken[0].second) << "a person's command bears no computer-player mark";
    ASSERT_EQ(sent.GetIdCount(), 2);
    EXPECT_EQ(sent.m_pIds[0], a);
    EXPECT_EQ(sent.m_pIds[1], b);

    // From here on the port takes nothing. The processor keeps the ids of the refused move and has
    // to free them itself; the count stays at 1.
    port.m_bRefuse = true;
    Push(480, 0, PlayerCommand::PackPosition(22, 23));
    Input().ProcessQueuedEvents();  // the sanitizer build sees the ids leak otherwise
    EXPECT_EQ(port.m_Taken.size(), 1u);
}

// The null port: into the ring at once, run at the next "player commands"
// step, a full ring refused with the command and its ids left with the
// caller, the computer player's mark carried into the ring.
TEST_F(InputProcessorTest, TheNullPortFilesIntoTheRing)
{
    ILogicCommandPort& port = ILogicCommandPort::Null();
    EXPECT_FALSE(port.IsNetworkGame());
    EXPECT_EQ(port.DelayResendTimers(), 0);
    // An arbitrary value, set only to show that the null port reads its send tick from the game
    // info record.
    g_pGameInfoRecord->m_uSendTick = 77;
    EXPECT_EQ(port.GetSendTick(), 77u);

    const int a = Unit(1);
    const uint16_t ids[] = {uint16_t(a)};
    CSgn_Logic move = PlayerCommand::Make(PlayerCommand::MOVE_UNITS, PlayerCommand::PackPosition(10, 11), 0, 1, ids, 1);
    ASSERT_TRUE(port.SendLogicEvent(move, false));
    EXPECT_EQ(move.m_pIds, nullptr) << "the ring holds the buffer now";
    EXPECT_EQ(TakePosted(), CPosted{}) << "nothing runs before the step";
    Input().ProcessQueuedEvents();
    EXPECT_EQ(TakePosted(), Moved({a}, 0, 10, 11));

    CSgn_Logic computer(PlayerCommand::TOGGLE_WORK, 0, 0, 2);
    ASSERT_TRUE(port.SendLogicEvent(computer, true));
    // Popped by hand instead of processed, so that the mark on the event can be read before the
    // executor takes it.
    CSgn_Logic inRing = m_Ring.Pop();
    EXPECT_EQ(inRing.m_uType, PlayerCommand::TOGGLE_WORK);
    EXPECT_EQ(inRing.m_byAfterPlayer, ILogicCommandPort::COMPUTER_PLAYER_MARK);

    while (m_Ring.Push(CSgn_Logic(479, 0, 0, 1)))
    {
    }
    CSgn_Logic refused = PlayerCommand::Make(PlayerCommand::MOVE_UNITS, 0, 0, 1, ids, 1);
    EXPECT_FALSE(port.SendLogicEvent(refused, true));
    EXPECT_NE(refused.m_pIds, nullptr) << "a refused command keeps its ids";
    // The mark must not stay on a refused command, although it was sent as a computer player's.
    EXPECT_EQ(refused.m_byAfterPlayer, 0);
    // The ids are still the caller's after a refusal, so the test frees them as any sender has to.
    refused.FreeIds();
    // Only filler without ids is left in the ring, so the popped events need no FreeIds.
    while (m_Ring.NotEmpty())
        m_Ring.Pop();

    // Without a ring the port has to refuse and not follow the null pointer. The command carries
    // no ids, so nothing is left to free.
    g_pLogicRingBuffer = nullptr;
    CSgn_Logic noGame(PlayerCommand::TOGGLE_WORK, 0, 0, 1);
    EXPECT_FALSE(port.SendLogicEvent(noGame, false)) << "no ring, no game to take it";
    // Put back so that TearDown resets the processor with the ring in place, as after the other
    // tests.
    g_pLogicRingBuffer = &m_Ring;
}
}  // namespace
