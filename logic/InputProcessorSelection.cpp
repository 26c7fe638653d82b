// The input processor's selection actions: picking, boxes, similar units,
// groups, next of a type, free settlers; and the selection dialog.

#include <algorithm>

#include "Units/Vehicle/Vehicle.h"
#include "Pathing/Tiling.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingRole.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Vehicle/Vehicle.h"
#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SelectionCategory.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "logic/InputProcessorActions.h"
#include "logic/Logic.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "platform/Lumenforge/ILumenforge.h"
#include "platform/Signalry/ISignalry.h"

namespace
{
using A = CInputProcessor::SActions;

constexpr int32_t LEAVE_EVENT = 401;
// The flag shares a word with the box's first corner, which leaves 15 bits for that corner's y.
constexpr uint32_t BOX_ADD_BIT = 0x80000000u;
constexpr uint32_t BUILDING_CATEGORY = 0x10000;
constexpr uint32_t UNDER_COMMAND = EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE;
constexpr uint32_t PICKABLE = EntityFlag::BOX_SELECTABLE | 0x4000;
constexpr uint32_t SECOND_SELECTION_FLAG = 0x4000;

// PickEntityAt's reach: the sprite test covers rings 0..2 around the cell
// (the 19 first spiral cells), the cell search rings 0..5 (91 cells). A
// settler is found by its cell only on the clicked cell or its first
// neighbour in spiral order; farther away only a building is.
constexpr int SPRITE_TEST_CELLS = 19;
constexpr int CELL_SEARCH_CELLS = 91;
constexpr int SETTLER_CELL_REACH = 2;
// The sprite rectangle an entity shows around its foot point, in screen
// pixels: half a cell's width to each side, two and a half rows above,
// half a row below.
constexpr int SPRITE_HALF_WIDTH = 16;
constexpr int SPRITE_ABOVE = 40;
constexpr int SPRITE_BELOW = 8;

// Counts of cells in spiral order around the click. 3000 cells fill rings 0 to 31 and a little of
// ring 32; the wide search fills rings 0 to 80 and part of ring 81.
constexpr int SIMILAR_CELLS = 3000;
constexpr int SIMILAR_CELLS_WIDE = 19823;

// Gives null for an invalid id or when there is no object manager, so callers need to test only
// the pointer.
IEntity* LookUp(int id)
{
    return IsValidEntityId(id) && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
}

bool IsLocalPickable(const IEntity* e)
{
    return e && e->GetPlayer() == LocalPlayer && e->HasStateFlags(PICKABLE) && !e->IsKilled();
}

// Buildings are recognised by kind and not by the pickable flags.
bool IsLocalBuilding(const IEntity* e)
{
    return e && e->GetPlayer() == LocalPlayer && e->GetKind() == EntityKind::BUILDING && !e->IsKilled();
}

// The cell's point in the world's screen plane, whatever the view.
bool ScreenPoint(int x, int y, int& sx, int& sy)
{
    if (!g_pLumenforge)
        return false;
    float wx = 0, wy = 0;
    g_pLumenforge->ConvertMapPositionToWorldScreenOffsets(x, y, wx, wy);
    sx = int(wx);
    sy = int(wy);
    return true;
}

// The mark a newly selected entity carries.
uint32_t SelectionMark(const IEntity& e)
{
    // SelectAtPosition clears the selection before it adds an entity with the second flag, so one
    // marked SELECTED_B there starts a selection of its own.
    return e.HasStateFlags(SECOND_SELECTION_FLAG) ? EntityFlag::SELECTED_B : EntityFlag::SELECTED_A;
}

int WalkAreaAt(int x, int y)
{
    // Outside the map the area is 0, which the searches treat as no area at all.
    return g_WorldManager.IsInside(x, y) ? g_Tiling.GetWalkSector(g_WorldManager.GetCellIndex(x, y)) : 0;
}

// The selection category a settler of the type has.
uint32_t SettlerTypeCategory(int type)
{
    // The result serves as a box filter and is meant to be compared with entities' selection
    // categories. Category 3 gives 0x30003. Category 7 keeps each type apart: type 30 gives
    // 0x21E00. Categories 8 and 9 share one value, as do 10 and 11, and any other yields 0.
    const uint32_t category = GetSettlerCategory(type);
    if (category >= 1 && category <= 5)
        return 0x30000 + category;
    if (category == 6)
        return 0x30000;
    if (category == 7)
        return (uint32_t(type) + 512) * 256;
    if (category == 8 || category == 9)
        return 0x40000;
    if (category == 10 || category == 11)
        return 0x50000;
    return 0;
}
}  // namespace

