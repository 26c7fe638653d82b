/*
 * Tests the object manager: its table of entities by id, the ring of 32 buckets that wakes them,
 * the delayed deletion of killed ones and the sync value computed each tick. Probe entities
 * register themselves in the global manager when constructed and write their id to m_WakeLog when
 * woken. A tick handles the current bucket and then moves on, so a delay of n set between ticks
 * takes effect in update n + 1. Many tick counts below are one higher than the delay for that
 * reason.
 */
#include "EntityTestFixture.h"

#include <algorithm>

#include "Units/Settler/Settler.h"

namespace
{
using MapObjectMgrTest = EntityTestFixture;

// How often the id waits in the update ring, over all buckets.
int CountInRing(const CMapObjectMgr& mgr, int id)
{
    // Counts instead of stopping at the first hit, so an id queued twice is noticed.
    int n = 0;
    for (int b = 0; b < CMapObjectMgr::RING_SIZE; ++b)
        n += int(std::count(mgr.GetUpdateBucket(b).begin(), mgr.GetUpdateBucket(b).end(), uint16_t(id)));
    return n;
}

TEST_F(MapObjectMgrTest, FreshManagerHoldsSixPlaceholders)
{
    for (int id = 1; id <= 6; ++id)
    {
        const IEntity* e = m_pMgr->GetEntity(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_NE(dynamic_cast<const CSettler*>(e), nullptr);
        EXPECT_EQ(e->GetKind(), 0);
        EXPECT_EQ(e->GetType(), 62);
        EXPECT_EQ(e->GetSerial(), id);
    }
    // Id 0 stands for no entity.
    EXPECT_EQ(m_pMgr->GetEntity(0), nullptr);
    EXPECT_EQ(m_pMgr->GetSerialCounter(), 7);
    EXPECT_EQ(m_pMgr->GetUpperMark(), 6);
    EXPECT_EQ(m_pMgr->GetHighestMark(), 6);
    EXPECT_EQ(m_pMgr->GetSyncValue(), 1u);
    EXPECT_EQ(m_pMgr->GetCurrentBucket(), 0);
    EXPECT_EQ(m_pMgr->GetFreeEntityId(), 7);
}

TEST_F(MapObjectMgrTest, FreeIdsMarksAndSerials)
{
    CProbeEntity* a = NewProbe();
    CProbeEntity* b = NewProbe();
    CProbeEntity* c = NewProbe();
    EXPECT_EQ(a->GetId(), 7);
    EXPECT_EQ(c->GetId(), 9);
    EXPECT_EQ(c->GetSerial(), 9);
    // A gap in the middle: the upper mark need not move, but the freed id is the next one handed
    // out.
    m_pMgr->DeleteEntity(8);
    EXPECT_EQ(m_pMgr->GetEntity(8), nullptr);
    EXPECT_EQ(m_pMgr->GetFreeEntityId(), 8);
    m_pMgr->DeleteEntity(9);
    EXPECT_EQ(m_pMgr->GetUpperMark(), 7);  // lowered past the empty slots
    // The highest mark stays, unlike the upper mark.
    EXPECT_EQ(m_pMgr->GetHighestMark(), 9);
    // The three probes used the serials 7 to 9, so renewing takes 10 from the same counter.
    m_pMgr->RenewEntitySerial(7);
    EXPECT_EQ(a->GetSerial(), 10);
    (void)b;
}

TEST_F(MapObjectMgrTest, FullTableIsReportedAndNeverIndexedWithMinusOne)
{
    // The constructor enters the entity in the table, which owns it from then on, so the loop
    // keeps no pointer. It ends when the search reports -1.
    for (int id = m_pMgr->GetFreeEntityId(); id != -1; id = m_pMgr->GetFreeEntityId())
        new CProbeEntity(id);
    EXPECT_EQ(m_pMgr->GetFreeIdHint(), 65535);
    EXPECT_EQ(m_pMgr->GetUpperMark(), 65534);
    EXPECT_EQ(m_pMgr->GetFreeEntityId(), -1);
    const int serialBefore = m_pMgr->GetSerialCounter();
    // The constructor throws, so no probe comes to exist, and a refused id must not use up a
    // serial.
    EXPECT_THROW(CProbeEntity probe(-1), CEntityIdError);
    EXPECT_THROW(CProbeEntity probe(65535), CEntityIdError);
    EXPECT_THROW(CProbeEntity probe(500), CEntityIdError);  // taken by another entity
    EXPECT_EQ(m_pMgr->GetSerialCounter(), serialBefore);
    EXPECT_EQ(m_pMgr->GetEntity(65535), nullptr);
    // The failed attempt on a taken id leaves the entity that holds it in place.
    EXPECT_EQ(m_pMgr->GetEntity(500)->GetId(), 500);

    // Deleting one id makes it the next free one again.
    m_pMgr->DeleteEntity(40000);
    EXPECT_EQ(m_pMgr->GetFreeEntityId(), 40000);
}

TEST_F(MapObjectMgrTest, DelaysAreClampedToOneToThirtyOne)
{
    struct SCase { int delay; int bucket; };
    // The current bucket is 0, so the bucket equals the clamped delay. Unclamped, 32 would come
    // round to bucket 0 itself.
    const SCase cases[] = {{0, 1}, {-5, 1}, {1, 1}, {17, 17}, {31, 31}, {32, 31}, {40, 31}};
    CProbeEntity* e = NewProbe();
    for (const SCase& c : cases)
    {
        // The same probe is scheduled again without being taken out first; the count of 1 shows
        // that it moves and is not queued twice.
        e->ScheduleUpdate(c.delay);
        EXPECT_EQ(e->GetRingBucket(), c.bucket) << c.delay;
        EXPECT_EQ(CountInRing(*m_pMgr, e->GetId()), 1) << c.delay;
        EXPECT_TRUE(e->HasStateFlags(EntityFlag::SCHEDULED));
    }
    e->Unschedule();
    EXPECT_EQ(e->GetRingBucket(), -1);
    EXPECT_EQ(CountInRing(*m_pMgr, e->GetId()), 0);
    EXPECT_FALSE(e->HasStateFlags(EntityFlag::SCHEDULED));
}

TEST_F(MapObjectMgrTest, LastScheduledInABucketWakesFirst)
{
    CProbeEntity* first = NewProbe();
    CProbeEntity* second = NewProbe();
    CProbeEntity* third = NewProbe();
    for (CProbeEntity* e : {first, second, third})
        e->ScheduleUpdate(3);
    // These updates handle buckets 0 to 2; the fourth reaches bucket 3.
    Ticks(3);
    EXPECT_TRUE(m_WakeLog.empty());
    Ticks(1);
    EXPECT_EQ(m_WakeLog, (std::vector<int>{third->GetId(), second->GetId(), first->GetId()}));
    // Waking clears the flag unless the entity schedules itself again.
    EXPECT_FALSE(first->HasStateFlags(EntityFlag::SCHEDULED));
}

TEST_F(MapObjectMgrTest, SelfReschedulingEntityWakesOncePerTick)
{
    CProbeEntity* e = NewProbe(1);
    e->ScheduleUpdate(1);
    Ticks(40);  // around the ring and beyond
    // The first of the 40 updates handles bucket 0, where nothing waits yet.
    EXPECT_EQ(m_WakeLog.size(), 39u);
    EXPECT_EQ(CountInRing(*m_pMgr, e->GetId()), 1);
}

TEST_F(MapObjectMgrTest, ReschedulingAnEntityStillWaitingInTheCurrentBucketQueuesItOnce)
{
    // Both wait in bucket 1; the waker was scheduled last, so it wakes first
    // and moves the sleeper 5 ticks on before the ring reaches it.
    CProbeEntity* sleeper = NewProbe();
    CProbeEntity* waker = NewProbe();
    waker->m_pWakeOther = sleeper;
    waker->m_iOtherDelay = 5;
    sleeper->ScheduleUpdate(1);
    waker->ScheduleUpdate(1);
    // Handles buckets 0 and 1. The sleeper was in bucket 1 when its turn began, yet must not wake
    // there.
    Ticks(2);
    EXPECT_EQ(m_WakeLog, std::vector<int>{waker->GetId()});
    EXPECT_EQ(CountInRing(*m_pMgr, sleeper->GetId()), 1);
    // Bucket 1 plus a delay of 5.
    EXPECT_EQ(sleeper->GetRingBucket(), 6);
    Ticks(10);
    EXPECT_EQ(m_WakeLog, (std::vector<int>{waker->GetId(), sleeper->GetId()}));
}

TEST_F(MapObjectMgrTest, KillIsDoneOnceAndDeletionFollowsThirtyOneTicksLater)
{
    CProbeEntity* e = NewProbe();
    const int id = e->GetId();
    e->SetStateFlags(EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE);
    Ticks(5);
    // The current bucket is 5, so the deletion waits in bucket (5 + 31) % 32 = 4, the last one the
    // ring comes to. The second kill must neither call the entity again nor queue another
    // deletion.
    m_pMgr->KillEntity(id, 0);
    m_pMgr->KillEntity(id, 0);
    EXPECT_EQ(e->m_iKilledCalls, 1);
    EXPECT_TRUE(e->IsKilled());
    EXPECT_TRUE(e->HasStateFlags(EntityFlag::KILLED));
    EXPECT_FALSE(e->HasStateFlags(EntityFlag::TARGETABLE | EntityFlag::COMMANDABLE));
    // The kill belongs to the tick whose ring update comes next (commands
    // run before the ring); the deletion comes in the ring update 31 ticks on.
    Ticks(1 + 30);
    ASSERT_EQ(m_pMgr->GetEntity(id), e);
    Ticks(1);
    // From here on the test uses the id alone, as the entity is gone.
    EXPECT_EQ(m_pMgr->GetEntity(id), nullptr);
    EXPECT_EQ(m_pMgr->GetFreeEntityId(), id);
}

TEST_F(MapObjectMgrTest, DamageKillsAtHealthAndReportsTheAttacker)
{
    CRecordingEntityServices services;
    CProbeEntity* e = NewProbe();
    e->SetType(29);
    e->SetHealth(10);
    // Leaves 1 of 10 health. Zero and negative damage then change nothing, so damage can't heal,
    // and the last point kills.
    e->DamageBy(9, 3);
    EXPECT_EQ(e->GetHealth(), 1);
    EXPECT_FALSE(e->IsKilled());
    e->Damage(0);
    e->Damage(-4);
    EXPECT_EQ(e->GetHealth(), 1);
    e->DamageBy(1, 3);
    EXPECT_TRUE(e->IsKilled());
    // The attacker is global only for the length of the call; left set, it would be credited with
    // later kills.
    EXPECT_EQ(g_iCurrentAttacker, 0);
    // The attacker counts a kill, the owner (player 0 here) a loss.
    using C = CRecordingEntityServices::SCount;
    EXPECT_EQ(services.m_Counts, (std::vector<C>{{'S', 'K', 3, 29}, {'S', 'L', 0, 29}}));
}

TEST_F(MapObjectMgrTest, DeletedEntityLeavesNothingThatWakesALaterOwnerOfItsId)
{
    CProbeEntity* doomed = NewProbe();
    const int id = doomed->GetId();
    m_pMgr->KillEntity(id, 0);
    Ticks(31);
    // Someone schedules the killed entity past its deletion.
    doomed->ScheduleUpdate(10);
    Ticks(1);
    ASSERT_EQ(m_pMgr->GetEntity(id), nullptr);
    EXPECT_EQ(CountInRing(*m_pMgr, id), 0);

    CProbeEntity* heir = NewProbe();
    ASSERT_EQ(heir->GetId(), id);
    m_WakeLog.clear();
    // A full turn, which passes bucket 9 and would wake the heir if the old entry were still
    // there.
    Ticks(32);
    EXPECT_TRUE(m_WakeLog.empty());
}

TEST_F(MapObjectMgrTest, KilledEntityDeletedEarlyLeavesNoPendingDeletion)
{
    CProbeEntity* doomed = NewProbe();
    const int id = doomed->GetId();
    m_pMgr->KillEntity(id, 0);
    // Deletes at once, ahead of the deletion that the kill has queued under the same id.
    m_pMgr->DeleteEntity(id);
    CProbeEntity* heir = NewProbe();
    ASSERT_EQ(heir->GetId(), id);
    // Long enough for the queued deletion to come due in update 32; it would hit the heir.
    Ticks(40);
    EXPECT_EQ(m_pMgr->GetEntity(id), heir);
}

// The sync value folds, per tick, the ids of the current bucket as 16-bit
// little-endian values and then the 32 bucket sizes as 32-bit values.
uint32_t ReferenceAdler(const std::vector<uint8_t>& bytes, uint32_t start)
{
    // Adler-32 with a start value: the low half is the running sum, the high half the sum of those
    // sums. This plain version checks the manager's own.
    uint32_t a = start & 0xFFFF;
    uint32_t b = start >> 16;
    for (uint8_t byte : bytes)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Must be called before LogicUpdate, which empties the current bucket and moves on.
uint32_t ExpectedFold(const CMapObjectMgr& mgr, uint32_t start)
{
    std::vector<uint8_t> ids;
    for (uint16_t id : mgr.GetUpdateBucket(mgr.GetCurrentBucket()))
    {
        // Low byte first: id 300 gives 44 and then 1.
        ids.push_back(uint8_t(id));
        ids.push_back(uint8_t(id >> 8));
    }
    std::vector<uint8_t> sizes;
    for (int b = 0; b < CMapObjectMgr::RING_SIZE; ++b)
        for (int k = 0; k < 4; ++k)
            sizes.push_back(uint8_t(mgr.GetUpdateBucket(b).size() >> (8 * k)));
    return ReferenceAdler(sizes, ReferenceAdler(ids, start));
}

TEST_F(MapObjectMgrTest, SyncValueOfAnEmptyTickFoldsOnlyTheBucketSizes)
{
    Ticks(1);
    // 128 zero bytes from 1: a stays 1, b grows by 1 per byte.
    EXPECT_EQ(m_pMgr->GetSyncValue(), 0x00800001u);
}

TEST_F(MapObjectMgrTest, SyncValueTickByTickWithScheduledEntities)
{
    const int delays[] = {1, 2, 3, 5, 7, 31};
    for (int d : delays)
        NewProbe(d)->ScheduleUpdate(d);
    for (int tick = 0; tick < 70; ++tick)
    {
        // Starts from the manager's real value each tick, so a failure names the first tick that
        // went wrong.
        const uint32_t expected = ExpectedFold(*m_pMgr, m_pMgr->GetSyncValue());
        m_pMgr->LogicUpdate();
        ASSERT_EQ(m_pMgr->GetSyncValue(), expected) << "tick " << tick;
    }
}

TEST_F(MapObjectMgrTest, SyncValueFoldsABucketOfMoreThanOneBatchWhole)
{
    // 2100 ids in one bucket: more than two of the manager's fold batches.
    for (int i = 0; i < 2100; ++i)
        NewProbe()->ScheduleUpdate(1);
    // Gets past the empty bucket 0; the next update handles the bucket with the 2100 ids.
    Ticks(1);
    const uint32_t expected = ExpectedFold(*m_pMgr, m_pMgr->GetSyncValue());
    m_pMgr->LogicUpdate();
    EXPECT_EQ(m_pMgr->GetSyncValue(), expected);
    EXPECT_EQ(m_WakeLog.size(), 2100u);
}

TEST_F(MapObjectMgrTest, SameRunGivesTheSameSyncValuesAndDraws)
{
    // Reads m_pMgr through this, so the second call uses the manager that ResetWorld leaves
    // behind.
    auto run = [this]() {
        std::vector<uint32_t> trace;
        for (int i = 0; i < 20; ++i)
            NewProbe(1 + int(GameRandomDraw() % 31))->ScheduleUpdate(1 + int(GameRandomDraw() % 31));
        for (int tick = 0; tick < 100; ++tick)
        {
            m_pMgr->LogicUpdate();
            trace.push_back(m_pMgr->GetSyncValue());
        }
        return trace;
    };
    const std::vector<uint32_t> first = run();
    // Has to bring back the random state along with the world, since the delays are drawn from it.
    ResetWorld();
    EXPECT_EQ(run(), first);
}
}  // namespace

namespace
{
TEST_F(MapObjectMgrTest, DrawCallbackAnswersByIdAndNothingForAFreeId)
{
    CProbeEntity* e = NewProbe();
    EXPECT_EQ(GetEntityDrawInfoById(e->GetId(), 0), e->GetDrawInfo());
    EXPECT_EQ(GetEntityDrawInfoById(e->GetId() + 1, 0), nullptr);
    // An id beyond the table must give nothing, not an access past its end.
    EXPECT_EQ(GetEntityDrawInfoById(70000, 0), nullptr);
    // A placeholder draws as an invisible kind-0 object.
    const SGfxObjectInfo* placeholder = GetEntityDrawInfoById(1, 0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->m_byKind, 0);
    EXPECT_EQ(placeholder->m_byHighlight, 0);
}
}  // namespace
