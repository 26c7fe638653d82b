#include "Pathing/AStar64.h"

#include <cstring>

#include "MapObjects/WorldManager.h"
#include "Pathing/PathServices.h"
#include "Pathing/SearchHeap.h"

namespace
{
constexpr int STEP[6] = {1, CAStar64::STRIDE + 1, CAStar64::STRIDE, -1, -CAStar64::STRIDE - 1, -CAStar64::STRIDE};
// Turn cost by (new direction - direction of arrival) modulo 6.
constexpr int TURN_COST[6] = {0, 1, 2, 3, 3, 2};
constexpr uint32_t DIR_MASK = 0x7F;
constexpr uint32_t START_DIR = 8;
constexpr uint32_t CLOSED = 0x80;
constexpr uint32_t MAX_COST = 0xFFFFFF;  // the cost field of a node word
constexpr int STEPS_MASK = 7;

// The search's window and tables; shared by every variant and reused by
// every search, only the visited bits are cleared per call.
struct SCellSearch
{
    int m_iOriginX = 0;
    int m_iOriginY = 0;
    int m_iOriginCell = 0;
    int m_iWidth = 0;
    int m_iLimitX = 0;  // window columns and rows that lie on the map
    int m_iLimitY = 0;
    int m_iStartCell = 0;
    int m_iGoalX = 0;   // local
    int m_iGoalY = 0;
    CAStar64::PassableFn m_pPassable = nullptr;
    CAStar64::CostFn m_pCost = nullptr;
    uint32_t m_auNode[CAStar64::CELLS];
    uint32_t m_auVisited[CAStar64::CELLS / 32];
    TSearchHeap<CAStar64::CELLS> m_Heap;

    bool IsOutside(uint32_t id) const
    {
        return (id & CAStar64::OUTSIDE_MASK) != 0 || int(id & (CAStar64::STRIDE - 1)) >= m_iLimitX ||
               int(id >> 7) >= m_iLimitY;
    }
    int CellOf(uint32_t id) const { return m_iOriginCell + int(id >> 7) * m_iWidth + int(id & (CAStar64::STRIDE - 1)); }
    bool IsVisited(uint32_t id) const { return (m_auVisited[id >> 5] >> (id & 31)) & 1; }
    void MarkVisited(uint32_t id) { m_auVisited[id >> 5] |= 1u << (id & 31); }
    int Heuristic(uint32_t id) const
    {
        return GetHexDistance(m_iGoalX - int(id & (CAStar64::STRIDE - 1)), m_iGoalY - int(id >> 7));
    }
    void Open(uint32_t id, uint32_t dir, uint32_t g)
    {
        if (g > MAX_COST)
            g = MAX_COST;
        MarkVisited(id);
        m_auNode[id] = dir | g << 8;
        const uint64_t f = uint64_t(CAStar64::HEURISTIC_WEIGHT) * uint64_t(Heuristic(id)) + g;
        m_Heap.Push(f << 8 | (id >> 8), id);
    }
};

SCellSearch g_CellSearch;

// Places the window so that it holds both cells: centred between them, but
// never so far to one side that a cell 63 away falls out of it.
int WindowOrigin(int a, int b)
{
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    int origin = lo + (hi - lo) / 2 - CAStar64::WINDOW / 2;
    if (origin + CAStar64::WINDOW - 1 < hi)
        origin = hi - (CAStar64::WINDOW - 1);
    return origin < 0 ? 0 : origin;
}

void ReadBack(uint32_t goal, SDirPath& result)
{
    const SCellSearch& s = g_CellSearch;
    uint32_t id = goal;
    for (int guard = 0; guard < CAStar64::CELLS; ++guard)
    {
        const uint32_t dir = s.m_auNode[id] & DIR_MASK;
        if (dir >= 6)
            return;
        result.Push(uint8_t(dir));
        id = uint32_t(int(id) - STEP[dir]);
    }
}
}  // namespace

int CAStar64::GetStartCell() { return g_CellSearch.m_iStartCell; }

void CAStar64::Install(PassableFn passable, CostFn cost)
{
    g_CellSearch.m_pPassable = passable;
    g_CellSearch.m_pCost = cost;
}