// Tries two ways in turn and returns an entity id, or 0 for nothing. First the click is compared
// with the sprites of moving entities close by; if none is hit, or there is no renderer to give
// screen points, the cells are searched outwards from the click.
int CInputProcessor::PickEntityAt(int x, int y) const
{
    if (!g_WorldManager.HasLayers() || !g_pMapObjectMgr)
        return 0;
    const CSpiralTable& spiral = CSpiralTable::Get();
    int clickX = 0, clickY = 0;
    if (ScreenPoint(x, y, clickX, clickY))
    {
        int best = 0, bestRow = -1;
        for (int i = 0; i < SPRITE_TEST_CELLS; ++i)
        {
            const int cx = x + spiral[i].m_cDx, cy = y + spiral[i].m_cDy;
            if (!g_WorldManager.IsInside(cx, cy))
                continue;
            const IEntity* e = LookUp(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(cx, cy)));
            int sx = 0, sy = 0;
            if (!IsLocalPickable(e) || !ScreenPoint(e->GetX(), e->GetY(), sx, sy))
                continue;
            // An entity whose foot point is at (100, 200) takes clicks from x 84 to 116 and y 160
            // to 208.
            const bool inside = clickX >= sx - SPRITE_HALF_WIDTH && clickX <= sx + SPRITE_HALF_WIDTH &&
                                clickY >= sy - SPRITE_ABOVE && clickY <= sy + SPRITE_BELOW;
            // Where sprites overlap, the one with the larger map row wins; on equal rows the one
            // found first in the spiral stays.
            if (inside && e->GetY() > bestRow)
            {
                best = e->GetId();
                bestRow = e->GetY();
            }
        }
        if (best)
            return best;
    }
    for (int i = 0; i < CELL_SEARCH_CELLS; ++i)
    {
        const int cx = x + spiral[i].m_cDx, cy = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const int cell = g_WorldManager.GetCellIndex(cx, cy);
        const IEntity* moving = LookUp(g_WorldManager.GetMovingEntityId(cell));
        // The static layer is asked only where no moving entity stands, so a unit on a cell hides
        // the object beneath it.
        if (!moving)
        {
            const IEntity* standing = LookUp(g_WorldManager.GetStaticObjectId(cell));
            if (IsLocalBuilding(standing))
                return standing->GetId();
            continue;
        }
        if (IsLocalBuilding(moving))
            return moving->GetId();
        // The first pickable unit met decides the search. Beyond the reach it ends with 0, even if
        // a building lies farther out. Units of other players match neither test and are passed
        // over.
        if (IsLocalPickable(moving))
            return i < SETTLER_CELL_REACH ? moving->GetId() : 0;
    }
    return 0;
}

// Chooses the dialog by the first selected entity alone. The old refresh is removed before
// anything else, so an empty selection, or a kind with no dialog, leaves no earlier fill running.
void CInputProcessor::ShowSelectionDialog()
{
    SendGuiEvent(608);
    if (g_pLogic)
        g_pLogic->SetRefreshA(nullptr, nullptr, 0);
    IEntity* first = LookUp(GetFirstSelected());
    if (!first)
        return;
    switch (first->GetKind())
    {
    case EntityKind::SETTLER:
        // Category 7 gets the specialists' fill; other settlers get the soldiers' fill, except
        // donkeys, which get none.
        if ((first->GetStateFlags() & EntityFlag::CATEGORY_MASK) == 7)
            InstallRefreshA(EFill::SPECIALISTS, m_byRefreshFlag);
        else if (first->GetType() != SETTLER_DONKEY)
            InstallRefreshA(EFill::SOLDIERS, m_byRefreshFlag);
        return;
    case EntityKind::BUILDING:
        if (g_pSignalry)
            FillBuildingDialog(first);
        return;
    case EntityKind::VEHICLE:
        if (first->GetType() == VEHICLE_WARMACHINE)
            InstallRefreshA(EFill::VEHICLES, m_byRefreshFlag);
        else if (first->GetType() == VEHICLE_CART)
            PublishVehicleInfo(first);
        return;
    case EntityKind::SHIP:
        // Warships always use the list. A ferry uses it only when at least two entities are
        // selected; a single one shows its own information, as a transport ship does.
        if (first->GetType() == VEHICLE_WARSHIP || (first->GetType() == VEHICLE_FERRY && m_Selection.size() >= 2))
            InstallRefreshA(EFill::VEHICLES, m_byRefreshFlag);
        else if (first->GetType() == VEHICLE_FERRY || first->GetType() == VEHICLE_TRANSPORTSHIP)
            PublishVehicleInfo(first);
        return;
    default: return;
    }
}

