// The world objects under load: the nearest-pile search over one sector
// list of 1,000 to 20,000 piles (items are piles walked), and one tick of
// the future events with 1,000 to 16,000 events pending, spread over all
// buckets and mostly not yet due (items are events pending).

#include <benchmark/benchmark.h>

#include <memory>

#include "WorldCore/EntityGrid.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
struct SWorld
{
    SWorld()
    {
        const CMapSource map = CMapSource::Parse("size 256\nfill ground 16\n");
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::Create(SWorldMap::FromChunks(256, land.data(), land.size(), objects.data(), objects.size()).WithData(WORLD_DATA_NONE),
                           &m_Clock);
        m_pMgr = g_pMapObjectMgr;
    }
    ~SWorld() { CGameWorld::Destroy(); }
    CGameInfoRecord m_Clock;
    CMapObjectMgr* m_pMgr = nullptr;
};

void BM_FindNearestPile(benchmark::State& state)
{
    SWorld world;
    const int count = int(state.range(0));
    // One list of storage piles on a 256 by 256 map, linked as a sector links them.
    int head = 0;
    for (int i = 0; i < count; ++i)
    {
        const int id = g_cPileMgr.CreatePile(i % 256, (i / 256) * 3 % 256, 22, 1 + i % 8, PileKind::STORAGE, 0, 0, 0, 0);
        PileMgr::GetPile(id)->SetPileLinks(0, head);
        head = id;
    }
    int x = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(g_cPileMgr.FindNearestPile(head, x, 128));
        x = (x + 37) % 256;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FindNearestPile)->Arg(1000)->Arg(5000)->Arg(20000);

void BM_FutureEventsTick(benchmark::State& state)
{
    SWorld world;
    CreateFutureEvents();
    const int count = int(state.range(0));
    // Handler 1 without an entity does nothing when it runs; the delays
    // reach far beyond one round of the buckets so most events stay.
    for (int i = 0; i < count; ++i)
        g_pFutureEvents->PostEvent(1, 1 + (i * 7919) % 4000, 0, 0, 0);
    for (auto _ : state)
    {
        g_pFutureEvents->ProcessTick();
        ++world.m_Clock.m_uTick;
        state.PauseTiming();
        while (g_pFutureEvents->GetPendingCount() < count &&
               g_pFutureEvents->PostEvent(1, 4000, 0, 0, 0))
        {
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    DestroyFutureEvents();
}
BENCHMARK(BM_FutureEventsTick)->Arg(1000)->Arg(4000)->Arg(16000);
}  // namespace
