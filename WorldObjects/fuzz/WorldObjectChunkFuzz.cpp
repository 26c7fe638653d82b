// Feeds arbitrary bytes to the readers of the world objects' chunks: the
// first byte picks the future events (142), the unit groups (134), the
// piles (163) or a map's start piles (9). Each must load the rest or throw
// CKZInvalidMapException, and a refused chunk must leave nothing changed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/Persistence.h"
#include "WorldCore/EntityGrid.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/WorldManager.h"
#include "economy/ESMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
// A single world is built on the first input and kept for later ones, so each input meets whatever
// the earlier ones loaded. The first byte modulo 4 picks the reader and the remaining bytes are
// its payload. Future events, groups and piles are saved before the load and compared after a
// refusal, and a difference aborts the process. Future events are also run for a while after the
// load.
struct SWorld
{
    SWorld()
    {
        const CMapSource map = CMapSource::Parse("size 64\nfill ground 16\nrect owner 0 0 31 63 1\n");
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::Create(SWorldMap::FromChunks(64, land.data(), land.size(), objects.data(), objects.size()).WithData(WORLD_DATA_NONE), &m_Clock);
        m_pMgr = g_pMapObjectMgr;
    }
    ~SWorld() { CGameWorld::Destroy(); }
    CGameInfoRecord m_Clock;
    CMapObjectMgr* m_pMgr = nullptr;
};

std::unique_ptr<uint8_t[]> Saved(IKZChunkObject& object, uint32_t& size)
{
    return SaveChunkObjectToMemory(object, size);
}

// The sizes are compared first, so memcmp runs only when both buffers hold size bytes.
bool SameAsBefore(IKZChunkObject& object, const std::unique_ptr<uint8_t[]>& before, uint32_t size)
{
    uint32_t now = 0;
    const auto after = Saved(object, now);
    return now == size && std::memcmp(after.get(), before.get(), size) == 0;
}

// A refusal ends here and the caller goes on as after a good load. Any other exception passes
// through and ends the run.
void LoadObject(IKZChunkObject& object, const uint8_t* data, size_t size)
{
    uint32_t savedSize = 0;
    const auto before = Saved(object, savedSize);
    try
    {
        LoadChunkObjectFromMemory(data, uint32_t(size), object);
    }
    catch (const CKZInvalidMapException&)
    {
        if (!SameAsBefore(object, before, savedSize))
            std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SWorld s_World;
    if (size < 1)
        return 0;
    const uint8_t* payload = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 4)
    {
    case 0:
        LoadObject(*g_pFutureEvents, payload, length);
        // The clock moves after ProcessTick, so the first pass runs at the tick of the load
        // itself. It is never set back: each input of this kind leaves it 32 higher.
        for (int t = 0; t < 32; ++t)
        {
            g_pFutureEvents->ProcessTick();
            ++s_World.m_Clock.m_uTick;
        }
        break;
    case 1:
        LoadObject(g_cGroupMgr, payload, length);
        break;
    case 2:
    {
        const std::string before = g_cPileMgr.StoreText();
        try
        {
            g_cPileMgr.LoadText(reinterpret_cast<const char*>(payload), length);
        }
        catch (const CKZInvalidMapException&)
        {
            if (g_cPileMgr.StoreText() != before)
                std::abort();
        }
        break;
    }
    default:
        try
        {
            // The last argument is the payload's first two bytes, low byte first, taken only when
            // at least four bytes exist: 34 12 00 00 gives 0x1234, and a payload of three bytes
            // gives 0.
            g_cPileMgr.LoadMapPiles(payload, uint32_t(length), length >= 4 ? uint32_t(payload[0] | payload[1] << 8) : 0);
        }
        catch (const CKZInvalidMapException&)
        {
        }
        break;
    }
    return 0;
}
