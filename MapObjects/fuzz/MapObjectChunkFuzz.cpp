// Feeds arbitrary bytes to the reader of chunk 170: it must either load
// them or throw CKZInvalidMapException, and a rejected chunk must leave the
// manager as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "BaseLib/KZInvalidMapException.h"
#include "MapObjects/EntityGrid.h"
#include "MapObjects/MapObjectMgr.h"
#include "logic/GameInfoRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CGameInfoRecord s_Clock;
    static std::unique_ptr<CMapObjectMgr> s_pMgr;
    if (!s_pMgr)
    {
        g_pGameInfoRecord = &s_Clock;
        ResetEntityGrid();
        s_pMgr = std::make_unique<CMapObjectMgr>();
    }
    const uint32_t syncBefore = s_pMgr->GetSyncValue();
    const int bucketBefore = s_pMgr->GetCurrentBucket();
    try
    {
        s_pMgr->LoadChunkText(reinterpret_cast<const char*>(data), size);
    }
    catch (const CKZInvalidMapException&)
    {
        if (s_pMgr->GetSyncValue() != syncBefore || s_pMgr->GetCurrentBucket() != bucketBefore)
            std::abort();
        return 0;
    }
    // What loaded must run: a tick over the loaded ring (ids without
    // entities are skipped) and a full turn for the deletions.
    for (int t = 0; t < CMapObjectMgr::RING_SIZE; ++t)
        s_pMgr->LogicUpdate();
    return 0;
}
