/*
 * Finds the cost of the cheapest route between two cells from a flat copy of the current world.
 * Load turns ground and flags into step costs and sizes the arrays kept per cell, so it must run
 * before the first search and again after the world changes. FindPath marks the cells it touches
 * with its search number; marks of earlier searches no longer match, so only the heap is cleared
 * between searches. The map is taken as square: the width also bounds y.
 */
#include "bench/path/CellAStarReference.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "WorldCore/GridGeometry.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/WorldManager.h"

namespace
{
// A heap entry, compared as one number: f in the top bits, then g inverted
// so that of two entries with equal f the one with the larger g is smaller,
// then the coordinates.
constexpr int COORD_BITS = 11;
constexpr int COST_BITS = 21;
constexpr uint64_t COORD_MASK = (uint64_t(1) << COORD_BITS) - 1;
constexpr uint64_t COST_MASK = (uint64_t(1) << COST_BITS) - 1;

// With f equal, g 4 packs as 2097147 and g 6 as 2097145, so the entry with g 6 is smaller and
// leaves the heap first. Both costs must fit in 21 bits.
uint64_t PackHeapEntry(int f, int g, int x, int y)
{
    return uint64_t(f) << (COST_BITS + 2 * COORD_BITS) | (COST_MASK - uint64_t(g)) << (2 * COORD_BITS) |
           uint64_t(y) << COORD_BITS | uint64_t(x);
}
}  // namespace

void CCellAStarReference::Load()
{
    m_iWidth = g_WorldManager.GetWidth();
    if (m_iWidth > int(COORD_MASK) + 1)
        throw std::length_error("the reference search takes maps of at most 2048 by 2048 cells");
    const int cells = g_WorldManager.GetCellCount();
    m_abyStep.assign(size_t(cells), 0);
    for (int c = 0; c < cells; ++c)
    {
        const uint8_t ground = g_WorldManager.GetGroundType(c);
        if (g_WorldManager.HasFlag(c, CellFlag::BLOCKED) || GroundType::IsWater(ground))
            continue;
        m_abyStep[size_t(c)] = (GroundType::GetProperty(ground) & GroundType::SLOW) ? 2 : 1;
    }
    m_aiCost.assign(size_t(cells), 0);
    // FindPath counts up before it searches, so the first search is number 1 and these zeros do
    // not match it.
    m_auStamp.assign(size_t(cells), 0);
    m_auClosed.assign(size_t(cells), 0);
    m_auHeap.clear();
    m_uSearch = 0;
}

int CCellAStarReference::FindPath(int sx, int sy, int gx, int gy)
{
    ++m_uSearch;
    const std::greater<uint64_t> later;
    std::vector<uint64_t>& open = m_auHeap;
    open.clear();
    const int start = sx + sy * m_iWidth;
    m_aiCost[size_t(start)] = 0;
    m_auStamp[size_t(start)] = m_uSearch;
    open.push_back(PackHeapEntry(GetHexDistance(gx - sx, gy - sy), 0, sx, sy));
    while (!open.empty())
    {
        std::pop_heap(open.begin(), open.end(), later);
        const uint64_t top = open.back();
        open.pop_back();
        const int x = int(top & COORD_MASK);
        const int y = int(top >> COORD_BITS & COORD_MASK);
        const int cell = x + y * m_iWidth;
        // A cell is pushed again whenever a cheaper way to it turns up; its best entry comes out
        // first and the leftovers are dropped here.
        if (m_auClosed[size_t(cell)] == m_uSearch)
            continue;
        m_auClosed[size_t(cell)] = m_uSearch;
        // Tested on leaving the heap, not on being reached, since a cheaper way to the goal may
        // still be waiting.
        if (x == gx && y == gy)
            return m_aiCost[size_t(cell)];
        for (int d = 0; d < DIRECTION_COUNT; ++d)
        {
            const int nx = x + g_acDirDx[d];
            const int ny = y + g_acDirDy[d];
            if (nx < 0 || ny < 0 || nx >= m_iWidth || ny >= m_iWidth)
                continue;
            const int next = nx + ny * m_iWidth;
            const int step = m_abyStep[size_t(next)];
            if (step == 0 || m_auClosed[size_t(next)] == m_uSearch)
                continue;
            const int g = m_aiCost[size_t(cell)] + step;
            if (m_auStamp[size_t(next)] == m_uSearch && g >= m_aiCost[size_t(next)])
                continue;
            m_auStamp[size_t(next)] = m_uSearch;
            m_aiCost[size_t(next)] = g;
            open.push_back(PackHeapEntry(g + GetHexDistance(gx - nx, gy - ny), g, nx, ny));
            std::push_heap(open.begin(), open.end(), later);
        }
    }
    return -1;
}
