// A Roman coal mine and a grain farm in a running game on small maps of
// their own. The mine eats the bread that carriers bring from piles lying
// anywhere and digs a field of known coal until it is empty; the farm sows,
// its grain ripens and is harvested until the farm's pile holds eight, and
// then it only sows. Goods are counted every tick: coal appears only where
// the field loses it, bread goes only where the mine eats it, grain only
// comes from the plants. Drawing the views every tick changes nothing, and
// a game saved inside either run goes on as the one that never stopped.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/FarmBuildingRole.h"
#include "Units/Building/MineRole.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Deco/IDecoObject.h"
#include "logic/tests/GoodsAround.h"
#include "logic/tests/MapFixture.h"
#include "logic/tests/RoundTripFixture.h"

namespace
{
constexpr int COALMINE = 17, GRAINFARM = 11;
constexpr int BREAD = 9, COAL = 10, GRAIN = 16;
constexpr int MINE_X = 30, MINE_Y = 30;
constexpr int FARM_X = 30, FARM_Y = 30;
constexpr uint8_t COAL_KIND = 0x10;
constexpr int BREAD_PILES = 12;
// Two cells of the mine's dig with two coal each.
constexpr int FIELD_CELLS[] = {9, 23};
constexpr int FIELD_AMOUNT = 2;

std::string MineMap()
{
    std::string source = "size 64\nplayers 1\nfill ground 16\nrect owner 4 4 59 59 1\nplayer 1 roman 20 44 \"A\"\n"
                         "rect ground 22 22 38 38 32\n";
    source += "building " + std::to_string(MINE_X) + " " + std::to_string(MINE_Y) + " " + std::to_string(COALMINE) +
              " 1\n";
    for (const int entry : FIELD_CELLS)
    {
        const SSpiralEntry& at = CSpiralTable::Get()[entry];
        source += "cell resource " + std::to_string(MINE_X + at.m_cDx) + " " + std::to_string(MINE_Y + at.m_cDy) + " " +
                  std::to_string(COAL_KIND | FIELD_AMOUNT) + "\n";
    }
    source += "settler 16 40 14 1\n";
    for (int i = 0; i < BREAD_PILES; ++i)
        source += "pile " + std::to_string(12 + 2 * i) + " 48 9 8 anywhere\n";
    for (int i = 0; i < 6; ++i)
        source += "settler " + std::to_string(14 + i) + " 52 1 1\n";
    return source;
}

std::string FarmMap()
{
    return "size 64\nplayers 1\nfill ground 16\nrect owner 4 4 59 59 1\nplayer 1 roman 50 50 \"A\"\n"
           "building " + std::to_string(FARM_X) + " " + std::to_string(FARM_Y) + " " + std::to_string(GRAINFARM) +
           " 1\nsettler 40 40 7 1\n";
}

// The coal left in the mine's field.
int CoalInTheGround()
{
    int coal = 0;
    for (const int entry : FIELD_CELLS)
    {
        const SSpiralEntry& at = CSpiralTable::Get()[entry];
        const int cell = g_WorldManager.GetCellIndex(MINE_X + at.m_cDx, MINE_Y + at.m_cDy);
        const uint8_t resource = g_WorldManager.GetResource(cell);
        coal += (resource & 0xF0) == COAL_KIND ? resource & 0x0F : 0;
    }
    return coal;
}

// Grain plants standing and those of them ripe, around the farm.
void GrainAroundTheFarm(int& standing, int& ripe)
{
    standing = ripe = 0;
    for (int y = 4; y < 60; ++y)
        for (int x = 4; x < 60; ++x)
        {
            const auto* plant = dynamic_cast<const IDecoObject*>(
                g_pMapObjectMgr->GetEntity(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y))));
            if (!plant || (plant->GetType() != DecoType::GRAIN_A && plant->GetType() != DecoType::GRAIN_B))
                continue;
            ++standing;
            ripe += plant->HasStateFlags(DecoFlag::RIPE) ? 1 : 0;
        }
}

// The milestones of the two runs with the bundled data and graphics sets.
// A change of one of them is a change of the simulation: say here why it
// changed.
constexpr int MINE_TICKS = 150000;
constexpr int FARM_TICKS = 7000;
constexpr uint32_t FIRST_COAL_TICK = 1638;
constexpr uint32_t LAST_COAL_TICK = 60216;
constexpr uint32_t SPENT_TICK = 61503;
constexpr uint32_t FIRST_SOWING_TICK = 173;
constexpr uint32_t FIRST_RIPE_TICK = 2963;
constexpr uint32_t FIRST_HARVEST_TICK = 3060;
constexpr uint32_t PILE_FULL_TICK = 5051;

