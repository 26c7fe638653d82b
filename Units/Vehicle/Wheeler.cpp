/*
 * Moves land vehicles over the map and on and off ferries. A vehicle marks its centre cell and the
 * neighbours around it in the world's grid of moving entities, and m_byMarkedCells records which
 * marks it set, so that only those are cleared. Walking, leaving the map and landing have to keep
 * marks, position and entity grid in step. To board, it walks to a cell named by the ferry while
 * linked to it, reports its arrival there, and later returns through a landing event.
 */
#include "Units/Vehicle/Wheeler.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/StaticConfigVarInt.h"
#include "WorldCore/IGameSession.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IGameSelection.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/Walking.h"
#include "WorldCore/WorldManager.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
constexpr int AI_BOARDING = 18;
constexpr uint8_t DRAW_KIND = 4;

// Null for an unknown id or another kind of entity; a vehicle flagged as killed is still returned.
CVehicle* VehicleOf(int id)
{
    IEntity* entity = id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!entity || (entity->GetKind() != EntityKind::SHIP && entity->GetKind() != EntityKind::VEHICLE))
        return nullptr;
    return dynamic_cast<CVehicle*>(entity);
}

// The cell of a footprint part: 0 the centre, d + 1 the neighbour of
// direction d; -1 off the map.
int FootprintCell(int32_t position, int part)
{
    int x = MapPosX(uint32_t(position)), y = MapPosY(uint32_t(position));
    if (part > 0)
        x += g_acDirDx[part - 1], y += g_acDirDy[part - 1];
    return g_WorldManager.IsInside(x, y) ? g_WorldManager.GetCellIndex(x, y) : -1;
}
}  // namespace

// One record serves the wheelers in turn: what GetDrawInfo returns holds only until its next call.
SGfxObjectInfo CWheeler::s_DrawInfo;

