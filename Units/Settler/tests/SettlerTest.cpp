/*
 * Checks single settlers and their manager on the small world that the fixture sets up anew for
 * each test: creation, job lists, healing, stepping, animation frames, type changes, free lists,
 * fleeing and lookups. Tests place settlers by cell, player and type, then either call one method
 * directly or let the clock run with Ticks, and read the outcome from the settler, the world's
 * cell layers and the logs kept by the fixture. Where the base role's own arithmetic is under
 * test, the settler's role is swapped for a probe whose fields the test can set. Many expected
 * numbers depend on the fixture's map, random start and type data, so a change there shows up
 * here.
 */
#include "Units/Settler/tests/SettlerFixture.h"

#include "Units/Settler/FleeRole.h"
#include "Units/Settler/NullSettlerRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "Pathing/WalkingBase.h"
#include "WorldCore/WorldManager.h"

namespace
{
// A role that does nothing of its own, so that a test can put the base's
// fields where it needs them.
class CProbeRole final : public ISettlerRole
{
public:
    void AfterLoad(CSettler&) override {}
    // Hands out an ordinary walker for the settler's player, because the path speed test sends a
    // probe settler along a real route through the base's WalkStep.
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override
    {
        return CreateWalking(WalkKind::NORMAL, settler.GetPlayer());
    }
    void LogicUpdateJob(CSettler&) override {}
    void NextJobPart(CSettler&) override { ++m_iNextParts; }
    // Without a current task nothing is copied, so the fields last put into the role stay as they
    // were.
    void TakeJob(CSettler& settler) override
    {
        if (const CEntityTask* part = settler.GetCurrentTask())
            CopyJobPart(settler, *part);
    }
    void Init(CSettler& settler) override { m_wOwnerId = settler.GetId(); }
    void ConvertEventIntoGoal(CSettler&, const CEntityEvent&) override {}
    // The same kind number that a woodcutter's own role reports in the release tests below.
    int GetRoleType() const override { return 5; }
    // This setter and the next one write fields of the base role that are otherwise out of a
    // test's reach; AdvanceFrame reads its inputs from there.
    void SetStepResult(uint8_t result) { m_byStepResult = result; }
    void SetCountdown(int8_t countdown) { m_cCountdown = countdown; }
    int m_iNextParts = 0;
};

class SettlerTest : public SettlerFixture
{
protected:
    // Id 0 means that no settler was created. EXPECT records that failure but does not stop the
    // test, so the caller still gets whatever the lookup of that id gives.
    CSettler* Create(int x, int y, int player, int type)
    {
        const int id = m_pSettlers->CreateSettler(x, y, player, type, 0);
        EXPECT_NE(id, 0);
        return Settler(id);
    }
    // Replaces the settler's role with a probe and returns a pointer to it for setting fields.
    CProbeRole* GiveProbeRole(CSettler* settler)
    {
        auto role = std::make_unique<CProbeRole>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        // The settler owns the role afterwards, so the pointer is good only until the settler gets
        // another role or is removed.
        CProbeRole* probe = role.get();
        settler->SetRole(true, std::move(role));
        return probe;
    }
};

TEST_F(SettlerTest, NewSettlerFacesTheDrawnDirectionAndIdlesOnItsDefaultList)
{
    // The exact numbers below hold only from this random state, so a fixture that draws earlier
    // stops the test here instead of giving puzzling mismatches.
    ASSERT_EQ(m_pClock->m_uRandomState, CGameInfoRecord::RANDOM_START);
    CSettler* s = Create(5, 5, 1, 4);
    // One draw: 290671 * 1812433253 + 1 = 1097555404, (>> 16) % 6 = 1.
    EXPECT_EQ(m_pClock->m_uRandomState, 1097555404u);
    EXPECT_EQ(s->m_byDirection, 1);
    EXPECT_EQ(s->GetHealth(), 20);
    // The mask picks bits 0 to 3, 12 and 25. Bits 12 and 25 must be set and the low four clear;
    // for a soldier the low four read 2, as the category test shows.
    EXPECT_EQ(s->GetStateFlags() & 0x0200100F, 0x02001000u);
    EXPECT_TRUE(s->HasStateFlags(EntityFlag::VISIBLE));
    EXPECT_EQ(s->GetJobList(), g_pJobInfoMgr->GetJobList(0, 4));
    EXPECT_EQ(s->m_iJobValue, 4);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(5, 5)), s->GetId());

    // Idle: each update draws once and sleeps ((draw >> 16) & 3) + 1 ticks.
    std::vector<uint32_t> drawTicks;
    // Draws are not reported anywhere, so they are detected by the random state changing between
    // two ticks. This relies on the settler being the only one in the world that draws.
    uint32_t state = m_pClock->m_uRandomState;
    std::vector<uint32_t> states;
    for (int tick = 0; tick < 60; ++tick)
    {
        Ticks(1);
        if (m_pClock->m_uRandomState != state)
        {
            state = m_pClock->m_uRandomState;
            drawTicks.push_back(m_pClock->m_uTick);
            states.push_back(state);
        }
    }
    // A sleep lasts at most 4 ticks, so 60 ticks hold about 15 draws even when every sleep is the
    // longest. The bound of 10 makes sure that the loop below has enough gaps to compare.
    ASSERT_GE(drawTicks.size(), 10u);
    for (size_t i = 1; i < drawTicks.size(); ++i)
        EXPECT_EQ(drawTicks[i] - drawTicks[i - 1], ((states[i - 1] >> 16) & 3) + 1) << i;
}

