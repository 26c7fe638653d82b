/*
 * Runs the tutorial's hold on the interface: it decides which controls the player may use and
 * tells the tutorial script what the player does. The script side locks and opens controls in bit
 * sets, and the interface library asks LockFilter about each control against them. Interface
 * events arrive in HandleEvent and are translated into script events, which Raise passes on when
 * the script has subscribed. Activate installs the filter and the event handle, and Deactivate
 * empties the locks and takes both away again. The filter is a static function, so it works
 * through the global g_cTutorial.
 */
#include "logic/Tutorial.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "logic/InputProcessor.h"
#include "logic/ITutorialScript.h"
#include "platform/Panewright2/IPanewright.h"

#include <algorithm>
#include <iterator>

CTutorial g_cTutorial;

namespace
{
// Interface events.
constexpr uint32_t RIGHT_CLICK_IN_MAP = 9;
constexpr uint32_t KEY_DOWN = 11;
constexpr uint32_t SCRIPT_ZOOM = 18;
constexpr uint32_t KEY_UP = 20;
constexpr uint32_t MINIMAP_FLAGS = 104;
constexpr uint32_t CLEAR_ALL = 402;
constexpr uint32_t START_WORK_AREA = 403;
constexpr uint32_t DESTROY_BUILDING = 405;
constexpr uint32_t MARK_URGENT = 407;
constexpr uint32_t CHOOSE_TRADE_TARGET = 409;
constexpr uint32_t MAKE_FOUNDATION_CART = 419;
constexpr uint32_t SHOW_BUILD_MENU = 428;
constexpr uint32_t FIRST_STATISTIC_MENU = 429;
constexpr uint32_t LAST_STATISTIC_MENU = 434;
constexpr uint32_t START_PLACING = 437;
constexpr uint32_t FIRST_SIDE_BAR = 449;
constexpr uint32_t LAST_SIDE_BAR = 459;
constexpr uint32_t CHANGE_PRODUCTION = 462;
constexpr uint32_t CONTEXT_DIALOG_OPENS = 602;
constexpr uint32_t PLAYER_ZOOM = 605;
constexpr uint32_t TUTORIAL_NEXT = 629;
constexpr uint32_t TUTORIAL_RESET = 630;
constexpr uint32_t MOVE_WORK_AREA = 5001;
constexpr uint32_t SWITCH_WORK = 5003;

// Controls the script event COMMAND names.
constexpr int DLG_PORTCONTEXT_CMD_TARGET = 927;
constexpr int DLG_TUTORIAL_CMD_RESET = 1577;
constexpr int DLG_TUTORIAL_CMD_NEXT = 1578;

// A menu number is the event number times 8 plus a submenu: event 428 with submenu 2 gives 3426,
// and event 449 without one gives 3592.
constexpr int MENU_FACTOR = 8;

// What stays open when everything else is locked: the graphics and sound
// settings and the chat entry, these control classes, and the options,
// saving, quitting and the tutorial window.
constexpr int OPEN_DIALOGS[] = {36, 37, 57};
constexpr int OPEN_CLASSES[] = {4, 6, 9, 14, 15};
constexpr int OPEN_CONTROLS[] = {480, 481, 482, 796, 887, 888, 889, 936, 937, 938, 1577, 1578};

constexpr bool IsControlId(int control) { return control >= 0 && control < CTutorial::CONTROLS; }

// One bit per number, 32 to a word: control 796 is bit 28 of word 24. These helpers check no
// range, so callers must do it before passing a number from outside.
bool TestBit(const uint32_t* words, int bit) { return (words[bit / 32] >> (bit % 32) & 1u) != 0; }
void SetBit(uint32_t* words, int bit) { words[bit / 32] |= 1u << (bit % 32); }
void ClearBit(uint32_t* words, int bit) { words[bit / 32] &= ~(1u << (bit % 32)); }

const IEntity* FirstSelected()
{
    const int id = GetInputProcessor().GetFirstSelected();
    return id != 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}
}  // namespace

CTutorial::CTutorial()
{
    UnlockAll();
}

// Succeeds in a tutorial that is not a network game; otherwise it returns false before anything
// has been changed.
bool CTutorial::Activate()
{
    if (!g_pGameInfoRecord || !g_pGameInfoRecord->IsTutorial() || g_pGameInfoRecord->m_byNetworkGame)
        return false;
    // While the callback is switched over, every control keeps what the
    // library gives it.
    if (g_pPanewright)
    {
        g_pPanewright->SetDlgToIgnore(DLG_SETTINGSGRAPHIC, true);
        g_pPanewright->SetCtrlStatusCallback(PassThrough);
    }
    RefreshGui();
    if (g_pSignalry)
        g_pSignalry->RegisterHandle(this);
    if (g_pPanewright)
    {
        g_pPanewright->SetDlgToIgnore(DLG_SETTINGSGRAPHIC, true);
        // The filter goes in after the refresh under PassThrough, and the locks are cleared below,
        // so the tutorial starts with every control usable until the script locks some.
        g_pPanewright->SetCtrlStatusCallback(LockFilter);
    }
    m_bActive = true;
    UnlockAll();
    m_iZoomFactor = 0;
    m_iArrowHandle = 0;
    m_bSpaceHeld = false;
    return true;
}

