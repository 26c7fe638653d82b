#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Pathing/AStarTiling.h"
#include "Pathing/PathServices.h"
#include "Pathing/ShipOccupancyGrid.h"
#include "Pathing/WalkingBase.h"
#include "PathEntityFixture.h"
#include "PathMapFixture.h"

namespace
{
using P = CPathMap;

struct SRun
{
    int32_t m_iPosition;
    std::vector<uint8_t> m_aResults;
    bool m_bArrived = false;
    bool m_bStopped = false;
};

// Plays the owner: asks for a step, takes it when it names a direction and
// the cell is free, until the walker reports arrival or a stop.
SRun Drive(CWalkingBase& walker, int32_t position, int maxCalls, int blockAfter = -1, int32_t blockCell = -1)
{
    SRun run{position, {}};
    for (int call = 0; call < maxCalls; ++call)
    {
        if (call == blockAfter)
        {
            g_Tiling.BlockCell(P::X(blockCell), P::Y(blockCell));
        }
        const uint8_t r = walker.Walk(run.m_iPosition);
        run.m_aResults.push_back(r);
        if (r & WalkResult::ARRIVED)
        {
            run.m_bArrived = true;
            return run;
        }
        if (r == WalkResult::NO_ROUTE)
        {
            run.m_bStopped = true;
            return run;
        }
        const int dir = r & 0x0F;
        if (dir < 6)
        {
            const int32_t next = StepPosition(run.m_iPosition, dir);
            if (!g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(P::X(next), P::Y(next)), CellFlag::BLOCKED))
                run.m_iPosition = next;
        }
    }
    return run;
}

// Every walker test runs inside a game: stepping aside draws from the game
// random generator.
class WalkingTest : public ::testing::Test
{
protected:
    CPathGame m_Game;
};

std::string Stored(const CWalkingBase& walker)
{
    CPersistOutStream out;
    walker.Save(out);
    return out.str();
}
}  // namespace

TEST_F(WalkingTest, FactoryMakesTheFourKinds)
{
    struct SCase
    {
        int m_iKind;
        uint32_t m_uBaseFlags;
    };
    const SCase cases[] = {{0, 3}, {1, 3 | 0x10}, {3, 0x200}, {4, 0x100}};
    for (const SCase& c : cases)
    {
        auto walker = CreateWalking(c.m_iKind, 3);
        ASSERT_TRUE(walker) << c.m_iKind;
        EXPECT_EQ(walker->GetKind(), c.m_iKind);
        EXPECT_EQ(walker->GetBaseFlags(), c.m_uBaseFlags);
        EXPECT_EQ(walker->GetWalkState(), WalkState::STOPPED);
    }
    EXPECT_FALSE(CreateWalking(2, 3));
    EXPECT_FALSE(CreateWalking(5, 3));
}

TEST_F(WalkingTest, WalkerReachesItsTargetAndReportsArrival)
{
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (int y = 1; y < 50; ++y)
        rows[size_t(y)][30] = '#';
    P map(64, rows);
    auto walker = CreateWalking(WalkKind::NORMAL, 1);
    walker->SetTarget(P::Pos(50, 10), 0);
    const SRun run = Drive(*walker, P::Pos(10, 10), 400);
    ASSERT_TRUE(run.m_bArrived);
    EXPECT_EQ(run.m_iPosition, P::Pos(50, 10));
    EXPECT_EQ(run.m_aResults.back(), WalkResult::ARRIVED_STAY);
    EXPECT_EQ(walker->GetWalkState(), WalkState::STEPPING_ASIDE);
    // Around the wall's end at y = 50: at least 40 + 2 * 40 steps.
    EXPECT_GE(run.m_aResults.size(), 100u);

}

