#include "logic/Tutorial.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "logic/GameWorld.h"
#include "logic/InputProcessor.h"
#include "WorldObjects/Effects/Effects.h"
#include "logic/ITutorialScript.h"
#include "platform/Panewright2/HeadlessPanewright.h"
#include "platform/Signalry/HeadlessSignalry.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace
{
// The game kind that may activate the tutorial; the first test tries kinds 0 to 5 and gets a yes
// for 4 alone, and then only without a network game.
constexpr int TUTORIAL = 4;

// A script that listens to the events it is told to and records what it
// is given.
class CRecordingScript final : public ITutorialScript
{
public:
    // While m_bAll is set the set of subscriptions is ignored, so a test that wants to limit the
    // events must clear m_bAll as well as fill m_Subscribed.
    bool IsSubscribed(int scriptEvent) const override { return m_bAll || m_Subscribed.count(scriptEvent) != 0; }
    void RaiseEvent(int scriptEvent, int32_t first, int32_t second, int32_t third) override
    {
        // Kept in order of arrival, because one message can raise two events: 104 gives script
        // event 16 twice, first with 5 and then with 927.
        m_Raised.push_back({scriptEvent, first, second, third});
    }
    // Stored apart from m_Raised, so a test can see the menu change while no event was raised.
    void SetActiveMenu(int32_t menu) override { m_iActiveMenu = menu; }

    bool m_bAll = true;
    std::set<int> m_Subscribed;
    std::vector<std::array<int32_t, 4>> m_Raised;
    // Starts at a value no test expects, so a menu that was never handed over cannot pass for a
    // real one.
    int32_t m_iActiveMenu = -1;
};

// The local selection holds only the given entity (none for an id without one).
void SelectOnly(int id)
{
    // Adding does not replace what is selected, so the old selection has to go first.
    GetInputProcessor().ClearSelection();
    GetInputProcessor().AddToSelection(id);
}

// The least an entity needs here: an id, a kind and a type. The tests drop the pointer after
// construction and reach the entity through its id.
class CTestEntity final : public IEntity
{
public:
    CTestEntity(int id, uint8_t kind, uint8_t type) : IEntity(id)
    {
        m_byKind = kind;
        m_byType = type;
    }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
};

// Declaration order matters: m_ScriptSlot takes the address of m_Script, so it must come after it
// and is destroyed before it. m_Tutorial is a reference to the global object, not a fresh one per
// test.
class TutorialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pSignalry = &m_Signalry;
        g_pPanewright = &m_Gui;
        // Kind 4 without a network is the one combination that activates, so a test can start
        // straight away or change the record first.
        m_Clock.m_iGameKind = TUTORIAL;
        m_Clock.m_byNetworkGame = 0;
        g_pGameInfoRecord = &m_Clock;
    }
    void TearDown() override
    {
        // Must come before the pointers are cleared: switching off gives back the signalry handle
        // and calls the dialog library. A test that has already switched the tutorial off loses
        // nothing, as a second call does nothing.
        m_Tutorial.Deactivate();
        g_pGameInfoRecord = nullptr;
        g_pSignalry = nullptr;
        g_pPanewright = nullptr;
    }

    // Returns what this one message raised, as rows of script event and three values. The record
    // is emptied first, so earlier messages do not show up in the result.
    std::vector<std::array<int32_t, 4>> Send(uint32_t type, int32_t first = 0, int32_t second = 0)
    {
        m_Script.m_Raised.clear();
        m_Signalry.SendAMessage(CSgn_Event(type, first, second));
        return m_Script.m_Raised;
    }

    CHeadlessSignalry m_Signalry;
    CHeadlessPanewright m_Gui;
    CGameInfoRecord m_Clock;
    CRecordingScript m_Script;
    TScopedService<ITutorialScript> m_ScriptSlot{&m_Script};
    CTutorial& m_Tutorial = g_cTutorial;
};
}  // namespace

