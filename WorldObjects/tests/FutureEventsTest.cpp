/*
 * Tests the queue of delayed events: PostEvent files an event under its due tick, and ProcessTick
 * runs what is due in the bucket of the current tick. There are 32 buckets, chosen by the due tick
 * modulo 32, and each is a doubly linked list inside one array of 24-byte records, with the bucket
 * heads in records 2 to 33 and the events from record 34 on. The fixture moves the clock by hand
 * and publishes recording services, so a test posts events, runs a range of ticks and compares the
 * recorded calls. The last tests save the array as a chunk, damage it and load it again.
 */
#include "WorldObjectsFixture.h"

#include <cstring>

#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LittleEndian.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/ISettlerMgrService.h"
#include "WorldCore/IVehicleService.h"

namespace
{
class CRecordingMagic : public IMagicService
{
public:
    // The tick is recorded in front of the arguments, so a test can check when an event ran as
    // well as what it passed on.
    void ExecuteSpellEffect(int id, int a, int b) override { m_Runs.push_back({int(g_pGameInfoRecord->m_uTick), id, a, b}); }
    int GetCurrentManaAmount(int) override { return m_iMana; }
    int GetSpellCost(int, int spell) override { return 10 + spell; }
    int GetCastableSpellCount(int, int spell) override { return spell; }
    bool CastSpell(int, int, int, int, uint32_t, int) override { return false; }
    int GetSpellRange(int, int) override { return 0; }
    bool SpendManaForWarMachineShot(int) override { return false; }
    void AddManaForDonation(int) override {}
    void AddManaForBigTemple(int) override {}
    bool TrySpendMana(int, int) override { return false; }
    std::vector<std::vector<int>> m_Runs;
    int m_iMana = 0;
};

// One object serves both the vehicle and the settler slot and writes to one list, so the order of
// calls across the two services can be compared. The first number of an entry tells the call: 1
// for Fire, 3 for KillSettler, 4 for CreateSettler, 5 for NotifyForeignTerritory.
class CRecordingOthers : public CNullVehicleService, public ISettlerMgrService
{
public:
    void Fire(int v, int t, int p) override { m_Calls.push_back({1, v, t, p}); }
    void KillSettler(int id) override { m_Calls.push_back({3, id}); }
    int CreateSettler(int type, int player, int x, int y, int creator) override
    {
        m_Calls.push_back({4, type, player, x, y, creator});
        // A fixed id that a test can look for in the calls that follow the creation.
        return 900;
    }
    void NotifyForeignTerritory(int id) override { m_Calls.push_back({5, id}); }
    std::vector<std::vector<int>> m_Calls;
};

class CUnit : public IMovingEntity
{
public:
    CUnit(int id, uint8_t kind) : IMovingEntity(id) { m_byKind = kind; }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return &m_Draw; }
    void LogicUpdate() override {}
    // Damage adds up, so a hit that lands twice or on the wrong unit shows in the sum.
    void Damage(int amount) override { m_iDamage += amount; }
    int m_iDamage = 0;

private:
    SGfxObjectInfo m_Draw;
};

class FutureEventsTest : public WorldObjectsFixture
{
protected:
    CFutureEvents& Events() { return *g_pFutureEvents; }
    void At(uint32_t tick) { m_pClock->m_uTick = tick; }
    // Both ends are included. Each call of ProcessTick looks at one bucket, so the ticks must go
    // up one by one; a skipped tick would leave its bucket waiting for another 32 ticks.
    void RunTicks(uint32_t from, uint32_t to)
    {
        for (uint32_t t = from; t <= to; ++t)
        {
            At(t);
            Events().ProcessTick();
        }
    }
    // The tests don't delete the unit through this pointer; where one has to go, it is removed by
    // its id through m_pMgr->DeleteEntity.
    CUnit* NewUnit(uint8_t kind) { return new CUnit(m_pMgr->GetFreeEntityId(), kind); }

    std::vector<uint8_t> Saved()
    {
        uint32_t size = 0;
        auto buffer = SaveChunkObjectToMemory(Events(), size);
        return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
    }

    // The recorders stand before the slots that point to them, so they are still alive when the
    // slots are released.
    CRecordingMagic m_Magic;
    CRecordingOthers m_Others;
    TScopedService<IMagicService> m_MagicSlot{&m_Magic};
    TScopedService<IVehicleService> m_VehicleSlot{&m_Others};
    TScopedService<ISettlerMgrService> m_SettlerSlot{&m_Others};
};
}  // namespace