TEST_F(WalkingTest, GroupFollowsItsLeaderAndGoesIdleOnArrival)
{
    P map(64);
    auto leader = CreateWalking(WalkKind::NORMAL, 1);
    auto follower = CreateWalking(WalkKind::NORMAL, 1);
    follower->JoinGroup(leader.get(), 0);
    EXPECT_EQ(follower->GetLeader(), leader.get());
    EXPECT_EQ(leader->GetNextMember(), follower.get());
    leader->SetTarget(P::Pos(40, 30), 0);
    int32_t lead = P::Pos(10, 30);
    int32_t follow = P::Pos(10, 33);
    bool followerIdle = false;
    int afterArrival = -1;
    for (int call = 0; call < 400 && afterArrival != 0; ++call)
    {
        const uint8_t a = leader->Walk(lead);
        if ((a & 0x0F) < 6)
            lead = StepPosition(lead, a & 0x0F);
        if ((a & WalkResult::ARRIVED) && afterArrival < 0)
            afterArrival = 60;
        const uint8_t b = follower->Walk(follow);
        if ((b & 0x0F) < 6)
            follow = StepPosition(follow, b & 0x0F);
        followerIdle |= b == WalkResult::ARRIVED_IDLE;
        if (afterArrival > 0)
            --afterArrival;
    }
    EXPECT_EQ(afterArrival, 0);
    EXPECT_TRUE(followerIdle);
    // On the way the follower went idle at each point the leader sent it to;
    // the leader's arrival sends it around the goal as an ordinary target.
    EXPECT_EQ(follower->GetWalkState(), WalkState::STEPPING_ASIDE);
    EXPECT_LE(GetPackedDistance(follow, P::Pos(40, 30)), 2);
    // Leaving restores the member's own requested target (none here).
    follower->LeaveGroup();
    EXPECT_EQ(follower->GetLeader(), nullptr);
    EXPECT_EQ(leader->GetNextMember(), nullptr);
}

TEST_F(WalkingTest, LeaderWaitsWhileMoreThanAQuarterOfItsGroupStillWalks)
{
    P map(64);
    auto leader = CreateWalking(WalkKind::NORMAL, 1);
    std::unique_ptr<CWalkingBase> followers[4];
    for (auto& f : followers)
    {
        f = CreateWalking(WalkKind::NORMAL, 1);
        f->JoinGroup(leader.get(), 0);
    }
    leader->SetTarget(P::Pos(50, 30), 0);
    // The followers' owners never call them: they stay planning (progress
    // above 5), so the leader stops at the end of its first cell route.
    int32_t lead = P::Pos(10, 30);
    for (int call = 0; call < 100 && leader->GetFollowPoint() != -1; ++call)
    {
        const uint8_t r = leader->Walk(lead);
        if (leader->GetFollowPoint() != -1 && (r & 0x0F) < 6)
            lead = StepPosition(lead, r & 0x0F);
    }
    ASSERT_EQ(leader->GetFollowPoint(), -1);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(leader->Walk(lead) & WalkResult::ASIDE, WalkResult::ASIDE);
        EXPECT_EQ(leader->GetWalkState(), WalkState::CELL_SEARCH);
    }
    // Two of four still walking is more than a quarter: it goes on waiting.
    followers[0]->SetTarget(-1, WalkFlag::BY_LEADER);
    followers[1]->SetTarget(-1, WalkFlag::BY_LEADER);
    EXPECT_EQ(leader->Walk(lead) & WalkResult::ASIDE, WalkResult::ASIDE);
    // One of four is not: it plans on, sends the group ahead and walks.
    followers[2]->SetTarget(-1, WalkFlag::BY_LEADER);
    const uint8_t r = leader->Walk(lead);
    EXPECT_LT(r, 6);
    EXPECT_EQ(leader->GetWalkState(), WalkState::FOLLOWING);
    EXPECT_GT(leader->GetFollowPoint(), 0);
    for (auto& f : followers)
        EXPECT_EQ(f->GetWalkState(), WalkState::TILE_SEARCH);
}

TEST_F(WalkingTest, RoutesAndStepsAreTheSameOnEveryRun)
{
    std::vector<std::string> rows(128, std::string(128, '.'));
    for (int y = 10; y < 100; ++y)
        rows[size_t(y)][60] = '#';
    for (int x = 20; x < 50; ++x)
        rows[70][size_t(x)] = 's';
    P map(128, rows);
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run)
    {
        auto walker = CreateWalking(WalkKind::NORMAL, 1);
        walker->SetTarget(P::Pos(100, 60), 0);
        const SRun r = Drive(*walker, P::Pos(10, 60), 1000);
        ASSERT_TRUE(r.m_bArrived);
        if (run == 0)
            first = r.m_aResults;
        else
            EXPECT_EQ(r.m_aResults, first);
    }
}