// The tutorial feeds the synchronised script with local events: only a
// tutorial on one machine may switch it on.
TEST_F(TutorialTest, OnlyATutorialWithoutNetworkSwitchesItOn)
{
    struct SCase
    {
        int m_iKind;
        uint8_t m_byNetwork;
        bool m_bOn;
    };
    // The row {4, 1} differs from the accepted {4, 0} in the network flag alone, so it shows that
    // the kind by itself is not enough.
    const SCase cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, false}, {3, 0, false},
                           {4, 1, false}, {5, 0, false}, {4, 0, true}};
    for (const SCase& c : cases)
    {
        // Packs both inputs into one number for the failure text: kind 4 in a network game shows
        // as 41.
        SCOPED_TRACE(c.m_iKind * 10 + c.m_byNetwork);
        m_Clock.m_iGameKind = c.m_iKind;
        m_Clock.m_byNetworkGame = c.m_byNetwork;
        EXPECT_EQ(m_Tutorial.Activate(), c.m_bOn);
        EXPECT_EQ(m_Tutorial.IsActive(), c.m_bOn);
        // A refused activation must not leave a handler registered; an accepted one registers
        // exactly one.
        EXPECT_EQ(m_Signalry.GetHandleCount(), c.m_bOn ? 1u : 0u);
        EXPECT_EQ(Send(11, 32).size(), c.m_bOn ? 1u : 0u);
        m_Tutorial.Deactivate();
        EXPECT_EQ(m_Signalry.GetHandleCount(), 0u);
        EXPECT_TRUE(Send(20, 32).empty());
    }
    // Activation has to cope with a missing record, not just with one of the wrong kind.
    g_pGameInfoRecord = nullptr;
    EXPECT_FALSE(m_Tutorial.Activate()) << "no game";
}

TEST_F(TutorialTest, LocksLeaveTheOptionsSavingQuittingAndTheTutorialWindowOpen)
{
    ASSERT_TRUE(m_Tutorial.Activate());
    constexpr int BUILD_MENU = 5, QUIT_DIALOG = 40, GRAPHIC_SETTINGS = 36, BUILD_BUTTON = 1205;
    EXPECT_TRUE(m_Tutorial.IsControlUsable(BUILD_MENU, BUILD_BUTTON, 0)) << "a tutorial starts unlocked";
    // Called without a list, it locks everything but the dialogs, controls and control classes
    // that the checks below find open.
    m_Tutorial.LockAllExcept();
    EXPECT_FALSE(m_Tutorial.IsControlUsable(BUILD_MENU, BUILD_BUTTON, 0));
    EXPECT_TRUE(m_Tutorial.IsControlUsable(GRAPHIC_SETTINGS, BUILD_BUTTON, 0)) << "an open dialog";
    EXPECT_TRUE(m_Tutorial.IsControlUsable(37, 3, 0));
    EXPECT_TRUE(m_Tutorial.IsControlUsable(57, 3, 0));
    // Dialog 38 sits between the open 37 and 57, so the exemption is for single dialogs and not
    // for a range. Control 3 is not exempt itself, which leaves the dialog number to decide.
    EXPECT_FALSE(m_Tutorial.IsControlUsable(38, 3, 0));
    EXPECT_TRUE(m_Tutorial.IsControlUsable(QUIT_DIALOG, 937, 0)) << "the quit dialog's OK";
    for (const int control : {480, 481, 482, 796, 887, 888, 889, 936, 937, 938, 1577, 1578})
        EXPECT_TRUE(m_Tutorial.IsControlUsable(BUILD_MENU, control, 0)) << control;
    // The neighbours of the open ids: 479 and 483 enclose 480 to 482, 1576 and 1579 enclose 1577
    // and 1578, and 0 and 2509 are the ends of the lockable range.
    for (const int control : {0, 479, 483, 795, 939, 1576, 1579, 2509})
        EXPECT_FALSE(m_Tutorial.IsControlUsable(BUILD_MENU, control, 0)) << control;
    // BUILD_BUTTON is locked at this point, so a yes can only come from the class. The other
    // checks pass class 0 because it opens nothing.
    for (int controlClass = 0; controlClass < 22; ++controlClass)
    {
        const bool open = controlClass == 4 || controlClass == 6 || controlClass == 9 || controlClass == 14 ||
                          controlClass == 15;
        EXPECT_EQ(m_Tutorial.IsControlUsable(BUILD_MENU, BUILD_BUTTON, controlClass), open) << controlClass;
    }
    // Opens one control on top of the existing lock; the rest stay locked until UnlockAll.
    m_Tutorial.EnableControl(BUILD_BUTTON);
    EXPECT_TRUE(m_Tutorial.IsControlUsable(BUILD_MENU, BUILD_BUTTON, 0));
    m_Tutorial.UnlockAll();
    EXPECT_TRUE(m_Tutorial.IsControlUsable(BUILD_MENU, 2509, 0));
    EXPECT_TRUE(m_Tutorial.IsControlUsable(38, 3, 0));
}

