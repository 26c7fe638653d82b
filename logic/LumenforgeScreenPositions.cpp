/*
 * Forwards position queries to the graphics library and the game view, keeping no state.
 */
#include "logic/LumenforgeScreenPositions.h"

#include "BaseLib/ServiceSlot.h"
#include "logic/IGameView.h"
#include "platform/Lumenforge/ILumenforge.h"

CLumenforgeScreenPositions g_LumenforgeScreenPositions;

bool CLumenforgeScreenPositions::GetScreenOffsets(int x, int y, int& screenX, int& screenY)
{
    // Without a library the outputs stay untouched, so check the result first.
    return g_pLumenforge && g_pLumenforge->GetScreenOffsetsByMapIndices(x, y, screenX, screenY) != ScreenResult::FAILED;
}

bool CLumenforgeScreenPositions::GetViewMapPosition(int& x, int& y)
{
    return Service<IGameView>().GetViewMapPosition(x, y);
}