TEST_F(SettlerTest, CategoryDecidesWhoCountsAndListsTheSettler)
{
    CSettler* carrier = Create(5, 5, 1, 1);
    CSettler* woodcutter = Create(6, 5, 1, 4);
    CSettler* swordsman = Create(7, 5, 1, 29);
    const int sector = SettlerWorld::GetEcoSector(carrier->GetPosition());
    ASSERT_NE(sector, 0);
    // The whole log is compared, so order and absence count too: each worker is first added to the
    // sector's amount and then listed as free, and the swordsman leaves no line at all. He is
    // listed by the settler manager instead, as the checks below show.
    const std::vector<std::string> expected = {
        "amount " + std::to_string(sector) + " 1 1",
        "free " + std::to_string(sector) + " 1 " + std::to_string(carrier->GetId()),
        "amount " + std::to_string(sector) + " 4 1",
        "free " + std::to_string(sector) + " 4 " + std::to_string(woodcutter->GetId()),
    };
    EXPECT_EQ(m_Eco.m_Log, expected);
    EXPECT_EQ(swordsman->GetStateFlags() & 0xF, 2u);
    EXPECT_EQ(m_pSettlers->GetFirstFreeSettler(1, 29), swordsman->GetId());
    EXPECT_TRUE(swordsman->HasStateFlags(SettlerFlag::MGR_LISTED));
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 1), 1);
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 29), 1);
    EXPECT_EQ(m_pSettlers->GetAliveCount(), 3);
}

TEST_F(SettlerTest, HealingStopsAtTheTypesHealth)
{
    CSettler* s = Create(5, 5, 1, 4);
    const int m = s->GetMaxHealth();
    ASSERT_EQ(m, 20);
    struct SCase
    {
        int m_iStart;
        int m_iAmount;
        int m_iResult;
    };
    // With a maximum of 20, 17 + 5 is cut to 20, 17 + 3 lands exactly on it and 17 + 2 gives 19.
    // An amount of -1 heals fully from any start, here 4 to 20, while 0 changes nothing.
    const SCase cases[] = {{m - 3, 5, m}, {m - 3, 3, m}, {m - 3, 2, m - 1}, {4, -1, m}, {7, 0, 7}, {0, 20, 20}};
    for (const SCase& c : cases)
    {
        s->SetHealth(c.m_iStart);
        EXPECT_EQ(s->HealBy(c.m_iAmount), c.m_iResult) << c.m_iStart << " + " << c.m_iAmount;
        EXPECT_EQ(s->GetHealth(), c.m_iResult);
    }
}

