// Feeds arbitrary bytes to the reader of chunk 170: it must either load
// them or throw CKZInvalidMapException, and a rejected chunk must leave the
// manager as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "BaseLib/KZInvalidMapException.h"
#include "WorldCore/MapObjectMgr.h"
#include "logic/GameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One world for the whole run, torn down when the program ends.
    static const struct SWorld
    {
        SWorld() { CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE)); }
        ~SWorld() { CGameWorld::Destroy(); }
    } s_World;
    CMapObjectMgr* const mgr = g_pMapObjectMgr;
    const uint32_t syncBefore = mgr->GetSyncValue();
    const int bucketBefore = mgr->GetCurrentBucket();
    try
    {
        mgr->LoadChunkText(reinterpret_cast<const char*>(data), size);
    }
    catch (const CKZInvalidMapException&)
    {
        if (mgr->GetSyncValue() != syncBefore || mgr->GetCurrentBucket() != bucketBefore)
            std::abort();
        return 0;
    }
    // What loaded must run: a tick over the loaded ring (ids without
    // entities are skipped) and a full turn for the deletions.
    for (int t = 0; t < CMapObjectMgr::RING_SIZE; ++t)
        mgr->LogicUpdate();
    return 0;
}
