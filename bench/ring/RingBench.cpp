// One tick of the scheduling ring with many entities that do nothing but
// schedule themselves again, and refiling entities in the position grid
// under the same load. Items processed are wake-ups (or refilings), so the
// reported rate is the cost per wake-up and should stay flat as the count
// grows; beside the ring, a plain loop reading each object once in the
// order the ring wakes them shows the floor. The ring runs over entities
// made with plain new and over entities taken from a block pool, as
// settlers and piles are.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BaseLib/BlockPool.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "logic/GameWorld.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
class CTickingEntity : public IMovingEntity
{
public:
    CTickingEntity(int id, int delay) : IMovingEntity(id), m_iDelay(delay) { m_byKind = EntityKind::SETTLER; }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void LogicUpdate() override { ScheduleUpdate(m_iDelay); }

private:
    int m_iDelay;
};

// The same entity from a block pool of 32 blocks a chunk, the settlers' and
// piles' allocation.
class CPooledTickingEntity : public CTickingEntity
{
public:
    using CTickingEntity::CTickingEntity;
    static void* operator new(size_t size) { return s_Pool.CBlockPool::Alloc(size); }
    static void operator delete(void* block) { s_Pool.Free(block); }

private:
    static TBlockPool<CTickingEntity, 32> s_Pool;
};
TBlockPool<CTickingEntity, 32> CPooledTickingEntity::s_Pool;

enum EAlloc { PLAIN_NEW, BLOCK_POOL };

// A running game with count entities scheduled with the given delay.
struct SWorld
{
    SWorld(int count, int delay, int alloc = PLAIN_NEW)
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE), &m_Clock);
        m_pMgr = g_pMapObjectMgr;
        for (int i = 0; i < count; ++i)
        {
            const int id = m_pMgr->GetFreeEntityId();
            CTickingEntity* e =
                alloc == BLOCK_POOL ? new CPooledTickingEntity(id, delay) : new CTickingEntity(id, delay);
            e->ScheduleUpdate(1 + i % delay);
            m_Entities.push_back(e);
        }
    }
    ~SWorld()
    {
        CGameWorld::Destroy();
    }

    CGameInfoRecord m_Clock;
    CMapObjectMgr* m_pMgr = nullptr;
    std::vector<CTickingEntity*> m_Entities;
};

void Counts(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"count", "pool"});
    for (int alloc : {PLAIN_NEW, BLOCK_POOL})
        for (int count : {10000, 30000, 60000})
            b->Args({count, alloc});
    b->Unit(benchmark::kMicrosecond);
}

// Every entity wakes every tick.
void BM_RingTickEveryEntity(benchmark::State& state)
{
    SWorld world(int(state.range(0)), 1, int(state.range(1)));
    for (auto _ : state)
        world.m_pMgr->LogicUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RingTickEveryEntity)->Apply(Counts);

// Entities spread over the whole ring, each waking every 31 ticks: a
// tick wakes one bucket's share; measured over a full turn of the ring.
void BM_RingTurnSpreadOverBuckets(benchmark::State& state)
{
    SWorld world(int(state.range(0)), CMapObjectMgr::MAX_DELAY, int(state.range(1)));
    for (auto _ : state)
        for (int t = 0; t < CMapObjectMgr::MAX_DELAY; ++t)
            world.m_pMgr->LogicUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RingTurnSpreadOverBuckets)->Apply(Counts);

// The floor of the turn above: a plain loop that reads one line of each
// object (its state flags) in the order the ring wakes them.
void BM_TouchObjectsInWakeOrder(benchmark::State& state)
{
    SWorld world(int(state.range(0)), CMapObjectMgr::MAX_DELAY, int(state.range(1)));
    std::vector<const IEntity*> order;
    for (int t = 0; t < CMapObjectMgr::RING_SIZE; ++t)
        for (const uint16_t id :
             world.m_pMgr->GetUpdateBucket((world.m_pMgr->GetCurrentBucket() + t) % CMapObjectMgr::RING_SIZE))
            order.push_back(world.m_pMgr->GetEntity(id));
    for (auto _ : state)
    {
        uint32_t flags = 0;
        for (const IEntity* entity : order)
            flags |= entity->GetStateFlags();
        benchmark::DoNotOptimize(flags);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(order.size()));
}
BENCHMARK(BM_TouchObjectsInWakeOrder)->Apply(Counts);

// Every entity takes one step and is refiled: a step east, and back west
// on the next pass, so a sixteenth of the steps cross a block border.
void BM_UpdateEntityGridPos(benchmark::State& state)
{
    const int count = int(state.range(0));
    SWorld world(count, 1);
    for (int i = 0; i < count; ++i)
    {
        CTickingEntity* e = world.m_Entities[size_t(i)];
        e->SetPosition(int32_t(PackMapPos((i * 7) % 1000, (i * 13) % 1000)));
        e->SetStateFlags(2);  // military, so the influence counters are kept too
        e->SetType(30);
        e->SetPlayerAndRace(1 + i % 8, 0);
        UpdateEntityGridPos(e);
    }
    int step = 1;
    for (auto _ : state)
    {
        for (CTickingEntity* e : world.m_Entities)
        {
            e->SetPosition(e->GetPosition() + step);
            UpdateEntityGridPos(e);
        }
        step = -step;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateEntityGridPos)->Arg(10000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMicrosecond);
}  // namespace