TEST_F(SettlerTest, StepToNeighbourMovesOrReportsTheBlockedCell)
{
    // The rock goes into the cell flags as well as the path map, since stepping and route planning
    // belong to different parts of the world. Build comes after Paint so that it takes in the
    // painted cell.
    g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(9, 5), CellFlag::BLOCKED);
    CPathMap::Paint(9, 5, '#', 1);
    CPathMap::Build();
    CSettler* carrier = Create(8, 5, 1, 1);
    const int from = g_WorldManager.GetCellIndex(8, 5);
    // Kept to show that a refused step does not even turn the settler.
    const uint8_t direction = carrier->m_byDirection;
    // Direction 0 is (+1, 0): the rock.
    EXPECT_EQ(carrier->StepToNeighbour(0x00), 0x88);
    EXPECT_EQ(carrier->GetX(), 8);
    EXPECT_EQ(carrier->m_byDirection, direction);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(from), carrier->GetId());
    // No step at all.
    EXPECT_EQ(carrier->StepToNeighbour(0x28), 0x28);
    // Direction 2 is (0, +1): free grass; a carrier wears the ground.
    const int to = g_WorldManager.GetCellIndex(8, 6);
    // Read before the step, because only the growth of the count matters and not its size.
    const int walked = g_WorldManager.GetWalkCountLayer()->GetWalkCount(size_t(to));
    EXPECT_EQ(carrier->StepToNeighbour(0x02), 0x02);
    EXPECT_EQ(carrier->GetY(), 6);
    EXPECT_EQ(carrier->m_byDirection, 2);
    // A finished step sets the remainder to its full value of 255; AdvanceFrame brings it down
    // while the settler is drawn between the two cells.
    EXPECT_EQ(carrier->m_byStepRemainder, 255);
    // The old cell must be freed along with the new one being taken, or the settler would go on
    // blocking the place it left.
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(from), 0);
    EXPECT_EQ(g_WorldManager.GetMovingEntityId(to), carrier->GetId());
    EXPECT_GT(g_WorldManager.GetWalkCountLayer()->GetWalkCount(size_t(to)), walked);
    // A step aside (0x10) does not wear the ground.
    const int next = g_WorldManager.GetCellIndex(8, 7);
    const int before = g_WorldManager.GetWalkCountLayer()->GetWalkCount(size_t(next));
    EXPECT_EQ(carrier->StepToNeighbour(0x12), 0x12);
    EXPECT_EQ(g_WorldManager.GetWalkCountLayer()->GetWalkCount(size_t(next)), before);
}

