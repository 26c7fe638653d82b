/*
 * Links ground changes in the running world to the rule that permits them and to the graphics
 * library that shows them.
 */
#include "WorldCore/WorldGraphics.h"

#include "WorldCore/GroundChangeRule.h"
#include "WorldCore/WorldManager.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace WorldGraphics
{
bool CanChangeGround(int x, int y, int groundType)
{
    const CRenderMap* ground = g_WorldManager.GetRenderLayer();
    return ground && IsGroundChangeAllowed(ground->GetCells(), g_WorldManager.GetWidth(), g_WorldManager.GetHeight(),
                                           x, y, groundType);
}

void UpdateWorldPosition(int cell)
{
    // Splits the row-major index: at width 256, cell 515 is x 3, y 2.
    if (g_pLumenforge)
        g_pLumenforge->UpdateWorldPosition(cell % g_WorldManager.GetWidth(), cell / g_WorldManager.GetWidth());
}
}  // namespace WorldGraphics