void CInputProcessor::PublishVehicleInfo(IEntity* entity)
{
    // An entity that is not a CVehicle is passed over without effect.
    if (auto* vehicle = dynamic_cast<CVehicle*>(entity))
        vehicle->PublishInfo(false);
}

bool A::StartBoxSelection(P& p, intptr_t data)
{
    // A box dragged while a building is placed ends the placement: its
    // marks and ghost go with the mode.
    if (p.m_iInputMode >= MODE_PLACEMENT_START && p.m_iInputMode <= MODE_PLACEMENT_MARKED)
        p.LeaveModeCleanUp();
    const CSgn_Logic& event = Event(data);
    const uint32_t a = uint32_t(event.m_iParam1), b = uint32_t(event.m_iParam2);
    // The word 0x80140032 means x = 50, y = 20 with the add bit set; without the mask the bit
    // would end up in y.
    const int ax = int(a & 0xFFFF), ay = int((a >> 16) & 0x7FFF);
    const int bx = int(b & 0xFFFF), by = int((b >> 16) & 0x7FFF);
    // The drag may run in any direction, so the corners are sorted.
    p.m_Box.m_iLeft = std::min(ax, bx);
    p.m_Box.m_iTop = std::min(ay, by);
    p.m_Box.m_iRight = std::max(ax, bx);
    p.m_Box.m_iBottom = std::max(ay, by);
    p.m_bBoxPending = true;
    p.m_Box.m_bActive = true;
    p.m_Box.m_Selection.clear();
    // Must be read before ClearSelection below, which would leave nothing to take the category
    // from.
    const uint32_t category = P::GetSelectionCategory(p.GetFirstSelected());
    // Adding needs an existing selection with a category. Otherwise the box starts afresh with an
    // open filter; when adding, the filter is locked to the category already selected.
    if ((a & BOX_ADD_BIT) == 0 || category == 0)
    {
        p.ClearSelection();
        p.m_Box.m_uFilter = 0;
        p.m_Box.m_iMode = 0;
        p.m_Box.m_bFilterLocked = false;
    }
    else
    {
        p.m_Box.m_uFilter = category;
        p.m_Box.m_iMode = 1;
        p.m_Box.m_bFilterLocked = true;
    }
    p.SendGuiEvent(601);
    return true;
}

// A plain click replaces the selection. With Control, an entity of the same category as the first
// selected is added or taken out, while one of another category replaces everything.
bool A::SelectAtPosition(P& p, intptr_t data)
{
    const CSgn_Logic& event = Event(data);
    const int x = PlayerCommand::Low(event.m_iParam2), y = PlayerCommand::High(event.m_iParam2);
    const bool control = (event.m_iParam1 & CONTROL) != 0;
    IEntity* e = LookUp(p.PickEntityAt(x, y));
    if (!e)
    {
        // A miss with Control held keeps the selection. Without it the leave event is needed,
        // because the click's transition has led to the state for a selection.
        if (!control)
        {
            p.ClearSelection();
            p.QueueEvent(LEAVE_EVENT);
            p.SendGuiEvent(603);
        }
        return true;
    }
    if (!control || e->HasStateFlags(SECOND_SELECTION_FLAG))
        p.ClearSelection();
    else
    {
        const uint32_t first = P::GetSelectionCategory(p.GetFirstSelected());
        const uint32_t category = ::GetSelectionCategory(e);
        // Buildings are excluded, so a Control click on a building always replaces the selection.
        if (first != 0 && first != BUILDING_CATEGORY && first == category)
        {
            if (e->HasStateFlags(EntityFlag::SELECTED_A))
            {
                p.RemoveFromSelection(e->GetId());
                p.ShowSelectionDialog();
                return true;
            }
        }
        else
            p.ClearSelection();
    }
    // The check for an entity already selected prevents a double entry when the selection was
    // kept.
    if (p.m_Selection.size() < MAX_SELECTION && !p.IsSelected(e->GetId()))
        p.AppendSelected(*e, SelectionMark(*e));
    p.ShowSelectionDialog();
    return true;
}

