/*
 * Saves and loads the global fog as a chunk object, with the same id and index 0 both ways, and
 * ends the fog and the tiling.
 */
#include "Pathing/PathingWorldRows.h"

#include "BaseLib/MapFile.h"
#include "Pathing/Tiling.h"

namespace PathingWorldRows
{
void StoreFog(KZ::CMapFile& file)
{
    file.SaveChunkObject(uint16_t(CFogging::CHUNK_ID), 0, g_Fogging);
}

void LoadFog(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(uint16_t(CFogging::CHUNK_ID), 0, g_Fogging, false);
}

void FogDone() { g_Fogging.Done(); }
void TilingDone() { g_Tiling.Done(); }
}  // namespace PathingWorldRows
