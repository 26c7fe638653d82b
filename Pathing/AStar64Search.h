#pragma once
// The cell search's shared window and tables, and its loop as a template
// over a variant's cell rules, so that each variant's passability test and
// cell cost are inlined into its own copy of the loop (they run for every
// neighbour the search looks at). Two loops give the same routes: the plain
// one, kept as the reference the tests compare with, and the one the game
// runs, whose tables are packed for the cache and stamped with a search
// generation instead of cleared. Only the search sources include this header.

#include <cstdint>
#include <cstring>

#include "WorldCore/GridGeometry.h"
#include "Pathing/AStar64.h"
#include "Pathing/CellSearchHeap.h"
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

// One window cell of the packed search: its node word and the generation
// in which it was last visited.
struct SPackedCell
{
    uint32_t m_uNode;
    uint16_t m_wVisited;
};

// The search's window and tables; shared by every variant and reused by
// every search. The plain loop clears its visited bits per call, the packed
// one counts its generation on.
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

    uint16_t m_wGeneration = 0;
    SPackedCell m_aCells[CAStar64::CELLS] = {};
    CCellSearchHeap m_PackedHeap;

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
    // Starts a packed search: a new generation leaves every cell unvisited.
    void NewGeneration()
    {
        if (++m_wGeneration == 0)
        {
            for (SPackedCell& cell : m_aCells)
                cell.m_wVisited = 0;
            m_wGeneration = 1;
        }
    }
    bool IsPackedVisited(uint32_t id) const { return m_aCells[id].m_wVisited == m_wGeneration; }
    void OpenPacked(uint32_t id, uint32_t dir, uint32_t g)
    {
        if (g > MAX_COST)
            g = MAX_COST;
        m_aCells[id].m_wVisited = m_wGeneration;
        m_aCells[id].m_uNode = dir | g << 8;
        const uint64_t f = uint64_t(CAStar64::HEURISTIC_WEIGHT) * uint64_t(Heuristic(id)) + g;
        m_PackedHeap.Push(f << 8 | (id >> 8), id);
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
void ReadBackPacked(uint32_t goal, SDirPath& result);

// Chooses the loop the variants run; the plain one is the reference.
bool UsesPlainLoop();

// Runs the prepared search (window set, start opened) with the variant's
// rules: the passability of a map cell and its cost given the steps from
// the start (0..7).
template <bool (*PASSABLE)(int cell), int (*COST)(int cell, int steps)>
bool Run(SDirPath& result)
{
    SCellSearch& s = g_CellSearch;
    const uint32_t startId = s.m_uStartId;
    const uint32_t goalId = s.m_uGoalId;
    std::memset(s.m_auVisited, 0, sizeof s.m_auVisited);
    s.m_Heap.Clear();
    s.Open(startId, START_DIR, 0);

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

// The same search on the packed tables. A cell's map index goes along with
// its window id, so a neighbour's is one addition; the three directions
// after the first step come from a table with their turn costs.
template <bool (*PASSABLE)(int cell), int (*COST)(int cell, int steps)>
bool RunPacked(SDirPath& result)
{
    SCellSearch& s = g_CellSearch;
    const uint32_t startId = s.m_uStartId;
    const uint32_t goalId = s.m_uGoalId;
    const int w = s.m_iWidth;
    const int cellStep[6] = {1, w + 1, w, -1, -w - 1, -w};
    // Directions d - 1, d, d + 1 with their turn costs 2, 0, 1.
    static constexpr uint8_t AHEAD[6][3] = {{5, 0, 1}, {0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 0}};
    static constexpr uint32_t AHEAD_TURN[3] = {2, 0, 1};
    s.NewGeneration();
    s.m_PackedHeap.Clear();
    s.OpenPacked(startId, START_DIR, 0);

    s.m_PackedHeap.Pop();
    s.m_aCells[startId].m_uNode |= CLOSED;
    const int startCell = s.CellOf(startId);
    for (uint32_t dir = 0; dir < 6; ++dir)
    {
        const uint32_t id = uint32_t(int(startId) + STEP[dir]);
        if (s.IsOutside(id))
            continue;
        if (id == goalId)
        {
            s.m_aCells[id].m_uNode = dir;
            ReadBackPacked(goalId, result);
            return true;
        }
        const int cell = startCell + cellStep[dir];
        if (!PASSABLE(cell))
            continue;
        s.OpenPacked(id, dir, uint32_t(COST(cell, 0)) * 8 + 1);
    }

    while (!s.m_PackedHeap.IsEmpty())
    {
        const uint32_t id = s.m_PackedHeap.Pop();
        const uint32_t node = s.m_aCells[id].m_uNode | CLOSED;
        s.m_aCells[id].m_uNode = node;
        const uint32_t g = node >> 8;
        const uint8_t* ahead = AHEAD[node & DIR_MASK];
        const int steps = int(g & STEPS_MASK);
        const uint32_t stepCount = steps < STEPS_MASK ? 1u : 0u;
        const int cell = s.CellOf(id);
        // The three neighbours one after the other, not in a loop: the
        // loop's own branch, taken after the neighbours' data dependent
        // ones, was mispredicted about once a cell. True: the goal is reached.
        const auto look = [&](int k) __attribute__((always_inline)) {
            const int dir = ahead[k];
            const uint32_t next = uint32_t(int(id) + STEP[dir]);
            if (s.IsOutside(next))
                return false;
            if (next == goalId)
            {
                s.m_aCells[next].m_uNode = uint32_t(dir) | g << 8;
                return true;
            }
            const int nextCell = cell + cellStep[dir];
            if (!PASSABLE(nextCell))
                return false;
            const uint32_t g2 = g + ((AHEAD_TURN[k] + uint32_t(COST(nextCell, steps))) << 3 | stepCount);
            if (s.IsPackedVisited(next))
            {
                const uint32_t old = s.m_aCells[next].m_uNode;
                if (g2 >= old >> 8)
                    return false;
                if (!(old & CLOSED))
                    s.m_PackedHeap.Remove(next);
            }
            s.OpenPacked(next, uint32_t(dir), g2);
            return false;
        };
        if (look(0) || look(1) || look(2))
        {
            ReadBackPacked(goalId, result);
            return true;
        }
    }
    return false;
}
}  // namespace AStar64Search