TEST_F(SettlerTest, FrameAdvanceForwardBackwardWalkingAndWaiting)
{
    CSettler* s = Create(5, 5, 1, 4);
    CProbeRole* role = GiveProbeRole(s);
    struct SCase
    {
        uint8_t m_byTask;
        uint8_t m_byFrames;
        bool m_bForward;
        uint8_t m_byFrame;
        int m_iElapsed;
        uint8_t m_byStepResult;
        uint8_t m_byExpected;
    };
    // Frames count modulo the part's length: backward from 1 by 3 in 8 frames gives 6, and forward
    // from 6 by 10 gives 16, which is frame 0. Task 6 walks and cycles through frames 1 to 7 only,
    // so 6 plus 2 goes over 7 to 1. With step result 0x08 it shows frame 0, the standing one.
    const SCase cases[] = {
        {16, 8, false, 1, 3, 0, 6},   // backward wraps
        {16, 8, true, 1, 3, 0, 4},    // forward
        {16, 8, true, 6, 10, 0, 0},   // forward wraps past the end
        {16, 8, false, 5, 3, 0, 2},
        {6, 8, true, 6, 2, 0, 1},     // walking skips the standing frame
        {6, 8, true, 6, 2, 0x08, 0},  // a walker that did not step stands
        {17, 8, true, 2, 3, 0, 5},
        {16, 1, true, 0, 5, 0, 0},    // one frame: never past it
        {6, 1, true, 0, 3, 0, 0},
    };
    for (const SCase& c : cases)
    {
        CEntityTask part = CJobInfoMgr::MakePart(c.m_byTask, 0, 255, 9, c.m_byFrames, 0, 0, 0, 121, true, c.m_bForward);
        role->CopyJobPart(*s, part);
        // Set after the part is copied, so the case's value holds whatever the copying does to
        // that field.
        role->SetStepResult(c.m_byStepResult);
        s->m_byFrame = c.m_byFrame;
        // The settler remembers the tick of its last frame change, and the elapsed time is the
        // clock minus that value. The clock is moved by hand instead of through Ticks, so that no
        // settler update interferes with the frame.
        s->m_iAnimValue = int32_t(m_pClock->m_uTick);
        m_pClock->m_uTick += uint32_t(c.m_iElapsed);
        role->AdvanceFrame(*s);
        EXPECT_EQ(s->m_byFrame, c.m_byExpected) << int(c.m_byTask) << " frame " << int(c.m_byFrame) << " +" << c.m_iElapsed;
        // The stamp has to move up to the present tick, otherwise the same ticks would be counted
        // again on the next call.
        EXPECT_EQ(s->m_iAnimValue, int32_t(m_pClock->m_uTick));
        // No tick passed: nothing changes.
        s->m_byFrame = 3;
        role->AdvanceFrame(*s);
        EXPECT_EQ(s->m_byFrame, 3);
    }
}

TEST_F(SettlerTest, WalkingStepAdvanceNeverDividesByZero)
{
    CSettler* s = Create(5, 5, 1, 4);
    CProbeRole* role = GiveProbeRole(s);
    // Zero and a negative countdown are tried next to an ordinary 9. In each case three elapsed
    // ticks must bring the remainder below the 255 it starts from.
    for (int8_t countdown : {int8_t(0), int8_t(-5), int8_t(9)})
    {
        role->CopyJobPart(*s, CJobInfoMgr::MakePart(6, 0, 255, 9, 8, 0, 0, 0, 4, true, true));
        role->SetStepResult(0);
        role->SetCountdown(countdown);
        s->m_byStepRemainder = 255;
        s->m_iAnimValue = int32_t(m_pClock->m_uTick);
        m_pClock->m_uTick += 3;
        role->AdvanceFrame(*s);
        EXPECT_LT(s->m_byStepRemainder, 255) << int(countdown);
    }
}

TEST_F(SettlerTest, ChangeTypeToCarrierDropsTheToolAndKeepsTheLists)
{
    CSettler* woodcutter = Create(5, 5, 1, 4);
    woodcutter->ChangeType(1, true, true);
    EXPECT_EQ(woodcutter->GetType(), 1);
    // The axe (good 4) lands beside the woodcutter.
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 1);
    EXPECT_EQ(DroppedAround(5, 5, 4), 1);
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 4), 0);
    EXPECT_EQ(m_pSettlers->GetSettlerCount(1, 1), 1);
    // The sector's books must follow the change: one woodcutter fewer and one carrier more.
    EXPECT_EQ(m_Eco.m_aiAmount[4], 0);
    EXPECT_EQ(m_Eco.m_aiAmount[1], 1);
    // A type without a tool drops nothing.
    CSettler* forester = Create(6, 5, 1, 6);
    forester->ChangeType(1, true, false);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 1);

    // A listed soldier leaves the list of its old type first.
    CSettler* a = Create(7, 5, 1, 29);
    CSettler* b = Create(8, 5, 1, 29);
    // Newcomers go to the head of a free list, so b stands before a here. Once b has left for the
    // list of type 30, a is the head of the old list and its only member, with both links 0.
    b->ChangeType(30, true, false);
    EXPECT_EQ(m_pSettlers->GetFirstFreeSettler(1, 29), a->GetId());
    EXPECT_EQ(a->m_awAnimWords[0], 0);
    EXPECT_EQ(a->m_awAnimWords[1], 0);
    EXPECT_EQ(m_pSettlers->GetFreeCount(1, 29), 1);
    EXPECT_EQ(m_pSettlers->GetFirstFreeSettler(1, 30), b->GetId());
    EXPECT_EQ(b->GetHealth(), 55);
    // Outside an own sector the change is refused.
    CSettler* foreigner = Create(60, 5, 1, 4);
    // The cell belongs to player 2, so the settler of player 1 keeps its type.
    foreigner->ChangeType(1, true, true);
    EXPECT_EQ(foreigner->GetType(), 4);
}