TEST_F(WalkingTest, ReplansAroundACellBlockedAfterItSetOut)
{
    P map(64);
    auto walker = CreateWalking(WalkKind::NORMAL, 1);
    walker->SetTarget(P::Pos(40, 20), 0);
    // After two steps the cell straight ahead on the row is blocked.
    const SRun run = Drive(*walker, P::Pos(10, 20), 200, 3, P::Pos(15, 20));
    ASSERT_TRUE(run.m_bArrived);
    EXPECT_EQ(run.m_iPosition, P::Pos(40, 20));
    int32_t p = P::Pos(10, 20);
    for (uint8_t r : run.m_aResults)
    {
        if ((r & 0x0F) < 6)
            p = StepPosition(p, r & 0x0F);
        EXPECT_NE(p, P::Pos(15, 20));
    }
}

TEST_F(WalkingTest, TargetInAnotherSectorStopsTheWalker)
{
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (auto& row : rows)
        row[32] = '#';
    P map(64, rows);
    auto walker = CreateWalking(WalkKind::NORMAL, 1);
    walker->SetTarget(P::Pos(50, 20), 0);
    EXPECT_EQ(walker->Walk(P::Pos(10, 20)), WalkResult::NO_ROUTE);
    EXPECT_EQ(walker->GetWalkState(), WalkState::WAITING);
    // With the nearest-tile flag it heads for the reachable side instead.
    walker->SetTarget(P::Pos(50, 20), TileSearch::NEAREST);
    const SRun run = Drive(*walker, P::Pos(10, 20), 200);
    EXPECT_TRUE(run.m_bArrived);
    EXPECT_LT(P::X(run.m_iPosition), 32);
    EXPECT_GT(P::X(run.m_iPosition), 20);
}

TEST_F(WalkingTest, MemberSentOutOfReachKeepsItsOwnRequestedTarget)
{
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (auto& row : rows)
        row[32] = '#';
    P map(64, rows);
    auto leader = CreateWalking(WalkKind::NORMAL, 1);
    auto member = CreateWalking(WalkKind::NORMAL, 1);
    member->RequestTarget(P::Pos(10, 40), 0);
    member->JoinGroup(leader.get(), 0);
    // The leader sends it beyond the wall with the nearest-tile flag: it
    // heads for the nearest tile on its side, but what its owner asked for
    // stays, and leaving the group takes it up again.
    member->SetTarget(P::Pos(50, 20), TileSearch::NEAREST | WalkFlag::BY_LEADER);
    EXPECT_LT(member->Walk(P::Pos(10, 20)), 6);
    EXPECT_LT(P::X(member->GetTarget()), 32);
    EXPECT_NE(member->GetTarget(), P::Pos(50, 20));
    EXPECT_EQ(member->GetRequestedTarget(), P::Pos(10, 40));
    member->LeaveGroup();
    EXPECT_EQ(member->GetTarget(), P::Pos(10, 40));
}

TEST_F(WalkingTest, StalledWalkerReplansThenStepsAside)
{
    P map(64);
    auto walker = CreateWalking(WalkKind::NORMAL, 1);
    walker->SetTarget(P::Pos(40, 20), 0);
    const uint8_t first = walker->Walk(P::Pos(10, 20));
    ASSERT_LT(first & 0x0F, 6);
    // The owner never manages to move: calls 2 and 3 wait, call 3 on plans
    // a new cell route, call 17 steps aside and checks the goal again.
    for (int call = 2; call <= 16; ++call)
    {
        walker->Walk(P::Pos(10, 20));
        EXPECT_EQ(walker->GetStallCounter(), call) << call;
    }
    const uint8_t aside = walker->Walk(P::Pos(10, 20));
    EXPECT_EQ(aside & WalkResult::ASIDE, WalkResult::ASIDE);
    EXPECT_EQ(walker->GetWalkState(), WalkState::GOAL_CHECK);
    EXPECT_EQ(walker->GetStallCounter(), 0);

    // With the arrive-when-stalled flag and the target 3 cells away it counts
    // as arrived after three stalled calls.
    walker->SetTarget(P::Pos(13, 20), WalkFlag::ARRIVE_STALLED);
    walker->Walk(P::Pos(10, 20));
    walker->Walk(P::Pos(10, 20));
    EXPECT_EQ(walker->Walk(P::Pos(10, 20)) & WalkResult::ARRIVED, WalkResult::ARRIVED);
}

