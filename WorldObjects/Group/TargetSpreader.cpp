/*
 * Turns one requested target into a list of cells that the ordered units can share. Begin compares
 * the tiling sectors of the unit and the target, moves the target if allowed, then collects
 * further cells of the unit's sector; Next deals them out in rotation. Begin must run before Next
 * for each order, since it resets the list and the cursor.
 */
#include "WorldObjects/Group/TargetSpreader.h"

#include <algorithm>

#include "Pathing/Tiling.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

namespace
{
int32_t Pack(int x, int y)
{
    // Masking keeps each coordinate in its own half: x 3 and y 2 give 0x00020003.
    return int32_t(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16);
}
}  // namespace

int CTargetSpreader::SectorOf(int x, int y, int mode)
{
    const CTiling& tiling = g_Tiling;
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y) || !tiling.IsBuilt())
        return 0;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    return (mode & MODE_WATER) != 0 ? tiling.GetCellClearanceSector(cell) : tiling.GetCellWalkSector(cell);
}

void CTargetSpreader::Begin(int x, int y, int unitCount, int mode, int32_t unitPosition)
{
    m_aiTargets[0] = Pack(x, y);
    m_iExtraCount = 0;
    m_iCursor = 0;
    const int unitSector = SectorOf(unitPosition & 0xFFFF, (unitPosition >> 16) & 0xFFFF, mode);
    const int targetSector = SectorOf(x, y, mode);
    const CSpiralTable& spiral = CSpiralTable::Get();
    if (targetSector != unitSector || targetSector <= 0)
    {
        // Returning here leaves no extra cells, so Next repeats the requested target for every
        // unit.
        if (unitSector <= 0 || (mode & MODE_FIND_SECTOR) == 0)
            return;
        int found = -1;
        for (int i = 0; i < CSpiralTable::ENTRY_COUNT && found < 0; ++i)
            if (SectorOf(x + spiral[i].m_cDx, y + spiral[i].m_cDy, mode) == unitSector)
                found = i;
        if (found < 0)
            return;
        x += spiral[found].m_cDx;
        y += spiral[found].m_cDy;
        m_aiTargets[0] = Pack(x, y);
    }
    // The first target already serves one unit: 5 units want 4 extras, while 0 units give -1 and
    // the loop adds none.
    const int wanted = std::min(unitCount, MAX_TARGETS - 1) - 1;
    for (int i = 1; i <= MAX_EXTRA_TARGETS && m_iExtraCount < wanted; ++i)
    {
        const int tx = x + 2 * spiral[i].m_cDx;
        const int ty = y + 2 * spiral[i].m_cDy;
        if (SectorOf(tx, ty, mode) == unitSector)
            m_aiTargets[++m_iExtraCount] = Pack(tx, ty);
    }
}

int32_t CTargetSpreader::Next()
{
    const int32_t target = m_aiTargets[m_iCursor];
    m_iCursor = m_iCursor < m_iExtraCount ? m_iCursor + 1 : 0;
    return target;
}