TEST_F(SettlerTest, FreeListsSurviveRemovingAnUnlistedSettler)
{
    CSettler* a = Create(5, 5, 1, 46);
    CSettler* b = Create(6, 5, 1, 46);
    CSettler* c = Create(7, 5, 1, 46);
    // The list now runs c, b, a, the newest first. Link word 1 leads to the next settler and word
    // 0 back towards the head, so taking out b must join c and a in both directions.
    EXPECT_EQ(m_pSettlers->GetFirstFreeSettler(1, 46), c->GetId());
    m_pSettlers->RemoveFromFreeList(*b);
    EXPECT_EQ(c->m_awAnimWords[1], a->GetId());
    EXPECT_EQ(a->m_awAnimWords[0], c->GetId());
    // b is no longer listed: removing it again must not cut the list.
    m_pSettlers->RemoveFromFreeList(*b);
    EXPECT_EQ(m_pSettlers->GetFirstFreeSettler(1, 46), c->GetId());
    EXPECT_EQ(m_pSettlers->GetFreeCount(1, 46), 2);
    // Adding a listed settler again changes nothing.
    m_pSettlers->AddToFreeList(*c);
    EXPECT_EQ(m_pSettlers->GetFreeCount(1, 46), 2);
    EXPECT_EQ(c->m_awAnimWords[1], a->GetId());
}

TEST_F(SettlerTest, ReleaseOnForeignLandGivesAFleeRoleAndTheSettlerComesHome)
{
    CSettler* s = Create(60, 5, 1, 4);  // player 2's land
    ASSERT_EQ(s->GetRole()->GetRoleType(), 5);
    // Release answers true when the settler had to be given a flee role, and false when it could
    // be released where it stands, as in the test for home ground.
    EXPECT_TRUE(s->GetRole()->Release(*s, -1));
    EXPECT_EQ(s->GetRole()->GetRoleType(), RoleKind::FLEE);
    const int id = s->GetId();
    int tick = 0;
    // The settler is looked up by id again on each tick, since it may be removed while fleeing and
    // an old pointer would then dangle. The null test must come before the role is asked, and the
    // limit of 3000 ticks keeps a settler that never arrives from hanging the test.
    while (Settler(id) != nullptr && Settler(id)->GetRole()->GetRoleType() == RoleKind::FLEE && tick++ < 3000)
        Ticks(1);
    ASSERT_NE(Settler(id), nullptr);
    EXPECT_EQ(Settler(id)->GetRole()->GetRoleType(), 5);
    EXPECT_EQ(SettlerWorld::GetCellOwner(Settler(id)->GetPosition()), 1);
    // Back home it is counted and listed by its sector once.
    const int sector = SettlerWorld::GetEcoSector(Settler(id)->GetPosition());
    EXPECT_EQ(m_Eco.m_Log.back(), "free " + std::to_string(sector) + " 4 " + std::to_string(id));
}

