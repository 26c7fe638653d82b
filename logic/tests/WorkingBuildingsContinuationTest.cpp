// Working buildings stored and loaded in the middle of their runs: a
// sawmill fed by carriers from piles lying anywhere, a woodcutter and a
// forester. After the load the game goes on tick for tick as the one
// that never stopped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldCore/MapObjectMgr.h"
#include "logic/Game.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"
#include "logic/tests/WorkingBuildingMaps.h"

namespace
{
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
                         testing::Values(SCase{"sawmill", SawmillMapSource, 1500, {1, 55, 144, 233, 300, 351, 377, 610}},
                                         SCase{"woodcutter", WoodcutterMapSource, 900, {1, 100, 160, 300}}),
                         [](const auto& info) { return std::string(info.param.m_Name); });
}  // namespace
