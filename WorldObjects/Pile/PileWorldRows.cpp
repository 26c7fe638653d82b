/*
 * Passes the world's store, load and reset steps for piles to g_cPileMgr.
 */
#include "WorldObjects/Pile/PileWorldRows.h"

namespace PileWorldRows
{
void Store(KZ::CMapFile& file) { g_cPileMgr.Store(file); }
void Load(KZ::CMapFile& file, const SWorldLoadArgs&) { g_cPileMgr.Load(file); }
void Reset() { g_cPileMgr.Reset(); }
}  // namespace PileWorldRows
