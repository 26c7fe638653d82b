// The cells an object covers: its blocking cells and its building-free
// ring, the placement test, and the search for the object whose ring covers
// a cell.

#include <algorithm>

#include "Pathing/Tiling.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/IDecoObject.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

namespace
{
// Every flag but 0x04 (dark land) and 0x80 (military influence).
constexpr uint8_t PLACE_BLOCKERS = 0x7B;
// The largest radius the spiral table has a count for.
constexpr int MAX_RADIUS = CSpiralTable::RING_COUNT - 1;

// The spiral's count of cells before ring r: the cells of radius r.
int CellsOfRadius(int radius)
{
    // Radius 0 gives no cells and radius 1 gives ring 0, the centre, alone. The clamp keeps larger
    // sums, such as outer plus extra radius, within the table.
    return CSpiralTable::Get().GetRingFirst(std::clamp(radius, 0, MAX_RADIUS));
}

// Visits the spiral entries from up to but not including to, shifted to the centre x, y. Cells
// beyond the map edge are skipped, so an object near the edge covers just the part inside.
template <typename TVisit>
void ForSpiral(int x, int y, int from, int to, TVisit visit)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = from; i < to; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (g_WorldManager.IsInside(cx, cy))
            visit(g_WorldManager.GetCellIndex(cx, cy), cx, cy);
    }
}

// Unlike ForSpiral, a cell outside the map fails the whole test. An empty range passes, which is
// what a radius of 0 relies on.
template <typename TTest>
bool AllOfSpiral(int x, int y, int from, int to, TTest test)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = from; i < to; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy) || !test(g_WorldManager.GetCellIndex(cx, cy)))
            return false;
    }
    return true;
}
}  // namespace

// A single-cell plant reports blocking radius 1 although its cell is not blocked in the tiling, so
// singleCell has to be read along with the radius.
void DecoObjMgr::GetObjectInfo(int type, int& singleCell, int& blockingRadius, int& outerRadius) const
{
    const SObjectInfo& info = GetInfo(type);
    singleCell = info.m_bySingleCell;
    blockingRadius = info.m_byBlockingRadius;
    outerRadius = info.m_byOuterRadius;
}

// Tests the centre first, then the blocking cells, then the ring around them. The order lets the
// cheap centre tests reject a place before the spiral is walked.
bool DecoObjMgr::CanPlaceObject(int x, int y, int type, bool ignoreObject, int extraRadius) const
{
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    if (g_WorldManager.GetFlags(cell) & PLACE_BLOCKERS)
        return false;
    // ignoreObject passes over the object id of the centre alone; the flags tested above still
    // count.
    if (!ignoreObject && g_WorldManager.GetStaticObjectId(cell) != 0)
        return false;
    const SObjectInfo& info = GetInfo(type);
    const int blocking = CellsOfRadius(info.m_byBlockingRadius);
    const auto free = [](int c) { return (g_WorldManager.GetFlags(c) & PLACE_BLOCKERS) == 0; };
    // Blocking cells must also be free of moving entities, as the tiling will be closed there. A
    // single-cell object closes nothing, so something may stand on its cell.
    if (!info.m_bySingleCell &&
        !AllOfSpiral(x, y, 0, blocking,
                     [&](int c) { return free(c) && g_WorldManager.GetMovingEntityId(c) == 0; }))
        return false;
    // Starts where the blocking cells end. With blocking radius 1, outer radius 2 and extraRadius
    // 1 it tests rings 1 and 2. A negative extraRadius counts as 0 and never shrinks the ring.
    return AllOfSpiral(x, y, blocking, CellsOfRadius(info.m_byOuterRadius + std::max(extraRadius, 0)), free);
}

// Marks what CanPlaceObject tests for, but does no test itself. UnblockObjectCells must later get
// the same position and type to cover the same cells.
void DecoObjMgr::BlockObjectCells(int x, int y, int type)
{
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return;
    const SObjectInfo& info = GetInfo(type);
    if (info.m_bySingleCell)
    {
        // Just flags are set here; the tiling is left open.
        g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::SINGLE_OBJECT | CellFlag::DECO_RING);
        return;
    }
    const int blocking = CellsOfRadius(info.m_byBlockingRadius);
    ForSpiral(x, y, 0, blocking, [](int cell, int cx, int cy) {
        g_Tiling.BlockCell(cx, cy);
        g_WorldManager.SetFlag(cell, CellFlag::DECO_RING);
    });
    ForSpiral(x, y, blocking, CellsOfRadius(info.m_byOuterRadius),
              [](int cell, int, int) { g_WorldManager.SetFlag(cell, CellFlag::DECO_RING); });
}

// Walks the same two ranges as BlockObjectCells, so the radii of the type must not change between
// the two calls.
void DecoObjMgr::UnblockObjectCells(int x, int y, int type)
{
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return;
    const SObjectInfo& info = GetInfo(type);
    if (info.m_bySingleCell)
    {
        g_WorldManager.ClearFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::SINGLE_OBJECT | CellFlag::DECO_RING);
        return;
    }
    const int blocking = CellsOfRadius(info.m_byBlockingRadius);
    ForSpiral(x, y, 0, blocking, [](int cell, int cx, int cy) {
        g_Tiling.UnblockCell(cx, cy);
        g_WorldManager.ClearFlag(cell, CellFlag::DECO_RING);
    });
    ForSpiral(x, y, blocking, CellsOfRadius(info.m_byOuterRadius),
              [](int cell, int, int) { g_WorldManager.ClearFlag(cell, CellFlag::DECO_RING); });
}

// Returns the id of the first match in spiral order and the cell it was found on. Without a match
// it returns 0 and leaves outX and outY as they were.
int DecoObjMgr::FindObjectInRadius(int x, int y, int radius, int& outX, int& outY) const
{
    if (!g_WorldManager.HasLayers() || !g_pMapObjectMgr)
        return 0;
    // Cells up to and including ring radius.
    const int end = CellsOfRadius(std::clamp(radius, 0, MAX_RADIUS - 1) + 1);
    const CSpiralTable& spiral = CSpiralTable::Get();
    // Entry 0 is the centre, which is left out of the search.
    for (int i = 1; i < end; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const int cell = g_WorldManager.GetCellIndex(cx, cy);
        // The flag also lies on ring cells that hold no object, so it is just a quick filter
        // before the entity lookup.
        if (!g_WorldManager.HasFlag(cell, CellFlag::DECO_RING))
            continue;
        const IEntity* entity = g_pMapObjectMgr->GetEntity(g_WorldManager.GetStaticObjectId(cell));
        if (!entity || entity->GetKind() != EntityKind::DECORATION || entity->GetType() == DecoType::SHADOW_HERB)
            continue;
        outX = cx;
        outY = cy;
        return entity->GetId();
    }
    return 0;
}