TEST_F(WalkingTest, StoreAndLoadRoundTrip)
{
    P map(64, {}, 2);
    auto walker = CreateWalking(WalkKind::WORKER, 2);
    walker->SetTarget(P::Pos(30, 20), WalkFlag::APPROACH);
    walker->Walk(P::Pos(10, 20));
    ASSERT_EQ(walker->GetWalkState(), WalkState::FOLLOWING);
    const std::string text = Stored(*walker);
    CPersistInStream in(text);
    auto loaded = LoadWalking(in);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetKind(), WalkKind::WORKER);
    EXPECT_EQ(Stored(*loaded), text);
    // Routes are not stored: the loaded walker plans again and goes on.
    EXPECT_EQ(loaded->GetCellRoute().m_byCount, 0);
    EXPECT_EQ(loaded->GetTileRoute().m_iStored, 0);
    EXPECT_LT(loaded->Walk(StepPosition(P::Pos(10, 20), walker->Walk(P::Pos(10, 20)) & 0x0F)) & 0x0F, 6);
}

TEST_F(WalkingTest, DamagedStoredWalkersAreRefused)
{
    P map(64);
    auto walker = CreateWalking(WalkKind::NORMAL, 1);
    const std::string good = Stored(*walker);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string kind = " " + std::to_string(CWalkingBase::START_TAG) + "  1  0 ";
    const std::string endTag = std::to_string(CWalkingBase::END_TAG);
    const std::string damaged[] = {
        replaced(kind, " " + std::to_string(CWalkingBase::START_TAG) + "  1  2 "),  // kind the factory does not make
        replaced(kind, " " + std::to_string(CWalkingBase::START_TAG) + "  1  7 "),
        replaced(kind, " " + std::to_string(CWalkingBase::START_TAG) + "  2  0 "),  // unknown version
        replaced(endTag, "12345"),                                                   // wrong end tag
        replaced(std::to_string(CWalkingBase::START_TAG), "1"),                      // wrong start tag
    };
    for (const std::string& text : damaged)
    {
        CPersistInStream in(text);
        EXPECT_THROW(LoadWalking(in), CKZInvalidMapException) << text;
    }
}

TEST_F(WalkingTest, WalkersMeetingHeadOnPlanAroundEachOther)
{
    P map(64);
    CPathUnit* a = m_Game.PlaceWalker(10, 20, WalkKind::NORMAL);
    CPathUnit* b = m_Game.PlaceWalker(30, 20, WalkKind::NORMAL);
    a->SetActivity(Activity::WALKING);
    b->SetActivity(Activity::WALKING);
    CPathGame::WalkerOf(a).SetTarget(P::Pos(30, 20), 0);
    CPathGame::WalkerOf(b).SetTarget(P::Pos(10, 20), 0);
    bool aArrived = false, bArrived = false;
    int sideSteps = 0;
    for (int call = 0; call < 200 && !(aArrived && bArrived); ++call)
    {
        if (!aArrived)
            aArrived = (CPathGame::Step(a) & WalkResult::ARRIVED) != 0;
        if (!bArrived)
            bArrived = (CPathGame::Step(b) & WalkResult::ARRIVED) != 0;
        sideSteps += (P::Y(a->GetPosition()) != 20 ? 1 : 0) + (P::Y(b->GetPosition()) != 20 ? 1 : 0);
    }
    EXPECT_TRUE(aArrived);
    EXPECT_TRUE(bArrived);
    EXPECT_EQ(a->GetPosition(), P::Pos(30, 20));
    EXPECT_EQ(b->GetPosition(), P::Pos(10, 20));
    // The straight row was taken by the other walker: one of them left it.
    EXPECT_GT(sideSteps, 0);
}