TEST_F(SettlerTest, ReleaseAtHomeListsOnceAndRestartsTheDefaultList)
{
    CSettler* s = Create(5, 5, 1, 4);
    ASSERT_TRUE(s->HasStateFlags(SettlerFlag::SECTOR_LISTED));
    // Creation has already written its lines, so the log is emptied first. Anything found in it
    // afterwards would come from Release listing a settler that its sector already lists.
    m_Eco.m_Log.clear();
    s->SetJobPart(0);
    EXPECT_FALSE(s->GetRole()->Release(*s, -1));
    EXPECT_TRUE(m_Eco.m_Log.empty());
    EXPECT_EQ(s->GetJobList(), g_pJobInfoMgr->GetJobList(0, 4));
}

TEST_F(SettlerTest, ACarrierBornOnForeignLandFlees)
{
    // A carrier is given the flee role on creation, while a woodcutter on the same foreign land
    // keeps its own role until it is released. That is why the tests of fleeing workers call
    // Release themselves.
    CSettler* carrier = Create(60, 5, 1, 1);
    EXPECT_EQ(carrier->GetRole()->GetRoleType(), RoleKind::FLEE);
    CSettler* woodcutter = Create(61, 5, 1, 4);
    EXPECT_EQ(woodcutter->GetRole()->GetRoleType(), 5);
}

// Every settler type of every people gets a role of its data's kind: no
// kind is left to the stand-in in this build, and none says so in the trace.
TEST_F(SettlerTest, EverySettlerTypeGetsARoleOfItsKind)
{
    const int before = GetSettlerTraceLog().m_iCount;
    int built = 0;
    for (int race = 0; race < 4; ++race)
        for (int type = 1; type < SETTLER_DEFINE_COUNT; ++type)
        {
            const int kind = GetSettlerTypeInfo(race, type).m_byRole;
            // Kind 0 marks an entry without a role, so there is nothing to create.
            if (kind == 0)
                continue;
            SCOPED_TRACE(testing::Message() << "race " << race << " type " << type << " kind " << kind);
            const std::unique_ptr<ISettlerRole> role = g_pSettlerMgr->CreateRole(race, type);
            // ASSERT rather than EXPECT, because the next lines use the pointer.
            ASSERT_NE(role, nullptr);
            EXPECT_EQ(role->GetRoleType(), kind);
            EXPECT_EQ(dynamic_cast<CNullSettlerRole*>(role.get()), nullptr);
            ++built;
        }
    // Guards against passing with nothing tested, which would happen if every entry had kind 0.
    EXPECT_GT(built, 0);
    EXPECT_EQ(GetSettlerTraceLog().m_iCount, before);
}

TEST_F(SettlerTest, LookUpAnswersNullForEveryIdItCannotUse)
{
    CSettler* s = Create(5, 5, 1, 4);
    EXPECT_EQ(SettlerWorld::LookUpSettler(s->GetId()), s);
    EXPECT_EQ(SettlerWorld::LookUp(0), nullptr);
    EXPECT_EQ(SettlerWorld::LookUp(0xFFFF), nullptr);
    EXPECT_EQ(SettlerWorld::LookUp(-3), nullptr);
    // 70000 does not fit into 16 bits: cut down it would be 4464, so the range has to be checked
    // on the full number.
    EXPECT_EQ(SettlerWorld::LookUp(70000), nullptr);
    EXPECT_EQ(SettlerWorld::LookUp(s->GetId() + 1), nullptr);
    // The entity exists, but asking for a building filters it out by its kind.
    EXPECT_EQ(SettlerWorld::LookUp(s->GetId(), EntityKind::BUILDING), nullptr);
    EXPECT_EQ(SettlerWorld::LookUpSettler(1), nullptr);  // a placeholder is of kind 0
    m_pSettlers->KillSettler(s->GetId());
    EXPECT_EQ(SettlerWorld::LookUpSettler(s->GetId()), nullptr);
}
}  // namespace

