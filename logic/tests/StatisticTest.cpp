/*
 * Checks the counters of CStatistic and the sample rings of CStatisticArchive through their public
 * calls and their stored bytes. The fixture creates three players, resets its own statistic and
 * loads a small building table, so the expected strengths can be worked out by hand. Most tests
 * change counters and read them back by player and position. The archive tests fill the global
 * g_cStatistic instead, because TakeSample reads that one, and reset it when they end. The chunk
 * tests store an object to bytes, alter single header words and expect the load to throw.
 */
#include "logic/Statistic.h"
#include "logic/StatisticArchive.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LittleEndian.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingSymbols.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/INetSessionQuery.h"
#include "logic/GameWorld.h"
#include "logic/PlayerManager.h"
#include "tools/mapmaker/MapSource.h"
#include "platform/Signalry/HeadlessSignalry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The building data of the tests: a Roman bakery and the first
// eye-catcher, each costing 4 stone, 10 boards and 2 gold.
void LoadTestBuildingData()
{
    // The building text names its people and buildings by symbol, so the symbols are registered
    // before it is parsed.
    RegisterGameDataSymbols();
    const std::string costs = "<stone>4</stone><boards>10</boards><gold>2</gold>";
    BuildingInfoTable::Get().LoadFromText("<b><people id=\"RACE_ROMAN\"><building id=\"BUILDING_BAKERY\">" + costs +
                                              "</building><building id=\"BUILDING_EYECATCHER01\">" + costs +
                                              "</building></people></b>",
                                          "<t/>");
}

template <class T>
std::vector<uint8_t> Store(T& object)
{
    // SaveChunkObjectToMemory reports the length through size; the bytes are copied into a vector
    // so that tests can compare, patch and resize them after the buffer is gone.
    uint32_t size = 0;
    const auto buffer = SaveChunkObjectToMemory(object, size);
    return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
}

// Hands over the exact byte count, so a vector cut short by one byte reaches the loader as a
// truncated chunk.
template <class T>
void Load(T& object, const std::vector<uint8_t>& bytes)
{
    LoadChunkObjectFromMemory(bytes.data(), uint32_t(bytes.size()), object);
}

class StatisticTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_cPlayerManager.Reset();
        // Two Romans and a Dark Tribe player; four players' worth of base: 768 / (3 + 4).
        g_cPlayerManager.CreatePlayer(0, 0, 0, 0, INetSessionQuery::LOCAL_HOST, u"", 1);
        g_cPlayerManager.CreatePlayer(0, 0, 0, 1, 0, u"", 2);
        g_cPlayerManager.CreatePlayer(3, 0, 0, 2, 0, u"", 2);
        // Comes after the players are created, because the strength bases depend on who plays: 109
        // for each Roman and 256 for player 3.
        m_Statistic.Reset();
        LoadTestBuildingData();
    }
    void TearDown() override
    {
        // The game's worlds load the installation's building data again.
        BuildingInfoTable::Get().Clear();
        g_cPlayerManager.Reset();
    }

    // A world of 64 by 64 cells of one ground whose north-west quarter is
    // player 1's land: the rectangle's last row and column are its border.
    void CreateWorld(int ground)
    {
        // The owned quarter is 32 by 32 of 64 by 64 cells, 1024 of 4096, which gives the land
        // share of 25 expected below.
        const CMapSource map = CMapSource::Parse("size 64\nplayers 1\nfill ground " + std::to_string(ground) +
                                                 "\nrect owner 0 0 32 32 1\n");
        // The world is built from raw pointers into these two vectors, so they are members and
        // keep their bytes beyond this call.
        m_Land = map.GetLandscapeChunk();
        m_Objects = map.GetObjectChunk();
        CGameWorld::Create(SWorldMap::FromChunks(map.GetSize(), m_Land.data(), m_Land.size(), m_Objects.data(),
                                                 m_Objects.size())
                               .WithData(WORLD_DATA_NONE),
                           &m_Clock);
    }

    // Must run before another CreateWorld, which refills the vectors the current world was built
    // from. The global record pointer is cleared too, so that it cannot outlive the fixture's
    // clock.
    void DestroyWorld()
    {
        CGameWorld::Destroy();
        g_pGameInfoRecord = nullptr;
    }

    CStatistic m_Statistic;
    CGameInfoRecord m_Clock;
    std::vector<uint8_t> m_Land;
    std::vector<uint8_t> m_Objects;
};
}  // namespace