// The lock and the unlock take the same ids, 0..2509; anything else
// changes nothing.
TEST_F(TutorialTest, ControlIdsRunFromZeroTo2509ForLockAndUnlock)
{
    ASSERT_TRUE(m_Tutorial.Activate());
    // The ids out of range stand before and after the valid ones, so the test also shows that a
    // bad id is skipped and does not end the list.
    const int given[] = {-1, 0, 2509, 2510, 7000};
    m_Tutorial.DisableExcept(given);
    EXPECT_TRUE(m_Tutorial.IsControlUsable(0, 0, 0));
    EXPECT_TRUE(m_Tutorial.IsControlUsable(0, 2509, 0));
    EXPECT_FALSE(m_Tutorial.IsControlUsable(0, 1, 0));
    EXPECT_FALSE(m_Tutorial.IsControlUsable(0, 2508, 0));

    // Controls 0 and 2509 were open until here. The loop below starts at 0, so it also shows that
    // a new lock drops the exceptions of the previous one.
    m_Tutorial.LockAllExcept();
    m_Tutorial.EnableControl(2510);
    m_Tutorial.EnableControl(-1);
    // A step of 97 samples 26 ids from 0 to 2425, none of which is among the twelve controls that
    // stay open under a lock.
    for (int control = 0; control < 2510; control += 97)
        EXPECT_FALSE(m_Tutorial.IsControlUsable(0, control, 0)) << control;
    const int some[] = {0, 1000, 2509};
    m_Tutorial.EnableControls(some);
    EXPECT_TRUE(m_Tutorial.IsControlUsable(0, 0, 0));
    EXPECT_TRUE(m_Tutorial.IsControlUsable(0, 1000, 0));
    EXPECT_TRUE(m_Tutorial.IsControlUsable(0, 2509, 0));
    EXPECT_FALSE(m_Tutorial.IsControlUsable(0, 1001, 0));

    // Dialogs and classes outside their sets open nothing; a control
    // outside the lock set cannot be locked.
    for (const int dialog : {-1, 96, 1000})
        EXPECT_FALSE(m_Tutorial.IsControlUsable(dialog, 1001, 0)) << dialog;
    // 36 is 32 above the open class 4, so a bit test that wrapped the class at 32 would answer yes
    // for it.
    for (const int controlClass : {-1, 22, 31, 32, 36})
        EXPECT_FALSE(m_Tutorial.IsControlUsable(5, 1001, controlClass)) << controlClass;
    EXPECT_TRUE(m_Tutorial.IsControlUsable(5, 2510, 0));
    EXPECT_TRUE(m_Tutorial.IsControlUsable(5, -1, 0));
}

TEST_F(TutorialTest, HoldingSpaceRaisesItOnceUntilReleased)
{
    ASSERT_TRUE(m_Tutorial.Activate());
    EXPECT_EQ(Send(11, 32).size(), 1u);
    EXPECT_TRUE(m_Tutorial.IsSpaceHeld());
    EXPECT_TRUE(Send(11, 32).empty()) << "the key repeats while held";
    // Releasing key 33 must not clear the flag for key 32; the next press shows that space still
    // counts as held.
    EXPECT_TRUE(Send(20, 33).empty());
    EXPECT_TRUE(Send(11, 32).empty()) << "another key's release";
    EXPECT_TRUE(Send(20, 32).empty());
    EXPECT_FALSE(m_Tutorial.IsSpaceHeld());
    // Pressed again after the release, so it is raised anew: script event 7 with three zeros.
    EXPECT_EQ(Send(11, 32), (std::vector<std::array<int32_t, 4>>{{7, 0, 0, 0}}));
    EXPECT_TRUE(Send(11, 65).empty());
}