struct SMineRun
{
    uint32_t m_uFirstCoal = 0;
    uint32_t m_uLastCoal = 0;
    int m_iProductivityAtEnd = -1;
    int m_iBreadEaten = 0;
    int m_iBreadEatenSpent = 0;  // after the last coal
    uint32_t m_uSpent = 0;       // the tick the productivity reached 0 after the last coal
    std::vector<uint32_t> m_Sync;
};

struct SFarmRun
{
    uint32_t m_uFirstSowing = 0;
    uint32_t m_uFirstRipe = 0;
    uint32_t m_uFirstHarvest = 0;
    uint32_t m_uPileFull = 0;
    int m_iSowingsWhileFull = 0;
    int m_iHarvestsWhileFull = 0;
    std::vector<uint32_t> m_Sync;
};

class MineAndFarmEndToEndTest : public RoundTripFixture
{
protected:
    static CBuilding* First(int type) { return GetBuilding(GetBuildingMgr().GetFirstBuildingId(1, type)); }

    // A draw pass at two views.
    static void Draw()
    {
        DrawView(8, 8, 24);
        DrawView(28, 28, 24);
    }

    // Runs the mine's game from where it stands up to `end`, or until the
    // mine is spent, checking the goods every tick.
    void RunMine(SMineRun& run, int end, bool draw = false)
    {
        CBuilding* building = First(COALMINE);
        ASSERT_NE(building, nullptr);
        auto* mine = dynamic_cast<CMineRole*>(building->GetRole());
        ASSERT_NE(mine, nullptr);
        const int field = FIELD_AMOUNT * int(std::size(FIELD_CELLS));
        const int bread = BREAD_PILES * 8;
        int credit = mine->GetWorkCredit();
        while (int(m_pClock->m_uTick) < end && run.m_uSpent == 0)
        {
            Tick();
            if (draw)
                Draw();
            const uint32_t tick = m_pClock->m_uTick;
            run.m_Sync.push_back(g_pMapObjectMgr->GetSyncValue());
            // A meal is one bread and ten cycles' credit.
            if (mine->GetWorkCredit() > credit)
            {
                ++run.m_iBreadEaten;
                run.m_iBreadEatenSpent += run.m_uLastCoal != 0 ? 1 : 0;
            }
            credit = mine->GetWorkCredit();
            // The ore of a dig lies on the pile once the worker has carried
            // it out: one at most is on its way.
            const SGoodsAround goods;
            const int dug = field - CoalInTheGround();
            const int coal = goods.m_aiGoods[COAL];
            ASSERT_LE(coal, dug) << "coal comes only out of the field, tick " << tick;
            ASSERT_GE(coal, dug - 1) << "the ore of one dig at most is on its way, tick " << tick;
            ASSERT_EQ(goods.m_aiGoods[BREAD], bread - run.m_iBreadEaten)
                << "bread goes only into the mine, tick " << tick;
            ASSERT_LE(goods.m_iLargestPile, 8) << tick;
            if (coal > 0 && run.m_uFirstCoal == 0)
                run.m_uFirstCoal = tick;
            if (coal == field && run.m_uLastCoal == 0)
                run.m_uLastCoal = tick;
            if (run.m_uLastCoal != 0 && mine->GetProductivity() == 0)
                run.m_uSpent = tick;
        }
        run.m_iProductivityAtEnd = mine->GetProductivity();
    }

