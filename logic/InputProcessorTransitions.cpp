// The input processor's states and transitions, the numbers of its
// actions, and the general actions of modes and refreshes.

#include <algorithm>

#include "logic/InputProcessorActions.h"
#include "logic/Logic.h"
#include "platform/os/Sinks.h"

namespace
{
using A = CInputProcessor::SActions;

// One row of the table: in this state, this event runs the action with this number and leads to
// the next state. The action number is an index into the array in FillActionTable.
struct STransitionRow
{
    int16_t m_iState;
    int16_t m_iEvent;
    int16_t m_iAction;
    int16_t m_iNextState;
};

// (state, event, action, next state). Event 435 names action 54, which has
// no handler: nothing sends it.
constexpr STransitionRow TRANSITIONS[] = {
    // State 0: nothing selected.
    {0, 401, 1, 0}, {0, 402, 16, 0}, {0, 408, 12, 1}, {0, 426, 28, 1}, {0, 427, 13, 1}, {0, 428, 15, 0},
    {0, 429, 43, 0}, {0, 430, 44, 0}, {0, 431, 45, 0}, {0, 432, 49, 0}, {0, 433, 50, 0}, {0, 434, 51, 0},
    {0, 435, 54, 0}, {0, 436, 55, 0}, {0, 437, 4, 4}, {0, 438, 14, 0}, {0, 440, 73, 0}, {0, 441, 47, 1},
    {0, 442, 48, 0}, {0, 445, 53, 0}, {0, 446, 52, 0}, {0, 458, 64, 0}, {0, 472, 29, 1}, {0, 473, 32, 1},
    {0, 477, 27, 1}, {0, 478, 26, 1}, {0, 480, 0, 0}, {0, 481, 74, 0}, {0, 482, 19, 0}, {0, 484, 3, 1},
    {0, 485, 46, 0},
    // State 1: a selection.
    {1, 401, 1, 0}, {1, 402, 16, 0}, {1, 403, 6, 3}, {1, 404, 8, 1}, {1, 405, 9, 1}, {1, 406, 10, 1},
    {1, 407, 11, 1}, {1, 408, 12, 1}, {1, 409, 20, 7}, {1, 411, 34, 1}, {1, 412, 35, 1}, {1, 414, 36, 9},
    {1, 415, 39, 1}, {1, 417, 78, 1}, {1, 418, 79, 1}, {1, 419, 75, 1}, {1, 420, 77, 1}, {1, 421, 76, 1},
    {1, 422, 38, 1}, {1, 423, 40, 1}, {1, 426, 28, 1}, {1, 427, 13, 1}, {1, 435, 54, 1}, {1, 437, 4, 4},
    {1, 441, 47, 1}, {1, 443, 17, 1}, {1, 444, 18, 1}, {1, 447, 81, 1}, {1, 448, 80, 1}, {1, 449, 56, 8},
    {1, 450, 57, 1}, {1, 451, 58, 1}, {1, 452, 59, 1}, {1, 453, 60, 1}, {1, 455, 61, 1}, {1, 456, 62, 1},
    {1, 457, 63, 1}, {1, 459, 65, 1}, {1, 460, 66, 1}, {1, 461, 67, 1}, {1, 462, 68, 1}, {1, 463, 69, 1},
    {1, 464, 70, 1}, {1, 465, 22, 1}, {1, 466, 23, 1}, {1, 467, 24, 1}, {1, 468, 71, 1}, {1, 469, 72, 1},
    {1, 470, 31, 1}, {1, 471, 30, 1}, {1, 472, 29, 1}, {1, 473, 32, 1}, {1, 474, 41, 8}, {1, 477, 27, 1},
    {1, 478, 26, 1}, {1, 480, 33, 1}, {1, 481, 74, 1}, {1, 483, 25, 1},
    // State 3: work area.
    {3, 401, 1, 1}, {3, 402, 16, 0}, {3, 403, 1, 1}, {3, 404, 1, 1}, {3, 406, 1, 1}, {3, 408, 1, 1},
    {3, 449, 1, 1}, {3, 450, 1, 1}, {3, 451, 1, 1}, {3, 452, 1, 1}, {3, 453, 1, 1}, {3, 455, 1, 1},
    {3, 456, 1, 1}, {3, 457, 1, 1}, {3, 459, 1, 1}, {3, 480, 1, 1}, {3, 477, 7, 3}, {3, 478, 26, 1},
    // State 4: placement.
    {4, 401, 1, 0}, {4, 402, 16, 0}, {4, 428, 15, 0}, {4, 437, 4, 4}, {4, 438, 14, 4}, {4, 458, 64, 0},
    {4, 477, 5, 4}, {4, 478, 26, 1}, {4, 480, 1, 0},
    // State 7: trade destination.
    {7, 401, 1, 1}, {7, 402, 16, 0}, {7, 477, 21, 7}, {7, 480, 1, 1},
    // State 8: spell.
    {8, 401, 1, 0}, {8, 402, 16, 0}, {8, 411, 34, 1}, {8, 412, 35, 1}, {8, 414, 36, 9}, {8, 415, 39, 1},
    {8, 460, 1, 1}, {8, 470, 31, 8}, {8, 472, 29, 8}, {8, 473, 32, 8}, {8, 474, 41, 8}, {8, 477, 27, 1},
    {8, 478, 26, 1}, {8, 480, 42, 8},
    // State 9: patrol target.
    {9, 401, 1, 1}, {9, 402, 16, 0}, {9, 477, 37, 9}, {9, 480, 1, 1},
};
}  // namespace

