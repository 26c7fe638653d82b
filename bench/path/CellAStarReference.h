#pragma once
// The yardstick for the tile search: a plain textbook A* over single cells
// (six neighbours, step cost 1 or 2 on slow ground, the grid distance as
// heuristic, a binary heap with lazy deletion). It lives in the benchmarks
// only and is never used by the game.

#include <cstdint>
#include <vector>

class CCellAStarReference
{
public:
    // Takes the walkable cells of the current world.
    void Load();
    // Cost of the cheapest route, -1 when none.
    int FindPath(int sx, int sy, int gx, int gy);

private:
    int m_iWidth = 0;
    std::vector<uint8_t> m_abyStep;   // 0 impassable, else the cost of entering
    std::vector<int32_t> m_aiCost;
    std::vector<uint32_t> m_auStamp;  // search number that set the cost
    std::vector<uint32_t> m_auClosed;
    uint32_t m_uSearch = 0;
};