    void RunFarm(SFarmRun& run, int end, bool draw = false)
    {
        CBuilding* building = First(GRAINFARM);
        ASSERT_NE(building, nullptr);
        ASSERT_NE(dynamic_cast<CFarmBuildingRole*>(building->GetRole()), nullptr);
        int standing = 0, ripe = 0, grain = SGoodsAround().m_aiGoods[GRAIN];
        GrainAroundTheFarm(standing, ripe);
        while (int(m_pClock->m_uTick) < end)
        {
            Tick();
            if (draw)
                Draw();
            const uint32_t tick = m_pClock->m_uTick;
            run.m_Sync.push_back(g_pMapObjectMgr->GetSyncValue());
            const int before = standing;
            GrainAroundTheFarm(standing, ripe);
            const SGoodsAround goods;
            const int harvested = goods.m_aiGoods[GRAIN] - grain;
            grain += harvested;
            // Nothing on this map takes grain; a harvest brings one.
            ASSERT_GE(harvested, 0) << tick;
            ASSERT_LE(harvested, 1) << tick;
            ASSERT_LE(goods.m_iLargestPile, 8) << tick;
            const bool full = run.m_uPileFull != 0;
            if (standing > before)
            {
                run.m_uFirstSowing = run.m_uFirstSowing ? run.m_uFirstSowing : tick;
                run.m_iSowingsWhileFull += full ? 1 : 0;
            }
            if (ripe > 0 && run.m_uFirstRipe == 0)
                run.m_uFirstRipe = tick;
            if (harvested > 0)
            {
                run.m_uFirstHarvest = run.m_uFirstHarvest ? run.m_uFirstHarvest : tick;
                run.m_iHarvestsWhileFull += full ? 1 : 0;
            }
            if (!full && grain == 8)
                run.m_uPileFull = tick;
        }
    }

    // The chunks of the settlers, buildings and piles and the random state.
    SChunkBytes WorldState() const
    {
        static constexpr uint16_t CHUNKS[] = {161, 162, 163};
        SChunkBytes state = StoredChunks(CHUNKS);
        const uint32_t random = m_pClock->m_uRandomState;
        state[0].assign(reinterpret_cast<const uint8_t*>(&random), reinterpret_cast<const uint8_t*>(&random) + 4);
        return state;
    }

    void StartMine() { StartGame(m_MineMap); }
    void StartFarm() { StartGame(m_FarmMap); }

    const std::string m_MineMap = WriteTestMap("coalmine", MineMap());
    const std::string m_FarmMap = WriteTestMap("grainfarm", FarmMap());
};
}  // namespace

TEST_F(MineAndFarmEndToEndTest, TheMineDigsItsFieldEmptyAndThenOnlyEats)
{
    ASSERT_NO_FATAL_FAILURE(StartMine());
    ASSERT_EQ(CoalInTheGround(), FIELD_AMOUNT * int(std::size(FIELD_CELLS)));
    SMineRun run;
    ASSERT_NO_FATAL_FAILURE(RunMine(run, MINE_TICKS));
    EXPECT_EQ(run.m_uFirstCoal, FIRST_COAL_TICK);
    EXPECT_EQ(run.m_uLastCoal, LAST_COAL_TICK) << "the field's last coal";
    EXPECT_EQ(CoalInTheGround(), 0);
    EXPECT_EQ(run.m_iProductivityAtEnd, 0) << "fifteen failed cycles after the last coal";
    EXPECT_EQ(run.m_uSpent, SPENT_TICK);
    EXPECT_GT(run.m_iBreadEatenSpent, 0) << "the failed cycles still eat";
}

TEST_F(MineAndFarmEndToEndTest, TheFarmSowsHarvestsAndOnlySowsOnceItsPileIsFull)
{
    ASSERT_NO_FATAL_FAILURE(StartFarm());
    SFarmRun run;
    ASSERT_NO_FATAL_FAILURE(RunFarm(run, FARM_TICKS));
    EXPECT_EQ(run.m_uFirstSowing, FIRST_SOWING_TICK);
    EXPECT_EQ(run.m_uFirstRipe, FIRST_RIPE_TICK);
    EXPECT_EQ(run.m_uFirstHarvest, FIRST_HARVEST_TICK);
    EXPECT_EQ(run.m_uPileFull, PILE_FULL_TICK) << "the farm's pile holds eight";
    EXPECT_EQ(run.m_iHarvestsWhileFull, 0);
    EXPECT_GT(run.m_iSowingsWhileFull, 0) << "a full farm goes on sowing";
}

