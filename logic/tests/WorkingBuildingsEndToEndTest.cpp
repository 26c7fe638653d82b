// The gathering buildings in a running game on a small map of their own:
// a Roman woodcutter with trees in range and a forester, their workers
// among the start settlers. Milestones: the woodcutter's worker moves in
// and brings the first log to the hut's pile; the forester's worker goes
// out to plant while its hut stays where it stands, and a young tree stands
// where it planted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/GatherBuildingRole.h"
#include "Units/Building/SimpleBuildingRole.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/tests/GameFixture.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/WorkingBuildingMaps.h"

namespace
{
constexpr int WOODCUTTER_HUT = 1;
constexpr int FORESTER_HUT = 2;
constexpr int LOG = 22;
constexpr int TICK_LIMIT = 4000;
constexpr int FORESTER_X = 40, FORESTER_Y = 40;  // as the map places it

// The ticks of the milestones on this map with the bundled data and
// graphics sets. A change of one of them is a change of the simulation:
// say here why it changed. (The first log came at 305 while the woodcutter
// stood on the tree's own cell; it stands at the offset of its search
// type since.)
constexpr uint32_t WORKER_IN_TICK = 50;
constexpr uint32_t FORESTER_OUT_TICK = 148;
constexpr uint32_t FIRST_LOG_TICK = 296;
constexpr uint32_t FIRST_TREE_TICK = 244;

struct SRun
{
    uint32_t m_uWorkerIn = 0;
    uint32_t m_uForesterOut = 0;
    uint32_t m_uFirstLog = 0;
    uint32_t m_uFirstTree = 0;
    std::vector<uint32_t> m_Sync;
};

class WorkingBuildingsEndToEndTest : public GameFixture
{
protected:
    static CBuilding* Hut(int type) { return GetBuilding(GetBuildingMgr().GetFirstBuildingId(1, type)); }

    // The trees standing within ten cells of the forester (the map's own
    // trees stand far to the west).
    static int TreesAroundForester()
    {
        int trees = 0;
        for (int y = FORESTER_Y - 10; y <= FORESTER_Y + 10; ++y)
            for (int x = FORESTER_X - 10; x <= FORESTER_X + 10; ++x)
            {
                const IEntity* e = g_pMapObjectMgr->GetEntity(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)));
                trees += e && e->GetKind() == EntityKind::DECORATION && DecoType::IsTree(e->GetType()) ? 1 : 0;
            }
        return trees;
    }

    // Runs a fresh game up to the first log and the first planted tree (or
    // the limit).
    void Run(SRun& run)
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("woodcutter", WoodcutterMapSource())));
        CBuilding* woodcutter = Hut(WOODCUTTER_HUT);
        CBuilding* forester = Hut(FORESTER_HUT);
        ASSERT_NE(woodcutter, nullptr);
        ASSERT_NE(forester, nullptr);
        auto* cutter = dynamic_cast<CGatherBuildingRole*>(woodcutter->GetRole());
        auto* planter = dynamic_cast<CSimpleBuildingRole*>(forester->GetRole());
        ASSERT_NE(cutter, nullptr);
        ASSERT_NE(planter, nullptr);
        const int foresterId = forester->GetId();
        ASSERT_EQ(TreesAroundForester(), 0);
        for (int t = 0; t < TICK_LIMIT && (run.m_uFirstLog == 0 || run.m_uFirstTree == 0); ++t)
        {
            Tick();
            run.m_Sync.push_back(g_pMapObjectMgr->GetSyncValue());
            const uint32_t tick = m_pClock->m_uTick;
            if (run.m_uWorkerIn == 0 && cutter->IsWorkerPresent())
                run.m_uWorkerIn = tick;
            const CPile* pile = PileMgr::GetPile(cutter->GetOutputPile());
            if (run.m_uFirstLog == 0 && pile && pile->GetGood() == LOG && pile->GetAmount() > 0)
                run.m_uFirstLog = tick;
            // The forester's worker stands at the door on its way out.
            const IEntity* worker = g_pMapObjectMgr->GetEntity(planter->GetWorkerId());
            if (run.m_uForesterOut == 0 && worker && planter->IsWorkerPresent() &&
                !worker->HasStateFlags(EntityFlag::OFF_MAP) && worker->GetPosition() == forester->GetDoorPos())
                run.m_uForesterOut = tick;
            if (run.m_uFirstTree == 0 && TreesAroundForester() > 0)
                run.m_uFirstTree = tick;
            // Whatever its worker does, the forester's hut is found at its cell.
            ASSERT_EQ(g_WorldManager.GetBuildingAt(FORESTER_X, FORESTER_Y), foresterId) << tick;
        }
    }
};
}  // namespace

TEST_F(WorkingBuildingsEndToEndTest, TheWoodcutterBringsItsFirstLogAndTheForesterPlants)
{
    SRun run;
    ASSERT_NO_FATAL_FAILURE(Run(run));
    EXPECT_EQ(run.m_uWorkerIn, WORKER_IN_TICK) << "the woodcutter moves in";
    EXPECT_EQ(run.m_uForesterOut, FORESTER_OUT_TICK) << "the forester goes out to plant";
    EXPECT_EQ(run.m_uFirstLog, FIRST_LOG_TICK) << "the first log lies on the woodcutter's pile";
    EXPECT_EQ(run.m_uFirstTree, FIRST_TREE_TICK) << "a young tree stands where the forester planted";
}

TEST_F(WorkingBuildingsEndToEndTest, TwoRunsGiveTheSameSyncValueEveryTick)
{
    SRun first, second;
    ASSERT_NO_FATAL_FAILURE(Run(first));
    ASSERT_NO_FATAL_FAILURE(Run(second));
    ASSERT_FALSE(first.m_Sync.empty());
    EXPECT_EQ(first.m_Sync, second.m_Sync);
}