// Each interface event and what the script is given; the selection is
// empty, so the selected building type is 0 and no warrior is sent.
TEST_F(TutorialTest, InterfaceEventsBecomeScriptEvents)
{
    ASSERT_TRUE(m_Tutorial.Activate());
    using TRaised = std::vector<std::array<int32_t, 4>>;
    struct SCase
    {
        uint32_t m_uType;
        int32_t m_iFirst, m_iSecond;
        TRaised m_Raised;
    };
    // In the 19 rows the second value is the message type times 8, for example 429 * 8 = 3432,
    // followed by both arguments unchanged. 435, 448 and 460 lie just outside the types treated
    // this way and raise nothing.
    const SCase cases[] = {
        {9, 0, 0, {}},
        {18, 0, 40, {{15, 40, 0, 0}}},
        {605, 7, 65, {{15, 65, 0, 0}}},
        {104, 5, 0, {{16, 5, 0, 0}, {16, 927, 0, 0}}},
        {402, 0, 0, {{16, 0, 0, 0}}},
        {602, 3, 3, {{16, 0, 0, 0}}},
        {403, 0, 0, {{14, 0, 0, 0}}},
        {405, 0, 0, {}},
        {405, 1, 0, {{10, 0, 0, 0}}},
        {407, 0, 0, {{11, 0, 0, 0}}},
        {409, 0, 0, {{16, 927, 0, 0}}},
        {419, 0, 0, {{20, 0, 0, 0}}},
        {429, 2, 3, {{19, 3432, 2, 3}}},
        {434, 0, 1, {{19, 3472, 0, 1}}},
        {435, 0, 1, {}},
        {448, 0, 1, {}},
        {449, 4, 5, {{19, 3592, 4, 5}}},
        {459, 0, 0, {{19, 3672, 0, 0}}},
        {460, 0, 0, {}},
        {437, 9, 31, {{8, 31, 0, 0}}},
        {462, 2, 6, {{21, 2, 6, 0}}},
        {629, 0, 0, {{16, 1578, 0, 0}}},
        {630, 0, 0, {{16, 1577, 0, 0}}},
        {5001, 0, 0, {{13, 0, 0, 0}}},
        {5003, 0, 0, {{12, 0, 0, 0}}},
        {5002, 0, 0, {}},
        {631, 0, 0, {}},
    };
    // All rows run against one activated tutorial, so state from earlier rows stays; the checks
    // after the loop rely on that.
    for (const SCase& c : cases)
        EXPECT_EQ(Send(c.m_uType, c.m_iFirst, c.m_iSecond), c.m_Raised) << c.m_uType;
    // Row 605 came after row 18 with its 40, and no later row changed the factor.
    EXPECT_EQ(m_Tutorial.GetZoomFactor(), 65);
    // Row 459 was the last to set a menu; 460 after it leaves the menu alone.
    EXPECT_EQ(m_Script.m_iActiveMenu, 459 * 8);
    // 437 does raise a script event in the table above, yet the send still reports it as unused,
    // so listening does not claim the event.
    EXPECT_FALSE(m_Signalry.SendAMessage(CSgn_Event(437, 0, 0))) << "the tutorial never uses an event";
}

// The build submenu hands over its menu in the published record; the
// active menu becomes 428 * 8 plus the menu, and nothing is raised. A
// record of another kind or a menu number beyond the five leaves it alone.
TEST_F(TutorialTest, ABuildMenuSetsTheActiveMenuFromItsRecord)
{
    ASSERT_TRUE(m_Tutorial.Activate());
    SBuildingMenu& menu = g_cInfoRecords.m_BuildingMenu;
    // The record is global, so it is copied here and put back at the end to keep this test from
    // affecting others.
    const SBuildingMenu saved = menu;
    menu.m_iKind = SBuildingMenu::KIND;
    for (const uint8_t open : {0, 3, 4})
    {
        menu.m_byMenu = open;
        EXPECT_TRUE(Send(428, 0, SBuildingMenu::KIND).empty());
        EXPECT_EQ(m_Script.m_iActiveMenu, 3424 + open);
    }
    menu.m_byMenu = 5;
    EXPECT_TRUE(Send(428, 0, SBuildingMenu::KIND).empty());
    // Menu 1 would be valid and give 3425, so the kind sent with the event is the sole reason for
    // the refusals that follow.
    menu.m_byMenu = 1;
    EXPECT_TRUE(Send(428, 0, CBuildingSiteInfo::KIND).empty());
    EXPECT_TRUE(Send(428, 0, 35).empty());
    // Still 3424 + 4 from the last pass of the loop.
    EXPECT_EQ(m_Script.m_iActiveMenu, 3428);
    menu = saved;
}

