// The input processor's actions that command the local player's buildings,
// units and vehicles: each sends a player command; none changes the world.

#include <algorithm>
#include <climits>

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "BaseLib/TraceOnce.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SparseMap.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "logic/ILogicCommandPort.h"
#include "logic/InputProcessorActions.h"
#include "logic/PlayerCommand.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
using A = CInputProcessor::SActions;
using namespace PlayerCommand;

// Queued rather than handled in place, so it reaches the state machine as a separate event without
// parameters.
constexpr int32_t LEAVE_EVENT = 401;
constexpr int FIRST_GROUP = 1;
constexpr int LAST_GROUP = 10;

// Gives null for an invalid id and also while there is no map object manager, so callers need to
// test only the pointer.
IEntity* LookUp(int id)
{
    return IsValidEntityId(id) && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

int Selected(const CInputProcessor& p) { return p.GetFirstSelected(); }

// (selected id : p1, p2): the id in the high, p1 in the low half.
int32_t SelectedWith(const CInputProcessor& p, int32_t low) { return Pack(Selected(p), low); }

// Translates the input masks into the command's own bits: CONTROL with ALT gives 1 + 4 = 5. Bit 8
// is not produced here; MoveSelection sets it for a stop.
int ModifierFlags(int32_t modifiers)
{
    return (modifiers & CInputProcessor::CONTROL ? 1 : 0) | (modifiers & CInputProcessor::SHIFT ? 2 : 0) |
           (modifiers & CInputProcessor::ALT ? 4 : 0);
}
}  // namespace

// The command is made in the name of LocalPlayer. Callers whose command concerns a single object
// leave out ids and count; a list longer than MAX_SELECTION is cut to that length without a trace.
void CInputProcessor::Send(uint32_t type, int32_t first, int32_t second, const uint16_t* ids, size_t count) const
{
    // Through the command port: the network facade runs it at its send
    // tick on every machine; without one the command goes into this
    // machine's ring and the input step that sent it executes it after the
    // events before it. A refused command is dropped with its ids.
    CSgn_Logic command = Make(type, first, second, LocalPlayer, ids, std::min<size_t>(count, MAX_SELECTION));
    // Once the command is accepted its ids must not be released here; only the refusal path below
    // frees them.
    if (Service<ILogicCommandPort>().SendLogicEvent(command, false))
        return;
    TraceF("input: command %u not sent, the logic ring is full", type);
    command.FreeIds();
}

bool A::StartWorkArea(P& p, intptr_t)
{
    const IEntity* first = LookUp(Selected(p));
    // The selected object may be gone or may not be a building. The mode is then closed instead of
    // entered, and the leave event lets the state machine follow.
    if (!first || first->GetKind() != EntityKind::BUILDING)
    {
        LeaveMode(p, 0);
        p.QueueEvent(LEAVE_EVENT);
        return false;
    }
    p.m_iInputMode = MODE_WORK_AREA;
    if (!p.m_pWorkAreaMarks || p.m_pWorkAreaMarks->GetWidth() != g_WorldManager.GetWidth())
        p.m_pWorkAreaMarks = std::make_unique<CHelperObjMap>(g_WorldManager.GetWidth(), g_WorldManager.GetHeight());
    GetBuildingMgr().MarkWorkingArea(Selected(p), *p.m_pWorkAreaMarks);
    if (g_pLumenforge)
        g_pLumenforge->EnableIconLayer(true);
    return true;
}

// Parameter 2 is the clicked cell, with x in its low and y in its high half.
bool A::SetWorkArea(P& p, intptr_t data)
{
    const int32_t target = Event(data).m_iParam2;
    int x = Low(target), y = High(target);
    // A position the building manager refuses leaves the mode on, so the player can click again;
    // the mode ends only together with a sent command.
    if (GetBuilding(Selected(p)) && GetBuildingMgr().CheckWorkingAreaPos(Selected(p), x, y))
    {
        p.Send(SET_WORK_AREA, Selected(p), PackPosition(x, y));
        LeaveMode(p, 0);
        p.QueueEvent(LEAVE_EVENT);
    }
    return true;
}

