/*
 * Moves ships over the map, repairs them near a shipyard and fills their draw record. A ship's
 * place is held three times: in m_iPosition, in the moving-entity layer and, once initialised, in
 * the ship grid; OccupyCells, ReleaseCells and ApplyWalkStep keep these in step. StartNextTask
 * turns a task into an action and a walk target, then UpdateAction runs the walker for that
 * action. Each update also passes through Service, which limits how often the shipyard search is
 * made.
 */
#include "Units/Vehicle/Ship.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/StaticConfigVarInt.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/Walking.h"
#include "WorldCore/WorldManager.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
// The spiral entries within grid distance 15 of a centre.
constexpr int CELLS_WITHIN_SHIPYARD_REACH = 721;

// Gives -1 for a position off the map, which callers must test before they use it as a cell index.
int CellOf(int32_t position)
{
    const int x = MapPosX(uint32_t(position)), y = MapPosY(uint32_t(position));
    return g_WorldManager.IsInside(x, y) ? g_WorldManager.GetCellIndex(x, y) : -1;
}
}  // namespace

SGfxObjectInfo CShip::s_DrawInfo;

CShip::CShip(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CVehicle(x, y, player, id, type, direction, underConstruction)
{
    // A ship under construction takes its cell too, but gets no entity grid entry and no task yet.
    OccupyCells(m_iPosition);
    if (underConstruction)
        return;
    UpdateEntityGridPos(this);
    // A new ship starts with a move to its own cell.
    AddCommandTask(GetX(), GetY(), 0);
    // Inside this constructor virtual calls stop at CShip, so a derived ship's StartNextTask and
    // UpdateAction do not run here.
    StartNextTask();
}

CShip::CShip(std::istream& stream) : CVehicle(stream)
{
    CFieldReader reader(stream);
    reader.Version(VERSION);
    reader.Field(m_uLastService);
}

void CShip::Store(std::ostream& stream) const
{
    CVehicle::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(VERSION);
    writer.Field(m_uLastService);
}

void CShip::ClearSelectionFlags()
{
    CVehicle::ClearSelectionFlags();
    // The registration test keeps a ship that already has its slot from being entered a second
    // time.
    if (g_ShipGrid.IsInitialised() && !g_ShipGrid.IsShipRegistered(uint32_t(m_iPosition)))
        g_ShipGrid.RestoreShipSlot(uint32_t(m_iPosition));
}

CStaticConfigVarInt& CShip::RepairRate()
{
    static CStaticConfigVarInt s_Variable("Vehicle", "ShipRepairRate", 1);
    return s_Variable;
}

void CShip::OccupyCells(int32_t position)
{
    const int cell = CellOf(position);
    if (cell < 0)
        return;
    if (g_ShipGrid.IsInitialised())
        g_ShipGrid.OccupyShipPosition(uint32_t(position));
    g_WorldManager.SetMovingEntityId(cell, m_wId);
}

void CShip::ReleaseCells(int32_t position)
{
    const int cell = CellOf(position);
    if (cell < 0)
        return;
    if (g_ShipGrid.IsInitialised())
        g_ShipGrid.ReleaseShipPosition(uint32_t(position));
    // Clears the cell only while it still carries this ship's id, so another entity that has since
    // been entered there keeps its mark.
    if (g_WorldManager.GetMovingEntityId(cell) == m_wId)
        g_WorldManager.SetMovingEntityId(cell, 0);
}

// The low four bits of the step result are the direction; a value of DIRECTION_COUNT or more means
// no move, and the result is only stored.
void CShip::ApplyWalkStep(int stepResult)
{
    const int direction = stepResult & 0x0F;
    if (direction < DIRECTION_COUNT && m_pWalker)
    {
        const int nx = GetX() + g_acDirDx[direction], ny = GetY() + g_acDirDy[direction];
        const int next = g_WorldManager.IsInside(nx, ny) ? g_WorldManager.GetCellIndex(nx, ny) : -1;
        // An impassable or taken cell: the ship waits a step's time and the
        // walker tries again.
        if (next >= 0 && m_pWalker->IsCellPassable(next) && m_pWalker->IsCellUnoccupied(next))
        {
            const int32_t old = m_iPosition;
            const int32_t position = int32_t(PackMapPos(nx, ny));
            // The ship grid goes first because it alone can refuse; the entity layer and
            // m_iPosition stay untouched until it agrees. A refusal sets 0x80 and 0x08, so a
            // result of 2 is stored as 0x8A, and FillDrawRecord reads the 0x08 as a ship at rest.
            if (g_ShipGrid.IsInitialised() && !g_ShipGrid.MoveShipPosition(uint32_t(position), uint32_t(old)))
                stepResult |= 0x88;
            else
            {
                const int from = CellOf(old);
                if (from >= 0 && g_WorldManager.GetMovingEntityId(from) == m_wId)
                    g_WorldManager.SetMovingEntityId(from, 0);
                g_WorldManager.SetMovingEntityId(next, m_wId);
                if (direction != m_byDirection)
                    TurnTo(direction);
                m_iPosition = position;
                BeginStep();
                UpdateVehicleGridPos(this);
            }
        }
    }
    m_byStepResult = uint8_t(stepResult);
}

void CShip::UpdateAction()
{
    // Comes before the walker test, so a ship without a walker is still repaired.
    Service(g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0);
    if (!m_pWalker)
        return;
    switch (m_byAction)
    {
    case VehicleAction::DRIVE: ApplyStepResult(m_pWalker->Walk(m_iPosition), false); break;
    case VehicleAction::STAND: ApplyStepResult(m_pWalker->StepAside(m_iPosition, 0), false); break;
    case VehicleAction::WAIT: NextTask(); break;
    default: break;
    }
}

void CShip::ResolvePatrolTarget()
{
    // m_byCurrentTask counts from 1, so 0 and numbers past the end of the list name no task.
    if (m_byCurrentTask < 1 || m_byCurrentTask > m_Tasks.size())
        return;
    CEntityTask& task = m_Tasks[m_byCurrentTask - 1];
    if (task.m_byTask == VehicleTask::PATROL && (task.m_sX < 0 || task.m_sY < 0))
    {
        task.m_sX = int16_t(GetX());
        task.m_sY = int16_t(GetY());
    }
}

void CShip::StartNextTask()
{
    const CEntityTask* task = GetTask();
    StartTaskAction(task);
    if (task)
    {
        // Must come before the switch, which packs the task's coordinates into the walk target.
        ResolvePatrolTarget();
        switch (task->m_byTask)
        {
        case VehicleTask::PATROL:
        case VehicleTask::ATTACK_MOVE:
        case VehicleTask::MOVE:
            m_byAction = VehicleAction::DRIVE;
            SetWalkTarget(int32_t(PackMapPos(task->m_sX, task->m_sY)), 0);
            break;
        case VehicleAction::STAND: break;
        default: StartTaskAction(nullptr); break;
        }
    }
    // Acts on the new task at once instead of waiting for the next update; the call is virtual, so
    // a derived ship runs its own version.
    UpdateAction();
}

int CShip::FindShipyard() const
{
    if (!g_pMapObjectMgr)
        return 0;
    // The bound is the centre plus rings of 6, 12 and so on up to 90 cells: 1 + 3 * 15 * 16 = 721.
    // It is a fixed number, so another reach needs a new count.
    for (int i = 0; i < CELLS_WITHIN_SHIPYARD_REACH; ++i)
    {
        const SSpiralEntry& e = CSpiralTable::Get()[i];
        const int nx = GetX() + e.m_cDx, ny = GetY() + e.m_cDy;
        if (!g_WorldManager.IsInside(nx, ny))
            continue;
        const int id = g_WorldManager.GetBuildingAt(g_WorldManager.GetCellIndex(nx, ny));
        const IEntity* building = id != 0 ? g_pMapObjectMgr->GetEntity(id) : nullptr;
        if (building && building->GetKind() == EntityKind::BUILDING && building->GetType() == BUILDING_SHIPYARD)
            return id;
    }
    return 0;
}

void CShip::Repair()
{
    // Health is kept in a byte, so a row with 300 hitpoints is repaired up to 255 only. With 200
    // hitpoints, health 198 and a rate of 5, the result is 200; a negative rate counts as 0.
    const int full = std::clamp(m_pInfo->Hitpoints, 0, 255);
    if (m_byHealth < full)
        m_byHealth = uint8_t(std::min(full, m_byHealth + std::max(0, RepairRate().GetInt())));
}

void CShip::Service(uint32_t now)
{
    // After a check at tick 100, tick 120 still returns and tick 121 runs. The unsigned difference
    // stays right when the tick counter wraps round.
    if (now - m_uLastService <= SERVICE_TICKS)
        return;
    if (FindShipyard() != 0)
        Repair();
    // Set whether or not a shipyard was found, so the spiral search is spaced out for ships at sea
    // as well.
    m_uLastService = now;
}

int CShip::GetHealthBar() const
{
    const int full = m_pInfo->Hitpoints;
    // Integer division rounds the filled part down: health 100 of 200 gives 88 - 3 = 85.
    return full > 0 ? 88 - m_byHealth * 7 / full : 0;
}

// All ships fill the same static record, so the result holds only until the next ship is drawn.
SGfxObjectInfo& CShip::FillDrawRecord()
{
    SelectIfInBox();
    const SVehicleAnimationState shown = GetShownAnimation();
    SGfxObjectInfo& record = s_DrawInfo;
    record = SGfxObjectInfo{};
    if (shown.m_byTurnSteps > 0)
    {
        const SVehicleTurnSprite sprite = GetTurnSpriteAt(shown.m_byOrientation);
        record.m_wSprite = uint16_t(sprite.m_iEntry);
        record.m_byDirection = uint8_t(sprite.m_iDirection);
        record.m_byFrame = uint8_t(sprite.m_iFrame);
    }
    else
    {
        // Under way the hull stands still under its bow wave; at rest it
        // shows its own animation, if it plays one.
        const bool moving = !(m_byStepResult & 0x08);
        const bool ownAnimation = !moving && m_wAnimation != m_pInfo->MoveAnimation;
        record.m_wSprite = uint16_t(ownAnimation ? m_wAnimation : m_pInfo->StandSprite);
        record.m_byFrame = ownAnimation ? shown.m_byFrame : 0;
        record.m_byDirection = m_byDirection;
    }
    record.m_byStepRemainder = shown.m_byStepRemainder;
    record.m_byKind = DRAW_KIND;
    record.m_byPlayer = uint8_t(GetPlayer());
    record.m_byHighlight = HasStateFlags(EntityFlag::VISIBLE) && !HasStateFlags(EntityFlag::HIDDEN) ? 1 : 0;
    // With both selection flags set, SELECTED_A decides the badge.
    if (HasStateFlags(EntityFlag::SELECTED_A))
        record.m_byBadge = BADGE_SELECTED;
    else if (HasStateFlags(EntityFlag::SELECTED_B))
        record.m_byBadge = BADGE_HIGHLIGHTED;
    return record;
}

SGfxObjectInfo* CShip::GetDrawInfo()
{
    return &FillDrawRecord();
}
