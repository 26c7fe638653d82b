/*
 * Gives the shared vehicle code the least behaviour it needs to run. StartNextTask turns the
 * current task into a walk target, and the resulting steps come back through ApplyWalkStep. That
 * moves the vehicle's id from one cell of the world's moving-entity layer to the next and
 * refreshes its place in the entity grid. The two public counters let a test see how often the
 * shared code called in.
 */
#pragma once
// A vehicle class for the tests of what every vehicle shares: it stands on
// one cell of the moving-entity layer, steps where its walker says and
// counts what the shared code asks of it.

#include <istream>

#include "Units/Vehicle/Vehicle.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "Pathing/PathServices.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/WorldManager.h"

class CProbeVehicle final : public CVehicle
{
public:
    CProbeVehicle(int x, int y, int player, int id, int type, int direction, bool underConstruction)
        : CVehicle(x, y, player, id, type, direction, underConstruction)
    {
        OccupyCells(m_iPosition);
        InsertEntityIntoGrid(this, m_iPosition);
    }
    explicit CProbeVehicle(std::istream& stream) : CVehicle(stream) {}

    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    {
        return new CProbeVehicle(x, y, player, id, type, direction, underConstruction);
    }

    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void UnloadAll() override { ++m_iUnloads; }
    void StartNextTask() override
    {
        ++m_iStarts;
        const CEntityTask* task = GetTask();
        StartTaskAction(task);
        // Without a task no walk target is set, but the update below is still scheduled.
        if (task)
        {
            SetWalkTarget(int32_t(PackMapPos(task->m_sX, task->m_sY)), 0);
            m_byAction = VehicleAction::DRIVE;
        }
        ScheduleUpdate(1);
    }
    void OccupyCells(int32_t position) override
    {
        const int cell = CellOf(position);
        if (cell >= 0)
            g_WorldManager.SetMovingEntityId(cell, m_wId);
    }
    void ReleaseCells(int32_t position) override
    {
        const int cell = CellOf(position);
        // Clears the cell only while it still holds this vehicle's id, so another vehicle that has
        // taken the cell keeps its entry.
        if (cell >= 0 && g_WorldManager.GetMovingEntityId(cell) == m_wId)
            g_WorldManager.SetMovingEntityId(cell, 0);
    }
    void ApplyWalkStep(int stepResult) override
    {
        m_byStepResult = uint8_t(stepResult);
        const int direction = stepResult & 0x0F;
        if (direction >= DIRECTION_COUNT)
            return;
        // The release comes before the position changes; afterwards m_iPosition would name the new
        // cell and the old one would keep the id.
        ReleaseCells(m_iPosition);
        m_iPosition = StepPosition(m_iPosition, direction);
        m_byDirection = uint8_t(direction);
        OccupyCells(m_iPosition);
        RefreshGridPosition();
    }

    int m_iStarts = 0;
    int m_iUnloads = 0;

private:
    static int CellOf(int32_t position)
    {
        const int x = MapPosX(uint32_t(position)), y = MapPosY(uint32_t(position));
        return g_WorldManager.IsInside(x, y) ? g_WorldManager.GetCellIndex(x, y) : -1;
    }
};