bool CAStar64::FindPath(int32_t start, int32_t goal, SDirPath& result)
{
    result.Reset();
    SCellSearch& s = g_CellSearch;
    const int width = g_WorldManager.GetWidth();
    const int height = g_WorldManager.GetHeight();
    const int sx = MapPosX(uint32_t(start)), sy = MapPosY(uint32_t(start));
    const int gx = MapPosX(uint32_t(goal)), gy = MapPosY(uint32_t(goal));
    if (start < 0 || goal < 0 || !g_WorldManager.IsInside(sx, sy) || !g_WorldManager.IsInside(gx, gy))
        return false;
    const int dx = sx > gx ? sx - gx : gx - sx;
    const int dy = sy > gy ? sy - gy : gy - sy;
    if ((dx | dy) > WINDOW - 1)
        return false;
    // Already there: nothing to walk. (Searching on would accept the start
    // as its own goal from a neighbour and read back a loop.)
    if (start == goal)
        return true;

    s.m_iOriginX = WindowOrigin(sx, gx);
    s.m_iOriginY = WindowOrigin(sy, gy);
    s.m_iWidth = width;
    s.m_iOriginCell = s.m_iOriginX + s.m_iOriginY * width;
    s.m_iLimitX = width - s.m_iOriginX < WINDOW ? width - s.m_iOriginX : WINDOW;
    s.m_iLimitY = height - s.m_iOriginY < WINDOW ? height - s.m_iOriginY : WINDOW;
    s.m_iStartCell = sx + sy * width;
    s.m_iGoalX = gx - s.m_iOriginX;
    s.m_iGoalY = gy - s.m_iOriginY;
    const uint32_t startId = uint32_t((sy - s.m_iOriginY) * STRIDE + (sx - s.m_iOriginX));
    const uint32_t goalId = uint32_t(s.m_iGoalY * STRIDE + s.m_iGoalX);

    std::memset(s.m_auVisited, 0, sizeof s.m_auVisited);
    s.m_Heap.Clear();
    s.Open(startId, START_DIR, 0);
    if (!Setup())
        return false;

    const PassableFn passable = s.m_pPassable;
    const CostFn cost = s.m_pCost;

    // The start: all six directions, no turn cost.
    s.m_Heap.Pop();
    s.m_auNode[startId] |= CLOSED;
    for (uint32_t dir = 0; dir < 6; ++dir)
    {
        const uint32_t id = uint32_t(int(startId) + STEP[dir]);
        if (s.IsOutside(id))
            continue;
        if (id == goalId)
        {
            s.m_auNode[id] = dir;
            ReadBack(goalId, result);
            return true;
        }
        const int cell = s.CellOf(id);
        if (!passable(cell))
            continue;
        s.Open(id, dir, uint32_t(cost(cell, 0)) * 8 + 1);
    }

    // Then only straight on and the two turns next to it.
    while (!s.m_Heap.IsEmpty())
    {
        const uint32_t id = s.m_Heap.Pop().m_uNode;
        s.m_auNode[id] |= CLOSED;
        const uint32_t g = s.m_auNode[id] >> 8;
        const int arrival = int(s.m_auNode[id] & DIR_MASK);
        const int steps = int(g & STEPS_MASK);
        for (int turn = -1; turn <= 1; ++turn)
        {
            const int dir = (arrival + 6 + turn) % 6;
            const uint32_t next = uint32_t(int(id) + STEP[dir]);
            if (s.IsOutside(next))
                continue;
            if (next == goalId)
            {
                s.m_auNode[next] = uint32_t(dir) | g << 8;
                ReadBack(goalId, result);
                return true;
            }
            const int cell = s.CellOf(next);
            if (!passable(cell))
                continue;
            const uint32_t step = uint32_t(TURN_COST[(dir - arrival + 6) % 6] + cost(cell, steps)) << 3;
            const uint32_t g2 = g + (step | (steps < STEPS_MASK ? 1u : 0u));
            if (s.IsVisited(next))
            {
                const uint32_t old = s.m_auNode[next];
                if (g2 >= old >> 8)
                    continue;
                if (!(old & CLOSED))
                    s.m_Heap.Remove(next);
            }
            s.Open(next, uint32_t(dir), g2);
        }
    }
    return false;
}