bool A::AskDestroyBuilding(P& p, intptr_t)
{
    // No command is sent at this point, and a selected id that yields no building is ignored.
    if (CBuilding* building = GetBuilding(Selected(p)))
        building->AskDestroy();
    return true;
}

bool A::DestroyBuilding(P& p, intptr_t data)
{
    if (Event(data).m_iParam1 == 0)
    {
        p.ShowSelectionDialog();
        return true;
    }
    p.Send(CRUSH_BUILDING, Selected(p), 0);
    // The command is only on its way, so the building may still exist now. Dropping the selection
    // at once keeps further actions from addressing it in the meantime.
    p.DropSelection();
    p.QueueEvent(LEAVE_EVENT);
    return true;
}

bool A::ToggleBuildingWork(P& p, intptr_t)
{
    p.Send(TOGGLE_WORK, Selected(p), 0);
    return true;
}

bool A::ToggleSiteUrgent(P& p, intptr_t)
{
    p.Send(TOGGLE_URGENT, Selected(p), 0);
    return true;
}

bool A::ManFully(P& p, intptr_t data)
{
    p.Send(MAN_FULLY, Selected(p), Event(data).m_iParam2);
    return true;
}

// The building id and parameter 1 share the command's first value: id 300 with parameter 5 becomes
// 300 * 65536 + 5 = 19660805. Parameter 1 must therefore fit into 16 bits.
bool A::ChangeManning(P& p, intptr_t data)
{
    p.Send(CHANGE_MANNING, SelectedWith(p, Event(data).m_iParam1), Event(data).m_iParam2);
    return true;
}

bool A::StartTradeDestination(P& p, intptr_t data)
{
    p.m_iInputMode = MODE_TRADE_DESTINATION;
    p.m_iBuildingType = Event(data).m_iParam2;
    if (g_pLumenforge)
        g_pLumenforge->EnableIconLayer(true);
    p.SetCursorShape(6);
    return true;
}

namespace
{
// Ring r of the hex grid has 6r cells, so rings 0 to 5 hold 1 + 6 + 12 + 18 + 24 + 30 = 91. A
// click up to five cells beside a building still reaches it.
constexpr int TRADE_SEARCH_CELLS = 91;  // rings 0..5

// Whether the selected trading building takes the building as its
// destination: the trading role's answer. No trading role exists yet, so
// none does.
bool AcceptsTradeDestination(const CBuilding&, const CBuilding&)
{
    static CTraceOnce s_Trace{"input: no trading role takes a trade destination yet"};
    s_Trace();
    return false;
}
}  // namespace

bool A::SetTradeDestination(P& p, intptr_t data)
{
    CBuilding* trader = GetBuilding(Selected(p));
    const int32_t clicked = Event(data).m_iParam2;
    if (!trader || !g_WorldManager.HasLayers())
        return true;
    const CSpiralTable& spiral = CSpiralTable::Get();
    // The spiral starts at the clicked cell and runs outward, so a building nearer to the click is
    // tried before one in a farther ring.
    for (int i = 0; i < TRADE_SEARCH_CELLS; ++i)
    {
        const int x = Low(clicked) + spiral[i].m_cDx, y = High(clicked) + spiral[i].m_cDy;
        // Near the map's edge the spiral reaches outside. The check has to come before
        // GetCellIndex, which would otherwise be asked about a cell that does not exist.
        if (!g_WorldManager.IsInside(x, y))
            continue;
        const CBuilding* destination = GetBuilding(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y)));
        if (!destination || !AcceptsTradeDestination(*trader, *destination))
            continue;
        p.Send(SET_TRADE_DESTINATION, trader->GetId(), destination->GetId());
        if (IBuildingRole* role = trader->GetRole())
            role->UpdateSelectionDisplay();
        LeaveMode(p, 0);
        p.QueueEvent(LEAVE_EVENT);
        return true;
    }
    // Nothing was found around the click: the mode stays on and the player can try another place.
    return true;
}

bool A::SetTradeAmount(P& p, intptr_t data)
{
    p.Send(CHANGE_TRADE_AMOUNT, SelectedWith(p, Event(data).m_iParam1), Event(data).m_iParam2);
    return true;
}