TEST_F(FutureEventsTest, EventsRunWhenTheirTickHasCome)
{
    At(10);
    // The arguments are the handler, the delay in ticks, the entity id and two values for the
    // handler. Handler 3 passes the last three on to ExecuteSpellEffect.
    ASSERT_TRUE(Events().PostEvent(3, 1, 0, 1, 0));
    // Due in tick 50, which is bucket 50 % 32 = 18. The visit in tick 18 finds the event too early
    // and must leave it in place.
    ASSERT_TRUE(Events().PostEvent(3, 40, 0, 40, 0));
    ASSERT_TRUE(Events().PostEvent(3, -7, 0, -7, 0));
    RunTicks(10, 60);
    ASSERT_EQ(m_Magic.m_Runs.size(), 3u);
    EXPECT_EQ(m_Magic.m_Runs[0], (std::vector<int>{11, 0, 1, 0}));
    // Due in tick 3, already past: its bucket comes round in tick 35.
    EXPECT_EQ(m_Magic.m_Runs[1], (std::vector<int>{35, 0, -7, 0}));
    EXPECT_EQ(m_Magic.m_Runs[2], (std::vector<int>{50, 0, 40, 0}));
    EXPECT_EQ(Events().GetPendingCount(), 0);
}

// A due tick below zero must still give a bucket from 0 to 31. The plain signed remainder of -5 by
// 32 is -5, and counted from the first head in record 2 that would point before the array.
TEST_F(FutureEventsTest, ADelayBeforeTickZeroStaysInTheBuckets)
{
    At(2);
    ASSERT_TRUE(Events().PostEvent(3, -7, 0, 5, 0));
    // Due in tick -5: bucket 27, which comes round in tick 27.
    EXPECT_EQ(Events().GetRecord(CFutureEvents::FIRST_BUCKET_HEAD + 27).m_wNext, CFutureEvents::FIRST_EVENT);
    RunTicks(2, 40);
    ASSERT_EQ(m_Magic.m_Runs.size(), 1u);
    EXPECT_EQ(m_Magic.m_Runs[0], (std::vector<int>{27, 0, 5, 0}));
}

TEST_F(FutureEventsTest, EveryEventOfABucketRunsInOneTick)
{
    At(0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Events().PostEvent(3, 5, 0, i, 0));
    ASSERT_TRUE(Events().PostEvent(3, 37, 0, 99, 0));  // same bucket, not due
    // Only tick 5 is processed. The event with delay 37 shares bucket 37 % 32 = 5 but is due 32
    // ticks later, so it is the one still pending.
    RunTicks(5, 5);
    EXPECT_EQ(m_Magic.m_Runs.size(), 3u);
    EXPECT_EQ(Events().GetPendingCount(), 1);
}

TEST_F(FutureEventsTest, ThePoolHoldsSixteenThousandThreeHundredFiftyEvents)
{
    // Handlers run from 1 to 9; the numbers on either side are refused and use up no record, since
    // the full count still fits afterwards.
    EXPECT_FALSE(Events().PostEvent(0, 1, 0, 0, 0));
    EXPECT_FALSE(Events().PostEvent(10, 1, 0, 0, 0));
    for (int i = 0; i < CFutureEvents::EVENT_COUNT; ++i)
        ASSERT_TRUE(Events().PostEvent(1 + i % 9, i, 0, 0, 0)) << i;
    EXPECT_FALSE(Events().PostEvent(3, 1, 0, 0, 0));
    EXPECT_EQ(Events().GetPendingCount(), 16350);
}

TEST_F(FutureEventsTest, AnEventOfAReplacedEntityIsDropped)
{
    At(0);
    CUnit* unit = NewUnit(EntityKind::SETTLER);
    unit->SetStateFlags(EntityFlag::TARGETABLE);
    const int id = unit->GetId();
    // Handler 2 damages the entity by the first value. The two amounts differ, so the sum of 30
    // after tick 5 shows that just the first event has run.
    ASSERT_TRUE(Events().PostEvent(2, 5, id, 30, 1));
    ASSERT_TRUE(Events().PostEvent(2, 6, id, 20, 1));
    RunTicks(1, 5);
    EXPECT_EQ(unit->m_iDamage, 30);
    m_pMgr->DeleteEntity(id);
    CUnit* other = NewUnit(EntityKind::SETTLER);
    other->SetStateFlags(EntityFlag::TARGETABLE);
    // The new unit has taken over the old id, so an event matched by id alone would hit it. The
    // event has to notice that the entity behind the id is another one, and it still leaves the
    // queue.
    ASSERT_EQ(other->GetId(), id);
    RunTicks(6, 6);
    EXPECT_EQ(other->m_iDamage, 0);
    EXPECT_EQ(Events().GetPendingCount(), 0);
}

