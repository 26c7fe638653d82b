/*
 * Follows free workers, mostly a woodcutter, from check-in through work on a target to the return
 * home, and checks the ways in which that trip can go wrong. Employ comes first in each test: it
 * creates the home building and log pile that the other helpers use, and leaves the worker checked
 * in with an empty site log. Tests then send a target with event 5 and read the outcome from the
 * role, the pile, the trace log and the fixture's logs. The last test covers the stored form of
 * the role.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "Units/Settler/FreeWorkerRole.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"

namespace
{
constexpr int LOG = 22;
constexpr uint8_t WORK_ON_ENTITY = 28;
constexpr uint8_t RESOURCE_GATHERING = 13;

class FreeWorkerRoleTest : public RoleFixture
{
protected:
    // A woodcutter checked in at its building's door (4, 3); the log pile
    // of the building at (5, 5).
    CSettler* Employ(int type = SETTLER_WOODCUTTER)
    {
        CSettler* s = Create(3, 3, 1, type);
        m_pHome = Probe(EntityKind::BUILDING, 2, 2);
        m_pPile = NewPile(5, 5, LOG, 0);
        m_Sites.m_iDoor = Pos(4, 3);
        m_Sites.m_aiPileForGood[LOG] = m_pPile->GetId();
        s->HandleEvent(CEntityEvent(1, 0, m_pHome->GetId()));
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and so need a
        // void function.
        EXPECT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, Arrived(s)); }), 0);
        // Clearing the log drops the check-in's entry, so when a test later finds Arrived it is
        // the return from work.
        m_Sites.m_Log.clear();
        return s;
    }
    std::string Arrived(const CSettler* s) const { return "arrived " + std::to_string(m_pHome->GetId()) + " " + std::to_string(s->GetId()); }
    // A tree standing in the static-object layer.
    CProbeEntity* Tree(int x, int y, int good = LOG)
    {
        CProbeEntity* tree = Probe(EntityKind::DECORATION, x, y, good);
        // The worker compares its target with the object in this layer. A target created by Probe
        // alone, at the same cell, is taken for a different object.
        g_WorldManager.SetStaticObjectId(g_WorldManager.GetCellIndex(x, y), tree->GetId());
        return tree;
    }
    // Where the woodcutter stands to work on an object at (x, y): its first
    // search entry's offset away.
    static int32_t WorkSpot(int x, int y)
    {
        const SSearchEntry* entry = GetSettlerSearchEntry(0, SETTLER_WOODCUTTER, 0);
        return Pos(x + entry->m_cDx, y + entry->m_cDy);
    }
    void Send(CSettler* s, const CEntityEvent& event)
    {
        // The event is posted first, so that it is already there when the update scheduled after
        // it runs.
        s->PostEvent(event);
        s->ScheduleUpdate(1);
    }
    // The settler must hold a free worker role at the time of the call, as the cast gives null for
    // another role.
    CFreeWorkerRole& Role(CSettler* s) { return *dynamic_cast<CFreeWorkerRole*>(s->GetRole()); }

    // Both are null until Employ has run, so Arrived may be used only after it.
    CProbeEntity* m_pHome = nullptr;
    CPile* m_pPile = nullptr;
};

TEST_F(FreeWorkerRoleTest, FellsATreeAndBringsTheLogHome)
{
    CSettler* s = Employ();
    ASSERT_EQ(s->GetRole()->GetRoleType(), RoleKind::FREE_WORKER);
    // WorkSpot dereferences this entry, so a missing one has to end the test here.
    ASSERT_NE(GetSettlerSearchEntry(0, SETTLER_WOODCUTTER, 0), nullptr);
    CProbeEntity* tree = Tree(9, 4);
    Send(s, CEntityEvent(5, 0, 0, tree->GetId(), WorkSpot(9, 4)));
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK_ON_ENTITY; }), 0);
    EXPECT_EQ(s->GetPosition(), WorkSpot(9, 4));
    EXPECT_TRUE(Role(s).IsWorking());
    // 48 ticks of chopping in cycles of the 24-frame animation, then the hit.
    EXPECT_EQ(TicksUntil([&] { return s->GetRole()->GetTaskCode() == RESOURCE_GATHERING; }), 23 + 24);
    // The whole log is compared: one hit on the tree and nothing else up to now.
    EXPECT_EQ(m_Unlinks, std::vector<std::string>{"damage " + std::to_string(tree->GetId()) + " 1"});
    // The log is in hand 15 ticks after the gathering began. The "work" entry comes with it, and
    // the target is let go.
    EXPECT_EQ(TicksUntil([&] { return Role(s).GetCarriedGood() == LOG; }), 7 + 8);
    EXPECT_EQ(m_Unlinks.back(), "work " + std::to_string(tree->GetId()) + " 1");
    EXPECT_EQ(s->GetRole()->GetTargetEntity(), 0);
    EXPECT_FALSE(Role(s).IsWorking());
    ASSERT_GE(TicksUntil([&] { return m_pPile->GetAmount() == 1; }), 0);
    EXPECT_EQ(Role(s).GetCarriedGood(), 0);
    ASSERT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, Arrived(s)); }), 0);
    // The one log lies on the building's pile: nothing dropped.
    EXPECT_EQ(Lying(LOG), 1);
}

TEST_F(FreeWorkerRoleTest, AnotherObjectAtTheWorkSpotSendsTheWorkerHome)
{
    CSettler* s = Employ();
    CProbeEntity* tree = Tree(9, 4);
    CProbeEntity* other = Probe(EntityKind::DECORATION, 9, 4, LOG);
    // The target shares the tree's cell, but the static-object layer still names the tree, so the
    // two ids differ when the worker gets there.
    Send(s, CEntityEvent(5, 0, 0, other->GetId(), WorkSpot(9, 4)));
    // rfind from position 0 tests for a prefix, so whatever follows in the message does not
    // matter.
    ASSERT_GE(TicksUntil([&] { return std::string(GetSettlerTraceLog().m_szLast).rfind("Freeworkerrole: Working entity differs", 0) == 0; }), 0);
    EXPECT_FALSE(Role(s).IsWorking());
    // The worker is already heading for the building's door at (4, 3), and must arrive there
    // without having touched the tree.
    EXPECT_EQ(s->GetRole()->GetTargetPosition(), Pos(4, 3));
    ASSERT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, Arrived(s)); }), 0);
    EXPECT_TRUE(std::none_of(m_Unlinks.begin(), m_Unlinks.end(), [&](const std::string& l) { return l.find(std::to_string(tree->GetId())) != std::string::npos; }));
}

TEST_F(FreeWorkerRoleTest, AYieldOfThirtyEightOrMoreIsNoGood)
{
    CSettler* s = Employ();
    // 38 is the lowest yield refused. The worker then carries nothing, logs no "work" on the tree
    // and still goes home, leaving the pile at 0.
    CProbeEntity* tree = Tree(9, 4, 38);
    Send(s, CEntityEvent(5, 0, 0, tree->GetId(), WorkSpot(9, 4)));
    ASSERT_GE(TicksUntil([&] { return std::string(GetSettlerTraceLog().m_szLast).rfind("FreeworkerRole: Could not get good!", 0) == 0; }), 0);
    EXPECT_EQ(Role(s).GetCarriedGood(), 0);
    EXPECT_FALSE(Has(m_Unlinks, "work " + std::to_string(tree->GetId()) + " 1"));
    ASSERT_GE(TicksUntil([&] { return Has(m_Sites.m_Log, Arrived(s)); }), 0);
    EXPECT_EQ(m_pPile->GetAmount(), 0);
}

TEST_F(FreeWorkerRoleTest, EventsFiveAndNineAndTheReleaseWithAGood)
{
    CSettler* fisher = Employ(SETTLER_FISHER);
    fisher->GetRole()->SetTarget(77);
    // The event carries 99 as its target, yet only the position is taken over: the target stays
    // 77.
    fisher->HandleEvent(CEntityEvent(5, 0, 0, 99, Pos(6, 6)));
    EXPECT_EQ(fisher->GetRole()->GetTargetEntity(), 77);  // a fisher keeps its target
    EXPECT_EQ(fisher->GetRole()->GetTargetPosition(), Pos(6, 6));

    CSettler* s = Create(5, 6, 1, SETTLER_WOODCUTTER);
    // This second worker is given the fisher's building directly, without a check-in event, and
    // starts from (5, 6).
    s->GetRole()->SetHomeBuilding(m_pHome->GetId());
    CProbeEntity* tree = Tree(9, 4);
    Send(s, CEntityEvent(5, 0, 0, tree->GetId(), WorkSpot(9, 4)));
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == TaskCode::GO; }), 0);
    // Not waiting: event 9 only wakes the worker.
    s->HandleEvent(CEntityEvent(9, 0, 0, 0, 0));
    EXPECT_EQ(s->GetRole()->GetTaskCode(), TaskCode::GO);
    EXPECT_EQ(s->GetRole()->GetHomeBuilding(), m_pHome->GetId());
    ASSERT_GE(TicksUntil([&] { return Role(s).GetCarriedGood() == LOG; }), 0);
    // Called on the tick the log came into hand, while it is still carried. On its own land the
    // worker gets false from Release, where the flee case on foreign land gets true.
    EXPECT_TRUE(s->GetRole()->Release(*s, -1) == false);
    EXPECT_EQ(DroppedAround(s->GetX(), s->GetY(), LOG), 1);
    // One log in the whole world: the release put down the carried log and did not make a second.
    EXPECT_EQ(Lying(LOG), 1);
    EXPECT_EQ(Role(s).GetCarriedGood(), 0);
}

TEST_F(FreeWorkerRoleTest, StoredFormRoundTripsAndRefusesOtherVersions)
{
    CSettler* s = Employ();
    s->GetRole()->Release(*s, -1);
    std::ostringstream out;
    s->GetRole()->Store(out);
    std::ostringstream base;
    // The qualified call writes the base class's part alone. Cutting its length off the full text
    // leaves what the free worker adds, which opens with its version, " 1 ".
    s->GetRole()->ISettlerRole::Store(base);
    const std::string own = out.str().substr(base.str().size());
    ASSERT_EQ(own.substr(0, 3), " 1 ");
    std::istringstream in(out.str());
    auto loaded = CSettlerMgr::LoadRole(in, RoleKind::FREE_WORKER);
    std::ostringstream again;
    loaded->Store(again);
    EXPECT_EQ(again.str(), out.str());
    // The same text with only the version changed: the base part, " 2 ", then the rest after the
    // first three characters. The refusal can therefore come from nothing but the version.
    std::istringstream bad(base.str() + " 2 " + own.substr(3));
    EXPECT_THROW(CSettlerMgr::LoadRole(bad, RoleKind::FREE_WORKER), CKZInvalidMapException);
}
}  // namespace