// Picks one entity and uses its category and walk area as the pattern. The entity is not added
// directly; the spiral search around the click has to find it like the others.
bool A::SelectSimilar(P& p, intptr_t data)
{
    const CSgn_Logic& event = Event(data);
    const int x = PlayerCommand::Low(event.m_iParam2), y = PlayerCommand::High(event.m_iParam2);
    p.ClearSelection();
    if (IEntity* e = LookUp(p.PickEntityAt(x, y)))
    {
        p.m_Box.m_uFilter = ::GetSelectionCategory(e);
        p.m_Box.m_iMode = 2;
        // Taken at the entity's own cell, since the click may have hit its sprite from a cell in
        // another area.
        p.m_iWalkArea = WalkAreaAt(e->GetX(), e->GetY());
        p.m_bWideSearch = (event.m_iParam1 & ALT) != 0;
        p.SelectSimilarAround(x, y);
        // The pattern is borrowed from the box's fields and must not linger there as a filter.
        p.m_Box.m_uFilter = 0;
        p.m_Box.m_iMode = 0;
    }
    if (g_pLogic)
        g_pLogic->SetRefreshA(nullptr, nullptr, 0);
    p.ShowSelectionDialog();
    return true;
}

void CInputProcessor::SelectSimilarAround(int x, int y)
{
    const uint32_t filter = m_Box.m_uFilter;
    // Nothing is added when the selection is full, when a building is wanted and something is
    // already selected, or when the pattern has no walk area.
    if (m_Selection.size() >= MAX_SELECTION || (filter == BUILDING_CATEGORY && !m_Selection.empty()) ||
        m_iWalkArea < 1)
        return;
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int cells = m_bWideSearch ? SIMILAR_CELLS_WIDE : SIMILAR_CELLS;
    // The spiral runs from near to far, so the selection limit keeps the entities closest to the
    // click.
    for (int i = 0; i < cells && m_Selection.size() < MAX_SELECTION; ++i)
    {
        const int cx = x + spiral[i].m_cDx, cy = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        IEntity* e = LookUp(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(cx, cy)));
        if (!e || e->GetPlayer() != LocalPlayer || !e->HasStateFlags(UNDER_COMMAND) || IsSelected(e->GetId()))
            continue;
        const bool building = e->GetKind() == EntityKind::BUILDING;
        // Buildings need not be box-selectable, but category and walk area must match for both.
        if ((!building && !e->HasStateFlags(EntityFlag::BOX_SELECTABLE)) || ::GetSelectionCategory(e) != filter ||
            WalkAreaAt(e->GetX(), e->GetY()) != m_iWalkArea)
            continue;
        AppendSelected(*e, EntityFlag::SELECTED_A);
        // Only one building may be selected this way, so the first match ends the search.
        if (building)
            return;
    }
}

bool A::SelectGroup(P& p, intptr_t data)
{
    const CSgn_Logic& event = Event(data);
    const int group = event.m_iParam1;
    const int count = std::min(g_cGroupMgr.GetGroupCount(LocalPlayer, group), int(MAX_SELECTION));
    const uint16_t* ids = g_cGroupMgr.GetGroupIds(LocalPlayer, group);
    // An empty group leaves the current selection alone. The check also guards the read of ids[0]
    // below.
    if (count <= 0 || !ids)
        return true;
    p.m_iLastGroup = group;
    // A non-zero second parameter adds the group to the selection, but only when both have the
    // same category.
    if (event.m_iParam2 == 0 || P::GetSelectionCategory(p.GetFirstSelected()) != P::GetSelectionCategory(ids[0]))
        p.ClearSelection();
    for (int i = 0; i < count && p.m_Selection.size() < MAX_SELECTION; ++i)
    {
        IEntity* e = LookUp(ids[i]);
        // Ids that no longer resolve are left out, and members already selected are not entered
        // twice.
        if (e && e->HasStateFlags(EntityFlag::BOX_SELECTABLE) && !p.IsSelected(ids[i]))
            p.AppendSelected(*e, EntityFlag::SELECTED_A);
    }
    p.ShowSelectionDialog();
    return true;
}