TEST_F(FutureEventsTest, HandlersReachTheirServicesOnlyForTheRightEntities)
{
    At(0);
    CUnit* building = NewUnit(EntityKind::BUILDING);
    CUnit* settler = NewUnit(EntityKind::SETTLER);
    CUnit* cart = NewUnit(EntityKind::VEHICLE);
    cart->SetStateFlags(EntityFlag::COMMANDABLE);
    CUnit* idle = NewUnit(EntityKind::SHIP);
    Events().PostEvent(5, 1, building->GetId(), 0, 0);
    // Handler 5 crushes a building; for a settler it must do nothing, so one call is expected from
    // the two events.
    Events().PostEvent(5, 1, settler->GetId(), 0, 0);
    Events().PostEvent(6, 1, cart->GetId(), 7, 0x50004);
    // The ship differs from the cart in its kind and in lacking COMMANDABLE, and no shot may come
    // from it.
    Events().PostEvent(6, 1, idle->GetId(), 7, 0x50004);
    RunTicks(1, 1);
    const std::vector<std::vector<int>> expected = {{1, cart->GetId(), 7, 0x50004}};
    EXPECT_EQ(m_Others.m_Calls, expected);
    EXPECT_EQ(m_Buildings.m_Calls, (std::vector<std::string>{"crush " + std::to_string(building->GetId())}));
}

TEST_F(FutureEventsTest, ASettlerBecomesAForeignCarrier)
{
    At(0);
    CUnit* settler = NewUnit(EntityKind::SETTLER);
    // Positions are packed with x in the low and y in the high 16 bits, so this is the point (10,
    // 10).
    settler->SetPosition(10 | 10 << 16);  // Viking land
    settler->SetStateFlags(EntityFlag::VISIBLE);
    Events().PostEvent(9, 1, settler->GetId(), ROMAN, 0);
    RunTicks(1, 1);
    // The settler is removed first, then a settler of type 1 is created for the new player at the
    // same point, and the id returned by that creation, 900, is the one reported as standing on
    // foreign territory.
    const std::vector<std::vector<int>> expected = {{3, settler->GetId()}, {4, 1, ROMAN, 10, 10, 0}, {5, 900}};
    EXPECT_EQ(m_Others.m_Calls, expected);
    EXPECT_FALSE(settler->HasStateFlags(EntityFlag::VISIBLE));
}

TEST_F(FutureEventsTest, ASlavedSettlerNeedsItsSerialAndItsCell)
{
    At(0);
    CUnit* settler = NewUnit(EntityKind::SETTLER);
    settler->SetStateFlags(EntityFlag::VISIBLE);
    settler->PlaceOnMap(20 | 30 << 16);
    const int id = settler->GetId();
    // Handler 8 gets no entity id of its own: the first value packs the settler's id in the low
    // and the new player in the high 16 bits, and the second value is the serial. A serial that is
    // off by one must leave the settler alone, so the event of tick 2 still finds it.
    Events().PostEvent(8, 1, 0, id | ROMAN << 16, settler->GetSerial() + 1);
    Events().PostEvent(8, 2, 0, id | ROMAN << 16, settler->GetSerial());
    RunTicks(1, 2);
    const std::vector<std::vector<int>> expected = {{3, id}, {4, 55, ROMAN, 20, 30, 2}};
    EXPECT_EQ(m_Others.m_Calls, expected);
}

