/*
 * Passes each value straight to g_pLumenforge; a call made while that pointer is null is dropped
 * and not repeated later.
 */
#include "Pathing/FogDisplay.h"

#include "platform/Lumenforge/ILumenforge.h"

namespace FogDisplay
{
void SetFadingStep(int step)
{
    if (g_pLumenforge)
        g_pLumenforge->SetFoggingFadingStep(step);
}

void SetUpdateMode(int row)
{
    if (g_pLumenforge)
        g_pLumenforge->SetFoggingUpdateMode(row);
}

void SetRange(int first, int last)
{
    if (g_pLumenforge)
        g_pLumenforge->SetFoggingRange(first, last);
}
}  // namespace FogDisplay