bool A::ToggleTradeRelation(P& p, intptr_t data)
{
    p.Send(TOGGLE_TRADE_RELATION, SelectedWith(p, Event(data).m_iParam1), Event(data).m_iParam2);
    return true;
}

bool A::CycleOfferState(P& p, intptr_t data)
{
    p.Send(CYCLE_OFFER_STATE, Selected(p), Event(data).m_iParam1);
    return true;
}

bool A::SetTradeRelation(P& p, intptr_t data)
{
    p.Send(SET_TRADE_RELATION, SelectedWith(p, Event(data).m_iParam1), Event(data).m_iParam2);
    return true;
}

bool A::AssignGroup(P& p, intptr_t data)
{
    const int group = Event(data).m_iParam1;
    // Groups run from 1 to 10. An empty selection sends nothing, so it cannot be used to clear a
    // group from here.
    if (group < FIRST_GROUP || group > LAST_GROUP || p.m_Selection.empty())
        return false;
    p.Send(SET_GROUP, group, 0, p.m_Selection.data(), p.m_Selection.size());
    return false;
}

// Shared by plain moves, the stop action, patrols and the spell fallback. The target is a packed
// cell, y high and x low: x 20, y 3 arrives as 3 * 65536 + 20 = 196628. A target of 0 counts as
// none and sends nothing.
bool CInputProcessor::MoveSelection(int32_t modifiers, int32_t target)
{
    int flags = ModifierFlags(modifiers);
    // A negative target means stop. It is brought to -1, and flag 8 replaces the modifier bits
    // instead of joining them; the map checks are skipped, as there is no cell to check.
    if (target < 0)
    {
        flags = 8;
        target = -1;
    }
    else if (target == 0 || !g_WorldManager.HasLayers() || !g_WorldManager.IsInside(Low(target), High(target)))
        return true;
    // Has to precede front(), which is undefined on an empty container.
    if (m_Selection.empty())
        return true;
    const IEntity* first = LookUp(m_Selection.front());
    // The first object decides for the whole selection: if it is gone, is a building or has state
    // flag 0x4000, everything is deselected and no move is sent, even if the others could move.
    if (!first || first->GetKind() == EntityKind::BUILDING || first->HasStateFlags(0x4000))
    {
        DropSelection();
        return false;
    }
    Send(MOVE_UNITS, target, flags, m_Selection.data(), m_Selection.size());
    return true;
}

bool A::MoveSelection(P& p, intptr_t data)
{
    const CSgn_Logic& event = Event(data);
    return p.MoveSelection(event.m_iParam1, event.m_iParam2);
}

bool A::StopSelection(P& p, intptr_t data)
{
    // The modifiers have no effect here, because MoveSelection overwrites the flags for a negative
    // target.
    return p.MoveSelection(Event(data).m_iParam1, -1);
}

bool A::StartPatrol(P& p, intptr_t)
{
    p.m_iInputMode = MODE_PATROL;
    if (g_pLumenforge)
        g_pLumenforge->EnableIconLayer(true);
    return true;
}

bool A::PatrolTo(P& p, intptr_t data)
{
    // A patrol is a move sent as if CONTROL were held (flag 1), whatever keys were really down.
    // The mode ends after this one click, even when MoveSelection sent nothing.
    p.MoveSelection(CONTROL, Event(data).m_iParam2);
    LeaveMode(p, 0);
    p.QueueEvent(LEAVE_EVENT);
    return true;
}

bool A::DismissSpecialists(P& p, intptr_t)
{
    // The whole selection goes out without a check of the settlers' types.
    if (!p.m_Selection.empty())
        p.Send(SPECIALISTS_TO_CARRIERS, 0, 0, p.m_Selection.data(), p.m_Selection.size());
    return true;
}

bool A::StartSpellMode(P& p, intptr_t data)
{
    // CastSpell reads this value without clearing it, so several casts can follow one choice.
    p.m_iSpell = Event(data).m_iParam1;
    return true;
}

