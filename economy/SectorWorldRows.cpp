/*
 * Forwards the saved-game calls to g_ESMgr; the load arguments are not needed.
 */
#include "economy/SectorWorldRows.h"

namespace SectorWorldRows
{
void Store(KZ::CMapFile& file) { g_ESMgr.Store(file); }
void Load(KZ::CMapFile& file, const SWorldLoadArgs&) { g_ESMgr.Load(file); }
}  // namespace SectorWorldRows
