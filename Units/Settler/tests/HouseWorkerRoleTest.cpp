/*
 * Tests workers that move inside a building by drawing offset alone, while their map position
 * stays at the door. The plan functions turn a destination into a countdown and a step per tick,
 * and the advance functions apply elapsed ticks to frame and offset. The fixture tests then run
 * job lists on a sawmill worker tick by tick, checking when goods leave and reach the piles, how a
 * vehicle is served, and that the walk survives storing and loading.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "Units/Settler/HouseWorkerRole.h"
#include "Units/Settler/VirtualWalk.h"
#include "WorldCore/UnitTypes.h"

namespace
{
constexpr int SAWMILL_WORK = 150;
constexpr int LOG = 22;
constexpr int BOARD = 7;

TEST(VirtualWalkTest, HouseWorkerCountdownsAndSteps)
{
    const struct
    {
        float m_fDrawX, m_fDrawY;
        int m_iX, m_iY;
        // Nine ticks per cell, rounded to whole cells: 12 units left give 12 / 24 + 0.5 = 1 cell,
        // but 11 units give less than 1 and no walk. Fifteen cells would need 135 ticks, more than
        // a signed byte holds, so 14 * 9 = 126 is the limit.
        int m_iCountdown;
    } cases[] = {
        {0, 0, 1, 0, 9}, {0, 0, 3, 0, 27}, {0, 0, 0, 1, 9}, {0, 0, 2, 1, 9}, {0, 0, 0, 3, 27},
        {24, 0, 1, 0, 0},   // already there
        {12, 0, 1, 0, 9},   // half a cell rounds up
        {13, 0, 1, 0, 0},   // less than half a cell is no step
        {0, 0, 14, 0, 126},  // 14 cells: the longest walk the countdown holds
        {0, 0, 15, 0, 126},  // longer walks are clamped
        {0, 0, 40, 0, 126},
    };
    for (const auto& c : cases)
    {
        const SVirtualWalk walk = PlanHouseWorkerWalk(c.m_fDrawX, c.m_fDrawY, c.m_iX, c.m_iY);
        EXPECT_EQ(walk.m_cCountdown, c.m_iCountdown) << c.m_fDrawX << " " << c.m_iX << " " << c.m_iY;
        // Rows are slanted: each one down moves the drawing point 12 units left, so cell (2, 1)
        // lies at 2 * 24 - 12 = 36.
        const float dx = float(c.m_iX) * 24.0f - float(c.m_iY) * 12.0f - c.m_fDrawX;
        const float dy = float(c.m_iY) * 12.0f - c.m_fDrawY;
        // The steps always reach the destination in the countdown's ticks.
        if (c.m_iCountdown > 0)
        {
            // A clamped walk still arrives, only with longer steps: 40 cells are 960 units, about
            // 7.6 a tick instead of 24 / 9.
            EXPECT_NEAR(walk.m_fStepX * float(c.m_iCountdown), dx, 1e-3f);
            EXPECT_NEAR(walk.m_fStepY * float(c.m_iCountdown), dy, 1e-3f);
        }
        else
        {
            // With no countdown the remaining distance is simply not walked, such as the 11 units
            // from 13 to 24.
            EXPECT_EQ(walk.m_fStepX, 0.0f);
            EXPECT_EQ(walk.m_fStepY, 0.0f);
        }
    }
}

TEST(VirtualWalkTest, DrawingFrameSkipsTheStandingFrameAndOffsetsMoveOneStepATick)
{
    struct SCase
    {
        int m_iFrame, m_iCount, m_iElapsed, m_iExpected;
    };
    // The frame is the sum modulo the count, with 0 replaced by 1: (5 + 11) % 8 = 0 gives 1. The
    // skipped frame costs no extra tick, since stepping over it in each cycle would give 2. With
    // one frame or none the result is 0.
    const SCase cases[] = {
        {0, 8, 3, 3}, {6, 8, 2, 1}, {7, 8, 1, 1}, {5, 8, 11, 1},
        {1, 2, 1, 1}, {0, 1, 4, 0}, {3, 0, 2, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(AdvanceVirtualWalkFrame(c.m_iFrame, c.m_iCount, c.m_iElapsed), c.m_iExpected)
            << c.m_iFrame << " of " << c.m_iCount << " after " << c.m_iElapsed;

    float x = 1.5f, y = -2.0f;
    AdvanceVirtualWalkOffset(x, y, 0.25f, -0.5f, 4);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FLOAT_EQ(y, -4.0f);
    // No elapsed ticks leave the offsets as they are.
    AdvanceVirtualWalkOffset(x, y, 0.25f, -0.5f, 0);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST(VirtualWalkTest, FreeWorkerCountdownsAndSteps)
{
    // Here a cell is 255 units wide and the offsets count from cell (1, 1), so (2, 1) is 255 units
    // away and (1, 1) is no walk at all.
    const struct
    {
        float m_fDrawX, m_fDrawY;
        int m_iX, m_iY;
        int m_iCountdown;
    } cases[] = {
        {0, 0, 1, 1, 0},        // the settler's own drawing position
        {0, 0, 2, 1, 9},        // one cell across
        {0, 0, 1, 2, 9},        // one row down
        {0, 0, 0, 0, 9},        // from the offsets' origin to the cell's corner
        {0, 0, 4, 1, 27},
        {0, 0, 15, 1, 126},     // 14 cells
        {0, 0, 31, 1, 126},     // 30 cells clamped: 270 does not fit a signed byte
        {127, 0, 2, 1, 0},      // 128 units, just over half a cell, is a step: see below
    };
    for (const auto& c : cases)
    {
        const SVirtualWalk walk = PlanFreeWorkerWalk(c.m_fDrawX, c.m_fDrawY, c.m_iX, c.m_iY);
        // The eighth case is recognised by its address in the table and checked against the
        // countdown worked out here.
        if (&c == &cases[7])
        {
            // 255 - 127 = 128 units: 128 / 255 + 0.5 truncates to 1.
            EXPECT_EQ(walk.m_cCountdown, 9);
            continue;
        }
        EXPECT_EQ(walk.m_cCountdown, c.m_iCountdown) << c.m_iX << " " << c.m_iY;
    }
    const SVirtualWalk longWalk = PlanFreeWorkerWalk(0, 0, 31, 1);
    // Thirty cells are 30 * 255 = 7650 units, spread over the clamped 126 ticks.
    EXPECT_FLOAT_EQ(longWalk.m_fStepX, 7650.0f / 126.0f);
    // One unit less to go than in the eighth case: 127 / 255 + 0.5 stays below 1, so there is no
    // step.
    EXPECT_FLOAT_EQ(PlanFreeWorkerWalk(128, 0, 2, 1).m_fStepX, 0.0f);
}

class HouseWorkerRoleTest : public RoleFixture
{
protected:
    // A sawmill worker sent home; the sawmill's piles hold three logs and
    // no boards.
    CSettler* Employ()
    {
        CSettler* s = Create(3, 3, 1, SETTLER_SAWMILLWORKER);
        m_pHome = Probe(EntityKind::BUILDING, 8, 3);
        m_pLogs = NewPile(12, 6, LOG, 3);
        m_pBoards = NewPile(13, 6, BOARD, 0);
        m_Sites.m_iDoor = Pos(7, 4);
        m_Sites.m_aiPileForGood[LOG] = m_pLogs->GetId();
        m_Sites.m_aiPileForGood[BOARD] = m_pBoards->GetId();
        // Door, piles and home are set before event 1 sends the worker off, since the walk ends at
        // the door and the later work needs the piles.
        s->GetRole()->SetHomeBuilding(m_pHome->GetId());
        s->HandleEvent(CEntityEvent(1, 0, m_pHome->GetId()));
        return s;
    }
    // Null until Employ fills them, so a test has to call it first.
    CProbeEntity* m_pHome = nullptr;
    CPile* m_pLogs = nullptr;
    CPile* m_pBoards = nullptr;
};

TEST_F(HouseWorkerRoleTest, WorksInsideAndPutsTheProductOnItsPile)
{
    CSettler* s = Employ();
    ASSERT_EQ(s->GetRole()->GetRoleType(), 4);
    const std::string arrived = "arrived " + std::to_string(m_pHome->GetId()) + " " + std::to_string(s->GetId());
    ASSERT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, arrived); }), 0);
    EXPECT_EQ(s->GetPosition(), Pos(7, 4));
    // From here on the worker is hidden and its map position no longer changes; the job shows in
    // the drawing offset.
    EXPECT_FALSE(s->HasStateFlags(EntityFlag::VISIBLE));
    Ticks(5);

    // Sent by the building, the event is handled in the settler's update.
    s->PostEvent(CEntityEvent(3, 0, 0, SAWMILL_WORK, 0));
    // A posted event waits for the next update, so one is scheduled for the following tick.
    s->ScheduleUpdate(1);
    ASSERT_GE(TicksUntil([&] { return s->m_iJobValue == SAWMILL_WORK; }, 3), 0);
    const ISettlerRole& role = *s->GetRole();
    // One cell across: 9 ticks, 24 units.
    EXPECT_EQ(role.GetCountdown(), 9);
    Ticks(8);
    EXPECT_EQ(role.GetTaskCode(), 0);
    Ticks(1);
    EXPECT_EQ(role.GetTaskCode(), 5);
    EXPECT_NEAR(role.GetDrawOffsetX(), 24.0f, 1e-3f);
    // The log is the role's value as soon as the pickup starts, before the pile gives it up.
    EXPECT_EQ(role.GetEntityValue(), LOG);
    // The log is taken at the middle of the pickup (8 frames, 8 ticks).
    Ticks(3);
    EXPECT_EQ(m_pLogs->GetAmount(), 3);
    Ticks(1);
    // The pile loses its log on the fourth tick of the pickup, not at its start or end.
    EXPECT_EQ(m_pLogs->GetAmount(), 2);
    EXPECT_EQ(m_pBoards->GetAmount(), 0);
    Ticks(4);
    EXPECT_EQ(role.GetTaskCode(), 1);
    // 48 ticks of work in cycles of the 12-frame animation.
    Ticks(46);
    EXPECT_EQ(role.GetTaskCode(), 1);
    Ticks(1);
    EXPECT_EQ(role.GetTaskCode(), 4);
    EXPECT_EQ(role.GetEntityValue(), BOARD);
    Ticks(4);
    // Putting down mirrors the pickup: the fourth tick adds the board to the pile and clears the
    // carried value.
    EXPECT_EQ(m_pBoards->GetAmount(), 1);
    EXPECT_EQ(role.GetEntityValue(), 0);
    Ticks(3);
    EXPECT_EQ(role.GetTaskCode(), 0);
    Ticks(9);
    // Back at its place, the list is done: waiting for the next one.
    EXPECT_NEAR(role.GetDrawOffsetX(), 0.0f, 1e-3f);
    EXPECT_EQ(role.GetTaskCode(), TaskCode::WAIT);
    EXPECT_EQ(m_pLogs->GetAmount(), 2);
    EXPECT_EQ(m_pBoards->GetAmount(), 1);
    EXPECT_EQ(s->GetPosition(), Pos(7, 4));
}

TEST_F(HouseWorkerRoleTest, ProducingForAVehicleBooksTheGoodAndLongWaitsRunInSteps)
{
    CSettler* s = Employ();
    ASSERT_GE(TicksUntil([&] { return !s->HasStateFlags(EntityFlag::VISIBLE); }), 0);
    CProbeEntity* ship = Probe(EntityKind::SHIP, 9, 9);
    const CJobList produce = {CJobInfoMgr::MakePart(3, BOARD, 255, 24, 12, 0, 0, 0, 131, false, true),
                              CJobInfoMgr::MakePart(2, 0, 255, 70, 12, 0, 0, 0, 131, false, true)};
    // The same list runs for both targets, and only the ship may book the good. The cargo log is
    // cleared each round so that the ship's entry cannot show up in the second.
    for (IEntity* target : {static_cast<IEntity*>(ship), static_cast<IEntity*>(m_pHome)})
    {
        m_Cargo.m_Log.clear();
        s->GetRole()->SetTarget(target->GetId());
        s->SetJobList(&produce, SAWMILL_WORK);
        EXPECT_EQ(s->GetRole()->GetEntityValue(), BOARD);
        ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == 2; }), 0);
        EXPECT_EQ(s->GetRole()->GetEntityValue(), 0);
        if (target == ship)
            EXPECT_EQ(m_Cargo.m_Log, std::vector<std::string>{"construction " + std::to_string(ship->GetId()) + " 7 0"});
        else
            EXPECT_TRUE(m_Cargo.m_Log.empty());
        // 70 ticks of waiting: 31, 31 and 8.
        EXPECT_EQ(TicksUntil([&] { return s->GetRole()->GetTaskCode() == TaskCode::WAIT; }), 70);
    }
}

TEST_F(HouseWorkerRoleTest, StoredFormKeepsTheStepsAndRefusesOtherVersions)
{
    CSettler* s = Employ();
    ASSERT_GE(TicksUntil([&] { return !s->HasStateFlags(EntityFlag::VISIBLE); }), 0);
    // Handled at once, the event leaves the worker at the start of its walk, so the stored steps
    // are not zero: 24 units in 9 ticks.
    s->HandleEvent(CEntityEvent(3, 0, 0, SAWMILL_WORK, 0));
    auto* role = dynamic_cast<CHouseWorkerRole*>(s->GetRole());
    ASSERT_NE(role, nullptr);
    std::ostringstream out;
    role->Store(out);
    std::istringstream in(out.str());
    auto loaded = CSettlerMgr::LoadRole(in, RoleKind::HOUSE_WORKER);
    auto* copy = dynamic_cast<CHouseWorkerRole*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStepX(), role->GetStepX());
    EXPECT_EQ(copy->GetStepX(), 24.0f / 9.0f);
    std::ostringstream again;
    copy->Store(again);
    // Equal text after a second store covers the fields that have no getter check here.
    EXPECT_EQ(again.str(), out.str());
    std::ostringstream base;
    role->ISettlerRole::Store(base);
    // The base part is stored separately just for its length, which tells where the role's own
    // fields begin.
    const std::string own = out.str().substr(base.str().size());
    ASSERT_EQ(own.substr(0, 3), " 1 ");
    // Only the version differs from the form that loaded above, so nothing else can cause the
    // refusal.
    std::istringstream bad(base.str() + " 2 " + own.substr(3));
    EXPECT_THROW(CSettlerMgr::LoadRole(bad, RoleKind::HOUSE_WORKER), CKZInvalidMapException);
}
}  // namespace