TEST_F(FutureEventsTest, LandConversionRaisesLevelsOutward)
{
    BuildWorld("size 64\nfill ground 128\nrect ground 40 0 63 63 16\n");
    At(0);
    // Handler 4 converts the ground at the packed point. The second value gives the range of
    // rings, and 0 converts the point alone.
    Events().PostEvent(4, 1, 0, 20 | 20 << 16, 0);
    Events().PostEvent(4, 1, 0, 41 | 20 << 16, 0);
    Events().PostEvent(4, 1, 0, 1 | 1 << 16, 0);  // closer than 3 cells to the edge
    RunTicks(1, 1);
    auto ground = [](int x, int y) { return int(g_WorldManager.GetGroundType(g_WorldManager.GetCellIndex(x, y))); };
    EXPECT_EQ(ground(20, 20), 32);
    EXPECT_EQ(ground(21, 20), 35);
    // The neighbours of a cell include (-1, -1) and (+1, +1) but not (+1, -1), which is why (19,
    // 19) gets the level of the first ring and (21, 19) that of the second.
    EXPECT_EQ(ground(19, 19), 35);
    EXPECT_EQ(ground(22, 20), 129);
    EXPECT_EQ(ground(21, 19), 129);  // distance 2 through two steps
    EXPECT_EQ(ground(23, 20), 128);
    EXPECT_EQ(ground(41, 20), 16);
    EXPECT_EQ(ground(39, 20), 128);  // a cell that keeps its ground raises no neighbour
    EXPECT_EQ(ground(1, 1), 128);
}

TEST_F(FutureEventsTest, ARingRangeConvertsEveryCellOfItsRings)
{
    BuildWorld("size 64\nfill ground 128\n");
    At(0);
    // The second value packs the first ring, 1, and the last ring, 2, so the centre itself is not
    // converted.
    Events().PostEvent(4, 1, 0, 30 | 30 << 16, 1 | 2 << 16);
    RunTicks(1, 1);
    auto ground = [](int x, int y) { return int(g_WorldManager.GetGroundType(g_WorldManager.GetCellIndex(x, y))); };
    EXPECT_EQ(ground(30, 30), 35);  // raised by its ring-1 neighbours only
    EXPECT_EQ(ground(31, 30), 32);
    EXPECT_EQ(ground(32, 30), 32);
    EXPECT_EQ(ground(33, 30), 35);
    EXPECT_EQ(ground(34, 30), 129);
}

TEST_F(FutureEventsTest, AStoredChunkLoadsBackByteForByte)
{
    At(100);
    CUnit* unit = NewUnit(EntityKind::SETTLER);
    // The delays run from -20 to 323, so the due ticks lie between 80 and 423, and two of three
    // events belong to the unit. The events due in ticks 101 and 108 run before the save, which
    // puts used and freed records into the chunk together.
    for (int i = 0; i < 50; ++i)
        Events().PostEvent(1 + i % 9, i * 7 - 20, i % 3 ? unit->GetId() : 0, i, -i);
    RunTicks(100, 110);
    const std::vector<uint8_t> saved = Saved();
    // The chunk holds the start tag, the layout and the size in 12 bytes, then all records, then
    // the end tag.
    ASSERT_EQ(saved.size(), 12u + CFutureEvents::ARRAY_BYTES + 4u);
    CFutureEvents loaded;
    LoadChunkObjectFromMemory(saved.data(), uint32_t(saved.size()), loaded);
    uint32_t size = 0;
    auto again = SaveChunkObjectToMemory(loaded, size);
    ASSERT_EQ(size, saved.size());
    EXPECT_EQ(std::memcmp(again.get(), saved.data(), size), 0);
    EXPECT_EQ(loaded.GetPendingCount(), Events().GetPendingCount());
}

namespace
{
// Byte offset of a record field in a saved chunk of the whole array.
size_t Field(int record, int offset)
{
    // The next link of record 34, for example, lies at 12 + 34 * 24 + 22 = 850.
    return 12 + size_t(record) * CFutureEvents::RECORD_SIZE + size_t(offset);
}
}  // namespace