TEST_F(WalkingTest, VehicleAndShipSearchesPutTheirOwnMarksBack)
{
    P map(64);
    auto catapult = CreateWalking(WalkKind::CATAPULT, 1);
    const int centre = g_WorldManager.GetCellIndex(20, 20);
    const int* offsets = g_WorldManager.GetNeighbourOffsets();
    for (int d = 0; d < 6; ++d)
        g_WorldManager.SetMovingEntityId(centre + offsets[d], uint16_t(d + 1));
    SDirPath path;
    ASSERT_TRUE(catapult->FindCellPath(P::Pos(20, 20), P::Pos(40, 20), path));
    for (int d = 0; d < 6; ++d)
        EXPECT_EQ(g_WorldManager.GetMovingEntityId(centre + offsets[d]), d + 1);
    const std::vector<int> straight(16, 0);
    std::vector<int> dirs;
    for (SDirPath p = path; !p.IsEmpty();)
        dirs.push_back(p.Pop());
    EXPECT_EQ(dirs, straight);
    // Marks of another vehicle make the route keep its distance.
    for (int d = 0; d < 6; ++d)
        g_WorldManager.SetMovingEntityId(g_WorldManager.GetCellIndex(24, 20) + offsets[d], uint16_t(d + 1));
    ASSERT_TRUE(catapult->FindCellPath(P::Pos(20, 20), P::Pos(40, 20), path));
    dirs.clear();
    for (SDirPath p = path; !p.IsEmpty();)
        dirs.push_back(p.Pop());
    EXPECT_NE(dirs, straight);

    P sea(64, std::vector<std::string>(64, std::string(64, '~')));
    auto ship = CreateWalking(WalkKind::SHIP, 1);
    ASSERT_TRUE(g_ShipGrid.OccupyShipPosition(uint32_t(P::Pos(20, 30))));
    ASSERT_TRUE(ship->FindCellPath(P::Pos(20, 30), P::Pos(40, 30), path));
    EXPECT_TRUE(g_ShipGrid.IsShipRegistered(uint32_t(P::Pos(20, 30))));
}

TEST(WalkingOnTestMapTest, CrossingWalkersRepeatExactlyOnTheShippedMap)
{
    // Four walkers cross the shipped small map around its pond and its
    // stone outcrop, meeting on the way; the whole run, random draws of
    // stepping aside included, must come out the same twice.
    struct STrip
    {
        int m_iX0, m_iY0, m_iX1, m_iY1;
    };
    const STrip trips[] = {{8, 30, 56, 34}, {56, 32, 8, 31}, {30, 8, 34, 56}, {34, 56, 30, 8}};
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run)
    {
        P map(P::SFromSource{"TestSmall.txt"});
        CPathGame game;
        std::vector<CPathUnit*> units;
        for (const STrip& t : trips)
        {
            CPathUnit* u = game.PlaceWalker(t.m_iX0, t.m_iY0, WalkKind::NORMAL);
            u->SetActivity(Activity::WALKING);
            CPathGame::WalkerOf(u).SetTarget(P::Pos(t.m_iX1, t.m_iY1), WalkFlag::ARRIVE_STALLED);
            units.push_back(u);
        }
        std::vector<uint8_t> results;
        int arrived = 0;
        for (int call = 0; call < 400 && arrived < 4; ++call)
        {
            arrived = 0;
            for (CPathUnit* u : units)
            {
                const uint8_t r = CPathGame::Step(u);
                results.push_back(r);
                arrived += CPathGame::WalkerOf(u).GetWalkState() == WalkState::STEPPING_ASIDE ? 1 : 0;
            }
        }
        EXPECT_EQ(arrived, 4);
        for (size_t i = 0; i < units.size(); ++i)
            EXPECT_LE(GetPackedDistance(units[i]->GetPosition(), P::Pos(trips[i].m_iX1, trips[i].m_iY1)), 3);
        if (run == 0)
            first = results;
        else
            EXPECT_EQ(results, first);
    }
}

TEST_F(WalkingTest, StoredWalkStateMustBeOneOfTheTenStates)
{
    P map(64);
    const std::string good = Stored(*CreateWalking(WalkKind::NORMAL, 1));
    // Token 4, after the start tag, the version, the kind and the flags.
    auto withState = [&good](const std::string& state) {
        std::istringstream in(good);
        std::string token;
        std::string text;
        for (int i = 0; in >> token; ++i)
            text += " " + (i == 4 ? state : token) + " ";
        return text;
    };
    ASSERT_EQ(withState(std::to_string(WalkState::STOPPED)), good);
    for (const auto& [state, accepted] : {std::pair{"0", true}, std::pair{"9", true}, std::pair{"-1", false},
                                           std::pair{"10", false}, std::pair{"99", false}})
    {
        CPersistInStream in(withState(state));
        if (accepted)
        {
            const auto loaded = LoadWalking(in);
            ASSERT_TRUE(loaded) << state;
            EXPECT_EQ(loaded->GetWalkState(), std::stoi(state));
        }
        else
        {
            EXPECT_THROW(LoadWalking(in), CKZInvalidMapException) << state;
        }
    }
}