// Nobody listens: the script gets no event, but the active menu, the zoom
// factor and the space flag still follow the player.
TEST_F(TutorialTest, AnEventNobodyListensToOnlyKeepsTheLocalState)
{
    ASSERT_TRUE(m_Tutorial.Activate());
    m_Script.m_bAll = false;
    m_Script.m_Subscribed = {SCRIPT_EVENT_SPACE};
    EXPECT_TRUE(Send(450, 1, 2).empty());
    // 450 * 8, set although nobody subscribed to the event that goes with it.
    EXPECT_EQ(m_Script.m_iActiveMenu, 3600);
    EXPECT_TRUE(Send(605, 0, 30).empty());
    EXPECT_EQ(m_Tutorial.GetZoomFactor(), 30);
    EXPECT_TRUE(Send(629).empty());
    EXPECT_EQ(Send(11, 32).size(), 1u);
    // Unsubscribed between press and release, to show that the release clears the flag without a
    // listener.
    m_Script.m_Subscribed.clear();
    EXPECT_TRUE(Send(20, 32).empty());
    EXPECT_FALSE(m_Tutorial.IsSpaceHeld());
    m_Tutorial.Deactivate();
    EXPECT_EQ(m_Tutorial.GetZoomFactor(), 0);
}

TEST_F(TutorialTest, TheArrowIsOneLastingEffectOnTheMap)
{
    // Needed before an arrow can be set. On a 64 by 64 map the cells run from 0 to 63, so x = 64
    // further down is the first column outside.
    CEffects& effects = CEffects::CreateEffects(64, 64);
    ASSERT_TRUE(m_Tutorial.Activate());
    m_Tutorial.SetArrow(10, 12);
    const int first = m_Tutorial.GetArrowHandle();
    EXPECT_NE(first, 0);
    m_Tutorial.SetArrow(20, 22);
    EXPECT_EQ(effects.GetEffectCount(CTutorial::EFFECT_TUTORIAL_ARROW), 1) << "set twice, one arrow";
    int id = 0, x = 0, y = 0, draw = 0;
    ASSERT_TRUE(effects.GetEffectInfo(m_Tutorial.GetArrowHandle(), id, x, y, draw));
    EXPECT_EQ(id, 57);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 22);
    // A position off the map also takes away the arrow that stood at 20, 22; it does not stay at
    // its old place.
    m_Tutorial.SetArrow(64, 3);
    EXPECT_EQ(m_Tutorial.GetArrowHandle(), 0) << "off the map";
    EXPECT_EQ(effects.GetEffectCount(57), 0);
    m_Tutorial.SetArrow(1, 1);
    m_Tutorial.RemoveArrow();
    EXPECT_EQ(m_Tutorial.GetArrowHandle(), 0);
    EXPECT_EQ(effects.GetEffectCount(57), 0);
    // Removing an arrow that is already gone must do no harm. The handle is 0 when the effects are
    // destroyed, so the teardown finds none left over.
    m_Tutorial.RemoveArrow();
    CEffects::DestroyEffects();
}

