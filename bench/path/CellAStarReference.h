#pragma once
// The yardstick for the tile search: a plain textbook A* over single cells
// (six neighbours, step cost 1 or 2 on slow ground, the grid distance as
// heuristic, a binary heap with lazy deletion), made as fast as such a
// search fairly gets: ties on f go to the larger g (the cell nearer the
// goal), the heap keeps its memory from one search to the next, and a heap
// entry carries its cell's coordinates so that no cell index is divided.
// It lives in the benchmarks only and is never used by the game.

#include <cstdint>
#include <vector>

class CCellAStarReference
{
public:
    // Takes the walkable cells of the current world (at most 2048 by 2048).
    void Load();
    // Cost of the cheapest route, -1 when none.
    int FindPath(int sx, int sy, int gx, int gy);

private:
    int m_iWidth = 0;
    std::vector<uint8_t> m_abyStep;   // 0 impassable, else the cost of entering
    std::vector<int32_t> m_aiCost;
    std::vector<uint32_t> m_auStamp;  // search number that set the cost
    std::vector<uint32_t> m_auClosed;
    std::vector<uint64_t> m_auHeap;   // min-heap of packed (f, inverted g, y, x)
    uint32_t m_uSearch = 0;
};
