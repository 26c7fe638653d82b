#pragma once
// The cell search's shared window and tables, and its loop as a template
// over a variant's cell rules, so that each variant's passability test and
// cell cost are inlined into its own copy of the loop (they run for every
// neighbour the search looks at). Only the search
// sources include this header.

#include <cstdint>

#include "WorldCore/GridGeometry.h"
#include "Pathing/AStar64.h"
#include "Pathing/DirPath.h"
#include "Pathing/SearchHeap.h"

namespace AStar64Search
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
    int m_iGoalX = 0;  // local
    int m_iGoalY = 0;
    uint32_t m_uStartId = 0;
    uint32_t m_uGoalId = 0;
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

extern SCellSearch g_CellSearch;

// Follows the arrival directions back from the goal to the start.
void ReadBack(uint32_t goal, SDirPath& result);

// Runs the prepared search (window set, start opened) with the variant's
// rules: the passability of a map cell and its cost given the steps from
// the start (0..7).
template <bool (*PASSABLE)(int cell), int (*COST)(int cell, int steps)>
bool Run(SDirPath& result)
{
    SCellSearch& s = g_CellSearch;
    const uint32_t startId = s.m_uStartId;
    const uint32_t goalId = s.m_uGoalId;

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
        if (!PASSABLE(cell))
            continue;
        s.Open(id, dir, uint32_t(COST(cell, 0)) * 8 + 1);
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
            if (!PASSABLE(cell))
                continue;
            const uint32_t step = uint32_t(TURN_COST[(dir - arrival + 6) % 6] + COST(cell, steps)) << 3;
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
}  // namespace AStar64Search
