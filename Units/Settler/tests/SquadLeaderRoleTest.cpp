/*
 * Checks how a squad leader spreads the members of its group around its goal. Squads are built
 * through the global group manager, LeadSquad is called directly with the clock set by hand, and
 * the result is read from the walk targets of the members' warrior behaviours. No game ticks run
 * in between, so the units stay where they were created. The last test takes the role through
 * Store and LoadRole.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "Units/Settler/SquadLeaderRole.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Group/GroupMgr.h"
#include "WorldObjects/Group/TargetSpreader.h"

namespace
{
class SquadLeaderRoleTest : public RoleFixture
{
protected:
    void SetUp() override
    {
        RoleFixture::SetUp();
        // The group manager is global, so groups left by an earlier test would add stale ids to
        // group 1.
        g_cGroupMgr.Clear();
    }
    void TearDown() override
    {
        g_cGroupMgr.Clear();
        RoleFixture::TearDown();
    }
    // Call this just for a settler whose role is a CSquadLeaderRole: the cast of another role
    // gives null, which is dereferenced here.
    static CSquadLeaderRole& Leader(CSettler* s) { return *dynamic_cast<CSquadLeaderRole*>(s->GetRole()); }
    static CWarriorBehavior& Behaviour(CSettler* s) { return *s->GetRole()->GetWarriorBehavior(); }

    // Three swordsmen of player 1 and their leader in group 1; the leader last,
    // so that the members carry the led-member bit.
    CSettler* Squad(std::vector<CSettler*>& members)
    {
        for (int i = 0; i < 3; ++i)
        {
            members.push_back(Create(30 + i, 12, 1, SETTLER_SWORDSMAN_01));
            // EXPECT rather than ASSERT, because a fatal ASSERT returns without a value and so
            // does not compile in a function that returns a pointer.
            EXPECT_TRUE(g_cGroupMgr.AddToGroup(1, 1, members.back()->GetId()));
        }
        CSettler* leader = Create(30, 10, 1, SETTLER_SQUADLEADER);
        EXPECT_TRUE(g_cGroupMgr.AddToGroup(1, 1, leader->GetId()));
        return leader;
    }
};

TEST_F(SquadLeaderRoleTest, RadiusGrowsWithTheSquad)
{
    // The pair 28 and 29 pins an edge: 28 members still give radius 6, one more gives 7.
    const std::pair<int, int> cases[] = {{1, 3}, {2, 4}, {9, 5}, {16, 6}, {28, 6}, {29, 7}, {100, 10}};
    for (const auto& [members, radius] : cases)
        EXPECT_EQ(CSquadLeaderRole::SquadRadius(members), radius) << members;
}

TEST_F(SquadLeaderRoleTest, TheFirstFormationSpreadsTheMembersAroundTheLeadersGoal)
{
    std::vector<CSettler*> members;
    CSettler* leader = Squad(members);
    CSquadLeaderRole& role = Leader(leader);
    ASSERT_EQ(role.GetRoleType(), RoleKind::SQUAD_LEADER);
    EXPECT_EQ(role.GetGroup(), 1);
    for (CSettler* m : members)
        EXPECT_NE(m->GetGroupMask() & CGroupMgr::LED_MEMBER_BIT, 0u);
    leader->SetWalkTarget(Pos(40, 20), 0);
    role.LeadSquad(*leader);
    CTargetSpreader expected;
    // A second spreader with the same goal and start position predicts the places. Next is called
    // once a member in joining order, so the loop passes just when LeadSquad hands out places in
    // that order.
    expected.Begin(40, 20, 4, CTargetSpreader::MODE_FIND_SECTOR, leader->GetPosition());
    for (CSettler* m : members)
    {
        EXPECT_EQ(Behaviour(m).GetWalkTarget(), expected.Next()) << m->GetId();
        EXPECT_EQ(Behaviour(m).GetMode(), CWarriorBehavior::WALK_FIGHTING);
    }
    EXPECT_EQ(role.GetLastCentre(), Pos(40, 20));

    // Within 45 ticks nothing is formed again; later only members whose goal
    // lies far from both the leader and their new place are sent again.
    members[0]->GetRole()->GetWarriorBehavior()->Start(*members[0], Pos(60, 60), 0x100000);
    // The leader still stands on (30, 10), so (31, 11) is next to it, while (60, 60) is far from
    // it and from the places around (40, 20).
    members[1]->GetRole()->GetWarriorBehavior()->Start(*members[1], Pos(31, 11), 0x100000);
    m_pClock->m_uTick = 44;
    role.LeadSquad(*leader);
    EXPECT_EQ(Behaviour(members[0]).GetWalkTarget(), Pos(60, 60));
    m_pClock->m_uTick = 45;
    role.LeadSquad(*leader);
    EXPECT_NE(Behaviour(members[0]).GetWalkTarget(), Pos(60, 60)) << "far away: sent back";
    EXPECT_EQ(Behaviour(members[1]).GetWalkTarget(), Pos(31, 11)) << "near the leader: keeps its goal";
}

TEST_F(SquadLeaderRoleTest, ALoneLeaderLeadsNoOneAndGoneMembersAreSkipped)
{
    CSettler* alone = Create(30, 10, 1, SETTLER_SQUADLEADER);
    ASSERT_TRUE(g_cGroupMgr.AddToGroup(1, 2, alone->GetId()));
    Leader(alone).LeadSquad(*alone);
    EXPECT_EQ(Leader(alone).GetLastCentre(), 0);

    std::vector<CSettler*> members;
    CSettler* leader = Squad(members);
    m_pSettlers->KillSettler(members[0]->GetId());
    Leader(leader).LeadSquad(*leader);
    EXPECT_NE(Leader(leader).GetLastCentre(), 0);
    EXPECT_NE(Behaviour(members[1]).GetWalkTarget(), -1);
}

TEST_F(SquadLeaderRoleTest, StreamKeepsTheFormationState)
{
    std::vector<CSettler*> members;
    CSettler* leader = Squad(members);
    m_pClock->m_uTick = 100;
    // Leading once before storing gives a centre other than 0, so a loader that dropped it would
    // be noticed.
    Leader(leader).LeadSquad(*leader);
    std::ostringstream out;
    leader->GetRole()->Store(out);
    std::istringstream in(out.str());
    std::unique_ptr<ISettlerRole> loaded = CSettlerMgr::LoadRole(in, RoleKind::SQUAD_LEADER);
    auto* copy = dynamic_cast<CSquadLeaderRole*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLastCentre(), Leader(leader).GetLastCentre());
    EXPECT_EQ(copy->GetAnchor(), -1);
    std::ostringstream again;
    copy->Store(again);
    EXPECT_EQ(again.str(), out.str());
    // Only version 2 is read: the leader's part is the last four words.
    std::vector<std::string> words;
    {
        std::istringstream split(out.str());
        for (std::string w; split >> w;)
            words.push_back(w);
    }
    ASSERT_GE(words.size(), 4u);
    // Stops the test if the layout changes, since the loop below would then overwrite a word that
    // is not the version.
    ASSERT_EQ(words[words.size() - 4], "2");
    for (const char* version : {"1", "3"})
    {
        std::string text;
        for (size_t i = 0; i < words.size(); ++i)
            text += " " + (i == words.size() - 4 ? std::string(version) : words[i]) + " ";
        // Just the version word differs from the text that loaded above, so the exception must
        // come from it.
        std::istringstream damaged(text);
        EXPECT_ANY_THROW(CSettlerMgr::LoadRole(damaged, RoleKind::SQUAD_LEADER)) << version;
    }
}
}  // namespace