// Pins the position numbers themselves, since they are also the order of the stored counters. A
// block holds one counter per type, often followed by its total: settler types 0 to 60 alive stand
// at 1 to 61 and their total at 62.
TEST_F(StatisticTest, CountersLandOnTheirPositions)
{
    struct SCase
    {
        const char* what;
        // A plain function pointer, so a row's lambda can capture nothing and works only on the
        // statistic passed to it.
        void (*apply)(CStatistic&);
        int position;
        int32_t value;
    };
    const SCase cases[] = {
        {"settler type 60 alive", [](CStatistic& s) { s.IncSettlers(1, 60, 2); }, 61, 1},
        {"settlers alive total", [](CStatistic& s) { s.IncSettlers(1, 60, 2); }, 62, 1},
        {"soldier category", [](CStatistic& s) { s.IncSettlers(1, 60, 2); }, 126, 1},
        {"worker category", [](CStatistic& s) { s.IncSettlers(1, 0, 0); }, 125, 1},
        {"priest is neither", [](CStatistic& s) { s.IncSettlers(1, 5, 6); }, 126, 0},
        {"type 61 is not counted", [](CStatistic& s) { s.IncSettlers(1, 61, 2); }, 62, 0},
        {"settler made", [](CStatistic& s) { s.CountSettlerMade(1, 0); }, 63, 1},
        {"building type 79", [](CStatistic& s) { s.AddBuildings(1, 79, 2); }, 206, 2},
        {"buildings total", [](CStatistic& s) { s.AddBuildings(1, 79, 2); }, 367, 2},
        {"conquered", [](CStatistic& s) { s.CountBuildingConquered(1, 2, 0); }, 207, 1},
        {"built total", [](CStatistic& s) { s.CountBuildingBuilt(1, 3, 1); }, 448, 1},
        {"good 37 held", [](CStatistic& s) { s.AddGoods(1, 37, 5); }, 649, 5},
        {"goods held total", [](CStatistic& s) { s.AddGoods(1, 37, 5); }, 650, 5},
        {"snapshot follows", [](CStatistic& s) { s.AddGoods(1, 37, 5); }, 1027, 5},
        {"removal takes at most what is held",
         [](CStatistic& s) {
             // Removing 9 of the 3 held leaves 0 and not -6.
             s.AddGoods(1, 7, 3);
             s.RemoveGoods(1, 7, 9);
         },
         650, 0},
        {"produced", [](CStatistic& s) { s.AddGoodsProduced(1, 0, 4); }, 689, 4},
        {"vehicle type 5", [](CStatistic& s) { s.AddVehicles(1, 5, 1); }, 695, 1},
        {"vehicles made", [](CStatistic& s) { s.AddVehiclesMade(1, 1, 2); }, 703, 2},
        {"residents", [](CStatistic& s) { s.AddResidentCount(1, 6); }, 611, 6},
        {"settler destroyed", [](CStatistic& s) { s.CountSettlerKill(1, 2, 60); }, 795, 1},
        {"settler lost by the owner", [](CStatistic& s) { s.CountSettlerKill(2, 1, 60); }, 857, 1},
        {"no attacker counts nothing", [](CStatistic& s) { s.CountSettlerKill(0, 1, 3); }, 858, 0},
        {"vehicle destroyed", [](CStatistic& s) { s.CountVehicleKill(1, 2, 4); }, 864, 1},
        {"vehicle lost", [](CStatistic& s) { s.CountVehicleKill(2, 1, 4); }, 983, 1},
        {"military lost", [](CStatistic& s) { s.CountMilitaryBuildingLost(1); }, 859, 1},
        {"a loss alone: type 60", [](CStatistic& s) { s.CountSettlerLoss(1, 60); }, 857, 1},
        {"a loss alone: its total", [](CStatistic& s) { s.CountSettlerLoss(1, 60); }, 858, 1},
        {"a loss alone destroys nothing", [](CStatistic& s) { s.CountSettlerLoss(1, 60); }, 796, 0},
        {"a loss of type 61 counts nothing", [](CStatistic& s) { s.CountSettlerLoss(1, 61); }, 858, 0},
        {"a vehicle loss alone", [](CStatistic& s) { s.CountVehicleLoss(1, 4); }, 926, 1},
        {"a vehicle loss alone: its total", [](CStatistic& s) { s.CountVehicleLoss(1, 60); }, 983, 1},
        {"a vehicle loss of type 61 counts nothing", [](CStatistic& s) { s.CountVehicleLoss(1, 61); }, 983, 0},
    };
    for (const SCase& c : cases)
    {
        // Each row starts from zeroed counters; otherwise the rows that repeat a call would see
        // the sum of earlier ones.
        m_Statistic.Reset();
        c.apply(m_Statistic);
        EXPECT_EQ(m_Statistic.Get(1, c.position), c.value) << c.what;
    }
    // Positions run from 1 to 1027; the neighbours on both sides read as 0.
    EXPECT_EQ(m_Statistic.Get(1, 0), 0);
    EXPECT_EQ(m_Statistic.Get(1, 1028), 0);
}