namespace
{
TEST_F(SettlerTest, CarriersAreFasterOnWornPaths)
{
    struct SCase
    {
        int m_iType;
        uint8_t m_byCost;
        int m_iCountdown;
    };
    // Types 1 and 60 gain from paths, with a countdown of 7 on a worn path; type 1 takes 8 on a
    // plain path and 9 on normal ground. Type 3 needs 9 on either path. A smaller countdown means
    // a quicker step.
    const SCase cases[] = {{1, MoveCost::WORN_PATH, 7}, {1, MoveCost::PATH, 8}, {1, MoveCost::NORMAL, 9},
                           {60, MoveCost::WORN_PATH, 7}, {3, MoveCost::WORN_PATH, 9}, {3, MoveCost::PATH, 9}};
    int y = 1;
    for (const SCase& c : cases)
    {
        CSettler* s = Create(3, y, 1, c.m_iType);
        // All types get the same probe role, so a difference in the countdown can come only from
        // the type and the cost.
        CProbeRole* role = GiveProbeRole(s);
        const int next = g_WorldManager.GetCellIndex(4, y);
        // The cost is set on the cell being entered, (4, y), not on the one being left.
        g_WorldManager.GetWalkCountLayer()->SetMoveCost(size_t(next), c.m_byCost);
        s->SetWalkTarget(int32_t(PackMapPos(6, y)), 0);
        role->WalkStep(*s);
        // The countdown says something only if the step really went onto the prepared cell, hence
        // the ASSERT.
        ASSERT_EQ(s->GetX(), 4) << c.m_iType;
        EXPECT_EQ(role->GetCountdown(), c.m_iCountdown) << c.m_iType << " on cost " << int(c.m_byCost);
        // Each case has a row of its own, so the settlers left over from earlier cases do not
        // stand in the way.
        y += 1;
    }
}
}  // namespace

namespace
{
// Player 2's island in a lake: no land of player 1 can be reached from it.
class IslandTest : public SettlerTest
{
protected:
    // Player 1 owns columns 0 to 15 of rows 0 to 5. The lake covers columns 20 to 43 of rows 20 to
    // 35, and the island in it columns 26 to 37 of rows 24 to 31, which leaves at least 4 cells of
    // water on each side.
    std::vector<std::string> MapRows() const override
    {
        std::vector<std::string> rows(40, std::string(64, '.'));
        for (int y = 0; y < 6; ++y)
            rows[size_t(y)].replace(0, 16, std::string(16, '1'));
        for (int y = 20; y < 36; ++y)
            rows[size_t(y)].replace(20, 24, std::string(24, '~'));
        for (int y = 24; y < 32; ++y)
            rows[size_t(y)].replace(26, 12, std::string(12, '2'));
        return rows;
    }
};

TEST_F(IslandTest, AWorkerOnAnIslandOfForeignLandWandersFourTimesAndDies)
{
    CSettler* s = Create(30, 27, 1, 4);
    ASSERT_TRUE(s->GetRole()->Release(*s, -1));
    const int id = s->GetId();
    int walks = 0;
    int32_t target = 0;
    for (int tick = 0; tick < 4000 && SettlerWorld::LookUpSettler(id) != nullptr; ++tick)
    {
        Ticks(1);
        // Looked up again after the tick, because the settler may have died during it.
        const CSettler* alive = SettlerWorld::LookUpSettler(id);
        if (alive == nullptr)
            break;
        ASSERT_EQ(SettlerWorld::GetCellOwner(alive->GetPosition()), 2);
        // Having no walker counts as target 0, so each change to a new positive target is the
        // start of another walk.
        const int32_t walkTarget = alive->GetWalker() ? alive->GetWalker()->GetTarget() : 0;
        if (walkTarget != target && walkTarget > 0)
            ++walks;
        target = walkTarget;
    }
    EXPECT_EQ(SettlerWorld::LookUpSettler(id), nullptr);
    EXPECT_LE(walks, 4);
    EXPECT_GE(walks, 1);
    EXPECT_EQ(m_pSettlers->GetAliveCount(), 0);
    // A fleeing worker dies visibly.
    ASSERT_FALSE(m_Session.m_Log.empty());
    // rfind with position 0 tests only the beginning of the string, so the last entry in the
    // session's log must start with "die ".
    EXPECT_EQ(m_Session.m_Log.back().rfind("die ", 0), 0u);
}
}  // namespace

