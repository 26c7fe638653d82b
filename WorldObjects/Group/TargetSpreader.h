#pragma once
// The targets of one group order: the requested target (or the nearest
// cell of the units' own sector when it lies elsewhere) and up to 100 more
// cells around it, every second cell of the spiral, handed out in turn so
// that a group does not crowd onto one cell.

#include <cstdint>

class CTargetSpreader
{
public:
    static constexpr int MAX_TARGETS = 101;
    static constexpr int MAX_EXTRA_TARGETS = 99;  // spiral entries 1..99
    // Mode bits: 0 look for a cell of the unit's sector, 1 use the water tiling.
    static constexpr int MODE_FIND_SECTOR = 1;
    static constexpr int MODE_WATER = 2;

    void Begin(int x, int y, int unitCount, int mode, int32_t unitPosition);
    // The next target, packed x | y << 16; after the last the first again.
    int32_t Next();

    int GetExtraCount() const { return m_iExtraCount; }
    int32_t GetTarget(int index) const { return m_aiTargets[index]; }

private:
    static int SectorOf(int x, int y, int mode);

    int m_iExtraCount = 0;
    int m_iCursor = 0;
    int32_t m_aiTargets[MAX_TARGETS] = {};
};