// The part of the strength above 128 is halved, then the part of that result above 256, then the
// part above 320, and 384 is the ceiling. Raw 650 gives 128 + 261 = 389, then 256 + 66 = 322, then
// 320 + 1 = 321.
TEST_F(StatisticTest, CompressionOfTheRawStrength)
{
    // base 0 and divisor 256: the raw strength is the value sum itself.
    struct SCase
    {
        int64_t raw;
        int32_t strength;
    };
    for (const SCase c : {SCase{100, 100}, SCase{128, 128}, SCase{130, 129}, SCase{300, 214}, SCase{384, 256},
                          SCase{386, 256}, SCase{390, 257}, SCase{640, 320}, SCase{646, 320}, SCase{650, 321}, SCase{900, 352},
                          SCase{1664, 384}, SCase{100000, 384}})
        EXPECT_EQ(CompressStrength(c.raw, 0, 256), c.strength) << c.raw;
    // Rounding: 127 is added before the division.
    EXPECT_EQ(CompressStrength(1, 0, 256), 1);
    // With the 127 added, the dividend is 256 + 127 = 383: divided by 512 it gives 0, divided by
    // 300 it gives 1.
    EXPECT_EQ(CompressStrength(1, 0, 512), 0);
    EXPECT_EQ(CompressStrength(1, 0, 300), 1);
}

