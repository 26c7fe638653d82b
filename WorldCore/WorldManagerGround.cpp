// Ground rules of the world manager: worn paths, regrowth, ground changes,
// piles and military marks.

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/ITiling.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldGraphics.h"
#include "WorldCore/WorldManager.h"

namespace
{
// Both ends of the range count as grass.
bool IsGrass(uint8_t ground)
{
    return ground >= GroundType::GRASS_FIRST && ground <= GroundType::GRASS_LAST;
}
}  // namespace

// Adds one step to a grass cell's walk count. Ground and move cost change just on the step whose
// new count equals a threshold; the steps between write the count alone.
void CWorldManager::IncreaseWalkCount(int cell)
{
    if (!IsGrass(GetGroundType(cell)))
        return;
    CWalkCountMoveCostMap& walk = *m_pWalkCountLayer;
    const uint8_t count = walk.GetWalkCount(size_t(cell));
    // The count shares a byte with the move cost (BuildFromChunks stores it shifted left by 3), so
    // it stops at MAX instead of running over.
    if (count >= WalkCount::MAX)
        return;
    walk.SetWalkCount(size_t(cell), uint8_t(count + 1));
    const int x = cell % m_iWidth;
    const int y = cell / m_iWidth;
    if (count + 1 == WalkCount::PATH)
    {
        // The cost changes even where CanChangeGround refuses the new ground, so a cell can be
        // cheaper to walk without looking like a path.
        walk.SetMoveCost(size_t(cell), MoveCost::PATH);
        if (WorldGraphics::CanChangeGround(x, y, GroundType::PATH))
        {
            (*m_pRenderLayer)[size_t(cell)].m_byGroundType = GroundType::PATH;
            WorldGraphics::UpdateWorldPosition(cell);
        }
    }
    else if (count + 1 == WalkCount::WORN_PATH)
    {
        walk.SetMoveCost(size_t(cell), MoveCost::WORN_PATH);
        if (WorldGraphics::CanChangeGround(x, y, GroundType::WORN_PATH))
        {
            (*m_pRenderLayer)[size_t(cell)].m_byGroundType = GroundType::WORN_PATH;
            WorldGraphics::UpdateWorldPosition(cell);
        }
    }
}

// Regrowth runs the steps backwards but with its own thresholds: nothing happens on leaving
// WORN_PATH, and the ground changes on falling to PATH and then to REGROWN.
void CWorldManager::DecreaseWalkCount(int cell)
{
    if (!IsGrass(GetGroundType(cell)))
        return;
    CWalkCountMoveCostMap& walk = *m_pWalkCountLayer;
    const uint8_t count = walk.GetWalkCount(size_t(cell));
    // At 0 the subtraction below would wrap to 255 in the uint8_t.
    if (count < 1)
        return;
    walk.SetWalkCount(size_t(cell), uint8_t(count - 1));
    const int x = cell % m_iWidth;
    const int y = cell / m_iWidth;
    if (count - 1 == WalkCount::PATH)
    {
        walk.SetMoveCost(size_t(cell), MoveCost::PATH);
        if (WorldGraphics::CanChangeGround(x, y, GroundType::PATH))
            (*m_pRenderLayer)[size_t(cell)].m_byGroundType = GroundType::PATH;
        WorldGraphics::UpdateWorldPosition(cell);
    }
    else if (count - 1 == WalkCount::REGROWN)
    {
        walk.SetMoveCost(size_t(cell), MoveCost::NORMAL);
        if (WorldGraphics::CanChangeGround(x, y, GroundType::GRASS))
            (*m_pRenderLayer)[size_t(cell)].m_byGroundType = GroundType::GRASS;
        WorldGraphics::UpdateWorldPosition(cell);
    }
}

// Sets the BLOCKED flag directly and does not call the tiling, unlike SetGroundTypeAndRetile.
void CWorldManager::SetGroundType(int cell, uint8_t type)
{
    (*m_pRenderLayer)[size_t(cell)].m_byGroundType = type;
    const uint8_t property = GroundType::GetProperty(type);
    if (property & GroundType::BLOCKS)
        SetFlag(cell, CellFlag::BLOCKED);
    else
        ClearFlag(cell, CellFlag::BLOCKED);
    uint8_t cost = (property & GroundType::SLOW) ? MoveCost::SLOW : MoveCost::NORMAL;
    // Both path grounds take this cost in place of the one derived from the property.
    if (type == GroundType::PATH || type == GroundType::WORN_PATH)
        cost = MoveCost::WORN_PATH;
    m_pWalkCountLayer->SetMoveCost(size_t(cell), cost);
}

// InitTiling hands the tiling this same render layer, so the new type is written before the tiling
// is called.
void CWorldManager::SetGroundTypeAndRetile(int cell, uint8_t type)
{
    (*m_pRenderLayer)[size_t(cell)].m_byGroundType = type;
    const int x = cell % m_iWidth;
    const int y = cell / m_iWidth;
    if (GroundType::GetProperty(type) & GroundType::BLOCKS)
    {
        Service<ITiling>().BlockCell(x, y);
    }
    else
    {
        Service<ITiling>().UnblockCell(x, y);
        m_pWalkCountLayer->SetMoveCost(size_t(cell), MoveCost::NORMAL);
    }
}

// Id 0 means no pile. Flag and cost change together, matching BuildFromChunks, which gives
// SINGLE_OBJECT cells the OBJECT cost.
void CWorldManager::SetPileId(int cell, uint16_t id)
{
    SetStaticObjectId(cell, id);
    if (id)
    {
        m_pWalkCountLayer->SetMoveCost(size_t(cell), MoveCost::OBJECT);
        SetFlag(cell, CellFlag::SINGLE_OBJECT);
    }
    else
    {
        m_pWalkCountLayer->SetMoveCost(size_t(cell), MoveCost::NORMAL);
        ClearFlag(cell, CellFlag::SINGLE_OBJECT);
    }
}

void CWorldManager::MarkMilitaryRadius(int x, int y, int buildingType, int player)
{
    int cells = 0;
    int radius = 0;
    GetMilitaryInfluence(buildingType, cells, radius);
    const CSpiralTable& spiral = CSpiralTable::Get();
    // Entry 0 is the building's own cell and is not part of the count, hence <=: a count of 6
    // visits seven entries.
    for (int s = 0; s <= cells && s < CSpiralTable::ENTRY_COUNT; ++s)
    {
        const int nx = x + spiral[s].m_cDx;
        const int ny = y + spiral[s].m_cDy;
        // Must precede the index: at width 64, column 64 of row 3 would give cell 256, which is
        // column 0 of row 4.
        if (!IsInside(nx, ny))
            continue;
        const int cell = GetCellIndex(nx, ny);
        if (GetCellOwner(cell) == player)
            SetFlag(cell, CellFlag::MILITARY);
    }
}