void CTutorial::Deactivate()
{
    if (!m_bActive)
        return;
    m_iZoomFactor = 0;
    // The locks are emptied before the refresh while LockFilter is still installed, so controls
    // asked about during it come out usable. The callback is removed after that.
    UnlockAll();
    RefreshGui();
    if (g_pPanewright)
    {
        g_pPanewright->SetDlgToIgnore(DLG_SETTINGSGRAPHIC, false);
        g_pPanewright->SetCtrlStatusCallback(nullptr);
    }
    if (g_pSignalry)
        g_pSignalry->UnRegisterHandle(this);
    m_bActive = false;
}

void CTutorial::RefreshGui()
{
    if (g_pPanewright)
        g_pPanewright->Resize(-1, -1, -1, -1);
}

// A zero bit means unlocked. The open dialogs and classes are exceptions to a lock, so they are
// emptied too.
void CTutorial::UnlockAll()
{
    std::fill(std::begin(m_auLockedControls), std::end(m_auLockedControls), 0u);
    std::fill(std::begin(m_auOpenDialogs), std::end(m_auOpenDialogs), 0u);
    m_uOpenClasses = 0;
}

// Sets every lock bit and then cuts out the fixed exceptions. It does not refresh the interface;
// DisableExcept does that through EnableControls.
void CTutorial::LockAllExcept()
{
    std::fill(std::begin(m_auLockedControls), std::end(m_auLockedControls), ~0u);
    std::fill(std::begin(m_auOpenDialogs), std::end(m_auOpenDialogs), 0u);
    for (const int dialog : OPEN_DIALOGS)
        SetBit(m_auOpenDialogs, dialog);
    m_uOpenClasses = 0;
    // Classes fit in one word, one bit each: 4, 6, 9, 14 and 15 give the mask 0xC250.
    for (const int controlClass : OPEN_CLASSES)
        m_uOpenClasses |= 1u << controlClass;
    for (const int control : OPEN_CONTROLS)
        ClearBit(m_auLockedControls, control);
}

// A number outside the lock set is ignored, which also keeps the bit access within the array. The
// screen is not refreshed here.
void CTutorial::EnableControl(int control)
{
    if (IsControlId(control))
        ClearBit(m_auLockedControls, control);
}

// Starts from the full lock, so controls enabled earlier are locked again unless they are in this
// list or among the fixed exceptions.
void CTutorial::DisableExcept(std::span<const int> controls)
{
    LockAllExcept();
    EnableControls(controls);
}

void CTutorial::EnableControls(std::span<const int> controls)
{
    for (const int control : controls)
        EnableControl(control);
    // Refreshed once after the whole list rather than per control; an empty list still refreshes,
    // which DisableExcept relies on.
    RefreshGui();
}

void CTutorial::SetArrow(int x, int y)
{
    // One handle is kept, so the old arrow must go before its handle is overwritten; otherwise it
    // could no longer be removed.
    RemoveArrow();
    CEffects* effects = CEffects::GetEffects();
    m_iArrowHandle = effects ? effects->CreateEffect(EFFECT_TUTORIAL_ARROW, x, y) : 0;
}

void CTutorial::RemoveArrow()
{
    if (m_iArrowHandle == 0)
        return;
    if (CEffects* effects = CEffects::GetEffects())
        effects->RemoveEffect(m_iArrowHandle);
    // The handle is cleared even when the effects are already gone, so a later call does not use a
    // stale one.
    m_iArrowHandle = 0;
}

// An open dialog or an open class wins over the lock bit. After LockAllExcept, control 100 is
// usable in dialog 36, but in dialog 40 with class 1 it is locked. The range tests come first
// because the numbers are passed in from the interface.
bool CTutorial::IsControlUsable(int dialog, int control, int controlClass) const
{
    if (dialog >= 0 && dialog < DIALOGS && TestBit(m_auOpenDialogs, dialog))
        return true;
    if (controlClass >= 0 && controlClass < CONTROL_CLASSES && (m_uOpenClasses >> controlClass & 1u) != 0)
        return true;
    // A control the lock set does not cover is never locked.
    return !IsControlId(control) || !TestBit(m_auLockedControls, control);
}

// The last two arguments, among them the state the library proposes, are ignored: the tutorial's
// locks alone decide.
bool CTutorial::LockFilter(int dialog, int control, int controlClass, int, int)
{
    return g_cTutorial.IsControlUsable(dialog, control, controlClass);
}

bool CTutorial::PassThrough(int, int, int, int state, int)
{
    return state != 0;
}

// Events the script has not subscribed to are dropped here. SetActiveMenu is called outside this
// check, so the active menu stays current without a subscriber.
void CTutorial::Raise(EScriptEvent scriptEvent, int32_t first, int32_t second, int32_t third) const
{
    ITutorialScript& script = Service<ITutorialScript>();
    if (script.IsSubscribed(scriptEvent))
        script.RaiseEvent(scriptEvent, first, second, third);
}