// The events about the selected building carry its type; a right click in
// the map sends warriors only with settlers selected.
TEST_F(TutorialTest, TheSelectionDecidesTheBuildingTypeAndTheWarriors)
{
    // Comes first because the entity ids are taken from the map object manager of the created
    // world.
    CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
    constexpr uint8_t SAWMILL = 3;
    // Each entity is built before the next id is asked for; otherwise the same free id could be
    // handed out again.
    const int building = g_pMapObjectMgr->GetFreeEntityId();
    new CTestEntity(building, EntityKind::BUILDING, SAWMILL);
    const int pile = g_pMapObjectMgr->GetFreeEntityId();
    // The pile and the settler have types other than 0, so the zeros expected for them below prove
    // that the type is taken from buildings alone.
    new CTestEntity(pile, EntityKind::PILE, 9);
    const int settler = g_pMapObjectMgr->GetFreeEntityId();
    new CTestEntity(settler, EntityKind::SETTLER, 40);
    ASSERT_TRUE(m_Tutorial.Activate());

    using TRaised = std::vector<std::array<int32_t, 4>>;
    SelectOnly(building);
    EXPECT_EQ(Send(403), (TRaised{{14, SAWMILL, 0, 0}}));
    EXPECT_EQ(Send(405, 1), (TRaised{{10, SAWMILL, 0, 0}}));
    EXPECT_EQ(Send(407), (TRaised{{11, SAWMILL, 0, 0}}));
    EXPECT_EQ(Send(5001), (TRaised{{13, SAWMILL, 0, 0}}));
    EXPECT_EQ(Send(5003), (TRaised{{12, SAWMILL, 0, 0}}));
    EXPECT_TRUE(Send(9).empty());
    SelectOnly(pile);
    EXPECT_EQ(Send(407), (TRaised{{11, 0, 0, 0}}));
    EXPECT_TRUE(Send(9).empty());
    SelectOnly(settler);
    EXPECT_EQ(Send(407), (TRaised{{11, 0, 0, 0}}));
    EXPECT_EQ(Send(9), (TRaised{{9, 0, 0, 0}}));
    SelectOnly(65000);
    EXPECT_TRUE(Send(9).empty()) << "an id without an entity";
    CGameWorld::Destroy();
}

// Switching on leaves the graphics settings alone and hands the dialog
// library the lock filter (after a pass-through while it lays out again);
// switching off gives every control back.
TEST_F(TutorialTest, TheDialogLibraryAsksTheLocksWhileATutorialRuns)
{
    ASSERT_TRUE(m_Tutorial.Activate());
    const std::vector<std::string> on = {"SetDlgToIgnore 36 1", "SetCtrlStatusCallback 1", "Resize -1 -1 -1 -1",
                                         "SetDlgToIgnore 36 1", "SetCtrlStatusCallback 1"};
    EXPECT_EQ(m_Gui.GetCalls(), on);
    EXPECT_TRUE(m_Gui.IsDlgIgnored(36));
    // The call log has the same text for the pass-through and the filter, so the pointer is
    // compared to tell which one stayed.
    EXPECT_EQ(m_Gui.GetCtrlStatusCallback(), &CTutorial::LockFilter);

    m_Gui.ClearCalls();
    const int open[] = {1205};
    m_Tutorial.DisableExcept(open);
    EXPECT_EQ(m_Gui.GetCalls(), (std::vector<std::string>{"Resize -1 -1 -1 -1"})) << "the dialogs ask again";
    EXPECT_TRUE(m_Gui.AskControlStatus(5, 1205, 0, 1, 0));
    EXPECT_FALSE(m_Gui.AskControlStatus(5, 1206, 0, 1, 0));
    EXPECT_TRUE(m_Gui.AskControlStatus(36, 1206, 0, 1, 0));
    // The pass-through hands back the status given as its fourth argument and ignores the locks:
    // 1206 is locked here, yet 1 gives true and 0 gives false.
    EXPECT_TRUE(CTutorial::PassThrough(5, 1206, 0, 1, 0));
    EXPECT_FALSE(CTutorial::PassThrough(5, 1206, 0, 0, 0));

    m_Gui.ClearCalls();
    m_Tutorial.Deactivate();
    // The new layout comes before the callback is taken away, so this order is part of what is
    // checked.
    const std::vector<std::string> off = {"Resize -1 -1 -1 -1", "SetDlgToIgnore 36 0", "SetCtrlStatusCallback 0"};
    EXPECT_EQ(m_Gui.GetCalls(), off);
    EXPECT_FALSE(m_Gui.IsDlgIgnored(36));
    EXPECT_TRUE(m_Gui.AskControlStatus(5, 1206, 0, 1, 0));
    m_Gui.ClearCalls();
    m_Tutorial.Deactivate();
    EXPECT_TRUE(m_Gui.GetCalls().empty()) << "off already";
}
