// Working buildings stored and loaded in the middle of their runs: a
// sawmill fed by carriers from piles lying anywhere, a woodcutter and a
// forester. After the load the game goes on tick for tick as the one
// that never stopped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldCore/MapObjectMgr.h"
#include "logic/Game.h"
#include "logic/WorldChunkTable.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

namespace
{
std::string SawmillMap()
{
    std::string source = "size 64\nplayers 1\nfill ground 16\nrect owner 4 4 59 59 1\nplayer 1 roman 32 32 \"A\"\n"
                         "building 30 30 3 1\nsettler 36 36 12 1\n";
    for (int i = 0; i < 4; ++i)
        source += "pile " + std::to_string(20 + 2 * i) + " 40 22 8 anywhere\n";
    for (int i = 0; i < 6; ++i)
        source += "settler " + std::to_string(24 + i) + " 24 1 1\n";
    return source;
}

std::string WoodcutterMap()
{
    std::string source = "size 64\nplayers 1\nfill ground 16\nfill height 20\nrect owner 2 2 61 61 1\n"
                         "player 1 roman 32 32 \"A\"\nbuilding 24 24 1 1\nbuilding 40 40 2 1\n";
    for (int y = 20; y <= 30; y += 3)
        for (int x = 12; x <= 18; x += 3)
            source += "cell object " + std::to_string(x) + " " + std::to_string(y) + " 1\n";
    source += "settler 30 30 4 1\nsettler 31 30 6 1\n";
    for (int i = 0; i < 6; ++i)
        source += "settler " + std::to_string(30 + i) + " 34 1 1\n";
    return source;
}

struct SCase
{
    const char* m_Name;
    std::string (*m_Source)();
    int m_iTicks;
    std::vector<int> m_SaveTicks;
};

class WorkingBuildingsContinuationTest : public RoundTripFixture, public testing::WithParamInterface<SCase>
{
protected:
    // The sync value after each tick from the game's present tick to `end`.
    std::vector<uint32_t> RunTo(int end)
    {
        std::vector<uint32_t> sync;
        while (int(m_pClock->m_uTick) < end)
        {
            Tick();
            sync.push_back(g_pMapObjectMgr->GetSyncValue());
        }
        return sync;
    }

    // Every chunk that a load reads back, as the running world stores it
    // (the trader's chunk and the one the computer players leave empty
    // aside).
    SChunkBytes AllChunks() const
    {
        std::vector<uint16_t> ids;
        for (const SWorldChunkRow* row : CWorldChunkTable::World().GetSaveOrder())
            if (row->m_iLoadStep > 0)
                for (const uint16_t id : row->m_ChunkIds)
                    if (id != 150 && id != 167)
                        ids.push_back(id);
        return StoredChunks(ids);
    }

    static void ExpectSameChunks(const SChunkBytes& expected, const SChunkBytes& actual, const char* when)
    {
        ASSERT_EQ(expected.size(), actual.size()) << when;
        for (const auto& [id, bytes] : expected)
            EXPECT_TRUE(actual.at(id) == bytes) << "chunk " << id << " " << when;
    }
};

TEST_P(WorkingBuildingsContinuationTest, AGameSavedInsideTheRunGoesOnAsTheOneThatNeverStopped)
{
    const SCase& c = GetParam();
    const std::string map = WriteTestMap(std::string("continuation_") + c.m_Name, c.m_Source());
    ASSERT_NO_FATAL_FAILURE(StartGame(map));
    const std::vector<uint32_t> straight = RunTo(c.m_iTicks);
    const SChunkBytes straightEnd = AllChunks();
    EndGame();
    for (const int stop : c.m_SaveTicks)
    {
        SCOPED_TRACE("saved after tick " + std::to_string(stop));
        ASSERT_NO_FATAL_FAILURE(StartGame(map));
        std::vector<uint32_t> resumed = RunTo(stop);
        const SChunkBytes saved = AllChunks();
        ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
        ExpectSameChunks(saved, AllChunks(), "stored again after the load");
        const std::vector<uint32_t> after = RunTo(c.m_iTicks);
        resumed.insert(resumed.end(), after.begin(), after.end());
        ASSERT_EQ(resumed.size(), straight.size());
        for (size_t i = size_t(stop); i < straight.size(); ++i)
            ASSERT_EQ(resumed[i], straight[i]) << "first differing tick " << i + 1;
        ExpectSameChunks(straightEnd, AllChunks(), "at the end");
        EndGame();
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, WorkingBuildingsContinuationTest,
                         testing::Values(SCase{"sawmill", SawmillMap, 1500, {1, 55, 144, 233, 300, 351, 377, 610}},
                                         SCase{"woodcutter", WoodcutterMap, 900, {1, 100, 160, 300}}),
                         [](const auto& info) { return std::string(info.param.m_Name); });
}  // namespace
