/*
 * Runs a Dark Tribe mushroom farm through its states and checks what it grows, stores, draws and
 * reports. A farm in NO_WORKER asks the tribe for a farmer; with him inside, it goes from WORKING
 * to GROWING to STEP_DONE and back for each step, and when full it sends him away and is empty
 * again. Two doubles steer this: one hands out the farmer, the other gives the frame counts that
 * set capacity and waiting times. The tests play the farmer's arrival themselves by calling
 * OnWorkerArrived. Changes to the shared settler type data are undone in TearDown.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Main/HeadlessView.h"
#include "Units/Building/DarkMushroomFarmRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "Units/Settler/MushroomFarmerRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Search/SearchRoutines.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
constexpr int DARK = 4;  // the fixture's Dark Tribe player
// Races count from 0 and players from 1, so the fixture gives player 4 the race 3.
constexpr int DARK_PEOPLE = 3;
// The farm's growing and finishing animations, as its data names them.
constexpr int GROW_ANIM = 244;
constexpr int FINISH_ANIM = 245;

// The tribe's rules as the farm asks them: a farmer made by the test, and
// the settlers sent back.
class CFarmTribe final : public IDarkTribe
{
public:
    // The land calls do nothing, so through this service the farm cannot change the dark land a
    // test has laid out.
    void SpreadDarkLand(int, int, bool) override {}
    void MakeLandGreen(int, int, int) override {}
    void AssignSlavedSettler(int) override {}
    int CreateFarmWorker(int farmId) override
    {
        m_Asked.push_back(farmId);
        // The ask is noted even when the answer is 0, which leaves the farm without a farmer. The
        // same id is given on each ask until the test changes it.
        return m_iFarmer;
    }
    int SendToDarkTemple(int settlerId, int value) override
    {
        m_Sent.emplace_back(settlerId, value);
        return 1;
    }
    void ReleaseHelper(int, int) override {}
    int m_iFarmer = 0;
    std::vector<int> m_Asked;
    std::vector<std::pair<int, int>> m_Sent;
};

// The building set as the farm reads it: the Dark Tribe's farm entries
// start at 300, its mushroom image has the frames the test gives.
class CMushroomImage final : public IGfxFrameCounts
{
public:
    int GetSettlerFrameCount(int, int) override { return 1; }
    int GetVehicleFrameCount(int, int) override { return 1; }
    int GetAnimalFrameCount(int) override { return 1; }
    int GetBuildingFrameCount(int people, int entry) override
    {
        if (people != DARK_PEOPLE)
            return 1;
        // Animations are asked for through the same method as images, so their two ids are
        // answered before the mushroom image is looked at.
        if (entry == GROW_ANIM || entry == FINISH_ANIM)
            return entry == GROW_ANIM ? m_iGrowFrames : m_iFinishFrames;
        // Entry 302 is the third one counted from 300, the first sprite given below. Other entries
        // have a single frame.
        return entry == 302 ? m_iFrames : 1;
    }
    int GetDecoFirstSprite(int) override { return 0; }
    int GetDecoFrameCount(int) override { return 1; }
    int GetSet3FrameCount(int) override { return 1; }
    int GetEffectFrameCount(int) override { return 1; }
    int GetBuildingFirstSprite(int people, int type) override
    {
        return people == DARK_PEOPLE && type == BuildingType::MUSHROOMFARM ? 300 : 0;
    }
    // Gives the farm of SetUp a capacity of four steps; several tests count on it.
    int m_iFrames = 4;
    // One frame is the shortest animation, so tests that do not set these wait as little as
    // possible for a step.
    int m_iGrowFrames = 1;
    int m_iFinishFrames = 1;
};

// Holds one finished farm of player 4 in the middle of the map, together with the doubles it talks
// to and the saved search that TearDown puts back.
class DarkMushroomFarmRoleTest : public WorkerBuildingFixture
{
protected:
    void SetUp() override
    {
        WorkerBuildingFixture::SetUp();
        // The doubles go in before the farm is added, so that its capacity comes from the test's
        // image.
        TServiceSlot<IDarkTribe>::Install(&m_Tribe);
        TServiceSlot<IGfxFrameCounts>::Install(&m_Image);
        // The growth search looks for dark land here, so that the test
        // decides where a step can grow.
        SSettlerTypeInfo* farmer = GetSettlerTypeInfoForWrite(DARK_PEOPLE, SETTLER_MUSHROOMFARMER);
        ASSERT_NE(farmer, nullptr);
        // The whole list is saved, not only its first entry, because some tests resize it and fill
        // further entries. The data is shared and would carry the change into later tests.
        m_SavedSearch = farmer->m_Search;
        // Only an empty list is made longer; otherwise entry 0 keeps its other fields and only its
        // search type changes.
        if (farmer->m_Search.empty())
            farmer->m_Search.resize(1);
        farmer->m_Search[0].m_bySearchType = SearchType::DARK_LAND;
        m_pBuilding = GetBuilding(GetBuildingMgr().AddBuilding(CX, CY, DARK, BuildingType::MUSHROOMFARM, false));
        ASSERT_NE(m_pBuilding, nullptr);
        // The cast gives null if the building was set up with another role, and the check below
        // then ends the set-up before a test body can use it.
        m_pFarm = dynamic_cast<CDarkMushroomFarmRole*>(m_pBuilding->GetRole());
        ASSERT_NE(m_pFarm, nullptr);
    }
    void TearDown() override
    {
        // Undoes SetUp from the end: the search is put back and the doubles leave their slots
        // before the base fixture takes its own things down.
        GetSettlerTypeInfoForWrite(DARK_PEOPLE, SETTLER_MUSHROOMFARMER)->m_Search = m_SavedSearch;
        TServiceSlot<IGfxFrameCounts>::Remove(&m_Image);
        TServiceSlot<IDarkTribe>::Remove(&m_Tribe);
        WorkerBuildingFixture::TearDown();
    }
    void Darken(int x, int y) { g_WorldManager.SetFlag(Cell(x, y), CellFlag::DARK_LAND); }
    // A farmer who arrives at once.
    int Man()
    {
        // He stands six cells off in both directions and is only on offer. The farm gets his id
        // when it next asks the tribe, and the test then reports his arrival.
        m_Tribe.m_iFarmer = m_Settlers->Mgr().CreateSettler(CX + 6, CY + 6, DARK, SETTLER_MUSHROOMFARMER, 0);
        EXPECT_GT(m_Tribe.m_iFarmer, 0);
        return m_Tribe.m_iFarmer;
    }

    CFarmTribe m_Tribe;
    CMushroomImage m_Image;
    std::vector<SSearchEntry> m_SavedSearch;
    CBuilding* m_pBuilding = nullptr;
    CDarkMushroomFarmRole* m_pFarm = nullptr;
};
}  // namespace

// m_iFarmer stays 0, so each ask comes back empty and the farm stays in NO_WORKER. A fourth ask
// would fall on tick 94, past the end of the loop.
TEST_F(DarkMushroomFarmRoleTest, WithoutAFarmerItAsksAgainEvery31Ticks)
{
    for (int i = 0; i < 80; ++i)
        Tick();
    EXPECT_EQ(m_pFarm->GetState(), CDarkMushroomFarmRole::NO_WORKER);
    // Ticks 1, 32 and 63 of the 80.
    EXPECT_EQ(m_Tribe.m_Asked, (std::vector<int>(3, m_pBuilding->GetId())));
}

// A full farm has grown a step for each frame of its mushroom image; an
// image without frames still makes a farm of one step, and a stored count
// above the capacity is cut to it.
TEST_F(DarkMushroomFarmRoleTest, ItsMushroomImageGivesTheFarmItsCapacity)
{
    EXPECT_EQ(m_pFarm->GetCapacity(), 4);
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {3, 3}, {7, 7}};
    for (const auto& [frames, capacity] : cases)
    {
        m_Image.m_iFrames = frames;
        // A second farm is needed because the one from SetUp was made with four frames. It is
        // removed at the end of each round, which frees the place for the next.
        CBuilding* farm = GetBuilding(GetBuildingMgr().AddBuilding(CX - 20, CY, DARK, BuildingType::MUSHROOMFARM, false));
        ASSERT_NE(farm, nullptr);
        auto* role = dynamic_cast<CDarkMushroomFarmRole*>(farm->GetRole());
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->GetCapacity(), capacity) << frames;
        std::ostringstream stored;
        m_pFarm->Store(stored);
        std::istringstream in(stored.str());
        // The stored form starts with a 32-bit word that the loading constructor does not read, so
        // it has to be taken off the stream first.
        ReadUInt32(in);
        CDarkMushroomFarmRole loaded(in);
        // The first farm's stream is attached to the second farm, so the capacity has to come from
        // the image as it is now and not from the stream.
        loaded.AfterLoad(*farm);
        EXPECT_EQ(loaded.GetCapacity(), capacity) << frames;
        GetBuildingMgr().RemoveBuilding(farm->GetId());
    }
}

TEST_F(DarkMushroomFarmRoleTest, AFullFarmSendsItsFarmerBackAfterStepsSpacedBy281Ticks)
{
    ASSERT_EQ(m_pFarm->GetCapacity(), 4);
    // The whole working area can grow: each step finds its cell at once.
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int wx = MapPosX(uint32_t(m_pBuilding->GetWorkAreaPos()));
    const int wy = MapPosY(uint32_t(m_pBuilding->GetWorkAreaPos()));
    // GetRingLast gives the index of the last entry within the radius, so the loop includes it.
    // Stopping one short would leave a cell of the working area green.
    for (int i = 0; i <= spiral.GetRingLast(m_pBuilding->GetInfo().m_iWorkingAreaRadius); ++i)
        Darken(wx + spiral[i].m_cDx, wy + spiral[i].m_cDy);
    const int farmer = Man();
    m_pBuilding->AddInhabitant(farmer);  // as the tribe's rules attach him
    std::vector<int32_t> starts;
    // Four steps that start 281 ticks apart span 843 ticks, so 3000 leave ample room and still end
    // a farm that gets stuck.
    for (int t = 0; t < 3000 && m_Tribe.m_Sent.empty(); ++t)
    {
        Tick();
        // In WORKING the farmer can be outside, sent to plant. Reporting him back at once keeps
        // his walk out of the timing.
        if (m_pFarm->GetState() == CDarkMushroomFarmRole::WORKING && !m_pFarm->IsWorkerPresent())
            m_pFarm->OnWorkerArrived(*m_pBuilding, farmer);
        // Notes a start once per step: its value must differ from the last one noted, and the farm
        // must be in GROWING, so a value from before the first step is not counted.
        if (starts.empty() || starts.back() != m_pFarm->GetLastGrowthStart())
            if (m_pFarm->GetState() == CDarkMushroomFarmRole::GROWING)
                starts.push_back(m_pFarm->GetLastGrowthStart());
    }
    ASSERT_EQ(int(starts.size()), m_pFarm->GetCapacity());
    // The next step starts only after more than GROWTH_SPACING ticks have gone by, hence the 1 on
    // top: 281 ticks from start to start.
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], CDarkMushroomFarmRole::GROWTH_SPACING + 1) << i;
    ASSERT_EQ(m_Tribe.m_Sent.size(), 1u);
    // Sent once, with the value 1. The checks after this show the farm emptied and ready to ask
    // for a new farmer.
    EXPECT_EQ(m_Tribe.m_Sent[0], std::make_pair(farmer, 1));
    EXPECT_EQ(m_pFarm->GetState(), CDarkMushroomFarmRole::NO_WORKER);
    EXPECT_EQ(m_pFarm->GetGrown(), 0);
    EXPECT_FALSE(m_pFarm->IsWorkerPresent());
    EXPECT_EQ(m_pFarm->GetWorkerId(), 0);
    // Released, he is no longer the farm's: its beat would reach whatever
    // gets his id after him.
    EXPECT_FALSE(m_pBuilding->GetInhabitants().Contains(farmer));
}

TEST_F(DarkMushroomFarmRoleTest, NothingGrowsWithoutASuitableCellAndHelpersWidenTheSearch)
{
    const int farmer = Man();
    // One tick lets the farm ask for the farmer and take him; only then can his arrival be
    // reported.
    Tick();
    m_pFarm->OnWorkerArrived(*m_pBuilding, farmer);
    // Longer than the 281 ticks between two steps, so the waiting time cannot be the reason why
    // nothing grew. No cell has been made dark.
    for (int t = 0; t < 400; ++t)
        Tick();
    EXPECT_EQ(m_pFarm->GetGrown(), 0);
    EXPECT_EQ(m_pFarm->GetState(), CDarkMushroomFarmRole::WORKING);
    // Each update tries helpers + 1 cells of the spiral.
    const int before = m_pFarm->GetGrowthCursor();
    Tick();
    const int one = m_pFarm->GetGrowthCursor();
    const int slave = m_Settlers->Mgr().CreateSettler(CX + 7, CY + 6, DARK, SETTLER_SLAVED_SETTLER, 0);
    // The same settler is attached twice and counts twice: the farm keeps a number of helpers. Two
    // helpers and the farmer make three cells in the next update, against one before.
    m_pFarm->AttachHelper(*m_pBuilding, slave);
    m_pFarm->AttachHelper(*m_pBuilding, slave);
    EXPECT_EQ(m_pFarm->GetHelpers(), 2);
    Tick();
    EXPECT_EQ(one - before, 1);
    EXPECT_EQ(m_pFarm->GetGrowthCursor() - one, 3);
    // Three detachments for two helpers take the count from 2 to 1, to 0, and leave it there.
    for (int i = 0; i < 3; ++i)
        m_pFarm->DetachHelper(*m_pBuilding, slave);
    EXPECT_EQ(m_pFarm->GetHelpers(), 0) << "never below 0";
}

TEST_F(DarkMushroomFarmRoleTest, StreamsOfOtherVersionsOrDamagedValuesAreRefused)
{
    std::ostringstream base;
    // The qualified call writes only the part of the base class, so that each case can add the
    // farm's own numbers by hand.
    m_pFarm->IBuildingRole::Store(base);
    struct SCase
    {
        const char* m_pOwn;
        bool m_bLoads;
    };
    // In the first row 1 is the version, 5 the growth cursor, 2 the steps grown, 3 the helpers,
    // 900 the last growth start and 930 the growth end. The refused rows change one number each:
    // the version to 2 or 0, the cursor to -1, the helpers to -3, or the number after the helpers
    // from 4 to 8.
    const SCase cases[] = {{"1 5 6 2 3 4 900 930 ", true},  {"2 5 6 2 3 4 900 930 ", false},
                           {"0 5 6 2 3 4 900 930 ", false}, {"1 -1 6 2 3 4 900 930 ", false},
                           {"1 5 6 2 -3 4 900 930 ", false}, {"1 5 6 2 3 8 900 930 ", false}};
    for (const SCase& c : cases)
    {
        std::istringstream in(base.str() + c.m_pOwn);
        ReadUInt32(in);
        if (!c.m_bLoads)
        {
            // The braces matter: with round brackets the statement would declare a new variable
            // named in, and the stream would not be read.
            EXPECT_THROW(CDarkMushroomFarmRole{in}, CKZInvalidMapException) << c.m_pOwn;
            continue;
        }
        CDarkMushroomFarmRole loaded(in);
        loaded.AfterLoad(*m_pBuilding);
        EXPECT_EQ(loaded.GetGrowthCursor(), 5);
        EXPECT_EQ(loaded.GetGrown(), 2);
        // With one frame the capacity is 1, so attaching again cuts the two steps from the stream
        // to one. Under the four frames before, both were kept.
        m_Image.m_iFrames = 1;
        loaded.AfterLoad(*m_pBuilding);
        EXPECT_EQ(loaded.GetGrown(), 1) << "cut to the capacity";
        m_Image.m_iFrames = 4;
        EXPECT_EQ(loaded.GetHelpers(), 3);
        EXPECT_EQ(loaded.GetLastGrowthStart(), 900);
        EXPECT_EQ(loaded.GetGrowthEnd(), 930);
        // Stores the loaded role and reads it back, so that writing and reading are shown to agree
        // on the order of the fields.
        std::ostringstream again;
        loaded.Store(again);
        std::istringstream back(again.str());
        ReadUInt32(back);
        const CDarkMushroomFarmRole reloaded(back);
        EXPECT_EQ(reloaded.GetGrowthEnd(), 930);
        EXPECT_EQ(reloaded.GetHelpers(), 3);
    }
}

TEST_F(DarkMushroomFarmRoleTest, PlantingSkipsAQuarterOfItsCellsByDrawAndWaitsWhileTheDoorIsTaken)
{
    // Plants may go anywhere; the farmer plants one cell north of where
    // he stands.
    SSettlerTypeInfo* type = GetSettlerTypeInfoForWrite(DARK_PEOPLE, SETTLER_MUSHROOMFARMER);
    type->m_Search.resize(3);
    type->m_Search[1] = {0, 0, 1};
    type->m_Search[2].m_bySearchType = SearchType::DARK_LAND;
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        g_WorldManager.SetFlag(cell, CellFlag::DARK_LAND);
    const int farmer = Man();
    // An ask comes at least once in 31 ticks, so 40 are enough for the farm to get its farmer.
    for (int t = 0; t < 40 && m_pFarm->GetState() != CDarkMushroomFarmRole::WORKING; ++t)
        Tick();
    ASSERT_EQ(m_pFarm->GetState(), CDarkMushroomFarmRole::WORKING);
    m_pFarm->OnWorkerArrived(*m_pBuilding, farmer);
    auto* settler = static_cast<CSettler*>(g_pMapObjectMgr->GetEntity(farmer));

    // The door taken: no draw, nobody leaves.
    const int door = m_pBuilding->GetDoorCellIndex();
    // Turns the cell index back into a column and a row: 8258 would be column 66 and row 64 on a
    // map 128 wide.
    const int blocker = m_Settlers->Mgr().CreateSettler(door % MAP_SIZE, door / MAP_SIZE, 1, SETTLER_CARRIER, 0);
    ASSERT_GT(blocker, 0);
    settler->ClearEvents();
    // An unchanged random state proves that no draw was made. LogicUpdate is called directly, not
    // through Tick, so that nothing else in the game can draw in between.
    const uint32_t state = m_pClock->m_uRandomState;
    m_pFarm->LogicUpdate(*m_pBuilding);
    EXPECT_EQ(m_pFarm->GetPlantingCursor(), 0);
    EXPECT_TRUE(m_pFarm->IsWorkerPresent());
    EXPECT_EQ(m_pClock->m_uRandomState, state);
    g_pMapObjectMgr->KillEntity(blocker, 0);

    // The number of spiral entries in the working area, one more than the last index; the cursor
    // wraps at it.
    const int end = CSpiralTable::Get().GetRingLast(m_pBuilding->GetInfo().m_iWorkingAreaRadius) + 1;
    // Runs the seeds 1, 4, 7 and so on up to 37, thirteen in all.
    for (uint32_t seed = 1; seed < 40; seed += 3)
    {
        SCOPED_TRACE(seed);
        // The round before let the farmer out, so he is reported back in before the next update
        // can send him again.
        m_pFarm->OnWorkerArrived(*m_pBuilding, farmer);
        settler->ClearEvents();
        m_pClock->m_uRandomState = seed;
        // The cursor is carried over from round to round, so the search does not start at the same
        // entry each time.
        const int cursor = m_pFarm->GetPlantingCursor();
        // The entries whose draw is below a quarter of the range are skipped;
        // of the others, cells under the farm and those whose plant cell
        // the search refuses.
        const int32_t centre = m_pBuilding->GetWorkAreaPos();
        const TSearchCellTest test = GetSearchTypeInfo(SearchType::DARK_LAND).m_pTest;
        uint32_t replay = seed;
        int taken = -1;
        for (int i = 0; i < 10 && taken < 0; ++i)
        {
            // Repeats the generator's step in 32-bit arithmetic, once per entry tried, whatever
            // the entry is refused for later. The upper half of the state is the draw: seed 1
            // becomes 1812433254, whose upper half is 27655. That is not below 0x4000, or 16384,
            // so the entry is not skipped.
            replay = replay * 1812433253u + 1u;
            const int entry = (cursor + i) % end;
            const int ex = MapPosX(uint32_t(centre)) + CSpiralTable::Get()[entry].m_cDx;
            const int ey = MapPosY(uint32_t(centre)) + CSpiralTable::Get()[entry].m_cDy;
            if ((replay >> 16) >= 0x4000 &&
                SettlerWorld::GetWalkSector(int32_t(PackMapPos(ex, ey))) == SettlerWorld::GetWalkSector(centre) &&
                test(ex, ey - 1, 0) != 0)
                taken = entry;
        }
        // With ten entries refused, taken would still be -1 and there would be nothing to compare.
        ASSERT_GE(taken, 0);
        m_pFarm->LogicUpdate(*m_pBuilding);
        const SSpiralEntry& e = CSpiralTable::Get()[taken];
        const int x = MapPosX(uint32_t(m_pBuilding->GetWorkAreaPos())) + e.m_cDx;
        const int y = MapPosY(uint32_t(m_pBuilding->GetWorkAreaPos())) + e.m_cDy;
        EXPECT_EQ(m_pFarm->GetSearchTargetPos(), int32_t(PackMapPos(x, y)));
        // The next search starts behind the entry taken; after the last entry it starts at 0
        // again.
        EXPECT_EQ(m_pFarm->GetPlantingCursor(), (taken + 1) % end);
        EXPECT_FALSE(m_pFarm->IsWorkerPresent());
        EXPECT_EQ(settler->GetPosition(), m_pBuilding->GetDoorPos());
        bool sent = false;
        // The order is an event of type 6 with the plant's kind in argument 2 and the target in
        // argument 3. The farmer may hold other events too, so one match is enough.
        for (const CEntityEvent& event : settler->GetEvents())
            sent = sent || (event.m_iType == 6 && event.m_aiArgs[3] == int32_t(PackMapPos(x, y)) &&
                            DecoType::IsMushroom(event.m_aiArgs[2]));
        EXPECT_TRUE(sent);
        EXPECT_EQ(g_WorldManager.GetMovingEntityId(door), farmer);
    }
}

// The farm lets its farmer out by its door, a cell beside it, and blocks
// the plant's cells; a farmer killed before he made the plant gives them
// back.
TEST_F(DarkMushroomFarmRoleTest, AFarmerSentOutAndKilledBeforeHisPlantingGivesItsCellsBack)
{
    // The plants' cells come from the object data, which go with the test.
    struct SObjectData
    {
        // Loading here and destroying in the destructor ties the object data to this local
        // variable, so it also goes when a failed assertion leaves the test early.
        SObjectData()
        {
            // The lambda runs once, on first use. The object symbols go into a config manager of
            // their own and not into the shared one.
            static const CConfigManager* s_pSymbols = [] {
                auto* symbols = new CConfigManager();
                symbols->AddDefines(g_aObjectDefines, OBJECT_DEFINE_COUNT);
                return symbols;
            }();
            const std::string info = ReadSourceFile("data/GameData/ObjectInfo.xml");
            DecoObjMgr::Get().LoadObjectInfoText(info.data(), info.size(), *s_pSymbols);
            DecoObjMgr::Get().Reset();
        }
        ~SObjectData() { DecoObjMgr::Get().Destroy(); }
    } objects;
    SSettlerTypeInfo* type = GetSettlerTypeInfoForWrite(DARK_PEOPLE, SETTLER_MUSHROOMFARMER);
    type->m_Search.resize(3);
    type->m_Search[1] = {0, 0, 1};
    type->m_Search[2].m_bySearchType = SearchType::DARK_LAND;
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        g_WorldManager.SetFlag(cell, CellFlag::DARK_LAND);
    const int farmer = Man();
    for (int t = 0; t < 40 && m_pFarm->GetState() != CDarkMushroomFarmRole::WORKING; ++t)
        Tick();
    m_pFarm->OnWorkerArrived(*m_pBuilding, farmer);
    // The door is a cell of its own, free of the farm.
    ASSERT_NE(m_pBuilding->GetDoorCellIndex(), m_pBuilding->GetMapIndex());
    // The draws can refuse each entry an update tries, so one update may let nobody out; up to
    // twenty are made.
    for (int i = 0; i < 20 && m_pFarm->IsWorkerPresent(); ++i)
        m_pFarm->LogicUpdate(*m_pBuilding);
    ASSERT_FALSE(m_pFarm->IsWorkerPresent());
    const int32_t target = m_pFarm->GetSearchTargetPos();
    // The target is where the farmer will stand. The plant's cell lies one row north of it, as the
    // search entry set above says.
    const int plant = Cell(MapPosX(uint32_t(target)), MapPosY(uint32_t(target)) - 1);
    ASSERT_TRUE(g_WorldManager.HasFlag(plant, CellFlag::DECO_RING));
    auto* settler = static_cast<CSettler*>(g_pMapObjectMgr->GetEntity(farmer));
    auto* role = dynamic_cast<CMushroomFarmerRole*>(settler->GetRole());
    ASSERT_NE(role, nullptr);
    // The kind stays 0 until he has taken his order. He has to be killed after that and before he
    // plants, since the test is about cells blocked for a plant not yet made.
    for (int t = 0; t < 5 && role->GetPlantKind() == 0; ++t)
        Tick();
    ASSERT_GT(role->GetPlantKind(), 0) << "he took the order";
    m_Settlers->Mgr().KillSettler(farmer);
    EXPECT_FALSE(g_WorldManager.HasFlag(plant, CellFlag::DECO_RING));
}

// Each step waits for its animations: the growing one, played again until
// the spore cloud has drifted in, then the finishing one less a tick; a
// frame count of 0 counts as 1. The mushroom image shows the steps grown,
// and drawing every tick leaves the farm's stored form as it was.
TEST_F(DarkMushroomFarmRoleTest, StepsWaitForTheFarmsAnimationsAndItsImageShowsTheStepsGrown)
{
    // The image double answers by these two ids, so the frame counts below reach the farm only if
    // its slots use the same ones.
    ASSERT_EQ(m_pFarm->GetSlot(CDarkMushroomFarmRole::GROWING_SLOT).m_byStoredAnim, GROW_ANIM);
    ASSERT_EQ(m_pFarm->GetSlot(CDarkMushroomFarmRole::FINISHING_SLOT).m_byStoredAnim, FINISH_ANIM);
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int wx = MapPosX(uint32_t(m_pBuilding->GetWorkAreaPos()));
    const int wy = MapPosY(uint32_t(m_pBuilding->GetWorkAreaPos()));
    for (int i = 0; i <= spiral.GetRingLast(m_pBuilding->GetInfo().m_iWorkingAreaRadius); ++i)
        Darken(wx + spiral[i].m_cDx, wy + spiral[i].m_cDy);
    const int farmer = Man();
    struct SCase
    {
        int m_iGrowFrames;
        int m_iFinishFrames;
        int m_iGrowWait;
        int m_iFinishWait;
    };
    // The growing wait is the frame count, at least 1. The finishing wait is one less, again at
    // least 1: 9 frames wait 8 ticks, while 1 and 0 frames wait 1. There is one case per step, so
    // the last one fills the farm.
    const SCase cases[] = {{5, 3, 5, 2}, {1, 1, 1, 1}, {0, 0, 1, 1}, {12, 9, 12, 8}};
    ASSERT_EQ(int(std::size(cases)), m_pFarm->GetCapacity());
    // The stored text serves as a fingerprint: if it is equal before and after, drawing has
    // changed nothing that gets saved.
    auto stored = [&] {
        std::ostringstream out;
        m_pFarm->Store(out);
        return out.str();
    };
    auto shownFrame = [&] {
        return static_cast<const SBuildingDrawInfo*>(m_pBuilding->GetDrawInfo())->m_sThirdImageFrame;
    };
    EXPECT_EQ(shownFrame(), SBuildingDrawInfo::NO_IMAGE);
    int grown = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_iGrowFrames) + " and " + std::to_string(c.m_iFinishFrames) + " frames");
        m_Image.m_iGrowFrames = c.m_iGrowFrames;
        m_Image.m_iFinishFrames = c.m_iFinishFrames;
        uint32_t growing = 0, done = 0, back = 0;
        for (int t = 0; t < 1000 && back == 0; ++t)
        {
            // Taken before the tick, so that comparing it with the state afterwards finds the
            // exact tick of each change.
            const uint8_t before = m_pFarm->GetState();
            Tick();
            if (m_pFarm->GetState() == CDarkMushroomFarmRole::WORKING && !m_pFarm->IsWorkerPresent())
                m_pFarm->OnWorkerArrived(*m_pBuilding, farmer);
            const std::string form = stored();
            const int steps = m_pFarm->GetGrown();
            // The frame is one less than the steps grown: one step shows frame 0, four show frame
            // 3, and an empty farm shows no image.
            EXPECT_EQ(shownFrame(), steps > 0 ? steps - 1 : SBuildingDrawInfo::NO_IMAGE);
            m_pBuilding->GetDrawInfo();
            ASSERT_EQ(stored(), form) << "drawing changed the farm at tick " << m_pClock->m_uTick;
            const uint8_t state = m_pFarm->GetState();
            const uint32_t now = m_pClock->m_uTick;
            if (state == CDarkMushroomFarmRole::GROWING && before != CDarkMushroomFarmRole::GROWING)
            {
                growing = now;
                // The animation plays its frames, at least one.
                EXPECT_EQ(m_pFarm->GetSlot(CDarkMushroomFarmRole::GROWING_SLOT).m_byLength, c.m_iGrowWait);
            }
            if (state == CDarkMushroomFarmRole::STEP_DONE && before == CDarkMushroomFarmRole::GROWING)
            {
                done = now;
                // The two slots hand over in the same tick: growing stops as finishing starts.
                EXPECT_FALSE(m_pFarm->GetSlot(CDarkMushroomFarmRole::GROWING_SLOT).m_bActive);
                EXPECT_TRUE(m_pFarm->GetSlot(CDarkMushroomFarmRole::FINISHING_SLOT).m_bActive);
            }
            if (state == CDarkMushroomFarmRole::WORKING && before == CDarkMushroomFarmRole::STEP_DONE)
                back = now;
        }
        ASSERT_GT(growing, 0u);
        ASSERT_GT(back, 0u);
        ++grown;
        EXPECT_EQ(m_pFarm->GetGrown(), grown);
        EXPECT_FALSE(m_pFarm->GetSlot(CDarkMushroomFarmRole::FINISHING_SLOT).m_bActive);
        // The growing animation plays again until the cloud is in.
        const uint32_t end = uint32_t(m_pFarm->GetGrowthEnd());
        const uint32_t wait = uint32_t(c.m_iGrowWait);
        // Rounds the time up to whole plays of the animation. With a wait of 5 and 32 ticks until
        // the cloud is in, (32 + 4) / 5 gives 7 plays, so the step is done 35 ticks after it
        // started; with exactly 30 ticks it is done after 30.
        EXPECT_EQ(done, growing + (end - growing + wait - 1) / wait * wait);
        EXPECT_EQ(back - done, uint32_t(c.m_iFinishWait));
        EXPECT_EQ(shownFrame(), grown - 1);
    }
    // The headless screen draws the farm's record as it is.
    CHeadlessLumenforge screen;
    screen.SetMapSize(MAP_SIZE, MAP_SIZE);
    CHeadlessView view(screen);
    // Moves the view close to the farm so that the farm is among the buildings drawn.
    view.MoveTo(CX - 5, CY - 5);
    const std::string form = stored();
    view.Draw();
    EXPECT_EQ(stored(), form);
    // Without this flag a screen that drew no farm would pass, because the checks in the loop
    // would not run.
    bool drawn = false;
    for (const CHeadlessLumenforge::SDrawnBuilding& b : screen.GetDrawnBuildings())
        if (b.m_iId == m_pBuilding->GetId())
        {
            drawn = true;
            EXPECT_EQ(b.m_iVariant, 1);
            EXPECT_EQ(b.m_iThirdImageFrame, grown - 1);
        }
    EXPECT_TRUE(drawn);
}

// Destroyed with a cause naming a player, the farm counts on that player's
// record; destroyed with none (worn down by damage) it counts nowhere.
TEST_F(DarkMushroomFarmRoleTest, OnlyAFarmDestroyedByAPlayerIsCountedForIt)
{
    m_pBuilding->Destroy(0);
    EXPECT_TRUE(m_Game.m_FarmsDestroyed.empty());
    // The first farm is gone, so a second one, twenty cells further on, takes the blow from a
    // player.
    CBuilding* second = GetBuilding(GetBuildingMgr().AddBuilding(CX + 20, CY, DARK, BuildingType::MUSHROOMFARM, false));
    ASSERT_NE(second, nullptr);
    // The highest player number shows that the range of counted players includes its upper end.
    // The braces below make a list of one element with this value, not a list of that length.
    second->Destroy(MAX_PLAYERS);
    EXPECT_EQ(m_Game.m_FarmsDestroyed, std::vector<int>{MAX_PLAYERS});
}
