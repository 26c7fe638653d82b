#pragma once
// The box-selection state of the input processor: while the local player
// drags a selection box, every drawn unit tests itself against the box and
// the category filter and appends its id to the selection list. The input
// processor owns the state; the units reach it through IGameSelection.

#include <cstdint>
#include <vector>

struct SBoxSelectionState
{
    int32_t m_iMode = 0;          // 0, 1 or 2
    uint32_t m_uFilter = 0;       // category filter (rank 16-23, group 8-15, detail 0-7)
    bool m_bFilterLocked = false;
    int32_t m_iLeft = 0;          // drag rectangle in screen pixels, edges included
    int32_t m_iTop = 0;
    int32_t m_iRight = 0;
    int32_t m_iBottom = 0;
    bool m_bActive = false;
    std::vector<uint16_t> m_Selection;

    void Reset() { *this = SBoxSelectionState{}; }
};
