#include "Pathing/PathingWorldRows.h"

#include "BaseLib/IKZChunkObject.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/Tiling.h"

namespace
{
// The fog is saved as a chunk object through its own interface.
class CFogChunkObject : public IKZChunkObject
{
public:
    CFogChunkObject()
    {
        if (!TServiceSlot<IFogging>::IsInstalled())
            throw CKZInvalidMapException();
    }
    void Load(IKZChunk& chunk) override { Service<IFogging>().Load(chunk); }
    void Save(IKZChunk& chunk) override { Service<IFogging>().Save(chunk); }
};
}  // namespace

namespace PathingWorldRows
{
void StoreFog(KZ::CMapFile& file)
{
    CFogChunkObject fog;
    file.SaveChunkObject(uint16_t(CFogging::CHUNK_ID), 0, fog);
}

void LoadFog(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    CFogChunkObject fog;
    file.LoadChunkObject(uint16_t(CFogging::CHUNK_ID), 0, fog, false);
}

void FogDone() { g_Fogging.Done(); }
void TilingDone() { g_Tiling.Done(); }
}  // namespace PathingWorldRows
