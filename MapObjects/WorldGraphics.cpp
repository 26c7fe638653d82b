/*
 * Passes ground questions and cell updates to the graphics object; without one, updates are
 * dropped.
 */
#include "MapObjects/WorldGraphics.h"

#include "MapObjects/WorldManager.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace WorldGraphics
{
bool CanChangeGround(int x, int y, int groundType)
{
    return !g_pLumenforge || g_pLumenforge->CanChangeGround(x, y, groundType);
}

void UpdateWorldPosition(int cell)
{
    // Cells count row by row: at width 64, cell 130 is column 2, row 2.
    if (g_pLumenforge)
        g_pLumenforge->UpdateWorldPosition(cell % g_WorldManager.GetWidth(), cell / g_WorldManager.GetWidth());
}
}  // namespace WorldGraphics