void CInputProcessor::AddTransitions(CStateMachine& machine)
{
    // AddTransition takes the next state before the event, unlike the order in the rows. All four
    // are plain integers, so a swap would compile unnoticed.
    for (const STransitionRow& row : TRANSITIONS)
        machine.AddTransition(row.m_iState, row.m_iNextState, row.m_iEvent, row.m_iAction);
}

// Lists each event number once in ascending order, whatever the number of states that handle it;
// 401 has a row in seven states and appears a single time.
std::vector<int> CInputProcessor::GetHandledEvents()
{
    std::vector<int> events;
    for (const STransitionRow& row : TRANSITIONS)
        events.push_back(row.m_iEvent);
    std::sort(events.begin(), events.end());
    // std::unique drops only adjacent duplicates, so it depends on the sort before it.
    events.erase(std::unique(events.begin(), events.end()), events.end());
    return events;
}

// Copies the handlers into m_pActions, where the position in the array is the action number used
// by TRANSITIONS.
void CInputProcessor::FillActionTable()
{
    // The order is binding: PlaceBuilding must stay at 5 and SelectAtPosition at 27, for example,
    // since the rows for event 477 name those numbers. The null entry holds place 54, so that
    // ShowTeamScore and everything after it keep their numbers.
    static constexpr TAction ACTIONS[] = {
        A::OnUnhandledEvent, A::LeaveMode, A::DropSelection, A::NoAction, A::StartPlacement,
        A::PlaceBuilding, A::StartWorkArea, A::SetWorkArea, A::AskDestroyBuilding, A::DestroyBuilding,
        A::ToggleBuildingWork, A::ToggleSiteUrgent, A::SelectNextBuildingOfType, A::SelectNextVehicleOfType,
        A::JumpToNextBuildingOfType, A::ShowBuildingMenu, A::ClearAll, A::ManFully, A::ChangeManning,
        A::SetStatisticsRefresh, A::StartTradeDestination, A::SetTradeDestination, A::SetTradeAmount,
        A::ToggleTradeRelation, A::CycleOfferState, A::SetTradeRelation, A::StartBoxSelection,
        A::SelectAtPosition, A::SelectSimilar, A::SelectGroup, A::IgnoreEvent, A::AssignGroup,
        A::CentreOnSelection, A::MoveSelection, A::IgnoreEvent, A::StopSelection, A::StartPatrol, A::PatrolTo,
        A::ShowVehicleInfo, A::FilterByHealth, A::DismissSpecialists, A::StartSpellMode, A::CastSpell,
        A::ShowSettlerStatistic, A::ShowFreeCarriers, A::ShowSettlerProduction, A::SendEvent632,
        A::SelectFreeSettler, A::ChangeSettlerProduction, A::ShowGoodsStatistic, A::ShowTransportPriority,
        A::ShowGoodDistribution, A::ChangeTransportPriority, A::ApplyGoodDistribution, nullptr,
        A::ShowTeamScore, A::ShowMagicSideBar, A::ShowGroupSideBar, A::ShowAddSoldierSideBar,
        A::ShowAddToolSideBar, A::ShowWeaponSideBar, A::ShowPortGoodsOutBar, A::ShowPortGoodsTradeBar,
        A::ShowStorageSideBar, A::ShowEyeCatcherBar, A::ShowAddVehicleBar, A::CloseSideBar,
        A::ChangeSoldierOrder, A::ChangeToolOrWeaponOrder, A::SetWeaponShares, A::ToggleShareProduction,
        A::SetGoodStored, A::ChangeVehicleOrder, A::ToggleRefresh, A::ChangeSpecialistOrder, A::MorphCart,
        A::BuildVillage, A::UnloadCart, A::VehicleCommand, A::OrderAmmunition, A::DestroyVehicles,
        A::CancelVehicleBuild,
    };
    // Catches an added or lost entry, giving numbers 0 to 81, but not two entries that have
    // changed places.
    static_assert(std::size(ACTIONS) == 82);
    for (size_t i = 0; i < std::size(ACTIONS); ++i)
        m_pActions[i] = ACTIONS[i];
}