// Steps through the local player's buildings of one type, remembering the place per type. With a
// list of 12, 40 and 77, repeated calls give 12, 40, 77 and then 12 again. Returns 0 for a type
// out of range or when there is no such building.
int CInputProcessor::NextBuildingOfType(int type)
{
    if (type < 0 || type >= BUILDING_TYPES)
        return 0;
    CBuildingMgr& buildings = GetBuildingMgr();
    int32_t& cursor = m_aiNextBuilding[size_t(type)];
    const CBuilding* current = GetBuilding(cursor);
    // The remembered building may have gone, changed hands or had its id taken by another type;
    // its link would then lead into the wrong list, so the walk restarts at the front.
    const bool stillListed = current && current->GetPlayer() == LocalPlayer && current->GetType() == type;
    const int next = stillListed ? current->GetNextInList() : 0;
    cursor = next ? next : buildings.GetFirstBuildingId(LocalPlayer, type);
    return GetBuilding(cursor) ? cursor : 0;
}

bool A::SelectNextBuildingOfType(P& p, intptr_t data)
{
    int type = Event(data).m_iParam2;
    // Type 0 stands for the type of the first selected entity, which must be read before the
    // selection is cleared.
    if (type == 0)
    {
        const IEntity* first = LookUp(p.GetFirstSelected());
        if (!first)
        {
            LeaveMode(p, 0);
            p.QueueEvent(LEAVE_EVENT);
            return true;
        }
        type = first->GetType();
    }
    p.ClearSelection();
    p.LeaveModeCleanUp();
    IEntity* b = LookUp(p.NextBuildingOfType(type));
    // The transition has already led to the state for a selection, so finding nothing has to queue
    // the way back.
    if (!b)
    {
        p.QueueEvent(LEAVE_EVENT);
        return true;
    }
    p.AppendSelected(*b, EntityFlag::SELECTED_A);
    p.ShowSelectionDialog();
    p.MoveViewTo(b->GetX(), b->GetY());
    return true;
}

bool A::SelectNextVehicleOfType(P& p, intptr_t)
{
    // No vehicle has a next-of-type link yet: the vehicle manager's null
    // finds none, so the selection goes.
    const IEntity* first = LookUp(p.GetFirstSelected());
    // With an entity of another kind selected nothing changes; with no selection at all the mode
    // is left.
    if (!first || (first->GetKind() != EntityKind::VEHICLE && first->GetKind() != EntityKind::SHIP))
    {
        if (!first)
        {
            LeaveMode(p, 0);
            p.QueueEvent(LEAVE_EVENT);
        }
        return true;
    }
    p.ClearSelection();
    p.LeaveModeCleanUp();
    p.QueueEvent(LEAVE_EVENT);
    return true;
}

// Moves the view and leaves the selection alone. It shares the per-type place with
// SelectNextBuildingOfType, so each of the two continues where the other stopped.
bool A::JumpToNextBuildingOfType(P& p, intptr_t data)
{
    if (const IEntity* b = LookUp(p.NextBuildingOfType(Event(data).m_iParam2)))
        p.MoveViewTo(b->GetX(), b->GetY());
    return true;
}

// Spans the whole output in screen pixels; without a renderer it shrinks to the single point (1,
// 1).
void CInputProcessor::SetBoxFromView()
{
    m_Box.m_iLeft = 1;
    m_Box.m_iTop = 1;
    m_Box.m_iRight = g_pLumenforge ? g_pLumenforge->GetOutputWidth() : 1;
    m_Box.m_iBottom = g_pLumenforge ? g_pLumenforge->GetOutputHeight() : 1;
}

