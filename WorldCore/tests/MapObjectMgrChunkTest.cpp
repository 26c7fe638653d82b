/*
 * Saves and loads the object manager's counters and its two rings through a text chunk in a
 * temporary map file. The chunk holds ids, not entities, so the round-trip tests store the
 * entities in streams of their own, recreate them in a fresh manager and load the chunk last. They
 * then run the stopped and the unstopped game for the same number of ticks and compare the traces.
 * Other tests write the chunk by hand to check its exact text, the ranges it accepts and that a
 * rejected chunk changes nothing.
 */
#include "EntityTestFixture.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "BaseLib/MapFile.h"
#include "BaseLib/PersistStream.h"

namespace
{
class MapObjectMgrChunkTest : public EntityTestFixture
{
protected:
    void SetUp() override
    {
        EntityTestFixture::SetUp();
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory.
        m_Dir = std::filesystem::temp_directory_path() /
                ("ks-mapobjmgr-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Dir);
        m_Path = (m_Dir / "game.sav").string();
    }
    void TearDown() override
    {
        EntityTestFixture::TearDown();
        std::filesystem::remove_all(m_Dir);
    }

    void StoreToFile()
    {
        KZ::CMapFile file;
        file.Open(m_Path, KZ::CMapFile::OPEN_WRITE, false);
        m_pMgr->Store(file);
        file.Close();
    }

    void WriteChunkText(const std::string& text)
    {
        KZ::CMapFile file;
        file.Open(m_Path, KZ::CMapFile::OPEN_WRITE, false);
        file.WriteStringChunk(CMapObjectMgr::CHUNK_ID, 0, text);
        file.Close();
    }

    // Gives an empty string if the chunk is missing. Otherwise the text has the full chunk length,
    // terminating zero included, which is why the tests compare against a text with '\0' added.
    std::string ReadChunkText()
    {
        KZ::CMapFile file;
        file.Open(m_Path, KZ::CMapFile::OPEN_READ, true);
        uint32_t length = 0;
        const uint8_t* data = file.LoadChunk(CMapObjectMgr::CHUNK_ID, 0, nullptr, &length);
        // Copied before the chunk is released, since the data belongs to the file.
        std::string text = data ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
        if (data)
            file.ReleaseChunk(CMapObjectMgr::CHUNK_ID, 0);
        return text;
    }

    void LoadFromFile()
    {
        KZ::CMapFile file;
        file.Open(m_Path, KZ::CMapFile::OPEN_READ, true);
        m_pMgr->Load(file);
    }

    // A fresh manager (placeholders only) as at the start of loading a game.
    void FreshManager()
    {
        // The reset changes the global manager, so the fixture's own pointer has to be read again;
        // entity pointers from before must not be used after this.
        CGameWorld::Reset();
        m_pMgr = g_pMapObjectMgr;
    }

    // What Store of the manager wrote, with the given values: version,
    // hint, marks, serial, sync, bucket, then the two rings.
    static std::string Text(const std::string& head, const std::string& updates, const std::string& deletes)
    {
        return head + updates + deletes;
    }
    static std::string EmptyRing()
    {
        // Each number has a blank on both sides, so neighbours are two blanks apart. The
        // comparisons are exact, and one case below cuts this text at fixed positions: 4
        // characters of head, then 3 per empty bucket.
        std::string s = " 32 ";
        for (int i = 0; i < 32; ++i)
            s += " 0 ";
        return s;
    }

    std::filesystem::path m_Dir;
    std::string m_Path;
};

TEST_F(MapObjectMgrChunkTest, FreshManagerWritesItsCountersAndEmptyRings)
{
    // The hint rests on the last placeholder's id, where the search found it.
    StoreToFile();
    // In order: version 1, hint 6, upper and highest mark 6, next serial 7, sync value 1, current
    // bucket 0.
    const std::string expected = Text(" 1  6  6  6  7  1  0 ", EmptyRing(), EmptyRing());
    EXPECT_EQ(ReadChunkText(), expected + '\0');
}

TEST_F(MapObjectMgrChunkTest, StoreWritesBucketsFrontToBack)
{
    CProbeEntity* a = NewProbe();
    CProbeEntity* b = NewProbe();
    a->ScheduleUpdate(2);
    b->ScheduleUpdate(2);
    // The killed probe 7 stays in the update ring and also enters the delete ring, 31 buckets on
    // from bucket 0.
    m_pMgr->KillEntity(a->GetId(), 0);
    StoreToFile();
    // Buckets 0 and 1 are empty; bucket 2 holds two ids, 8 before 7, because the one scheduled
    // last stands in front.
    std::string updates = " 32  0  0  2  8  7 ";
    for (int i = 3; i < 32; ++i)
        updates += " 0 ";
    std::string deletes = " 32 ";
    for (int i = 0; i < 31; ++i)
        deletes += " 0 ";
    // The last bucket, 31, holds the one id 7.
    deletes += " 1  7 ";
    EXPECT_EQ(ReadChunkText(), Text(" 1  8  8  8  9  1  0 ", updates, deletes) + '\0');
}

TEST_F(MapObjectMgrChunkTest, StoreAndLoadRunOnWithTheSameSyncValues)
{
    // A running game: probes with different delays, one killed on the way.
    std::vector<CProbeEntity*> probes;
    // Each probe gets its delay twice: for its first wake and for rescheduling itself on every
    // later one.
    for (int d : {1, 2, 3, 4, 7, 11, 31, 1, 5})
    {
        probes.push_back(NewProbe(d));
        probes.back()->ScheduleUpdate(d);
    }
    // More than one turn of the 32 buckets, so the save happens with a ring that has wrapped.
    Ticks(45);
    m_pMgr->KillEntity(probes[3]->GetId(), 0);
    Ticks(3);

    // Save: the chunk and each probe's own stream, as their managers would.
    StoreToFile();
    std::vector<std::string> saved;
    // Starts at 7 because a fresh manager makes the placeholders 1 to 6 itself. The killed probe
    // is stored here too; its deletion falls in the 29th tick of the comparison.
    for (int id = 7; id <= m_pMgr->GetUpperMark(); ++id)
        if (IEntity* e = m_pMgr->GetEntity(id))
        {
            CPersistOutStream out;
            e->Store(out);
            saved.push_back(out.str());
        }
    // The random state is not part of the chunk, so the test carries it over by hand; both runs
    // must start from the same one.
    const uint32_t randomState = m_pClock->m_uRandomState;

    m_WakeLog.clear();
    std::vector<uint32_t> continued;
    // Two full turns of the ring, so each bucket comes up twice.
    for (int tick = 0; tick < 64; ++tick)
    {
        m_pMgr->LogicUpdate();
        continued.push_back(m_pMgr->GetSyncValue());
    }
    const std::vector<int> continuedWakes = m_WakeLog;
    // Two empty logs would compare equal and prove nothing.
    ASSERT_FALSE(continuedWakes.empty());

    FreshManager();
    for (const std::string& text : saved)
    {
        CPersistInStream in(text);
        CPersistence::CreateFromStream(in).release();  // the table owns it
    }
    // Comes after the entities, because creating them may move the marks and the serial counter;
    // the saved values must have the last word.
    LoadFromFile();
    m_pClock->m_uRandomState = randomState;
    m_WakeLog.clear();
    std::vector<uint32_t> reloaded;
    for (int tick = 0; tick < 64; ++tick)
    {
        m_pMgr->LogicUpdate();
        reloaded.push_back(m_pMgr->GetSyncValue());
    }
    EXPECT_EQ(reloaded, continued);
    EXPECT_EQ(m_WakeLog, continuedWakes);
}

// The world's managers store no killed entity, but its id stays taken until
// the delete ring frees it: a loaded game hands out the same new ids and
// keeps the same marks, tick by tick, as the game that never stopped.
TEST_F(MapObjectMgrChunkTest, AKilledEntitysIdStaysTakenAfterALoadUntilTheRingFreesIt)
{
    // The ids are 7 to 10; 8 and 10 get killed.
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(NewProbe()->GetId());
    Ticks(5);
    // The lower id is freed a tick before the upper mark's.
    m_pMgr->KillEntity(ids[1], 0);
    Ticks(1);
    m_pMgr->KillEntity(ids[3], 0);
    Ticks(10);

    StoreToFile();
    std::vector<std::string> saved;
    // Leaves out the killed 8 and 10, so after the load their ids are known from the delete ring
    // alone.
    for (int id = 7; id <= m_pMgr->GetUpperMark(); ++id)
        if (IEntity* e = m_pMgr->GetEntity(id); e && !e->IsKilled())
        {
            CPersistOutStream out;
            e->Store(out);
            saved.push_back(out.str());
        }
    // Notes two values per tick, the free id and then the upper mark. Id 8 is freed in the 21st
    // tick and id 10 in the 22nd, so 30 ticks cover both.
    const auto marks = [this] {
        std::vector<int> seen;
        for (int tick = 0; tick < 30; ++tick)
        {
            m_pMgr->LogicUpdate();
            seen.push_back(m_pMgr->GetFreeEntityId());
            seen.push_back(m_pMgr->GetUpperMark());
        }
        return seen;
    };
    const std::vector<int> continued = marks();
    // While both ids are taken, the next free one is 11. Once they are freed it is 8, and the
    // upper mark drops to 9.
    EXPECT_EQ(continued[0], ids[3] + 1) << "the killed ids are still taken";
    EXPECT_EQ(continued[1], ids[3]);
    EXPECT_EQ(continued[continued.size() - 2], ids[1]) << "both killed ids freed";
    EXPECT_EQ(continued.back(), ids[2]);

    FreshManager();
    for (const std::string& text : saved)
    {
        CPersistInStream in(text);
        CPersistence::CreateFromStream(in).release();  // the table owns it
    }
    LoadFromFile();
    EXPECT_EQ(marks(), continued);
}

TEST_F(MapObjectMgrChunkTest, MissingChunkLeavesTheManagerAlone)
{
    // Opening and closing for writing gives a file without the manager's chunk.
    KZ::CMapFile file;
    file.Open(m_Path, KZ::CMapFile::OPEN_WRITE, false);
    file.Close();
    NewProbe()->ScheduleUpdate(4);
    Ticks(2);
    const uint32_t sync = m_pMgr->GetSyncValue();
    LoadFromFile();
    EXPECT_EQ(m_pMgr->GetSyncValue(), sync);
    EXPECT_EQ(m_pMgr->GetCurrentBucket(), 2);
}

TEST_F(MapObjectMgrChunkTest, DamagedChunksAreRejectedBeforeAnythingChanges)
{
    auto ring = [](const std::string& firstBucket) {
        std::string s = " 32 " + firstBucket;
        for (int i = 1; i < 32; ++i)
            s += " 0 ";
        return s;
    };
    // A valid head, so the cases that use it can only fail by their rings.
    const std::string head = " 1  7  9  9  12  1  0 ";
    struct SCase { const char* name; std::string text; };
    // Many cases sit one step outside a limit: id 6 or 65535, bucket -1 or 32, 31 or 33 buckets.
    // The values just inside are loaded by the last test.
    const SCase cases[] = {
        {"version 2", " 2  7  9  9  12  1  0 " + EmptyRing() + EmptyRing()},
        {"id 0", head + ring(" 1  0 ") + EmptyRing()},
        {"id 65535", head + ring(" 1  65535 ") + EmptyRing()},
        {"placeholder id", head + ring(" 1  3 ") + EmptyRing()},
        {"last placeholder id", head + ring(" 1  6 ") + EmptyRing()},
        {"duplicate in a bucket", head + ring(" 2  8  8 ") + EmptyRing()},
        {"duplicate across buckets", head + " 32  1  8  1  8 " + std::string(30 * 3, ' ') + EmptyRing()},
        {"duplicate deletion", head + EmptyRing() + ring(" 2  9  9 ")},
        {"33 buckets", head + " 33 " + std::string(33 * 3, ' ') + EmptyRing()},
        {"31 buckets", head + " 31 " + EmptyRing().substr(4, 31 * 3) + EmptyRing()},
        {"negative count", head + ring(" -1 ") + EmptyRing()},
        {"count past the table", head + ring(" 70000 ") + EmptyRing()},
        {"bucket 32", " 1  7  9  9  12  1  32 " + EmptyRing() + EmptyRing()},
        {"hint 0", " 1  0  9  9  12  1  0 " + EmptyRing() + EmptyRing()},
        {"hint 65536", " 1  65536  9  9  12  1  0 " + EmptyRing() + EmptyRing()},
        {"highest mark 65535", " 1  7  9  65535  12  1  0 " + EmptyRing() + EmptyRing()},
        {"bucket -1", " 1  7  9  9  12  1  -1 " + EmptyRing() + EmptyRing()},
        {"upper mark 65535", " 1  7  65535  9  12  1  0 " + EmptyRing() + EmptyRing()},
        {"cut short", head + ring(" 3  8  9 ")},
        {"not a number", head + " 32  x "},
        {"empty", ""},
    };
    // The cases with blanks in place of counts need them filled in.
    for (const SCase& c : cases)
    {
        std::string text = c.text;
        // Turns each run of three blanks into an empty bucket; proper text never has more than two
        // in a row. In the case across buckets, 92 blanks meet and become 30 zeros with two blanks
        // left over, which fills the ring up to 32 buckets.
        for (size_t p = text.find("   "); p != std::string::npos; p = text.find("   ", p + 3))
            text.replace(p, 3, " 0 ");
        SCOPED_TRACE(c.name);
        FreshManager();
        // Gives the manager a state that differs from a fresh one, so that a partial load or a
        // reset would show in the checks below.
        NewProbe()->ScheduleUpdate(2);
        Ticks(1);
        const uint32_t sync = m_pMgr->GetSyncValue();
        WriteChunkText(text);
        EXPECT_THROW(LoadFromFile(), CKZInvalidMapException);
        EXPECT_EQ(m_pMgr->GetSyncValue(), sync);
        EXPECT_EQ(m_pMgr->GetCurrentBucket(), 1);
        EXPECT_EQ(m_pMgr->GetFreeIdHint(), 7);
        EXPECT_EQ(m_pMgr->GetUpdateBucket(2).size(), 1u);
    }
}

TEST_F(MapObjectMgrChunkTest, ValidHandWrittenChunkLoads)
{
    std::string text = " 1  9  20  30  44  123456  5  32  0  0  2  10  9 ";
    for (int i = 3; i < 32; ++i)
        text += " 0 ";
    text += EmptyRing();
    WriteChunkText(text);
    // No entities with the ids 9 and 10 exist here; the load takes the ids as they are.
    LoadFromFile();
    EXPECT_EQ(m_pMgr->GetFreeIdHint(), 9);
    EXPECT_EQ(m_pMgr->GetUpperMark(), 20);
    EXPECT_EQ(m_pMgr->GetHighestMark(), 30);
    EXPECT_EQ(m_pMgr->GetSerialCounter(), 44);
    EXPECT_EQ(m_pMgr->GetSyncValue(), 123456u);
    EXPECT_EQ(m_pMgr->GetCurrentBucket(), 5);
    // The order must survive, since it decides who wakes first.
    EXPECT_EQ(m_pMgr->GetUpdateBucket(2), (CMapObjectMgr::TBucket{10, 9}));
}

TEST_F(MapObjectMgrChunkTest, ValuesAtTheEdgesOfTheirRangesLoad)
{
    // Hint 65535, both marks 65534, bucket 31, the first and the last id a
    // ring can hold.
    std::string text = " 1  65535  65534  65534  0  0  31  32  2  7  65534 ";
    for (int i = 1; i < 32; ++i)
        text += " 0 ";
    text += EmptyRing();
    WriteChunkText(text);
    LoadFromFile();
    // One more than the last id is valid for the hint: a full table leaves it there, and such a
    // game must load again.
    EXPECT_EQ(m_pMgr->GetFreeIdHint(), 65535);
    EXPECT_EQ(m_pMgr->GetUpperMark(), 65534);
    EXPECT_EQ(m_pMgr->GetHighestMark(), 65534);
    EXPECT_EQ(m_pMgr->GetCurrentBucket(), 31);
    EXPECT_EQ(m_pMgr->GetUpdateBucket(0), (CMapObjectMgr::TBucket{7, 65534}));
}
}  // namespace