CWheeler::CWheeler(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CVehicle(x, y, player, id, type, direction, underConstruction)
{
    // m_iPosition is already set by the base constructor, so the footprint can be marked here.
    OccupyCells(m_iPosition);
    UpdateEntityGridPos(this);
}

CWheeler::CWheeler(std::istream& stream) : CVehicle(stream)
{
    CFieldReader reader(stream);
    reader.Version(VERSION);
    reader.Field(m_iTargetPosition);
    reader.Field(m_iLink, FIELD.InRange(0, 0xFFFF));
    reader.Field(m_iReserved);
    // The mask is not stored but rebuilt from the map, so the grid's marks must be in place before
    // the vehicle is loaded.
    RememberMarkedCells();
}

void CWheeler::Store(std::ostream& stream) const
{
    CVehicle::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(VERSION);
    writer.Field(m_iTargetPosition);
    writer.Field(m_iLink);
    writer.Field(m_iReserved);
}

CStaticConfigVarInt& CWheeler::RepairRate()
{
    static CStaticConfigVarInt s_Variable("Vehicle", "WheelerRepairRate", 1);
    return s_Variable;
}

void CWheeler::RememberMarkedCells()
{
    m_byMarkedCells = 0;
    // A vehicle aboard a ferry has no footprint, and position 0 counts as none.
    if (HasStateFlags(EntityFlag::OFF_MAP) || m_iPosition == 0)
        return;
    for (int part = 0; part <= DIRECTION_COUNT; ++part)
    {
        const int cell = FootprintCell(m_iPosition, part);
        // The centre carries the vehicle's id, a neighbour only its direction plus one.
        const uint16_t mark = part == 0 ? m_wId : uint16_t(part);
        if (cell >= 0 && g_WorldManager.GetMovingEntityId(cell) == mark)
            m_byMarkedCells = uint8_t(m_byMarkedCells | 1 << part);
    }
}

// Resets the mask first, so the old footprint must be released before this call, or its marks
// would stay on the map with no record of them.
void CWheeler::OccupyCells(int32_t position)
{
    m_byMarkedCells = 0;
    for (int part = 0; part <= DIRECTION_COUNT; ++part)
    {
        const int cell = FootprintCell(position, part);
        // A cell someone else holds keeps its mark.
        if (cell < 0 || g_WorldManager.GetMovingEntityId(cell) != 0)
            continue;
        g_WorldManager.SetMovingEntityId(cell, part == 0 ? m_wId : uint16_t(part));
        // The neighbour of direction 2 is part 3: its cell gets the value 3 and the mask gains 1
        // << 3 = 8.
        m_byMarkedCells = uint8_t(m_byMarkedCells | 1 << part);
    }
}

// Needs the position at which the cells were occupied, so it has to run before m_iPosition
// changes. A mark that has been overwritten since is left alone.
void CWheeler::ReleaseCells(int32_t position)
{
    for (int part = 0; part <= DIRECTION_COUNT; ++part)
    {
        if (!(m_byMarkedCells & 1 << part))
            continue;
        const int cell = FootprintCell(position, part);
        if (cell >= 0 && g_WorldManager.GetMovingEntityId(cell) == (part == 0 ? m_wId : uint16_t(part)))
            g_WorldManager.SetMovingEntityId(cell, 0);
    }
    m_byMarkedCells = 0;
}

void CWheeler::ApplyWalkStep(int stepResult)
{
    // The low four bits hold the direction; a value of DIRECTION_COUNT or more means no step.
    const int direction = stepResult & 0x0F;
    if (direction < DIRECTION_COUNT && m_pWalker)
    {
        const int32_t old = m_iPosition;
        const int nx = GetX() + g_acDirDx[direction], ny = GetY() + g_acDirDy[direction];
        // The next cell lies inside the vehicle's own footprint, so its own marks must go before
        // the test for occupation, or they could block the step.
        ReleaseCells(old);
        const int next = g_WorldManager.IsInside(nx, ny) ? g_WorldManager.GetCellIndex(nx, ny) : -1;
        if (next >= 0 && m_pWalker->IsCellPassable(next) && m_pWalker->IsCellUnoccupied(next))
        {
            const int32_t position = int32_t(PackMapPos(nx, ny));
            OccupyCells(position);
            if (direction != m_byDirection)
                TurnTo(direction);
            m_iPosition = position;
            BeginStep();
            UpdateVehicleGridPos(this);
        }
        else
        {
            OccupyCells(old);
            // The step failed and the old footprint is back. Bit 0x08 lifts the low four bits out
            // of the range of directions: 0x02 becomes 0x8A, whose low part is 10.
            stepResult |= 0x88;
        }
    }
    // Tested after the position has been updated, so the step that reaches the boarding cell
    // already counts. The ferry is told before the link is dropped.
    if ((stepResult & 0x20) && m_iLink != 0 && m_iPosition == m_iTargetPosition)
        if (CVehicle* ferry = VehicleOf(m_iLink))
        {
            ferry->EntityArrived(m_wId);
            SetLink(0, 0);
        }
    m_byStepResult = uint8_t(stepResult);
}

void CWheeler::OnKilled()
{
    // The ferry drops the passenger, so it does not go on expecting a vehicle that is gone.
    if (m_iLink != 0)
        if (CVehicle* ferry = VehicleOf(m_iLink))
            ferry->ForgetEntity(m_wId);
    CVehicle::OnKilled();
}

void CWheeler::SetLink(int linkKind, int id)
{
    // Only link kind 0 exists here; others are ignored, and GetLink answers 0 for them.
    if (linkKind != 0)
        return;
    m_iLink = id;
    if (id > 0)
        SetStateFlags(FLAG_LINKED);
    else
        ClearStateFlags(FLAG_LINKED);
}

int CWheeler::GetLink(int linkKind) const
{
    return linkKind == 0 ? m_iLink : 0;
}

void CWheeler::BoardVehicle(int vehicleId)
{
    CVehicle* vehicle = VehicleOf(vehicleId);
    // The tests up to the walker's come before any change, so a refused boarding leaves vehicle
    // and ferry as they were.
    if (!vehicle || !m_pWalker)
        return;
    const int32_t target = vehicle->GetApproachPosition(m_byKind, m_wId);
    if (target == 0)
        return;
    const int tx = MapPosX(uint32_t(target)), ty = MapPosY(uint32_t(target));
    if (!g_WorldManager.IsInside(tx, ty))
        return;
    const int cell = g_WorldManager.GetCellIndex(tx, ty);
    if (!m_pWalker->IsCellPassable(cell) || !m_pWalker->IsCellUnoccupied(cell))
        return;
    m_iTargetPosition = target;
    m_bCommandStarted |= AddCommandTask(tx, ty, 0);
    vehicle->AddPassenger(m_wId);
    SetLink(0, vehicleId);
    RemoveFromGroups();
    // The selection is told while the flag is still set; cleared first, this test would fail and
    // the id would stay selected.
    if (HasStateFlags(EntityFlag::SELECTED_A))
        Service<IGameSelection>().RemoveFromSelection(m_wId);
    ClearStateFlags(EntityFlag::SELECTED_A | EntityFlag::BOX_SELECTABLE);
    Service<IGameSession>().OnAIEvent(AI_BOARDING, GetPlayer(), m_wId, vehicleId);
}

void CWheeler::LeaveMap()
{
    // Uses the position still held from the map, which stays unchanged while the vehicle is
    // aboard.
    ReleaseCells(m_iPosition);
    RemoveEntityFromGridIfLinked(this);
    SetStateFlags(EntityFlag::OFF_MAP);
    ClearStateFlags(EntityFlag::BOX_SELECTABLE);
}

bool CWheeler::Land(int x, int y)
{
    // The boarding target is dropped even when the landing fails.
    m_iTargetPosition = 0;
    // On false the vehicle stays off the map, and the LAND event hands it back to its ferry.
    if (!CVehicleMgr::GetInstance().CanPlaceVehicle(x, y, GetType()))
        return false;
    m_iPosition = int32_t(PackMapPos(x, y));
    OccupyCells(m_iPosition);
    UpdateEntityGridPos(this);
    ClearStateFlags(EntityFlag::OFF_MAP);
    SetStateFlags(EntityFlag::BOX_SELECTABLE);
    return true;
}

void CWheeler::HandleEvent(const CEntityEvent& event)
{
    switch (event.m_iType)
    {
    case WheelerEvent::LEFT_BEHIND:
        ClearStateFlags(EntityFlag::OFF_MAP);
        SetStateFlags(EntityFlag::BOX_SELECTABLE);
        // Ordered to its own cell; with link and target cleared, ApplyWalkStep will not report an
        // arrival to the ferry.
        m_bCommandStarted |= AddCommandTask(GetX(), GetY(), 0);
        SetLink(0, 0);
        m_iTargetPosition = 0;
        return;
    case WheelerEvent::BOARD:
        BoardVehicle(event.m_aiArgs[1]);
        return;
    case WheelerEvent::LAND:
        if (!Land(event.m_aiArgs[2], event.m_aiArgs[3]))
            if (CVehicle* ferry = VehicleOf(event.m_aiArgs[1]))
                ferry->TakeBackPassenger(m_wId);
        return;
    case VehicleEvent::COMMAND:
        // A vehicle already linked to a ferry skips the search and takes the command as a plain
        // one.
        if (event.m_aiArgs[0] == VehicleEvent::COMMAND_GO_TO && m_iLink == 0)
        {
            // The point the player named, not the land cell a group's
            // spreading chose for this vehicle: that one never lies on the
            // water by the ferry.
            const uint32_t cell = uint32_t(event.m_aiArgs[3] > 0 ? event.m_aiArgs[3] : event.m_aiArgs[2]);
            CVehicle* ferry = CVehicleMgr::GetInstance().FindFerryShipNear(MapPosX(cell), MapPosY(cell));
            // A ferry that cannot take the vehicle leaves it a plain move.
            if (ferry && ferry->BoardPassenger(m_byKind, m_wId))
                return;
        }
        break;
    default: break;
    }
    CVehicle::HandleEvent(event);
}

void CWheeler::Repair()
{
    const int full = std::clamp(m_pInfo->Hitpoints, 0, 255);
    // With 200 hit points, health 198 and a rate of 5 the result is 200. A negative rate repairs
    // nothing, and the cap of 255 keeps the sum within the byte.
    if (m_byHealth < full)
        m_byHealth = uint8_t(std::min(full, m_byHealth + std::max(0, RepairRate().GetInt())));
}

void CWheeler::FillDrawRecord(SGfxObjectInfo& record, int entry, int direction, int frame) const
{
    record = SGfxObjectInfo{};
    record.m_wSprite = uint16_t(entry);
    record.m_byFrame = uint8_t(frame);
    record.m_byDirection = uint8_t(direction);
    record.m_byStepRemainder = GetShownAnimation().m_byStepRemainder;
    record.m_byKind = DRAW_KIND;
    record.m_byPlayer = uint8_t(GetPlayer());
    record.m_byHighlight = HasStateFlags(EntityFlag::VISIBLE) && !HasStateFlags(EntityFlag::HIDDEN) ? 1 : 0;
    // SELECTED_A wins when both flags are set.
    if (HasStateFlags(EntityFlag::SELECTED_A))
        record.m_byBadge = BADGE_SELECTED;
    else if (HasStateFlags(EntityFlag::SELECTED_B))
        record.m_byBadge = BADGE_HIGHLIGHTED;
}

SGfxObjectInfo* CWheeler::GetDrawInfo()
{
    // Runs before the record is filled, so a vehicle just caught by the box shows its badge at
    // once.
    SelectIfInBox();
    const SVehicleAnimationState shown = GetShownAnimation();
    // While turning, the sprite comes from the shown orientation, not from m_byDirection.
    if (shown.m_byTurnSteps > 0)
    {
        const SVehicleTurnSprite sprite = SetTurnSprite(shown.m_byOrientation);
        FillDrawRecord(s_DrawInfo, sprite.m_iEntry, sprite.m_iDirection, sprite.m_iFrame);
    }
    else
        FillDrawRecord(s_DrawInfo, GetDrawEntry(), m_byDirection, shown.m_byFrame);
    return &s_DrawInfo;
}

int32_t CWheeler::FindFreeCellAround(int firstEntry) const
{
    for (int k = 0; k < DIRECTION_COUNT; ++k)
    {
        const int direction = (m_byDirection + k) % DIRECTION_COUNT;
        // Tries the facing direction first, then the following ones, taking every second spiral
        // entry. With six directions, firstEntry 7 and facing 4, the entries are 7 + 2 * 1 = 9,
        // then 11, then 13.
        const SSpiralEntry& e = CSpiralTable::Get()[firstEntry + 2 * ((direction + 3) % DIRECTION_COUNT)];
        const int x = GetX() + e.m_cDx, y = GetY() + e.m_cDy;
        if (!g_WorldManager.IsInside(x, y))
            continue;
        const int id = g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(x, y));
        const IEntity* entity = id > 0 && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
        // Accepts an empty cell or one held by an entity of nonzero kind; an id that leads to no
        // entity rules the cell out. If none fits, the result is 0.
        if (id == 0 || (entity && entity->GetKind() != 0))
            return int32_t(PackMapPos(x, y));
    }
    return 0;
}
