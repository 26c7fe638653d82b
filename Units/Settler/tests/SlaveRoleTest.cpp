/*
 * Checks how a slave searches the spiral around its home's work centre for a cell, holds that cell
 * and gives it back. The fixture installs a tribe that records its calls, and sets centre, worker
 * type and radius through m_Sites. What a search finds then depends on the dark-land flags, the
 * reserved flags and the random state, all shared by the slaves of a test. The search tests
 * therefore darken the map except for a few green cells, place a slave, and either call the search
 * directly or let ticks and events start it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/SlaveRole.h"
#include "Units/Settler/WorkerRole.h"
#include "Units/Settler/tests/RoleFixture.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"

namespace
{
constexpr int DARK = 4;
// The widest search radius used here, 10, spans 20 to 40 on both axes, so the searches stay inside
// the 64 by 64 cells that DarkenAllBut paints.
constexpr int CX = 30;
constexpr int CY = 30;

// The tribe's rules: which helpers left which building, which slaves
// asked for work.
class CSlaveTribe final : public IDarkTribe
{
public:
    void SpreadDarkLand(int, int, bool) override {}
    void MakeLandGreen(int, int, int) override {}
    // Calls pile up for the whole test, so an unchanged size after a later event proves that the
    // event assigned nobody.
    void AssignSlavedSettler(int settlerId) override { m_Assigned.push_back(settlerId); }
    int CreateFarmWorker(int) override { return 0; }
    int SendToDarkTemple(int, int) override { return 1; }
    void ReleaseHelper(int buildingId, int settlerId) override { m_Released.emplace_back(buildingId, settlerId); }
    std::vector<int> m_Assigned;
    std::vector<std::pair<int, int>> m_Released;
};

class SlaveRoleTest : public RoleFixture
{
protected:
    void SetUp() override
    {
        RoleFixture::SetUp();
        // The player records are global and outlive the test, so the old race is kept here and put
        // back in TearDown.
        m_iKeptRace = g_aPlayerRecords[DARK].m_iRace;
        g_aPlayerRecords[DARK].m_iRace = 3;
        TServiceSlot<IDarkTribe>::Install(&m_Tribe);
        // The home's worker looks for green land: every cell but the dark ones.
        m_Sites.m_iWorkCentre = Pos(CX, CY);
        m_Sites.m_iWorkerType = SETTLER_DARKGARDENER;
        m_Sites.m_iWorkRadius = 5;
    }
    void TearDown() override
    {
        // The slot holds a pointer to a member of this fixture, so it has to be emptied before the
        // fixture object goes away.
        TServiceSlot<IDarkTribe>::Remove(&m_Tribe);
        g_aPlayerRecords[DARK].m_iRace = m_iKeptRace;
        RoleFixture::TearDown();
    }
    // A home of 0 leaves the slave homeless. The null check uses EXPECT because a fatal ASSERT is
    // only possible in functions returning void.
    CSettler* Slave(int x, int y, int home)
    {
        CSettler* s = Create(x, y, DARK, SETTLER_SLAVED_SETTLER);
        EXPECT_NE(s, nullptr);
        if (s != nullptr && home != 0)
            s->GetRole()->SetHomeBuilding(home);
        return s;
    }
    // The cast to a reference throws std::bad_cast if the settler has another role, so a wrong
    // role fails the test at once.
    static CSlaveRole& RoleOf(CSettler& s) { return dynamic_cast<CSlaveRole&>(*s.GetRole()); }
    static int Cell(int x, int y) { return g_WorldManager.GetCellIndex(x, y); }
    static bool Reserved(int x, int y) { return g_WorldManager.HasFlag(Cell(x, y), CellFlag::RESERVED); }
    // Every cell within the radius of the centre dark but the listed ones.
    static void DarkenAllBut(std::initializer_list<std::pair<int, int>> green)
    {
        // The whole map is darkened again on each call, so green cells of an earlier call don't
        // survive into the next case.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                g_WorldManager.SetFlag(Cell(x, y), CellFlag::DARK_LAND);
        for (const auto& [x, y] : green)
            g_WorldManager.ClearFlag(Cell(x, y), CellFlag::DARK_LAND);
    }
    // A random state whose next draws let a cell pass or fail it, in order.
    static uint32_t StateWithDraws(std::initializer_list<bool> passes)
    {
        // Tries the states 1, 2, 3 and so on until one gives the wanted sequence; a single draw
        // that passes is found quickly, longer sequences take more tries.
        for (uint32_t state = 1;; ++state)
        {
            uint32_t next = state;
            bool fits = true;
            for (const bool pass : passes)
            {
                next = RandomStep(next);
                // The upper 16 bits decide: 0x1FFF still fails and 0x2000 passes, so 8192 of the
                // 65536 values, one in eight, refuse a cell.
                fits = fits && ((next >> 16) > 0x1FFF) == pass;
            }
            if (fits)
                return state;
        }
    }
    // Searches until the slave holds a cell; false after the tries.
    static bool FindWithin(CSettler& s, int tries)
    {
        // Several tries are needed because a draw may refuse the only free cell, which then comes
        // up again only after the scan has wrapped.
        for (int i = 0; i < tries; ++i)
            if (RoleOf(s).FindWorkCell(s))
                return true;
        return false;
    }
    // Returned by reference, so a test can set the state before a search and compare it afterwards
    // to count the draws.
    static uint32_t& RandomState() { return g_pGameInfoRecord->m_uRandomState; }
    CSlaveTribe m_Tribe;
    int m_iHome = 900;
    int m_iKeptRace = 0;
};
}  // namespace

TEST_F(SlaveRoleTest, TheRadiusEndsTheScanAtItsLastRingClampedToTheSpiralTable)
{
    // Ring r adds 6 * r entries, so the last entry is 3 * r * (r + 1): 6 for radius 1, 90 for 5,
    // 19926 for 81. Radius 82 would give 20418 and is cut to 19999; a negative radius counts as 0.
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {1, 6}, {5, 90}, {81, 19926}, {82, 19999}, {5000, 19999}};
    for (const auto& [radius, last] : cases)
        EXPECT_EQ(CSlaveRole::LastEntryOfRadius(radius), last) << radius;
}

TEST_F(SlaveRoleTest, ASearchLooksAtThirtyFiveEntriesAndStartsAgainPastTheRadius)
{
    CSettler* s = Slave(CX, CY, m_iHome);
    CSlaveRole& role = RoleOf(*s);
    DarkenAllBut({});
    const uint32_t state = RandomState();
    // Radius 5 covers entries 0..90: two full searches, then the rest and back to 0.
    for (const int next : {35, 70, 0, 35})
    {
        EXPECT_FALSE(role.FindWorkCell(*s));
        EXPECT_EQ(role.GetScanIndex(), next);
    }
    EXPECT_EQ(RandomState(), state) << "no cell passed the tests: nothing drawn";
    EXPECT_EQ(role.GetWorkCellX(), -1);

    // Without a home there is no area to scan: the search fails and the index stays at 0 instead
    // of moving on by 35.
    CSettler* homeless = Slave(CX, CY, 0);
    EXPECT_FALSE(RoleOf(*homeless).FindWorkCell(*homeless));
    EXPECT_EQ(RoleOf(*homeless).GetScanIndex(), 0);
}

TEST_F(SlaveRoleTest, TheFirstCellPassingEveryTestAndTheDrawIsHeldBelowIt)
{
    // Entry 1 of the spiral is (1, 0), entry 2 ... : the slave stands at the centre.
    struct SCase
    {
        const char* m_pName;
        bool m_bFirstDrawPasses;
        bool m_bFirstBelowReserved;
        int m_iRadius;
        int m_iWorkX, m_iWorkY;  // -1: none
        int m_iDraws;
    };
    const int ax = CX + 1, ay = CY;          // spiral entry 1
    // Ring 3 covers entries 19 to 36, while radius 2 ends at entry 18. That is why the last case
    // cannot reach this cell although it is green.
    const int bx = CX + 3, by = CY + 3;      // further out, distance 3
    const SCase cases[] = {
        {"the first green cell", true, false, 5, ax, ay + 1, 1},
        {"its draw fails: the next one", false, false, 5, bx, by + 1, 2},
        {"the cell below it held: no draw for it", true, true, 5, bx, by + 1, 1},
        {"the next one outside the radius", false, false, 2, -1, -1, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        DarkenAllBut({{ax, ay}, {bx, by}});
        m_Sites.m_iWorkRadius = c.m_iRadius;
        CSettler* s = Slave(CX, CY, m_iHome);
        CSlaveRole& role = RoleOf(*s);
        if (c.m_bFirstBelowReserved)
            g_WorldManager.SetFlag(Cell(ax, ay + 1), CellFlag::RESERVED);
        // The two-draw case needs a refusal followed by a pass. The others need one draw, which in
        // the third case is spent on the outer cell because the inner one is ruled out before
        // drawing.
        RandomState() = c.m_iDraws == 2 ? StateWithDraws({false, true}) : StateWithDraws({c.m_bFirstDrawPasses});
        // Stepping a copy by the expected number of draws and comparing states catches a draw too
        // many as well as one too few.
        uint32_t expected = RandomState();
        for (int i = 0; i < c.m_iDraws; ++i)
            expected = RandomStep(expected);
        const bool found = role.FindWorkCell(*s);
        EXPECT_EQ(found, c.m_iWorkX >= 0);
        EXPECT_EQ(role.GetWorkCellX(), c.m_iWorkX);
        EXPECT_EQ(role.GetWorkCellY(), c.m_iWorkY);
        EXPECT_EQ(RandomState(), expected);
        if (found)
        {
            EXPECT_TRUE(Reserved(c.m_iWorkX, c.m_iWorkY));
            EXPECT_EQ(role.GetTargetPosition(), Pos(c.m_iWorkX, c.m_iWorkY));
        }
        // The dead slave's cell is free again after one tick. The flag set by hand belongs to no
        // slave and must be cleared here, or the last case would skip the first cell without its
        // draw.
        m_pSettlers->KillSettler(s->GetId());
        Ticks(1);
        g_WorldManager.ClearFlag(Cell(ax, ay + 1), CellFlag::RESERVED);
        EXPECT_FALSE(Reserved(ax, ay + 1));
        EXPECT_FALSE(Reserved(bx, by + 1));
    }
}

TEST_F(SlaveRoleTest, TwoSlavesNeverHoldOneCellAndADeadSlaveGivesItsCellAndItsPlaceBack)
{
    DarkenAllBut({{CX + 1, CY}, {CX - 1, CY}});
    CSettler* first = Slave(CX, CY, m_iHome);
    CSettler* second = Slave(CX, CY, m_iHome);
    // With radius 5 a full pass takes three searches, and both green cells lie in the first of
    // them. Twenty tries thus look at them seven times, which makes a run of refusals unlikely.
    ASSERT_TRUE(FindWithin(*first, 20));
    ASSERT_TRUE(FindWithin(*second, 20));
    const int fx = RoleOf(*first).GetWorkCellX(), fy = RoleOf(*first).GetWorkCellY();
    const int sx = RoleOf(*second).GetWorkCellX(), sy = RoleOf(*second).GetWorkCellY();
    EXPECT_NE(std::make_pair(fx, fy), std::make_pair(sx, sy));

    const int id = first->GetId();
    m_pSettlers->KillSettler(id);
    Ticks(1);
    EXPECT_FALSE(Reserved(fx, fy));
    EXPECT_TRUE(Reserved(sx, sy));
    EXPECT_EQ(m_Tribe.m_Released, (std::vector<std::pair<int, int>>{{m_iHome, id}}));
    // A role replaced without its release still gives the cell back.
    second->SetRole(true, std::make_unique<CSlaveRole>());
    second->LogicUpdate();  // the old role is freed once the settler's update returns
    EXPECT_FALSE(Reserved(sx, sy));
}

TEST_F(SlaveRoleTest, AnEmptyAreaIsScannedThirtyFiveEntriesEveryThirtyOneTicks)
{
    DarkenAllBut({});
    // Radius 10 reaches entry 330, far more than the searches of 120 ticks can cover, so the index
    // doesn't wrap and each change is exactly 35.
    m_Sites.m_iWorkRadius = 10;
    CSettler* s = Slave(CX, CY, m_iHome);
    s->GetRole()->SetTargetPos(*s, s->GetPosition());
    s->StartTypeJobList(2);
    std::vector<int> at;
    int last = RoleOf(*s).GetScanIndex();
    for (int tick = 1; tick <= 120; ++tick)
    {
        Ticks(1);
        if (RoleOf(*s).GetScanIndex() == last)
            continue;
        EXPECT_EQ(RoleOf(*s).GetScanIndex(), last + 35);
        last = RoleOf(*s).GetScanIndex();
        at.push_back(tick);
    }
    // The work part's search, the waiting part's first, then one every 31 ticks.
    ASSERT_EQ(at.size(), 5u);
    EXPECT_EQ(at[1] - at[0], 1);
    // With the first search in tick t, the others fall in t + 1, t + 32, t + 63 and t + 94. A
    // sixth would come in t + 125, after the loop has ended.
    for (size_t i = 2; i < at.size(); ++i)
        EXPECT_EQ(at[i] - at[i - 1], 31) << i;
    EXPECT_TRUE(s->GetActivity() != Activity::WORKING);
}

TEST_F(SlaveRoleTest, AWaitingSlaveSleepsUntilToldToLookForWork)
{
    DarkenAllBut({{CX + 1, CY}});
    CSettler* s = Slave(CX, CY, m_iHome);
    const CJobList list = {CJobInfoMgr::MakePart(TaskCode::WAIT, 0, 255, 1, 1, 0, 0, 0, 55, true, true)};
    s->SetJobList(&list, 0);
    Ticks(80);
    EXPECT_EQ(RoleOf(*s).GetScanIndex(), 0);
    EXPECT_EQ(s->GetActivity(), Activity::IDLE);
    // The state is set after the 80 ticks and just before the event, so the single search that the
    // event starts is sure to pass its draw.
    RandomState() = StateWithDraws({true});
    s->HandleEvent(CEntityEvent(5, 0, 0, 0, 0));
    EXPECT_EQ(RoleOf(*s).GetWorkCellX(), CX + 1);
    EXPECT_EQ(RoleOf(*s).GetWorkCellY(), CY + 1);
}

TEST_F(SlaveRoleTest, SentToItsFarmItWalksToTheWorkAreaAndWorksNextToACellItsWorkerWouldTake)
{
    DarkenAllBut({{CX + 2, CY - 2}});
    CSettler* s = Slave(CX - 4, CY, m_iHome);
    s->HandleEvent(CEntityEvent(1, 0, m_iHome, 0, 0));
    CSlaveRole& role = RoleOf(*s);
    // The green cell is (32, 28) and the slave works below it at (32, 29). The random state is
    // left as it is, so a refused draw may cost another pass; the 400 ticks leave room for that.
    const int ticks = TicksUntil([&] { return s->GetPosition() == Pos(CX + 2, CY - 1) && s->GetActivity() == Activity::WORKING; }, 400);
    ASSERT_GE(ticks, 0);
    EXPECT_EQ(role.GetWorkCellX(), CX + 2);
    EXPECT_EQ(role.GetWorkCellY(), CY - 1);
    EXPECT_EQ(s->m_byDirection, 5);
    EXPECT_FALSE(s->IsAwaitingWork());
}

TEST_F(SlaveRoleTest, EventsWithoutAHomeReleaseAndTheHandOverGoesToTheTribeOrBecomesACarrier)
{
    DarkenAllBut({});
    CSettler* lost = Slave(CX, CY, 0);
    lost->HandleEvent(CEntityEvent(1, 0, 0, 0, 0));
    lost->HandleEvent(CEntityEvent(2, 0, 0, 0, 0));
    EXPECT_TRUE(m_Tribe.m_Released.empty());
    EXPECT_TRUE(lost->IsAwaitingWork()) << "no home and not idle";
    CSettler* called = Slave(CX, CY + 1, m_iHome);
    m_Sites.m_iDoor = Pos(CX, CY + 9);
    called->HandleEvent(CEntityEvent(2, 0, m_iHome, 0, 0));
    EXPECT_EQ(called->GetRole()->GetTargetPosition(), Pos(CX, CY + 9));
    EXPECT_EQ(called->m_iJobValue, 200) << "the way to the temple";
    EXPECT_EQ(called->GetRole()->GetTaskCode(), TaskCode::GO);

    // The release list must hold this slave alone, which also shows that the slave called to the
    // temple above has not been released by its event.
    CSettler* back = Slave(CX, CY + 2, m_iHome);
    back->HandleEvent(CEntityEvent(9, 0, 0, 0, 0));
    EXPECT_EQ(back->GetRole()->GetHomeBuilding(), 0);
    EXPECT_EQ(m_Tribe.m_Assigned, std::vector<int>{back->GetId()});
    EXPECT_EQ(m_Tribe.m_Released, (std::vector<std::pair<int, int>>{{m_iHome, back->GetId()}}));

    // The 2 in the event chooses the other way out: a future event is posted and the slave idles
    // until then, and the tribe's list of assigned settlers stays at one.
    CSettler* freed = Slave(CX, CY + 4, m_iHome);
    const int pending = g_pFutureEvents->GetPendingCount();
    freed->HandleEvent(CEntityEvent(9, 0, 0, 2, 0));
    EXPECT_EQ(g_pFutureEvents->GetPendingCount(), pending + 1);
    EXPECT_EQ(freed->GetJobList()->size(), 1u);
    EXPECT_EQ(freed->GetCurrentTask()->m_byTask, TaskCode::IDLE);
    EXPECT_EQ(freed->GetActivity(), Activity::WORKING);
    EXPECT_FALSE(freed->IsAwaitingWork()) << "idle: it waits to be changed";
    EXPECT_EQ(m_Tribe.m_Assigned.size(), 1u);

    CSettler* odd = Slave(CX, CY + 6, m_iHome);
    odd->HandleEvent(CEntityEvent(4, 0, 0, 0, 0));
    EXPECT_TRUE(odd->HasStateFlags(CSlaveRole::REFUSED_EVENT_FLAG));
    EXPECT_FALSE(freed->HasStateFlags(CSlaveRole::REFUSED_EVENT_FLAG));
}

TEST_F(SlaveRoleTest, OnlyVersionOneWithFieldsInRangeLoads)
{
    CSettler* s = Slave(CX, CY, m_iHome);
    std::ostringstream base;
    // The qualified call bypasses the virtual Store and writes the base part alone, so each case
    // can append its own version, cell and scan index.
    s->GetRole()->ISettlerRole::Store(base);
    struct SCase
    {
        const char* m_pOwn;
        bool m_bLoads;
        int m_iX, m_iY, m_iScan;
    };
    // A coordinate of -1 means no cell and loads, -2 is refused. The scan index must lie in 0 to
    // 19999, the entries of the spiral table.
    const SCase cases[] = {{"1 31 32 19999 ", true, 31, 32, 19999}, {"1 -1 -1 0 ", true, -1, -1, 0},
                           {"2 -1 -1 0 ", false, 0, 0, 0},         {"1 -2 -1 0 ", false, 0, 0, 0},
                           {"1 -1 -1 20000 ", false, 0, 0, 0},     {"1 -1 -1 -1 ", false, 0, 0, 0}};
    for (const SCase& c : cases)
    {
        std::istringstream in(base.str() + c.m_pOwn);
        ReadUInt32(in);
        if (!c.m_bLoads)
        {
            // The braces matter: with parentheses the statement would declare a new variable named
            // in instead of loading from the stream.
            EXPECT_THROW(CSlaveRole{in}, CKZInvalidMapException) << c.m_pOwn;
            continue;
        }
        const CSlaveRole loaded(in);
        EXPECT_EQ(loaded.GetWorkCellX(), c.m_iX) << c.m_pOwn;
        EXPECT_EQ(loaded.GetWorkCellY(), c.m_iY) << c.m_pOwn;
        EXPECT_EQ(loaded.GetScanIndex(), c.m_iScan) << c.m_pOwn;
        EXPECT_EQ(loaded.GetHomeBuilding(), m_iHome);
    }
}
