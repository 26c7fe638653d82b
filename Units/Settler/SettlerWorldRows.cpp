/*
 * Forwards the world's save, load and counter-reset steps to the global settler manager and copes
 * with there being none: loading then only traces, and resetting does nothing.
 */
#include "Units/Settler/SettlerWorldRows.h"

#include "BaseLib/TraceF.h"

namespace SettlerWorldRows
{
void Store(KZ::CMapFile& file)
{
    if (g_pSettlerMgr)
    {
        g_pSettlerMgr->Store(file);
        return;
    }
    const CSettlerMgr empty;
    empty.Store(file);
}

void Load(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    if (g_pSettlerMgr)
        g_pSettlerMgr->Load(file);
    else
        TraceF("settlers: no settler manager to load into");
}

void ResetCounters()
{
    if (g_pSettlerMgr)
        g_pSettlerMgr->ClearCounters();
}
}  // namespace SettlerWorldRows