TEST_F(StatisticTest, BuildingValueDrivesTheStrength)
{
    EXPECT_EQ(m_Statistic.Get(1, StatPos::STRENGTH_BASE), 768 / 7);
    EXPECT_EQ(m_Statistic.Get(3, StatPos::STRENGTH_BASE), 256);
    // With no buildings the offence is the base alone, while the defence does not start below 256.
    EXPECT_EQ(m_Statistic.Get(1, StatPos::OFFENSIVE), 109);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::DEFENSIVE), 256);
    // Costs (4, 10, 2) give parts (10, 4, 2): V = 4 + 2 * 2 + 10 = 18 per building.
    m_Statistic.AddBuildings(1, 10, 50);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::VALUE_PART_1), 500);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::VALUE_PART_1 + 1), 200);
    // The value counter is the plain sum of the parts, 500 + 200 + 100. The strength counts the
    // gold part twice and so works with 900.
    EXPECT_EQ(m_Statistic.Get(1, StatPos::BUILDING_VALUE), 800);
    // e = (900 * 256 + 127) / 1000 + 109 = 339; compressed 128 + 105 = 233.
    EXPECT_EQ(m_Statistic.Get(1, StatPos::OFFENSIVE), 233);
    // An offence of 233 is still under 256, so the defence has not moved.
    EXPECT_EQ(m_Statistic.Get(1, StatPos::DEFENSIVE), 256);
    // Eye-catchers count twice more.
    m_Statistic.AddBuildings(1, 64, 50);
    // Eye-catchers are part of V like other buildings and are added twice more as W: 900 + 900 + 2
    // * 900 = 3600, and (3600 * 256 + 127) / 1000 = 921.
    EXPECT_EQ(m_Statistic.Get(1, StatPos::EYECATCHER_PART_1), 500);
    // V = 1800, W = 1800: e = 921 + 109 = 1030 -> 128 + 451 = 579 -> 256 + 161 = 417 -> 320 + 48 = 368.
    EXPECT_EQ(m_Statistic.Get(1, StatPos::OFFENSIVE), 368);
    // 56 is half of the 112 by which the offence of 368 exceeds 256.
    EXPECT_EQ(m_Statistic.Get(1, StatPos::DEFENSIVE), 256 + 56);
    m_Statistic.RemoveBuildings(1, 64, 50);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::OFFENSIVE), 233);
    // Removing buildings lowers the current offence, but the highest value reached stays.
    EXPECT_EQ(m_Statistic.Get(1, StatPos::HIGHEST_OFFENSIVE), 368);
    // The Dark Tribe stays at 256 whatever it builds.
    m_Statistic.AddBuildings(3, 10, 50);
    EXPECT_EQ(m_Statistic.Get(3, StatPos::OFFENSIVE), 256);

    CGameInfoRecord clock;
    clock.m_iGameMode = 3;
    // Game mode 3 quarters the offence, 233 / 4 = 58. Setting the mode touches no counter, so the
    // strength is updated by hand, and the pointer is cleared again before the local clock goes
    // out of scope.
    g_pGameInfoRecord = &clock;
    m_Statistic.UpdateStrength(1);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::OFFENSIVE), 233 / 4);
    g_pGameInfoRecord = nullptr;
}

// With an empty table the buildings are still counted as owned, but they have no costs to add, so
// the offence stays at the base of 109.
TEST_F(StatisticTest, WithoutBuildingDataBuildingsAddNoValue)
{
    BuildingInfoTable::Get().Clear();
    m_Statistic.AddBuildings(1, 10, 50);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::BUILDINGS_OWNED + 10), 50);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::BUILDING_VALUE), 0);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::OFFENSIVE), 109);
}

TEST_F(StatisticTest, LandShareAndFreeze)
{
    CreateWorld(16);
    m_Statistic.UpdateDerived();
    EXPECT_EQ(m_Statistic.Get(1, StatPos::LAND_SHARE), 25);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::HIGHEST_LAND_SHARE), 25);
    DestroyWorld();
    // With no land on the map the share is 0, and the highest share keeps the 25 from the first
    // world.
    CreateWorld(GroundType::LAST_WATER);  // a map of water only
    m_Statistic.UpdateDerived();
    EXPECT_EQ(m_Statistic.Get(1, StatPos::LAND_SHARE), 0);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::HIGHEST_LAND_SHARE), 25);
    DestroyWorld();

    m_Statistic.AddGoods(2, 4, 3);
    // Until now the snapshot follows the goods held. After Freeze the second 3 goods no longer
    // reach it, so it stays at 3 and not 6.
    m_Statistic.Freeze();
    m_Statistic.AddGoods(2, 4, 3);
    EXPECT_EQ(m_Statistic.Get(2, StatPos::SNAPSHOT + 4), 3);
    EXPECT_TRUE(m_Statistic.IsFrozen());
    // A new game follows the goods again.
    m_Statistic.Reset();
    EXPECT_FALSE(m_Statistic.IsFrozen());
    m_Statistic.AddGoods(2, 4, 3);
    EXPECT_EQ(m_Statistic.Get(2, StatPos::SNAPSHOT + 4), 3);
}