// The second parameter chooses the way: 0 takes one free settler and steps on with each call, 1
// starts a filtered box over the whole view, 2 gathers the free settlers in the walk area at the
// view's position. When 0 or 2 finds none, the mode is left.
bool A::SelectFreeSettler(P& p, intptr_t data)
{
    if (!g_cPlayerManager.IsPlayer(LocalPlayer) || !g_pSettlerMgr)
        return true;
    const CSgn_Logic& event = Event(data);
    const int type = event.m_iParam1;
    switch (event.m_iParam2)
    {
    case 0:
    {
        int id = 0;
        // If the only selected settler already has this type, its link to the next free one is
        // followed, so repeated calls walk along the list.
        if (p.m_Selection.size() == 1)
            if (const CSettler* one = SettlerWorld::LookUpSettler(p.m_Selection[0]); one && one->GetType() == type)
                id = one->m_awAnimWords[1];
        // At the end of the list, or without a usable link, the walk starts again at the first
        // free settler.
        if (!LookUp(id))
            id = g_pSettlerMgr->GetFirstFreeSettler(LocalPlayer, type);
        IEntity* e = LookUp(id);
        if (!e)
            break;
        p.ClearSelection();
        p.AppendSelected(*e, EntityFlag::SELECTED_A);
        p.MoveViewTo(e->GetX(), e->GetY());
        return true;
    }
    case 1:
        p.ClearSelection();
        p.m_bBoxPending = true;
        // The box is only prepared here and stays pending; this flag marks it as one that opens no
        // dialog.
        p.m_bBoxPendingWithoutDialog = true;
        p.m_Box.m_Selection.clear();
        p.m_Box.m_uFilter = SettlerTypeCategory(type);
        p.m_Box.m_bFilterLocked = true;
        p.m_Box.m_iMode = 2;
        p.m_Box.m_bActive = true;
            p.SetBoxFromView();
        return true;
    case 2:
    {
        int vx = 0, vy = 0;
        if (!p.GetViewMapPosition(vx, vy))
            break;
        const int area = WalkAreaAt(vx, vy);
        const bool firstLevelSoldier = type == 29 || type == 32 || type == 35 || type == 38 || type == 41;
        // A first-level soldier type also covers the two types after it: 29 gathers 29, 30 and 31.
        // Any other type stands for itself.
        const int lastType = firstLevelSoldier ? type + 2 : type;
        for (int t = type; t <= lastType; ++t)
        {
            // The free list, at most one round of the table.
            int id = g_pSettlerMgr->GetFirstFreeSettler(LocalPlayer, t);
            for (int guard = 0; id && guard < LAST_ENTITY_ID && p.m_Selection.size() < MAX_SELECTION; ++guard)
            {
                CSettler* s = SettlerWorld::LookUpSettler(id);
                if (!s)
                    break;
                // The selection is not cleared beforehand, so this adds to it, and ids already
                // present are skipped. Without a valid area at the view's position nobody is
                // added.
                if (area >= 1 && WalkAreaAt(s->GetX(), s->GetY()) == area && !p.IsSelected(id))
                    p.AppendSelected(*s, EntityFlag::SELECTED_A);
                id = s->m_awAnimWords[1];
            }
        }
        if (p.m_Selection.empty())
            break;
        const IEntity* first = LookUp(p.GetFirstSelected());
        p.MoveViewTo(first->GetX(), first->GetY());
        return true;
    }
    default:
        return true;
    }
    // The event's transition has gone to the state for a selection; this path brings the machine
    // back.
    LeaveMode(p, 0);
    p.QueueEvent(LEAVE_EVENT);
    return true;
}

// Moves the view to the mean position of the local player's selected units, leaving buildings out.
// Units at x = 10 and x = 21 give 15, as the division drops the fraction. With no unit counted the
// view stays.
bool A::CentreOnSelection(P& p, intptr_t)
{
    long long sumX = 0, sumY = 0;
    int count = 0;
    for (uint16_t id : p.m_Selection)
    {
        const IEntity* e = LookUp(id);
        if (!e || e->GetKind() == EntityKind::BUILDING || e->GetPlayer() != LocalPlayer)
            continue;
        sumX += e->GetX();
        sumY += e->GetY();
        ++count;
    }
    if (count)
        p.MoveViewTo(int(sumX / count), int(sumY / count));
    return true;
}

bool A::FilterByHealth(P& p, intptr_t data)
{
    const CSgn_Logic& event = Event(data);
    if (event.m_byPlayer != LocalPlayer)
        return true;
    // Non-zero removes the weak settlers from the selection, zero removes the others.
    const bool dropWeak = event.m_iParam1 != 0;
    // Collected first and removed afterwards, because removing changes the list the loop is
    // walking.
    std::vector<uint16_t> leaving;
    for (uint16_t id : p.m_Selection)
    {
        const CSettler* s = SettlerWorld::LookUpSettler(id);
        // Entities that are not settlers stay selected either way.
        if (!s)
            continue;
        const int maximum = GetSettlerTypeInfo(s->GetRace(), s->GetType()).m_byHealth;
        // Weak means below half of the type's health: with a maximum of 100, 49 is weak and 50 is
        // not. Doubling avoids the rounding of a division.
        const bool weak = s->GetHealth() * 2 < maximum;
        if (weak == dropWeak)
            leaving.push_back(id);
    }
    for (uint16_t id : leaving)
        p.RemoveFromSelection(id);
    return true;
}