// Gives 0 when nothing is selected or the first selected entity is not a building; the work area
// and building events then carry that 0.
int CTutorial::SelectedBuildingType()
{
    const IEntity* entity = FirstSelected();
    return entity && entity->GetKind() == EntityKind::BUILDING ? entity->GetType() : 0;
}

bool CTutorial::SelectionHoldsSettler()
{
    const IEntity* entity = FirstSelected();
    return entity && entity->GetKind() == EntityKind::SETTLER;
}

// Translates one interface event into script events and returns false in every case, whether or
// not it made use of the event.
bool CTutorial::HandleEvent(const CSgn_Event& event)
{
    const uint32_t type = event.m_uType;
    const int32_t first = event.m_iParam1;
    const int32_t second = event.m_iParam2;
    switch (type)
    {
    case RIGHT_CLICK_IN_MAP:
        if (SelectionHoldsSettler())
            Raise(SCRIPT_EVENT_WARRIOR_SENT);
        break;
    case KEY_DOWN:
        // The held flag lets one press raise one event: repeated key-down events are ignored until
        // KEY_UP clears it.
        if (first == KEY_SPACE && !m_bSpaceHeld)
        {
            m_bSpaceHeld = true;
            Raise(SCRIPT_EVENT_SPACE);
        }
        break;
    case KEY_UP:
        if (first == KEY_SPACE)
            m_bSpaceHeld = false;
        break;
    case SCRIPT_ZOOM:
    case PLAYER_ZOOM:
        // The factor is stored whether or not the script listens, for zooms by script and by
        // player alike.
        m_iZoomFactor = second;
        Raise(SCRIPT_EVENT_ZOOM_FACTOR_CHANGED, second);
        break;
    case MINIMAP_FLAGS:
        // Two commands follow from one event, first the event's own parameter and then control
        // 927, the same one CHOOSE_TRADE_TARGET raises.
        Raise(SCRIPT_EVENT_COMMAND, first);
        Raise(SCRIPT_EVENT_COMMAND, DLG_PORTCONTEXT_CMD_TARGET);
        break;
    case CLEAR_ALL:
    case CONTEXT_DIALOG_OPENS:
        Raise(SCRIPT_EVENT_COMMAND, 0);
        break;
    case START_WORK_AREA:
        Raise(SCRIPT_EVENT_SHOW_WORK_AREA, SelectedBuildingType());
        break;
    case DESTROY_BUILDING:
        // A first parameter of 0 raises nothing.
        if (first != 0)
            Raise(SCRIPT_EVENT_CRUSH_BUILDING, SelectedBuildingType());
        break;
    case MARK_URGENT:
        Raise(SCRIPT_EVENT_BUILD_PRIO, SelectedBuildingType());
        break;
    case CHOOSE_TRADE_TARGET:
        Raise(SCRIPT_EVENT_COMMAND, DLG_PORTCONTEXT_CMD_TARGET);
        break;
    case MAKE_FOUNDATION_CART:
        Raise(SCRIPT_EVENT_CREATE_FOUNDATION_CART);
        break;
    // The cast gives null for a missing record or one of another type, and the menu must be below
    // MENUS, so a bad record leaves the active menu unchanged. No menu click is raised here.
    case SHOW_BUILD_MENU:
        // The build submenu wrote its menu into the published record.
        if (const auto* menu = dynamic_cast<const SBuildingMenu*>(g_cInfoRecords.Find(second)))
            if (menu->m_byMenu < SBuildingMenu::MENUS)
                Service<ITutorialScript>().SetActiveMenu(int32_t(SHOW_BUILD_MENU) * MENU_FACTOR + menu->m_byMenu);
        break;
    case START_PLACING:
        Raise(SCRIPT_EVENT_DRAG_BUILDING, second);
        break;
    case CHANGE_PRODUCTION:
        Raise(SCRIPT_EVENT_PRODUCTION, first, second);
        break;
    case TUTORIAL_NEXT:
        Raise(SCRIPT_EVENT_COMMAND, DLG_TUTORIAL_CMD_NEXT);
        break;
    case TUTORIAL_RESET:
        Raise(SCRIPT_EVENT_COMMAND, DLG_TUTORIAL_CMD_RESET);
        break;
    case MOVE_WORK_AREA:
        Raise(SCRIPT_EVENT_WORK_AREA, SelectedBuildingType());
        break;
    case SWITCH_WORK:
        Raise(SCRIPT_EVENT_WORK_STATUS, SelectedBuildingType());
        break;
    default:
        // Both ranges include their ends, so 429 to 434 and 449 to 459 count as menus. The active
        // menu is set before the click is raised, so a script reacting to the click already finds
        // the new one.
        if ((type >= FIRST_STATISTIC_MENU && type <= LAST_STATISTIC_MENU) ||
            (type >= FIRST_SIDE_BAR && type <= LAST_SIDE_BAR))
        {
            const int32_t menu = int32_t(type) * MENU_FACTOR;
            Service<ITutorialScript>().SetActiveMenu(menu);
            Raise(SCRIPT_EVENT_MENUCLICK, menu, first, second);
        }
        break;
    }
    return false;
}