TEST_F(StatisticTest, StartValuesCountTheStartGoodsAsMade)
{
    m_Statistic.AddGoods(1, 7, 20);
    m_Statistic.IncSettlers(1, 0, 0);
    m_Statistic.AddBuildings(1, 2, 1);
    // Takes what the player holds at this moment as already made, so it has to follow the calls
    // that hand out the start goods, settlers and buildings.
    m_Statistic.InitStartValues();
    EXPECT_EQ(m_Statistic.Get(1, StatPos::GOODS_PRODUCED + 7), 20);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::GOODS_PRODUCED_TOTAL), 20);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::SETTLERS_MADE_TOTAL), 1);
    EXPECT_EQ(m_Statistic.Get(1, StatPos::BUILDINGS_BUILT + 2), 1);
}

TEST_F(StatisticTest, Chunk133VersionsAndGuard)
{
    m_Statistic.AddGoods(1, 37, 9);       // position 649 and the snapshot 1027
    m_Statistic.CountSettlerKill(2, 1, 0);
    const std::vector<uint8_t> bytes = Store(m_Statistic);
    // Guard and version take 4 bytes each, then come 9 rows, 0 to 8, of 1027 counters. Position 0
    // is not stored.
    ASSERT_EQ(bytes.size(), 8u + 9 * 1027 * 4);
    CStatistic loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.Get(1, 649), 9);
    EXPECT_EQ(loaded.Get(1, 1027), 9);
    // Storing the loaded object again compares every counter of all rows, not just the two read
    // above.
    EXPECT_EQ(Store(loaded), bytes);

    // Version 2: 989 counters a row; the snapshot stays at its reset value.
    std::vector<uint8_t> v2(8);
    LittleEndian::Store32(v2.data(), CStatistic::GUARD);
    LittleEndian::Store32(v2.data() + 4, 2);
    for (int row = 0; row < 9; ++row)
        for (int i = 0; i < 989; ++i)
        {
            // The value names its own place, row * 10000 + position, so a shift by one counter or
            // a wrong row length shows: row 1 position 989 holds 10989.
            uint8_t word[4];
            LittleEndian::Store32(word, uint32_t(row * 10000 + i + 1));
            v2.insert(v2.end(), word, word + 4);
        }
    Load(loaded, v2);
    EXPECT_EQ(loaded.Get(1, 989), 10989);
    EXPECT_EQ(loaded.Get(1, 990), 0);
    EXPECT_EQ(loaded.Get(8, 1), 80001);

    for (const uint32_t version : {0u, 4u})
    {
        std::vector<uint8_t> bad = bytes;
        LittleEndian::Store32(bad.data() + 4, version);
        EXPECT_THROW(Load(loaded, bad), CKZInvalidMapException) << version;
    }
    std::vector<uint8_t> guard = bytes;
    guard[0] ^= 1;
    EXPECT_THROW(Load(loaded, guard), CKZInvalidMapException);
    // Version 1: 1024 counters a row; the last three positions are cleared.
    std::vector<uint8_t> v1(8);
    LittleEndian::Store32(v1.data(), CStatistic::GUARD);
    LittleEndian::Store32(v1.data() + 4, 1);
    // resize fills only the added bytes, so guard and version stay and each counter becomes four
    // bytes of 1, 0x01010101.
    v1.resize(8 + 9 * 1024 * 4, 1);
    Load(loaded, v1);
    EXPECT_EQ(loaded.Get(0, 1024), 0x01010101);
    EXPECT_EQ(loaded.Get(8, 1024), 0x01010101);
    EXPECT_EQ(loaded.Get(8, 1025), 0);
    EXPECT_EQ(loaded.Get(8, 1027), 0);
    v1.resize(v1.size() - 1);
    EXPECT_THROW(Load(loaded, v1), CKZInvalidMapException);
}