// A draw pass at two views after every tick leaves the run as it was.
TEST_F(MineAndFarmEndToEndTest, DrawingChangesNeitherRun)
{
    constexpr int MINE_PART = 6000;
    struct SWatched
    {
        SMineRun m_Mine;
        SFarmRun m_Farm;
        SChunkBytes m_MineState, m_FarmState;
    };
    const auto watch = [&](bool draw, SWatched& out) {
        ASSERT_NO_FATAL_FAILURE(StartMine());
        ASSERT_NO_FATAL_FAILURE(RunMine(out.m_Mine, MINE_PART, draw));
        out.m_MineState = WorldState();
        EndGame();
        ASSERT_NO_FATAL_FAILURE(StartFarm());
        ASSERT_NO_FATAL_FAILURE(RunFarm(out.m_Farm, FARM_TICKS, draw));
        out.m_FarmState = WorldState();
        EndGame();
    };
    SWatched plain, drawn;
    ASSERT_NO_FATAL_FAILURE(watch(false, plain));
    ASSERT_NO_FATAL_FAILURE(watch(true, drawn));
    EXPECT_EQ(drawn.m_Mine.m_Sync, plain.m_Mine.m_Sync);
    EXPECT_EQ(drawn.m_Farm.m_Sync, plain.m_Farm.m_Sync);
    EXPECT_EQ(drawn.m_Farm.m_uPileFull, plain.m_Farm.m_uPileFull);
    for (const auto& [id, bytes] : plain.m_MineState)
        EXPECT_TRUE(drawn.m_MineState.at(id) == bytes) << "the mine's chunk " << id;
    for (const auto& [id, bytes] : plain.m_FarmState)
        EXPECT_TRUE(drawn.m_FarmState.at(id) == bytes) << "the farm's chunk " << id;
}

// Stored inside the mine's delay and inside the farm's runs, loaded, and
// run on: every tick's sync value and the milestones are those of the run
// that never stopped.
TEST_F(MineAndFarmEndToEndTest, RunsSavedAndLoadedGoOnAsTheOnesThatNeverStopped)
{
    constexpr int MINE_PART = 4000;
    SMineRun straightMine;
    ASSERT_NO_FATAL_FAILURE(StartMine());
    ASSERT_NO_FATAL_FAILURE(RunMine(straightMine, MINE_PART));
    EndGame();
    SFarmRun straightFarm;
    ASSERT_NO_FATAL_FAILURE(StartFarm());
    ASSERT_NO_FATAL_FAILURE(RunFarm(straightFarm, FARM_TICKS));
    EndGame();
    // The mine's first coal lies at 1638; after 1640 its worker is back, and
    // at 1700, 1750 and 3333 the mine is some periods into its delay.
    for (const int stop : {1, 1000, 1640, 1700, 1750, 3333})
    {
        SCOPED_TRACE("mine saved after tick " + std::to_string(stop));
        SMineRun resumed;
        ASSERT_NO_FATAL_FAILURE(StartMine());
        ASSERT_NO_FATAL_FAILURE(RunMine(resumed, stop));
        const int eaten = resumed.m_iBreadEaten;
        ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
        SMineRun after;
        after.m_iBreadEaten = eaten;
        after.m_uFirstCoal = resumed.m_uFirstCoal;
        ASSERT_NO_FATAL_FAILURE(RunMine(after, MINE_PART));
        resumed.m_Sync.insert(resumed.m_Sync.end(), after.m_Sync.begin(), after.m_Sync.end());
        EXPECT_EQ(resumed.m_Sync, straightMine.m_Sync);
        EXPECT_EQ(after.m_uFirstCoal, straightMine.m_uFirstCoal);
        EXPECT_EQ(after.m_iBreadEaten, straightMine.m_iBreadEaten);
        EndGame();
    }
    for (const int stop : {170, 3000, 3100, 5100})
    {
        SCOPED_TRACE("farm saved after tick " + std::to_string(stop));
        SFarmRun resumed;
        ASSERT_NO_FATAL_FAILURE(StartFarm());
        ASSERT_NO_FATAL_FAILURE(RunFarm(resumed, stop));
        ASSERT_NO_FATAL_FAILURE(StoreAndStartAgain());
        SFarmRun after = resumed;
        after.m_Sync.clear();
        ASSERT_NO_FATAL_FAILURE(RunFarm(after, FARM_TICKS));
        resumed.m_Sync.insert(resumed.m_Sync.end(), after.m_Sync.begin(), after.m_Sync.end());
        EXPECT_EQ(resumed.m_Sync, straightFarm.m_Sync);
        EXPECT_EQ(after.m_uFirstHarvest, straightFarm.m_uFirstHarvest);
        EXPECT_EQ(after.m_uPileFull, straightFarm.m_uPileFull);
        EndGame();
    }
}