// Turns the machine's untyped argument back into the event. A zero argument yields a shared
// default event, so the actions can read the parameters without a test of their own. Any other
// value must point to a live CSgn_Logic, since the reference is not a copy.
const CSgn_Logic& A::Event(intptr_t data)
{
    static const CSgn_Logic s_None;
    return data ? *reinterpret_cast<const CSgn_Logic*>(data) : s_None;
}

// Action 0; the table names it for event 480 when nothing is selected.
bool A::OnUnhandledEvent(P&, intptr_t)
{
    ksos::DebugOutput("Handle internal error in InputProcessor\n");
    return false;
}

// Cleans up the mode and informs the interface, but neither clears the selection nor changes the
// machine's state. Run from a transition, the row supplies the next state; other actions that call
// it directly queue event 401 as well where the state has to change. That is why leaving a work
// area, a trade destination or a patrol target can return to state 1 with the selection kept.
bool A::LeaveMode(P& p, intptr_t)
{
    p.LeaveModeCleanUp();
    // Forgets the mark kept for the cursor's cell, so it cannot be written back during a later
    // placement.
    p.m_iSavedCursorMark = 0;
    p.SendGuiEvent(608);
    p.SendGuiEvent(601);
    return true;
}

bool A::DropSelection(P& p, intptr_t)
{
    p.DropSelection();
    return true;
}

// Accepts the event and leaves everything to the transition: event 484 takes state 0 to state 1
// this way.
bool A::NoAction(P&, intptr_t) { return true; }

// Does as little as NoAction but returns false. It fills places 30 and 34, which events 471 and
// 411 name.
bool A::IgnoreEvent(P&, intptr_t) { return false; }

// Event 402 runs this from each state in the table and leads to state 0. The dialog's refresh is
// removed along with the selection it was showing, and then the mode is left as usual.
bool A::ClearAll(P& p, intptr_t data)
{
    p.ClearSelection();
    if (g_pLogic)
        g_pLogic->SetRefreshA(nullptr, nullptr, 0);
    return LeaveMode(p, data);
}

bool A::ToggleRefresh(P& p, intptr_t)
{
    // Any non-zero value counts as on and becomes 0. ShowSelectionDialog hands the same flag to
    // the fills it installs, so the choice carries over to the next dialog.
    p.m_byRefreshFlag = p.m_byRefreshFlag ? 0 : 1;
    if (g_pLogic)
        g_pLogic->SetRefreshAFlag(p.m_byRefreshFlag);
    return false;
}

bool A::SendEvent632(P& p, intptr_t data)
{
    const CSgn_Logic& event = Event(data);
    // Passes both parameters on to the interface unchanged.
    p.SendGuiEvent(632, event.m_iParam1, event.m_iParam2);
    return false;
}

bool A::SetStatisticsRefresh(P&, intptr_t data)
{
    if (g_pLogic)
    {
        // Only the value 1 switches the refresh on; anything else switches it off.
        g_pLogic->SetStatisticsRefresh(Event(data).m_iParam1 == 1);
        // Fills the page at once in both cases, so its contents do not wait for a later refresh.
        g_pLogic->FillStatisticsPage();
    }
    return false;
}