// The three rings move on every sample, every third and every fifteenth, each through 16 slots.
// After 20 samples they stand at slots 3, 6 and 1.
TEST_F(StatisticTest, ArchiveRingsAdvanceAtTheirPaces)
{
    CHeadlessSignalry signalry;
    g_pSignalry = &signalry;
    CStatisticArchive archive;
    int expectedSlots[3] = {-1, -1, -1};
    for (int sample = 1; sample <= 20; ++sample)
    {
        m_Statistic.Reset();
        // TakeSample reads this global. Without the reset the goods would add up, and sample 3
        // would show 1 + 2 + 3 = 6.
        g_cStatistic.Reset();
        g_cStatistic.AddGoods(2, 1, sample);
        archive.TakeSample();
        expectedSlots[0] = (expectedSlots[0] + 1) % 16;
        if (sample == 1 || (sample - 1) % 3 == 0)
            expectedSlots[1] = (expectedSlots[1] + 1) % 16;
        if (sample == 1 || (sample - 1) % 15 == 0)
            expectedSlots[2] = (expectedSlots[2] + 1) % 16;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(archive.GetRing(r).m_iSlot, expectedSlots[r]) << "ring " << r << " sample " << sample;
        EXPECT_EQ(archive.GetValue(0, 2, CStatisticArchive::SERIES_GOODS, archive.GetRing(0).m_iSlot), sample);
    }
    // The slow ring entered slot 1 at sample 16, yet it holds 20: samples between two moves
    // overwrite the current slot.
    EXPECT_EQ(archive.GetValue(2, 2, CStatisticArchive::SERIES_GOODS, 1), 20);
    EXPECT_EQ(signalry.GetSentMessages().back().m_uType, CStatisticArchive::REDRAW_EVENT);
    // 10, 20 .. 100, then 0 at the tenth sample, 100 again at the twentieth.
    EXPECT_EQ(archive.GetRotation(), 100);
    g_pSignalry = nullptr;
    g_cStatistic.Reset();
}

TEST_F(StatisticTest, Chunk137ChecksItsStoredSizes)
{
    CStatisticArchive archive;
    g_cStatistic.AddGoods(1, 3, 7);
    archive.TakeSample();
    const std::vector<uint8_t> bytes = Store(archive);
    // After the first 4 bytes come six header words, then 3 rings of 9 players, 44 series and 16
    // slots, then one more word per series.
    ASSERT_EQ(bytes.size(), 4u + 6 * 4 + 3 * 9 * 44 * 16 * 4 + 44 * 4);
    CStatisticArchive loaded;
    Load(loaded, bytes);
    // The goods series begin with good 1, so good 3 is at offset 2.
    EXPECT_EQ(loaded.GetValue(0, 1, CStatisticArchive::SERIES_GOODS + 2, 0), 7);
    struct SCase
    {
        size_t offset;
        uint32_t value;
    };
    // The first four cases miss a stored size by one: 2 for 3 rings, 8 for 9 players, 45 for 44
    // series and 17 for 16 slots.
    for (const SCase c : {SCase{4, 2}, SCase{8, 8}, SCase{12, 45}, SCase{16, 17}, SCase{24, 15}})
    {
        std::vector<uint8_t> bad = bytes;
        LittleEndian::Store32(bad.data() + c.offset, c.value);
        CStatisticArchive target;
        EXPECT_THROW(Load(target, bad), CKZInvalidMapException) << c.offset;
        // A refused chunk must leave the target's values untouched, so the sizes have to be
        // checked before any value is taken over.
        EXPECT_EQ(target.GetValue(0, 1, CStatisticArchive::SERIES_GOODS + 2, 0), 0);
    }
    // SetUp resets only the fixture's own statistic, so the global one is emptied here for the
    // tests that follow.
    g_cStatistic.Reset();
}
