/*
 * Forwards the world's saving, loading and end-of-game steps for animals to the one global animal
 * manager.
 */
#include "WorldObjects/Animal/AnimalWorldRows.h"

namespace AnimalWorldRows
{
void Store(KZ::CMapFile& file) { g_cAnimalMgr.Store(file); }
void Load(KZ::CMapFile& file, const SWorldLoadArgs&) { g_cAnimalMgr.Load(file); }
void ResetCounters() { g_cAnimalMgr.ResetCounters(); }
void FreeLists() { g_cAnimalMgr.FreeLists(); }
}  // namespace AnimalWorldRows