bool A::CastSpell(P& p, intptr_t data)
{
    const CSgn_Logic& event = Event(data);
    if ((event.m_iParam1 & ALT) || p.m_iSpell == -1)
        return p.MoveSelection(event.m_iParam1, event.m_iParam2);
    const int tx = Low(event.m_iParam2), ty = High(event.m_iParam2);
    // Id 0 stands for no priest found, and INT_MAX lets the first priest win over the start value.
    int priest = 0, nearest = INT_MAX;
    for (uint16_t id : p.m_Selection)
    {
        const IEntity* e = LookUp(id);
        // The selection can hold other settlers or ids whose entity is gone, so each one is
        // checked before its position is used.
        if (!e || e->GetKind() != EntityKind::SETTLER || e->GetType() != SETTLER_PRIEST)
            continue;
        const int distance = GetHexDistance(e->GetX() - tx, e->GetY() - ty);
        // The strict comparison lets the earlier priest win a tie: with distances 7, 4 and 4 the
        // second one casts.
        if (distance < nearest)
        {
            nearest = distance;
            priest = id;
        }
    }
    // Without a priest in the selection the click is used up: no spell is cast and no move is
    // made.
    if (priest)
        p.Send(CAST_SPELL, Pack(priest, p.m_iSpell), event.m_iParam2);
    return true;
}

bool A::ChangeSoldierOrder(P& p, intptr_t data)
{
    p.Send(CHANGE_SOLDIER_ORDER, SelectedWith(p, Event(data).m_iParam1), Event(data).m_iParam2);
    return false;
}

bool A::ChangeToolOrWeaponOrder(P& p, intptr_t data)
{
    p.Send(CHANGE_TOOL_ORDER, SelectedWith(p, Event(data).m_iParam1), Event(data).m_iParam2);
    return false;
}

bool A::SetWeaponShares(P& p, intptr_t data)
{
    // The building id fills the first value alone here, so parameter 1 travels in the second with
    // its full 32 bits.
    p.Send(SET_WEAPON_SHARES, Selected(p), Event(data).m_iParam1);
    return false;
}

bool A::ToggleShareProduction(P& p, intptr_t data)
{
    p.Send(TOGGLE_SHARE_PRODUCTION, Selected(p), Event(data).m_iParam1);
    return false;
}

bool A::SetGoodStored(P& p, intptr_t data)
{
    p.Send(SET_GOOD_STORED, SelectedWith(p, Event(data).m_iParam1), Event(data).m_iParam2);
    return false;
}

bool A::ChangeVehicleOrder(P& p, intptr_t data)
{
    p.Send(CHANGE_VEHICLE_ORDER, SelectedWith(p, Event(data).m_iParam1), Event(data).m_iParam2);
    return false;
}

bool A::MorphCart(P& p, intptr_t)
{
    // Only the first selected object gets the order, however many are selected.
    if (!p.m_Selection.empty())
        p.Send(MORPH_TO_FOUNDATION_CART, Selected(p), 0);
    return true;
}

bool A::BuildVillage(P& p, intptr_t)
{
    if (!p.m_Selection.empty())
    {
        p.Send(BUILD_VILLAGE, Selected(p), 0);
        // The cart is given up together with the command, so no further order goes to it from this
        // selection.
        p.DropSelection();
    }
    return true;
}

bool A::UnloadCart(P& p, intptr_t)
{
    if (!p.m_Selection.empty())
        p.Send(UNLOAD_PASSENGERS, Selected(p), 0);
    return true;
}

bool A::VehicleCommand(P& p, intptr_t)
{
    if (!p.m_Selection.empty())
        p.Send(VEHICLE_OWN_COMMAND, Selected(p), 0);
    return true;
}

bool A::OrderAmmunition(P& p, intptr_t)
{
    if (!p.m_Selection.empty())
        p.Send(ORDER_AMMUNITION, Selected(p), 0);
    return true;
}

bool A::DestroyVehicles(P& p, intptr_t)
{
    for (uint16_t id : p.m_Selection)
        p.Send(SCRAP_VEHICLE, id, 0);
    // Has to wait until the loop is done, since the loop runs over the very list that this
    // empties.
    p.DropSelection();
    return true;
}

bool A::CancelVehicleBuild(P& p, intptr_t)
{
    p.Send(CANCEL_VEHICLE, Selected(p), 0);
    p.DropSelection();
    return true;
}