TEST_F(FutureEventsTest, DamagedChunksAreRefusedAndChangeNothing)
{
    At(0);
    Events().PostEvent(3, 1, 0, 0, 0);  // record 34 in bucket 1 (head 3)
    Events().PostEvent(3, 1, 0, 0, 0);  // record 35 before it
    const std::vector<uint8_t> saved = Saved();
    struct SCase
    {
        const char* what;
        size_t at;
        uint32_t value;
        int width;
    };
    // Undamaged, bucket 1 reads head 3, record 35, record 34, end. Within a record the handler is
    // at offset 0, the due tick at 8, the previous link at 20 and the next link at 22. Record 36
    // is still free, so linking it to head 3 puts it into two lists.
    const SCase cases[] = {
        {"start tag", 0, 0x67127913, 4},
        {"layout 16351", 4, 16351, 4},
        {"layout -2", 4, 0xFFFFFFFE, 4},
        {"size one short", 8, 393215, 4},
        {"size one over", 8, 393217, 4},
        {"end tag", 12 + CFutureEvents::ARRAY_BYTES, 0x75903185, 4},
        {"next beyond the array", Field(34, 22), 16384, 2},
        {"next into a head", Field(34, 22), 5, 2},
        {"a cycle", Field(34, 22), 35, 2},
        {"wrong previous link", Field(34, 20), 3, 2},
        {"handler 10 waiting", Field(35, 0), 10, 1},
        {"handler 0 waiting", Field(35, 0), 0, 1},
        {"a handler in the free list", Field(40, 0), 3, 1},
        {"due tick of another bucket", Field(35, 8), 2, 4},
        {"a record in two lists", Field(3, 22), 36, 2},
        {"head with a handler", Field(2, 0), 1, 1},
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> damaged = saved;
        if (c.width == 4)
            LittleEndian::Store32(damaged.data() + c.at, c.value);
        else if (c.width == 2)
            LittleEndian::Store16(damaged.data() + c.at, uint16_t(c.value));
        else
            damaged[c.at] = uint8_t(c.value);
        // Guards the table itself: a case that writes the value already there would test nothing.
        ASSERT_NE(damaged, saved) << c.what;
        EXPECT_THROW(LoadChunkObjectFromMemory(damaged.data(), uint32_t(damaged.size()), Events()),
                     CKZInvalidMapException)
            << c.what;
        // A refused chunk must leave the live queue as it was, so checking has to be finished
        // before anything is taken over. It also lets all cases share the one queue.
        EXPECT_EQ(Saved(), saved) << c.what;
    }
    // A cut-off chunk.
    EXPECT_THROW(LoadChunkObjectFromMemory(saved.data(), uint32_t(saved.size() - 1), Events()), CKZInvalidMapException);
}

TEST_F(FutureEventsTest, TheCompactedLayoutLoadsItsEventsAndFreesTheRest)
{
    // Layout b: the 32 bucket heads, then b events in records 34 on.
    auto compact = [](int events) {
        // The header is 8 bytes here, for the start tag and the layout, without a size. The
        // records begin with the first bucket head, so array record n is stored at place n - 2.
        std::vector<uint8_t> bytes(8 + size_t(32 + events) * 24 + 4, 0);
        LittleEndian::Store32(bytes.data(), CFutureEvents::START_TAG);
        LittleEndian::Store32(bytes.data() + 4, uint32_t(events));
        uint8_t* records = bytes.data() + 8;
        for (int i = 0; i < events; ++i)
        {
            // Every event in bucket 0 (head 2), chained in order, due in tick 32 * i.
            uint8_t* r = records + size_t(32 + i) * 24;
            r[0] = 3;
            LittleEndian::Store32(r + 8, uint32_t(32 * i));
            // With 3 events, record 34 links back to head 2 and on to 35, record 35 to 34 and 36,
            // and record 36 to 35 and 0, which ends the list.
            LittleEndian::Store16(r + 20, uint16_t(i == 0 ? 2 : 33 + i));
            LittleEndian::Store16(r + 22, uint16_t(i + 1 < events ? 35 + i : 0));
        }
        if (events > 0)
            LittleEndian::Store16(records + 22, 34);
        LittleEndian::Store32(bytes.data() + bytes.size() - 4, CFutureEvents::END_TAG);
        return bytes;
    };
    for (int events : {0, 3, CFutureEvents::EVENT_COUNT})
    {
        SCOPED_TRACE(events);
        const auto bytes = compact(events);
        LoadChunkObjectFromMemory(bytes.data(), uint32_t(bytes.size()), Events());
        EXPECT_EQ(Events().GetPendingCount(), events);
        // Posting succeeds as long as a record is free, which shows that the records behind the
        // loaded events went back to the pool. With all 16350 loaded there is none left.
        EXPECT_EQ(Events().PostEvent(3, 1, 0, 0, 0), events < CFutureEvents::EVENT_COUNT) << events;
    }
    auto tooMany = compact(1);
    // Only the stored count is raised; the range check has to refuse it.
    LittleEndian::Store32(tooMany.data() + 4, CFutureEvents::EVENT_COUNT + 1);
    EXPECT_THROW(LoadChunkObjectFromMemory(tooMany.data(), uint32_t(tooMany.size()), Events()), CKZInvalidMapException);
}