namespace
{
TEST_F(SettlerTest, TypeListsAreReadOnlyWithinTheirLength)
{
    CSettler* carrier = Create(5, 5, 1, 1);
    // The stand-in role keeps whatever list it is given: the carrier's own
    // would end a transport list without piles at once.
    carrier->SetRole(true, std::make_unique<CNullSettlerRole>(RoleKind::CARRIER));
    const std::vector<uint8_t>& lists = GetSettlerTypeInfo(0, 1).m_AnimLists;
    // Four entries make 0 to 3 the valid indices, so 4 below is the first one past the end.
    ASSERT_EQ(lists.size(), 4u);
    carrier->StartTypeJobList(1);
    EXPECT_EQ(carrier->GetJobList(), g_pJobInfoMgr->GetJobList(0, lists[1]));
    EXPECT_EQ(carrier->m_iJobValue, lists[1]);
    // Past the list and before it: the default list.
    carrier->StartTypeJobList(4);
    EXPECT_EQ(carrier->GetJobList(), g_pJobInfoMgr->GetJobList(0, 1));
    carrier->StartTypeJobList(-1);
    EXPECT_EQ(carrier->m_iJobValue, 1);
    // Search entries likewise.
    ASSERT_NE(GetSettlerSearchEntry(0, 7, 2), nullptr);
    EXPECT_EQ(GetSettlerSearchEntry(0, 7, 2)->m_bySearchType, 2);  // SEARCH_GRAIN_SEED_POS
    // Entry 2 exists and entry 3 does not, so this checks the exact end of the type's entries.
    // Type 63 has not even an entry 0.
    EXPECT_EQ(GetSettlerSearchEntry(0, 7, 3), nullptr);
    EXPECT_EQ(GetSettlerSearchEntry(0, 7, -1), nullptr);
    EXPECT_EQ(GetSettlerSearchEntry(0, 63, 0), nullptr);
}
}  // namespace

namespace
{
// Each search entry carries the offsets of its search type: the woodcutter
// works a cell away from the tree, and the forester's planting entry leads
// from the planting cell, which a young tree blocks, to where it stands.
TEST_F(SettlerTest, SearchEntriesCarryTheirSearchTypesOffsets)
{
    struct SRow
    {
        int m_iType, m_iEntry, m_iSearch, m_iDx, m_iDy;
    };
    // The offset is added to the cell that was found: for planting at (10, 10), the forester's
    // (-1, -1) leads to (9, 9). An entry with 0, 0 leaves the cell as it is.
    const SRow rows[] = {
        {SETTLER_WOODCUTTER, 0, 8, 1, 1},   // SEARCH_TREE
        {SETTLER_FORESTER, 0, 0, 0, 0},     // SEARCH_NO_SEARCH
        {SETTLER_FORESTER, 1, 6, -1, -1},   // SEARCH_TREE_SEED_POS
        {SETTLER_FARMERGRAIN, 0, 3, 0, 0},  // SEARCH_GRAIN
    };
    for (int race = 0; race < 3; ++race)
        for (const SRow& row : rows)
        {
            // The same rows run for three peoples, so the trace names people, type and entry for a
            // failure inside the loops.
            SCOPED_TRACE(std::to_string(race) + " " + std::to_string(row.m_iType) + " " + std::to_string(row.m_iEntry));
            const SSearchEntry* entry = GetSettlerSearchEntry(race, row.m_iType, row.m_iEntry);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->m_bySearchType, row.m_iSearch);
            EXPECT_EQ(entry->m_cDx, row.m_iDx);
            EXPECT_EQ(entry->m_cDy, row.m_iDy);
        }
}
}  // namespace
